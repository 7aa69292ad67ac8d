// The developer panel in the real menu of a development build, driven through a finger: every
// action from its button, the level stepper and the jump, the clock moving the energy timer, the
// reset that asks first and leaves a fresh game; and no panel at all without --dev.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/FingerScript.h"
#include "battle/LevelStatusManager.h"
#include "content/scenes/BootstrapScene.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/SaveUtility.h"
#include "interface/PopupHider.h"
#include "interface/ToastMessagePopup.h"
#include "progression/DailyPopup.h"
#include "progression/DeveloperPanel.h"
#include "progression/HeroCardSO.h"
#include "progression/PassiveEnergyGainController.h"
#include "progression/ResourceController.h"
#include "progression/ResourceManager.h"
#include "tests/autoplay/GameFixture.h"

using namespace game;
using gk::test::GameInstance;

namespace {

engine::DateTime Noon() { return engine::DateTime{2024, 6, 15, 12, 0, 0, 0, engine::DateTimeKind::Local}; }

struct CardState {
    bool unlocked;
    int level;
    int fragments;
    friend bool operator==(const CardState&, const CardState&) = default;
};

class DeveloperPanelTest : public gk::test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Clock::SetOverride(Noon().ToTimePoint());
        engine::Application::SetDevelopmentBuild(true);
    }
    void TearDown() override {
        engine::Application::SetDevelopmentBuild(false);
        engine::Clock::SetOverride(std::nullopt);
    }

    void Frames(GameInstance& game, int count) {
        for (int i = 0; i < count; ++i) {
            fingers.BeforeFrame();
            game.h.Step();
        }
    }
    // The menu as a tester opens it, settled, with the day's reward (which greets the first visit
    // of a day) closed by its button.
    void OpenMenu(GameInstance& game) {
        game.h.engine().LoadSceneNow(MENU_SCENE);
        Frames(game, 30);
        if (DailyPopup* daily = DailyPopup::Instance(); daily && daily->isShown) {
            PopupHider* hider = daily->gameObject().GetComponentInChildren<PopupHider>();
            ASSERT_NE(hider, nullptr);
            Tap(game, hider->gameObject().name());
            Frames(game, 30);
        }
    }
    engine::GameObject* Find(GameInstance& game, const std::string& name) {
        return game.h.engine().activeScene().FindObject(name);
    }
    void Tap(GameInstance& game, const std::string& name) {
        engine::GameObject* object = Find(game, name);
        ASSERT_NE(object, nullptr) << name;
        engine::RectTransform* rect = engine::GetRectTransform(*object);
        ASSERT_NE(rect, nullptr) << name;
        fingers.Tap(rect->ScreenRect().center());
        Frames(game, 8);
    }
    void OpenPanel(GameInstance& game) {
        Tap(game, "DeveloperButton");
        Frames(game, 30);  // the pop-in
        ASSERT_NE(DeveloperPanel::Instance(), nullptr);
        ASSERT_TRUE(DeveloperPanel::Instance()->isShown);
    }
    static std::string Toast() {
        ToastMessagePopup* toast = ToastMessagePopup::Instance();
        return toast && toast->isShown ? toast->messageLabel->text() : "";
    }
    std::vector<CardState> Cards() const {
        std::vector<CardState> states;
        for (const auto& kind : db.heroes())
            states.push_back({kind->card.GetUnlockState(), kind->card.GetLevel(), kind->card.GetCurrentCardAmount()});
        return states;
    }
    int StartingCount(ResourceType type) const { return db.FindCurrency(type)->startingCount; }
    static int Stored(ResourceType type) {
        return engine::Preferences::GetInt(ResourceController::SaveNameFor(type), -1);
    }

    autoplay::FingerScript fingers;
};

int Balance(ResourceType type) { return GameInstance::Balance(type); }

TEST_F(DeveloperPanelTest, EveryActionWorksFromItsButtonAndSaysSoOnce) {
    GameInstance game(db);
    OpenMenu(game);
    OpenPanel(game);
    // The card actions meet both kinds of card.
    const std::vector<CardState> start = Cards();
    ASSERT_TRUE(std::ranges::any_of(start, &CardState::unlocked));
    ASSERT_FALSE(std::ranges::all_of(start, &CardState::unlocked));

    struct Case {
        const char* button;
        const char* message;  // the start of the logged line and the toast
        std::function<void()> check;
    };
    int gold = Balance(ResourceType::Gold), gems = Balance(ResourceType::Gem), energy = Balance(ResourceType::Energy);
    std::vector<CardState> before;
    engine::DateTime clockBefore;
    const Case cases[] = {
        {"DevAddGold", "+1000 Gold", [&] { EXPECT_EQ(Balance(ResourceType::Gold), gold + 1000); }},
        {"DevAddGems", "+100 Gem", [&] { EXPECT_EQ(Balance(ResourceType::Gem), gems + 100); }},
        {"DevAddEnergy", "+50 Energy", [&] { EXPECT_EQ(Balance(ResourceType::Energy), energy + 50); }},
        {"DevAddFragments", "+10 fragments",
         [&] {
             const std::vector<CardState> after = Cards();
             for (size_t i = 0; i < after.size(); ++i)
                 EXPECT_EQ(after[i], (CardState{before[i].unlocked, before[i].level, before[i].fragments + 10})) << i;
         }},
        {"DevLevelUpCards", "Levelled up",
         [&] {
             const std::vector<CardState> after = Cards();
             for (size_t i = 0; i < after.size(); ++i) {
                 const int level = before[i].level + (before[i].unlocked ? 1 : 0);
                 EXPECT_EQ(after[i], (CardState{before[i].unlocked, level, before[i].fragments})) << i;
             }
         }},
        {"DevUnlockHeroes", "Unlocked",
         [&] {
             const std::vector<CardState> after = Cards();
             for (size_t i = 0; i < after.size(); ++i)
                 EXPECT_EQ(after[i], (CardState{true, before[i].level, before[i].fragments})) << i;
         }},
        {"DevClockHour", "Clock moved an hour forward",
         [&] { EXPECT_EQ(engine::Clock::Now(), clockBefore.AddHours(1)); }},
        {"DevClockDay", "Clock moved a day forward", [&] { EXPECT_EQ(engine::Clock::Now(), clockBefore.AddDays(1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        gold = Balance(ResourceType::Gold);
        gems = Balance(ResourceType::Gem);
        energy = Balance(ResourceType::Energy);
        before = Cards();
        clockBefore = engine::Clock::Now();
        game.h.ClearLogs();
        Tap(game, c.button);
        c.check();
        EXPECT_EQ(game.h.CountLogs(engine::LogType::Log, "DeveloperPanel | "), 1u);
        EXPECT_EQ(game.h.CountLogs(std::string("DeveloperPanel | ") + c.message), 1u);
        EXPECT_EQ(Toast().rfind(c.message, 0), 0u) << Toast();
        EXPECT_TRUE(DeveloperPanel::Instance()->isShown);  // the panel stays for the next action
    }

    // The balances were saved as by any earning: a new menu shows them.
    Frames(game, 30);
    for (ResourceType type : {ResourceType::Gold, ResourceType::Gem, ResourceType::Energy})
        EXPECT_EQ(Stored(type), Balance(type)) << ResourceTypeName(type);
    const int savedGold = Balance(ResourceType::Gold);
    OpenMenu(game);
    EXPECT_EQ(Balance(ResourceType::Gold), savedGold);
    EXPECT_EQ(game.ErrorLogs(), "");
}

// The stepper stays within the levels, and the jump rebuilds the menu on the chosen level.
TEST_F(DeveloperPanelTest, TheLevelStepperJumpsToTheChosenLevel) {
    GameInstance game(db);
    OpenMenu(game);
    OpenPanel(game);
    const auto& levels = db.levels();
    ASSERT_GE(levels.size(), 3u);
    auto stepperText = [&] { return DeveloperPanel::Instance()->levelText->text(); };
    EXPECT_EQ(stepperText(), "0-" + levels[0].name);
    Tap(game, "DevPreviousLevel");
    EXPECT_EQ(stepperText(), "0-" + levels[0].name);
    for (size_t i = 0; i < levels.size() + 2; ++i) Tap(game, "DevNextLevel");
    EXPECT_EQ(stepperText(), std::to_string(levels.size() - 1) + "-" + levels.back().name);
    for (size_t i = 0; i + 2 < levels.size(); ++i) Tap(game, "DevPreviousLevel");
    EXPECT_EQ(stepperText(), "1-" + levels[1].name);
    Tap(game, "DevNextLevel");
    EXPECT_EQ(game.h.CountLogs("DeveloperPanel | "), 0u);  // stepping only changes the stepper

    Tap(game, "DevJumpToLevel");
    Frames(game, 5);
    ASSERT_NE(LevelStatusManager::Instance(), nullptr);
    EXPECT_EQ(LevelStatusManager::Instance()->GetCurrentLevelNo(), 2);
    EXPECT_EQ(game.h.CountLogs("DeveloperPanel | Jumped to level 2"), 1u);
    EXPECT_EQ(Toast(), "Jumped to level 2");  // shown by the new menu
    EXPECT_EQ(Find(game, "LevelCaption")->GetComponent<engine::Text>()->text(), "2-" + levels[2].name);
    // The new panel starts from the current level; the record holds it across a restart.
    EXPECT_EQ(stepperText(), "2-" + levels[2].name);
    const auto stored = SaveUtility::LoadFromDisk<LevelStatusManager::Data>(LevelStatusManager::SAVE_NAME);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->currentLevel, 2);
    EXPECT_EQ(game.ErrorLogs(), "");
}

// An hour forward is twelve points of energy at five minutes a point, shown at once.
TEST_F(DeveloperPanelTest, MovingTheClockRunsTheEnergyTimer) {
    GameInstance game(db);
    GameInstance::SetBalance(ResourceType::Energy, 10);
    OpenMenu(game);
    const int minutes = db.economy().energy.minutePerEnergy;
    ASSERT_GT(minutes, 0);
    ASSERT_EQ(Balance(ResourceType::Energy), 10);
    OpenPanel(game);
    Tap(game, "DevClockHour");
    EXPECT_EQ(Balance(ResourceType::Energy), std::min(10 + 60 / minutes, PassiveEnergyGainController::MAX_ENERGY));
    Tap(game, "DevClockDay");
    EXPECT_EQ(Balance(ResourceType::Energy), PassiveEnergyGainController::MAX_ENERGY);
    EXPECT_EQ(game.ErrorLogs(), "");
}

// The first tap only asks (and another action or closing the panel takes the question back); the
// second deletes everything, and the menu built again is a new player's.
TEST_F(DeveloperPanelTest, ResetAsksFirstThenLeavesAFreshGame) {
    GameInstance game(db);
    const std::vector<CardState> fresh = Cards();
    OpenMenu(game);
    OpenPanel(game);
    Tap(game, "DevAddGold");
    Tap(game, "DevUnlockHeroes");
    Tap(game, "DevNextLevel");
    Tap(game, "DevJumpToLevel");
    Frames(game, 5);
    OpenPanel(game);
    Tap(game, "DevClockHour");  // the clock is not progress: it stays moved
    const engine::DateTime moved = engine::Clock::Now();
    ASSERT_NE(Balance(ResourceType::Gold), StartingCount(ResourceType::Gold));

    auto resetCaption = [&] { return DeveloperPanel::Instance()->resetCaption->text(); };
    Tap(game, "DevReset");
    EXPECT_EQ(Toast(), DeveloperPanel::RESET_CONFIRM_MESSAGE);
    EXPECT_EQ(resetCaption(), "Really reset?");
    Tap(game, "DevAddGems");  // another action: the reset must be asked for again
    EXPECT_EQ(resetCaption(), "Reset progress");
    Tap(game, "DevReset");
    Tap(game, "DevClose");
    Frames(game, 20);
    OpenPanel(game);
    EXPECT_EQ(resetCaption(), "Reset progress");
    Tap(game, "DevReset");
    EXPECT_EQ(LevelStatusManager::Instance()->GetCurrentLevelNo(), 1);  // nothing deleted yet
    EXPECT_EQ(game.h.CountLogs("DeveloperPanel | Resetting"), 0u);

    // A change the gold counter has not written yet, as under a currency spray landing: the menu
    // writes it as it goes, which must not bring the old balance back.
    ResourceController* gold = ResourceManager::Instance()->GetResource(ResourceType::Gold);
    gold->lastSaveTimestamp = 1e9;
    gold->ModifyResource(7);
    ASSERT_TRUE(gold->needsSave);
    Tap(game, "DevReset");
    Frames(game, 5);
    EXPECT_EQ(game.h.CountLogs("DeveloperPanel | Resetting all progress"), 1u);
    EXPECT_EQ(Toast(), DeveloperPanel::RESET_DONE_MESSAGE);
    for (ResourceType type : {ResourceType::Gold, ResourceType::Gem, ResourceType::Energy})
        EXPECT_EQ(Balance(type), StartingCount(type)) << ResourceTypeName(type);
    EXPECT_EQ(Cards(), fresh);
    EXPECT_EQ(LevelStatusManager::Instance()->GetCurrentLevelNo(), 0);
    EXPECT_FALSE(engine::Preferences::HasKey(PassiveEnergyGainController::LAST_ENERGY_GAIN_TIME));
    EXPECT_EQ(engine::Clock::Now(), moved);

    // Also after a restart: nothing of the old progress was written back by the menu as it went.
    game.h.engine().LoadSceneNow(BOOTSTRAP_SCENE);
    SaveUtility::ResetGlobals();
    EXPECT_EQ(Cards(), fresh);
    EXPECT_FALSE(SaveUtility::LoadFromDisk<LevelStatusManager::Data>(LevelStatusManager::SAVE_NAME).has_value());
    for (ResourceType type : {ResourceType::Gold, ResourceType::Gem})
        EXPECT_EQ(Stored(type), StartingCount(type)) << ResourceTypeName(type);
    EXPECT_EQ(game.ErrorLogs(), "");
}

TEST_F(DeveloperPanelTest, TheDevelopmentMenuIsFullyWired) {
    GameInstance game(db);
    const engine::Scene& scene = game.h.engine().LoadSceneNow(MENU_SCENE);
    EXPECT_EQ(gk::test::JoinedLines(scene.wiringErrors()), "");
    ASSERT_NE(DeveloperPanel::Instance(), nullptr);
    EXPECT_EQ(DeveloperPanel::Instance()->cards.size(), db.heroes().size());
}

TEST_F(DeveloperPanelTest, AGameBuildHasNoDeveloperPanel) {
    engine::Application::SetDevelopmentBuild(false);
    GameInstance game(db);
    OpenMenu(game);
    EXPECT_EQ(Find(game, "DeveloperButton"), nullptr);
    EXPECT_EQ(DeveloperPanel::Instance(), nullptr);
    EXPECT_EQ(game.h.engine().FindObjectOfType<DeveloperPanel>(true), nullptr);
}

}  // namespace
