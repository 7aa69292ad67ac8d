// The level-up celebration: the upgraded card spins in and punches, then its statistics pop in
// one after another, each showing the number before and after the level-up.
#pragma once

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Wiring.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "interface/BasePopup.h"
#include "progression/HeroCardStats.h"

namespace game {

class HeroCardSO;

class UnitCardUpgradeDisplayPopup : public BasePopup<UnitCardUpgradeDisplayPopup> {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        BasePopup<UnitCardUpgradeDisplayPopup>::DeclareWiring(w);
        w.Required("continueButton", continueButton);
        w.Required("cardIcon", cardIcon);
        w.Required("cardRect", cardRect);
        w.Required("gridRect", gridRect);
        w.Required("nameLabel", nameLabel);
        w.Required("levelCounter", levelCounter);
        w.Required("damageCounter", damageCounter);
        w.Required("fireRateCounter", fireRateCounter);
        w.Required("gridSizeCounter", gridSizeCounter);
    }
    static constexpr float GROW_SECONDS = 1.5f;
    static constexpr float SPIN_DEGREES = 1080.0f;  // three turns about world up
    static constexpr float SPIN_SECONDS = 1.2f;
    static constexpr float PUNCH = 0.5f;
    static constexpr float PUNCH_SECONDS = 0.7f;
    static constexpr float CELL_START_SCALE = 1.4f;
    static constexpr float CELL_SECONDS = 0.4f;

    // Content.
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::Image> cardIcon;
    engine::Ref<engine::RectTransform> cardRect;  // the card that spins in
    engine::Ref<engine::RectTransform> gridRect;  // its children pop in after the card
    engine::Ref<engine::Text> nameLabel;
    engine::Ref<engine::Text> levelCounter;  // "1 → 2": a row captioned as the level
    engine::Ref<engine::Text> damageCounter;
    engine::Ref<engine::Text> fireRateCounter;
    engine::Ref<engine::Text> gridSizeCounter;

    void OnCreate() override;
    void OnDestroy() override;

    // Fills the popup with the card's numbers now, each after its number in `before` where the
    // two differ, shows it and plays the card's animation.
    void SetAndShowCardDisplay(HeroCardSO* heroCardSO, const HeroCardStats& before);
    // The same with the card's numbers alone.
    void SetAndShowCardDisplay(HeroCardSO* heroCardSO);

    // Hides every statistic until the card's animation has played.
    void Show() override;
    // Ends the card's and the statistics' animations at their end values.
    void Hide() override;

    void CardAnim();

private:
    engine::Routine GridRoutine();
    void KillAnimations();

    engine::RoutineHandle gridRoutine;
};

}  // namespace game
