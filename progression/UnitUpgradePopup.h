// The upgrade popup of one hero card: its pictures, statistics and ability, and the button that
// levels the card up for its fragments and gold.
#pragma once

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "interface/BasePopup.h"
#include "interface/UIShiny.h"

namespace game {

class HeroCardSO;
class MissionSO;

class UnitUpgradePopup : public BasePopup<UnitUpgradePopup> {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        BasePopup<UnitUpgradePopup>::DeclareWiring(w);
        w.Required("upgradeButton", upgradeButton);
        w.Required("heroIcon", heroIcon);
        w.Required("nameLabel", nameLabel);
        w.Required("levelCounter", levelCounter);
        w.Required("damageCounter", damageCounter);
        w.Required("fireRateCounter", fireRateCounter);
        w.Required("gridSizeCounter", gridSizeCounter);
        w.Optional("shiny", shiny);
        w.Optional("specialAttackIcon", specialAttackIcon);
        w.Optional("abilityDescCounter", abilityDescCounter);
        w.Optional("cardDetailCounter", cardDetailCounter);
        w.Optional("upgradeCostCounter", upgradeCostCounter);
        w.Optional("cardProgressFill", cardProgressFill);
        w.Required("mission", mission);
    }
    static constexpr const char* NO_FRAGMENTS_MESSAGE = "Can't upgrade! Not enough fragments.";
    static constexpr const char* NO_GOLD_MESSAGE = "Can't upgrade! Not enough gold.";
    static constexpr float MESSAGE_SECONDS = 3.0f;

    // Raised each time a card is put on display; listeners live in the popup's scene.
    engine::Event<HeroCardSO*> CardDisplayEvent;
    // Raised after a level-up; the panel's badge and every card view redraw.
    engine::Event<> CardUpgradeEvent;

    // Content.
    engine::Ref<engine::Button> upgradeButton;
    engine::Ref<UIShiny> shiny;  // sweeps over the picture while the card can be upgraded
    engine::Ref<engine::Image> heroIcon;
    engine::Ref<engine::Image> specialAttackIcon;
    MissionSO* mission = nullptr;  // counts upgrades; content owns it
    engine::Ref<engine::Text> nameLabel;
    engine::Ref<engine::Text> levelCounter;
    engine::Ref<engine::Text> damageCounter;
    engine::Ref<engine::Text> fireRateCounter;
    engine::Ref<engine::Text> gridSizeCounter;
    engine::Ref<engine::Text> abilityDescCounter;
    engine::Ref<engine::Text> cardDetailCounter;   // fragments held "/" required
    engine::Ref<engine::Text> upgradeCostCounter;  // the gold the level-up costs
    engine::Ref<engine::Image> cardProgressFill;   // filled by the share of the fragments held
    glm::vec4 affordableCostColor{1.0f};
    glm::vec4 unaffordableCostColor{1.0f, 0.4f, 0.4f, 1.0f};

    // Run-time: the card on display, from Show(card) until a level-up; content owns it.
    HeroCardSO* cardSO = nullptr;

    void OnStart() override;

    // Fills the popup for `card`, then shows it.
    void Show(HeroCardSO* card);
    using BasePopup<UnitUpgradePopup>::Show;
    void DisplayCard(HeroCardSO* card);

    // Levels the card on display up when its fragments and the gold suffice; a toast says what is
    // missing otherwise. A tap while no card is on display (the second of a double tap, during
    // the fade-out) does nothing.
    void OnTapUpgradeButton();
};

}  // namespace game
