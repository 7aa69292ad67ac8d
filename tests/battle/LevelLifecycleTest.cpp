// Level lifecycle: levels and the persisted current level, counted pause (and the speed it returns
// to), play-time mission, level start by tap or automatically, scenery variants.
#include <gtest/gtest.h>

#include "battle/EnvironmentManager.h"
#include "battle/GameManager.h"
#include "battle/GameSpeed.h"
#include "battle/GameStarter.h"
#include "battle/LevelStatusManager.h"
#include "battle/ResumeDataManager.h"
#include "battle/TimerManager.h"
#include "battle/WaveManager.h"
#include "engine/Time.h"
#include "engine/backend/headless/Harness.h"
#include "foundation/GlobalPause.h"
#include "progression/MissionSO.h"
#include "tests/common/ScopedDataDirectory.h"

using namespace game;
using engine::Harness;
using engine::Scene;

namespace {
// dir is declared before h, so it is constructed first and destroyed last: the harness never
// exists without the test's data directory around it.
struct LevelFixture : ::testing::Test {
    gk::test::ScopedDataDirectory dir;
    Harness h;

    // Names run from "Level 1" to "Level 3" while the list index runs from 0 to 2, and the build
    // indices are 3, 4 and 5. Tests that compare names or indices must allow for that shift of
    // one.
    static std::vector<LevelInfo> ThreeLevels() {
        std::vector<LevelInfo> levels(3);
        for (int i = 0; i < 3; ++i) {
            levels[static_cast<size_t>(i)].name = "Level " + std::to_string(i + 1);
            levels[static_cast<size_t>(i)].sceneBuildIndex = 3 + i;
        }
        return levels;
    }
};
}  // namespace

TEST_F(LevelFixture, CurrentLevelBeyondListReplaysLastAndPersists) {
    // The record has to be on disk before the scene is built, because the manager is expected to
    // come up with the stored number.
    dir.Write("LevelStatus.quill", R"({"currentLevel":7})");
    LevelStatusManager* levels = nullptr;
    h.BuildScene([&](Scene& s) {
        levels = &s.CreateObject("Levels").AddComponent<LevelStatusManager>();
        levels->levelInfos = ThreeLevels();
    });
    // Only the lookup is capped: number 7 with three entries yields the last one, "Level 3", while
    // the number itself stays 7. The update below therefore stores 8, not 3 or 4, and progress
    // keeps counting past the end of the list.
    EXPECT_EQ(levels->GetCurrentLevelInfo()->name, "Level 3");
    EXPECT_EQ(levels->GetCurrentLevelNo(), 7);
    levels->UpdateCurrentLevel();
    EXPECT_EQ(dir.Read("LevelStatus.quill"), R"({"currentLevel":8})");
}

TEST_F(LevelFixture, BadStoredLevelsStartAtZero) {
    // Three kinds of bad record: a negative number, text that is not JSON, and the largest int,
    // for which a plain increment would overflow.
    for (const char* text : {R"({"currentLevel":-4})", "garbage", R"({"currentLevel":2147483647})"}) {
        SCOPED_TRACE(text);
        dir.Write("LevelStatus.quill", text);
        // A harness per pass gives each stored text a newly created manager, so no level number
        // carries over from the previous text.
        Harness local;
        LevelStatusManager* levels = nullptr;
        local.BuildScene([&](Scene& s) {
            levels = &s.CreateObject("Levels").AddComponent<LevelStatusManager>();
            levels->levelInfos = ThreeLevels();
        });
        ASSERT_NE(levels->GetCurrentLevelInfo(), nullptr);
        levels->UpdateCurrentLevel();  // saturates instead of overflowing
        // The lower bound fits every input: a start from 0 steps to 1, and a saturated number
        // stays large. A wrapped increment would turn negative and fail here.
        EXPECT_GE(levels->GetCurrentLevelNo(), 1);
        // With no levels configured there is no last entry to fall back on, so the lookup must
        // give null; callers have to check for it.
        levels->levelInfos.clear();
        EXPECT_EQ(levels->GetCurrentLevelInfo(), nullptr);
    }
}

TEST_F(LevelFixture, CountedPauseAndSurplusResume) {
    TimerManager* timer = nullptr;
    h.BuildScene([&](Scene& s) { timer = &s.CreateObject("Timer").AddComponent<TimerManager>(); });
    timer->Pause();
    timer->Pause();
    // Two pauses less one resume leave one holder, so both game time and audio must still be
    // stopped. They are released together when the count reaches 0.
    timer->Resume();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(GlobalPause::IsAudioPaused());
    timer->Resume();
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(GlobalPause::IsAudioPaused());
    // One resume more than there were pauses. The count must stop at 0; at -1, the next Pause
    // would only bring it back to 0 and the game would run on through a popup.
    timer->Resume();
    EXPECT_EQ(timer->timerBlockers, 0);
    EXPECT_EQ(engine::Time::timeScale(), 1);

    // A new scene's timer starts unpaused whatever the last one left.
    timer->Pause();
    TimerManager* next = nullptr;
    Harness other;
    other.BuildScene([&](Scene& s) { next = &s.CreateObject("Timer").AddComponent<TimerManager>(); });
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(GlobalPause::IsAudioPaused());
}

TEST_F(LevelFixture, TheLastResumeReturnsToTheSpeedOfNormalPlay) {
    // The speed after the last resume depends on two inputs: FAST gives 2 only while a wave is
    // active, and falls back to 1 between waves. NORMAL gives 1 even during a wave.
    struct Case {
        int chosen;
        bool waveRuns;
        float resumed;
    };
    for (const Case c : {Case{GameSpeed::FAST, true, 2.0f}, Case{GameSpeed::FAST, false, 1.0f},
                         Case{GameSpeed::NORMAL, true, 1.0f}}) {
        SCOPED_TRACE(::testing::Message() << c.chosen << (c.waveRuns ? " during a wave" : " between waves"));
        Harness local;
        TimerManager* timer = nullptr;
        local.BuildScene([&](Scene& s) {
            timer = &s.CreateObject("Timer").AddComponent<TimerManager>();
            // The flag is set directly, so the case needs no spawner and no enemies to count as
            // being inside a wave.
            s.CreateObject("Waves").AddComponent<WaveManager>().waveIsActive = c.waveRuns;
        });
        timer->Pause();
        GameSpeed::SetChosenSpeed(c.chosen);  // chosen behind a popup: the pause holds
        EXPECT_EQ(engine::Time::timeScale(), 0);
        // This nested pause comes after the speed was chosen. The count goes 1, 2, 1, 0, and the
        // chosen speed may take effect only at the final 0, not at the first Resume.
        timer->Pause();
        timer->Resume();
        EXPECT_EQ(engine::Time::timeScale(), 0);
        timer->Resume();
        EXPECT_EQ(engine::Time::timeScale(), c.resumed);
    }
}

TEST_F(LevelFixture, PlayTimeCountsScaledMinutesAndDropsSurplus) {
    MissionSO mission;
    mission.name = "PlayMinutes";
    mission.rewards = {MissionSO::Reward{{}, 10}};
    TimerManager* timer = nullptr;
    h.BuildScene([&](Scene& s) {
        timer = &s.CreateObject("Timer").AddComponent<TimerManager>();
        timer->playTimeMissionSO = &mission;
    });
    // 59.9 s in steps of 0.1 s stays just short of a full minute, so nothing is credited yet.
    h.StepSeconds(59.9, 0.1);
    EXPECT_EQ(mission.GetCurrentProgress(), 0);
    // A single frame of 0.2 s crosses the boundary, to about 60.1 s. One minute is credited and
    // the timer goes to exactly 0, so the 0.1 s by which the frame overshot is not carried into
    // the next minute.
    h.Step(1, 0.2);
    EXPECT_EQ(mission.GetCurrentProgress(), 1);
    EXPECT_EQ(timer->playTimeTimer, 0);
    timer->Pause();
    // 700 frames of 0.1 s make 70 s, which would complete another minute if unscaled time were
    // counted.
    h.Step(700, 0.1);  // paused time does not count
    EXPECT_EQ(mission.GetCurrentProgress(), 1);
}

TEST_F(LevelFixture, PlayTimeOfBattlesShorterThanAMinuteAddsUp) {
    MissionSO mission;
    mission.name = "PlayMinutes";
    mission.rewards = {MissionSO::Reward{{}, 10}};
    // Each call builds and destroys its own harness and timer, so a partial minute reaches the
    // next battle only if it is kept somewhere that outlives the TimerManager.
    const auto battle = [&](double seconds) {
        Harness battleHarness;
        battleHarness.BuildScene(
            [&](Scene& s) { s.CreateObject("Timer").AddComponent<TimerManager>().playTimeMissionSO = &mission; });
        battleHarness.StepSeconds(seconds, 0.1);
    };
    battle(40.0);
    EXPECT_EQ(mission.GetCurrentProgress(), 0);
    dir.Reopen();  // also across a restart of the game
    battle(25.0);  // the minute completes 20 s into this one
    EXPECT_EQ(mission.GetCurrentProgress(), 1);
    // 5 s left over plus these 30 s make 35 s, so the progress stays at 1. What is dropped at a
    // full minute is only the overshoot of that one frame, not the play time that follows it.
    battle(30.0);
    EXPECT_EQ(mission.GetCurrentProgress(), 1);
    battle(26.0);  // 5 s left over from the second, 30 s of the third, then 25 s of this one
    EXPECT_EQ(mission.GetCurrentProgress(), 2);
}

TEST_F(LevelFixture, StartsOnFirstTapOrAutomaticallyAfterTwoFrames) {
    for (bool autoStart : {false, true}) {
        SCOPED_TRACE(autoStart);
        Harness local;
        GameManager* gm = nullptr;
        GameStarter* starter = nullptr;
        int starts = 0;
        local.BuildScene([&](Scene& s) {
            gm = &s.CreateObject("Game").AddComponent<GameManager>();
            starter = &s.CreateObject("Surface").AddComponent<GameStarter>();
            starter->autoStart = autoStart;
        });
        // Subscribed before the first press, since in the manual case that press may start the
        // level at once.
        gm->LevelStartedEvent.Subscribe([&] { ++starts; });
        starter->HandlePress();  // during the wait (auto) or the first tap (manual)
        local.Step();
        starter->HandlePress();
        // In the manual case the first press has started the level and the second adds nothing.
        // With autoStart both presses are ignored, and one frame is not yet enough; the two
        // further frames below bring the single start.
        EXPECT_EQ(starts, autoStart ? 0 : 1);
        local.Step(2);
        EXPECT_EQ(starts, 1);
        EXPECT_TRUE(gm->isLevelActive);
        // StartGame warns when the level is already active, so the absence of that text shows that
        // the extra press never reached it, rather than being turned away there.
        EXPECT_FALSE(local.HasLog("Can't start game"));
    }
}

TEST_F(LevelFixture, EndGameRaisesInOrderAndWarnsWhenInactive) {
    GameManager* gm = nullptr;
    h.BuildScene([&](Scene& s) { gm = &s.CreateObject("Game").AddComponent<GameManager>(); });
    std::vector<std::string> seen;
    gm->LevelEndedEvent.Subscribe([&](bool ok) { seen.push_back(ok ? "ended:win" : "ended:lose"); });
    gm->LevelSuccessEvent.Subscribe([&] { seen.push_back("success"); });
    gm->LevelFailedEvent.Subscribe([&] { seen.push_back("failed"); });
    // The level has not been started, so this call may only warn. It must raise none of the three
    // events, which the exact list at the end confirms.
    gm->EndGame(true);
    EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "Can't end game: Level is not active!"));
    gm->StartGame();
    gm->StartGame();
    EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "Can't start game: Level is already started!"));
    gm->EndGame(false);
    // Comparing the whole list checks the order, the general event before the specific one, and
    // also that the early EndGame(true) and the success event left no entry.
    EXPECT_EQ(seen, (std::vector<std::string>{"ended:lose", "failed"}));
    EXPECT_FALSE(gm->isLevelSuccessful);
}

TEST_F(LevelFixture, EnvironmentVariantClampedOnlyWhenEnteredFromMenu) {
    struct Case {
        bool marker;
        int variant;
        std::vector<bool> active;
    };
    // With a marker, the variant is clamped to the indices 0 to 2: -2 selects the first, 9 the
    // last, and 1 is used as it is.
    const Case cases[] = {
        {false, 1, {true, true, true}},  // no marker: scenery as authored
        {true, -2, {true, false, false}},
        {true, 1, {false, true, false}},
        {true, 9, {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        // The marker outlives a harness, so each pass sets or clears it explicitly, and does so
        // before the scene is built, when the environment is chosen.
        if (c.marker) ResumeDataManager::CreateResumeData(3);
        else ResumeDataManager::ClearResumeData();
        Harness local;
        std::vector<engine::GameObject*> envs;
        local.BuildScene([&](Scene& s) {
            auto& levels = s.CreateObject("Levels").AddComponent<LevelStatusManager>();
            levels.levelInfos = ThreeLevels();
            // No level record is written in this test, so the first entry is the current level and
            // the one whose variant counts.
            levels.levelInfos[0].environmentVariant = c.variant;
            auto& env = s.CreateObject("Env").AddComponent<EnvironmentManager>();
            for (int i = 0; i < 3; ++i) {
                envs.push_back(&s.CreateObject("variant" + std::to_string(i)));
                // Both lists are filled in the same order, so envs[i] is the object behind variant
                // index i.
                env.environments.emplace_back(envs.back());
            }
        });
        // Checking all three objects also proves that the variants not chosen were switched off.
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(envs[i]->activeSelf(), c.active[i]) << i;
    }
}
