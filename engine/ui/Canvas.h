// A screen-space overlay canvas: the root of an interface tree, scaled from a reference resolution.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/Screen.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

enum class CanvasScaleMode : uint8_t {
    ConstantPixelSize,    // one canvas unit is `constantScaleFactor` pixels
    ScaleWithScreenSize,  // the reference resolution is fitted to the screen (see matchWidthOrHeight)
};

// A canvas whose object has no canvas above it is a root canvas: it covers the whole screen,
// its RectTransform is driven (size = screen / scale factor, world units = screen pixels), and
// root canvases draw back to front by sortingOrder (equal orders: the one created first is behind).
// A canvas below another one takes part in its parent's tree; disabling it hides its subtree.
// Disabling a root canvas hides it and keeps it from taking touches. A root canvas belongs at the
// top level of its scene (or under objects that are not moved, scaled or turned).
class Canvas : public UiBehaviour {
public:
    static constexpr glm::vec2 REFERENCE_RESOLUTION{1080.0f, 1920.0f};

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    CanvasScaleMode scaleMode() const { return scaleMode_; }
    glm::vec2 referenceResolution() const { return referenceResolution_; }
    // 0 fits the width, 1 the height, in between blends them logarithmically.
    float matchWidthOrHeight() const { return match_; }
    float constantScaleFactor() const { return constantScale_; }
    void SetScaleMode(CanvasScaleMode mode);
    void SetReferenceResolution(glm::vec2 resolution);
    void SetMatchWidthOrHeight(float match);
    void SetConstantScaleFactor(float scale);

    // Screen pixels per canvas unit, as last placed (placement happens before each layout pass).
    float scaleFactor() const { return scaleFactor_; }
    static float ComputeScaleFactor(CanvasScaleMode mode, glm::vec2 screen, glm::vec2 reference, float match,
                                    float constantScale);
    bool isRootCanvas() const;

    // Conversions between screen pixels and canvas units measured from the canvas's bottom-left corner.
    glm::vec2 ScreenToCanvasPoint(glm::vec2 screen) const;
    Rect ScreenToCanvasRect(const Rect& screen) const;
    // Screen::safeArea() in canvas units.
    Rect SafeAreaInCanvas() const;
    // Screen::safeArea() as anchors over the full screen; the full screen when its size is unknown.
    static void SafeAreaAnchors(glm::vec2& anchorMin, glm::vec2& anchorMax);

    void MarkLayoutDirty() { layoutDirty_ = true; }
    bool layoutDirty() const { return layoutDirty_; }
    uint64_t creationSequence() const { return sequence_; }

    // Places every root canvas for the current screen and runs the layout passes that are due.
    static void ForceUpdateCanvases();
    // Fits a root canvas's rectangle and scale to the current screen (done before every layout
    // pass); marks the layout dirty when anything changed. Does nothing for a nested canvas.
    void PlaceRoot();

protected:
    void OnEnable() override;
    void AttachToRect(RectTransform& rect, bool attach) override;

private:
    friend class UiSystem;
    int sortingOrder_ = 0;
    CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution_ = REFERENCE_RESOLUTION;
    float match_ = 0.5f;
    float constantScale_ = 1.0f;
    float scaleFactor_ = 1.0f;
    bool layoutDirty_ = true;
    uint64_t sequence_ = 0;
};

}  // namespace engine
