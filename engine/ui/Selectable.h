// Base of the widgets a finger operates (buttons, toggles, sliders): interactable state and press tint.
#pragma once

#include <glm/glm.hpp>

#include "engine/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

class Graphic;

enum class SelectionState : uint8_t { Normal, Pressed, Disabled };
enum class SelectableTransition : uint8_t { None, ColorTint };

// Multipliers applied to the target graphic's colour in each state.
struct ColorBlock {
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
    glm::vec4 disabledColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 128.0f / 255.0f};
    float colorMultiplier = 1.0f;
};

// A selectable that is not interactable (itself, or through a canvas group above) still takes the
// touches that land on it, but does not react: no press state, no click, no value change.
class Selectable : public UiBehaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // The own flag and every canvas group above.
    bool IsInteractable() const;

    // The graphic tinted by the state; by default the graphic on the same object.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    SelectableTransition transition() const { return transition_; }
    void SetTransition(SelectableTransition t) { transition_ = t; }
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& colors) { colors_ = colors; }

    // Held by at least one finger that pressed it.
    bool isPressed() const { return pressCount_ > 0; }
    SelectionState currentState() const;
    // The colour multiplier for the current state, given whether the canvas groups allow interaction.
    glm::vec4 StateTint(bool groupsInteractable) const;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

protected:
    void OnDisable() override;
    void OnDestroy() override;
    void AttachToRect(RectTransform& rect, bool attach) override;

private:
    bool interactable_ = true;
    SelectableTransition transition_ = SelectableTransition::ColorTint;
    ColorBlock colors_;
    Ref<Graphic> target_;
    int pressCount_ = 0;
};

}  // namespace engine
