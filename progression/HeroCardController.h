// One card view of the hero panel: the hero's picture, name, level and fragment progress, a
// padlock while locked and a bouncing arrow while the card can be levelled up; a tap opens the
// upgrade popup.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Wiring.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class HeroCardSO;

class HeroCardController : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("button", button);
        w.Required("heroIcon", heroIcon);
        w.Required("levelText", levelText);
        w.Required("cardDetailText", cardDetailText);
        w.Required("nameText", nameText);
        w.Required("arrow", arrow);
        w.Required("lockHolder", lockHolder);
        w.Optional("progressFill", progressFill);
    }
    static constexpr float ARROW_BOUNCE_SECONDS = 0.5f;

    // Content.
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> heroIcon;
    engine::Ref<engine::Text> levelText;       // "LVL: 2"
    engine::Ref<engine::Text> cardDetailText;  // fragments held "/" required
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Transform> arrow;      // shown while upgradable
    engine::Ref<engine::GameObject> lockHolder;  // the padlock, shown while locked
    engine::Ref<engine::Image> progressFill;   // filled by the share of the fragments held
    // The arrow moves between these local heights about where content placed it.
    float arrowBounce = 2.8f;
    // Paints the rest of the card for its state (frame colours, a locked card dimmed); optional.
    std::function<void(const HeroCardSO& card)> paintCard;

    // Run-time.
    HeroCardSO* heroSO = nullptr;
    engine::TweenHandle upgradeTween;

    void OnCreate() override;
    // Follows received and upgraded cards, and draws the card.
    void OnStart() override;
    void OnDestroy() override;

    void UpdateCardDetails();
    // Shows the arrow exactly while `state`, bouncing without end (also while hidden).
    void UpgradeAnim(bool state);
    void OnTap();

    bool IsArrowShown() const;
    bool IsLockShown() const;

private:
    glm::vec3 arrowRest{0.0f};
    bool arrowRestKnown = false;
};

}  // namespace game
