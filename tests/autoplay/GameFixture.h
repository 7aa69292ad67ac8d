// The whole game headless for scenario tests: a fresh data directory, the content, the game's
// scenes on a harness engine, and the autoplay bot to play it.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "autoplay/AutoplayRun.h"
#include "content/database/ContentDatabase.h"
#include "content/scenes/GameScenes.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/backend/headless/Harness.h"
#include "interface/PopupHider.h"
#include "monetization/TestMediationAdProvider.h"
#include "platform/TestMediationService.h"
#include "progression/DailyPopup.h"
#include "progression/ResourceController.h"
#include "progression/ResourceManager.h"
#include "progression/ResourceType.h"
#include "sdk/BeaconMaxSdk.h"
#include "tests/common/ScopedDataDirectory.h"
#include "tests/common/TestContent.h"

namespace gk::test {

// One launch of the game: its own data directory and engine with the game's scenes.
struct GameInstance {
    ScopedDataDirectory dir;
    engine::Harness h;

    const game::ContentDatabase& db;
    // How the bootstrap keeps up with real time (for a backend answering over the network).
    game::autoplay::StartUpPacing startUpPacing = game::autoplay::StartUpPacing::None;

    explicit GameInstance(const game::ContentDatabase& content) : db(content) {
        engine::Screen::SetSize(540, 960);
        game::RegisterGameScenes(h.engine(), content);
    }

    // The stored balance the game starts with (before the first launch).
    static void SetBalance(game::ResourceType type, int amount) {
        engine::Preferences::SetInt(game::ResourceController::SaveNameFor(type), amount);
    }
    // The close button of the day's reward popup while it greets the menu; null when it is not
    // shown. Tests of other menu screens tap it first, as a player would.
    static game::PopupHider* DailyPopupCloser() {
        game::DailyPopup* daily = game::DailyPopup::Instance();
        return daily && daily->isShown ? daily->gameObject().GetComponentInChildren<game::PopupHider>() : nullptr;
    }
    // Sets how the test advertisements answer from now on, through the SDK's mediation service
    // when the game has one (an advertisement it already loaded expires), else through the ads
    // layer's local test mediation; false while neither exists.
    bool SetTestAdMode(platform::TestAdMode mode) {
        if (beacon::BeaconMaxSdk* mediation = beacon::BeaconMaxSdk::InUse()) {
            platform::TestMediationSettings settings = mediation->service().settings();
            const platform::TestMediationSettings scripted =
                platform::MediationSettingsFor({mode, settings.countdownSeconds, settings.answerDelayMs});
            settings.defaultUnit.load = scripted.defaultUnit.load;
            settings.defaultUnit.display = scripted.defaultUnit.display;
            mediation->service().SetSettings(settings);
            mediation->service().ExpireLoadedAds();
            return true;
        }
        if (auto* provider = h.engine().FindObjectOfType<game::TestMediationAdProvider>()) {
            platform::TestAdSettings settings = provider->service().settings();
            settings.mode = mode;
            provider->service().SetSettings(settings);
            return true;
        }
        return false;
    }
    // An after-frame step for Play: from the first frame a test mediation exists on, it has no
    // advertisement to show. `*reached` (when given) turns true once that mediation was found.
    std::function<void()> AdsNoFillFromNowOn(bool* reached = nullptr) {
        return [this, reached, done = false]() mutable {
            if (done || !SetTestAdMode(platform::TestAdMode::NoFill)) return;
            done = true;
            if (reached) *reached = true;
        };
    }
    // The balance the scene's counter shows; -1 in a scene without one.
    static int Balance(game::ResourceType type) {
        game::ResourceManager* resources = game::ResourceManager::Instance();
        game::ResourceController* controller = resources ? resources->GetResource(type) : nullptr;
        return controller ? controller->GetResource() : -1;
    }

    // The battle scene loaded as the menu loads it, a few frames on so that it has set itself up.
    void EnterBattle() {
        h.engine().LoadSceneNow(game::BATTLE_SCENE);
        h.Step(5);
    }

    // `afterFrame` runs after every frame of the run.
    game::autoplay::RunResult Play(game::autoplay::BotOptions bot, uint64_t seed = 1,
                                   std::function<void()> afterFrame = {}) {
        engine::Random::Seed(seed);
        game::autoplay::RunOptions options;
        options.bot = bot;
        options.bot.KeepRevivePrice(db.economy());
        options.seed = seed;
        options.afterFrame = std::move(afterFrame);
        options.startUpPacing = startUpPacing;
        return game::autoplay::RunHeadless(h.engine(), options);
    }

    std::string ErrorLogs() const { return gk::test::ErrorLogs(h); }
};

// The content, loaded once per test; each test launches the game as often as it needs.
struct GameFixture : ::testing::Test {
    ScopedDataDirectory contentDir;  // loading reads the hero cards' stored state
    game::ContentDatabase db;

    void SetUp() override { ASSERT_TRUE(db.Load().ok); }
};

}  // namespace gk::test
