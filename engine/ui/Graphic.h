// Base of everything an interface canvas draws: colour and whether it takes touches.
#pragma once

#include <glm/glm.hpp>

#include "engine/ui/ILayoutElement.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

class Selectable;
struct UiDrawItem;

class Graphic : public UiBehaviour, public ILayoutElement {
public:
    const glm::vec4& color() const { return color_; }
    void SetColor(const glm::vec4& color) { color_ = color; }
    float alpha() const { return color_.a; }
    void SetAlpha(float alpha) { color_.a = alpha; }
    // A raycast target takes the touches that land on it (even when fully transparent).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    // Colour × the state tint of the button, toggle or slider that targets this graphic.
    // `interactable` says whether the canvas groups above let that selectable react.
    glm::vec4 TintedColor(bool interactable) const;
    // What a drawer shows: the tinted colour with the canvas groups' alpha multiplied in.
    glm::vec4 EffectiveColor() const;
    // The selectable whose state tints this graphic, if any.
    const Selectable* tintSource() const;

    // Fills the fields of a draw item that belong to this kind of graphic.
    virtual void FillDrawItem(UiDrawItem& item) const = 0;

protected:
    void AttachToRect(RectTransform& rect, bool attach) override;

private:
    friend class Selectable;
    glm::vec4 color_{1.0f};
    bool raycastTarget_ = true;
    Ref<Selectable> tintSource_;  // a selectable elsewhere that targets this graphic
};

}  // namespace engine
