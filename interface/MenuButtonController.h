// One tab of the menu's bottom bar: its selected and deselected looks, and its tap.
#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Easing.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/Wiring.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "interface/MenuType.h"

namespace game {

// On the tab's object, which has a rectangle and a layout element; the button is on it or below
// it. Selecting grows the tab (height of its rectangle, preferred width of its layout element),
// raises and grows its icon and shows its highlight; deselecting returns to the sizes and icon
// pose the tab had when it was created. The tweens run on game time and are owned by the tab: a
// new look stops the running one first, and destroying the tab stops both.
class MenuButtonController : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("highlight", highlight);
        w.Optional("assignedIcon", assignedIcon);
        w.Required("bg", bg);
        w.RequiredFound("button", button);
        w.RequiredFound("buttonRectTransform", buttonRectTransform);
        w.RequiredFound("buttonLayoutelement", buttonLayoutelement);
    }
    // Content settings.
    MenuType menuType = MenuType::Store;
    float targetButtonWidth = 0.0f;  // preferred layout width while selected
    float targetButtonHeight = 0.0f;
    float buttonAnimationTime = 0.0f;  // seconds
    engine::Ease buttonEaseType = engine::Ease::OutCubic;
    float targetIconHeight = 0.0f;  // the icon's anchored y while selected
    float targetIconSize = 1.0f;    // the icon's scale while selected
    float iconAnimationTime = 0.0f;  // seconds when selected; half of it when deselected
    engine::Ease iconEaseType = engine::Ease::OutCubic;
    engine::Ref<engine::GameObject> highlight;  // shown while selected
    engine::Ref<engine::Image> assignedIcon;    // optional: without it the icon is not animated
    engine::Ref<engine::Image> bg;
    std::string activeBG;  // sprite names
    std::string passiveBG;
    glm::vec4 activeColor{1.0f};
    glm::vec4 passiveColor{1.0f};

    // Run-time state, taken at creation.
    bool isButtonSelected = false;
    float firstButtonHeight = 0.0f;
    float firstButtonWidht = 0.0f;
    glm::vec2 firstIconPosition{0.0f};
    glm::vec2 firstIconSize{1.0f};
    engine::Ref<engine::Button> button;
    engine::Ref<engine::RectTransform> buttonRectTransform;
    engine::Ref<engine::LayoutElement> buttonLayoutelement;
    engine::Ref<engine::RectTransform> iconRectTransform;

    // Takes the button, rectangle, layout element and the icon's pose, hides the highlight and
    // wires the button's click to MenuSelectorManager::SwitchToMenu(menuType).
    void OnCreate() override;
    // Stops the tab's tweens where they are.
    void OnDestroy() override;

    // Both do nothing when the tab already has that look.
    void SetToSelected();
    void SetToDeselected();

private:
    void OnButtonClicked();
    void StopTweens();
    void SetBackground(const std::string& sprite, const glm::vec4& color);
    void SetHighlightVisible(bool visible);
    // The tab's height and preferred width to the given values, in parallel; no ease keeps the
    // tween service's default.
    engine::SequenceHandle ResizeTab(float height, float width, std::optional<engine::Ease> ease);
    // The icon's scale jumps to `fromScale`, then its anchored y and scale move to the given values.
    engine::SequenceHandle PoseIcon(float height, float fromScale, float toScale, float duration);

    engine::SequenceHandle buttonSequence_;
    engine::SequenceHandle iconSequence_;
};

}  // namespace game
