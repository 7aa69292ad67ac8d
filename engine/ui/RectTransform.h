// Interface placement: a rectangle anchored inside its parent's rectangle, up to the canvas.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Screen.h"
#include "engine/Transform.h"

namespace engine {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutElement;
class LayoutGroup;
class Selectable;

enum class Axis : uint8_t { Horizontal = 0, Vertical = 1 };
enum class RectEdge : uint8_t { Left, Right, Top, Bottom };

// Placement follows the usual anchor model, in canvas units (reference pixels), y up:
//   size     = parentSize * (anchorMax - anchorMin) + sizeDelta
//   pivot at = parent rect min + parentSize * lerp(anchorMin, anchorMax, pivot) + anchoredPosition
// The fields above are the source of truth; the Transform's local position x/y is derived from
// them and kept current (a change of the local position through the Transform API is adopted as
// a change of anchoredPosition). Local scale, rotation and z stay the Transform's own. Under an
// overlay canvas, world coordinates are screen pixels.
//
// Create interface objects with CreateUiObject (or CreateGameObjectWith and a RectTransform).
class RectTransform : public Transform {
public:
    RectTransform() = default;

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 anchoredPosition() const;
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    // Edges relative to the anchor corners (stretching layouts).
    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // Fills the parent: anchors 0..1, no offsets.
    void Stretch();

    // The rectangle in local units, relative to the pivot (x, y = bottom-left corner).
    Rect rect() const;
    glm::vec2 size() const { return size_; }
    // Changes sizeDelta so that the size on `axis` becomes `size` with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge on that edge's axis and places the rectangle `inset` from it.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    // World corners: bottom-left, top-left, top-right, bottom-right (screen pixels under an overlay canvas).
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // Axis-aligned screen bounds of the world corners.
    Rect ScreenRect() const;
    // The screen point in this rectangle's local space (relative to the pivot); false when this
    // rectangle is degenerate (zero scale).
    bool ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2& local) const;
    bool ContainsScreenPoint(glm::vec2 screen) const;

    // The outermost canvas above (or on) this object, or nullptr.
    Canvas* rootCanvas() const;
    RectTransform* parentRect() const { return parentRect_; }
    // RectTransform children in sibling order.
    const std::vector<RectTransform*>& rectChildren() const;
    // Asks for a layout pass of this object's canvas before the next draw.
    void MarkLayoutDirty();

    // The interface components on this object (at most one of each kind), or nullptr. Maintained
    // by the components themselves from their creation to their destruction.
    Graphic* graphic() const { return graphic_; }
    LayoutGroup* layoutGroup() const { return layoutGroup_; }
    LayoutElement* layoutElement() const { return layoutElement_; }
    ContentSizeFitter* sizeFitter() const { return sizeFitter_; }
    Canvas* canvas() const { return canvas_; }
    CanvasGroup* canvasGroup() const { return canvasGroup_; }
    Selectable* selectable() const { return selectable_; }

protected:
    void OnEnable() override { MarkLayoutDirty(); }
    void OnDisable() override { MarkLayoutDirty(); }
    void OnHierarchyChanged() override;

private:
    friend class Graphic;
    friend class LayoutGroup;
    friend class LayoutElement;
    friend class ContentSizeFitter;
    friend class Canvas;
    friend class CanvasGroup;
    friend class Selectable;
    friend class UiSystem;

    // Adopts a local position written through the Transform API.
    void SyncFromTransform() const;
    glm::vec2 AnchorReference() const;
    glm::vec2 ParentSize() const;
    // Recomputes size and local position; descendants follow when the size or pivot changed.
    void ApplyPlacement();
    void AttachToParent();
    void Changed(bool layoutRelevant = true);

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    mutable glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f};
    glm::vec2 size_{100.0f};
    mutable glm::vec2 appliedLocal_{0.0f};  // local x/y this rectangle last wrote
    const Transform* appliedParent_ = nullptr;
    RectTransform* parentRect_ = nullptr;
    mutable std::vector<RectTransform*> rectChildren_;
    mutable bool rectChildrenStale_ = true;

    Graphic* graphic_ = nullptr;
    LayoutGroup* layoutGroup_ = nullptr;
    LayoutElement* layoutElement_ = nullptr;
    ContentSizeFitter* sizeFitter_ = nullptr;
    Canvas* canvas_ = nullptr;
    CanvasGroup* canvasGroup_ = nullptr;
    Selectable* selectable_ = nullptr;
};

// An interface object (with a RectTransform) in the active scene, or under `parent`.
GameObject& CreateUiObject(std::string name, Transform* parent = nullptr);
GameObject& CreateUiObject(Scene& scene, std::string name, Transform* parent = nullptr);
// The object's RectTransform, or nullptr when it has a plain Transform.
RectTransform* GetRectTransform(const GameObject& object);

// While a layout pass runs, the rectangles it moves do not ask for another pass.
class LayoutPassScope {
public:
    LayoutPassScope() { ++depth_; }
    ~LayoutPassScope() { --depth_; }
    LayoutPassScope(const LayoutPassScope&) = delete;
    LayoutPassScope& operator=(const LayoutPassScope&) = delete;
    static bool active() { return depth_ > 0; }

private:
    static inline int depth_ = 0;
};

}  // namespace engine
