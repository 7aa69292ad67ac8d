// The developer panel of a development build (--dev): shortcuts for testers through the game's own
// paths, one button each — currencies, card fragments, unlocks and levels, the level counter, the
// wall clock, and a reset of all progress.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "interface/BasePopup.h"
#include "progression/ResourceType.h"

namespace game {

class HeroCardSO;

// What a button of the panel does; the panel's buttons are indexed by it.
enum class DeveloperAction {
    AddGold,
    AddGems,
    AddEnergy,
    AddFragments,     // to every card, locked ones included
    UnlockHeroes,
    LevelUpCards,     // every unlocked card one level up, its fragments kept
    PreviousLevel,    // the level stepper
    NextLevel,
    JumpToLevel,      // the stepper's level becomes the current one; the menu is built again
    ClockHourForward,
    ClockDayForward,
    ResetProgress,    // the first tap asks, the second deletes every save and preference
    Count,
};
inline constexpr size_t DEVELOPER_ACTION_COUNT = static_cast<size_t>(DeveloperAction::Count);

class DeveloperPanel : public BasePopup<DeveloperPanel> {
public:
    void DeclareWiring(engine::Wiring& w) const override;
    static constexpr int GOLD_GAIN = 1000;
    static constexpr int GEM_GAIN = 100;
    static constexpr int ENERGY_GAIN = 50;
    static constexpr int FRAGMENT_GAIN = 10;
    static constexpr float TOAST_SECONDS = 2.0f;
    static constexpr const char* RESET_CONFIRM_MESSAGE = "Tap Reset again to delete all progress";
    static constexpr const char* RESET_DONE_MESSAGE = "Progress reset";

    // Content settings.
    std::vector<HeroCardSO*> cards;  // every hero's card
    std::array<engine::Ref<engine::Button>, DEVELOPER_ACTION_COUNT> buttons;
    engine::Ref<engine::Text> levelText;    // the stepper's level, as the level caption writes it
    engine::Ref<engine::Text> resetCaption;  // the reset button's caption: asks while armed

    // Run-time state.
    int selectedLevel = 0;    // the stepper; starts at the current level
    bool resetArmed = false;  // the reset button was tapped once since the last other action

    void OnCreate() override;
    // Shows the message of an action that rebuilt the menu, and reads the current level.
    void OnStart() override;
    // Closing the panel disarms the reset.
    void Hide() override;

    // Runs one action, logs one info line and shows it as a toast.
    void Perform(DeveloperAction action);

private:
    // The text logged and shown for the action; empty when it did nothing to report.
    std::string Run(DeveloperAction action);
    std::string AddCurrency(ResourceType type, int amount);
    std::string AddFragments();
    std::string UnlockHeroes();
    std::string LevelUpCards();
    std::string StepLevel(int delta);
    std::string JumpToLevel();
    std::string MoveClock(double seconds, std::string_view what);
    std::string ResetProgress();
    void SetResetArmed(bool armed);
    void UpdateLevelText();
    int LevelCount() const;
    // Into 0 .. the last level's counter.
    int ClampLevel(int level) const;
    // Raised after card changes so the hero panel and its badges redraw.
    void AnnounceCardChanges();
};

}  // namespace game
