// Double speed in the levels' battle, played by fingers: a wave at 2× is the wave at 1× in half
// the frames, a popup freezes it and gives 2× back, and the choice outlives a restart.
#include <gtest/gtest.h>

#include "battle/GameSpeed.h"
#include "battle/GameSpeedButton.h"
#include "battle/PlayerCastle.h"
#include "battle/StartWaveButton.h"
#include "battle/WaveManager.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "interface/SettingsPopup.h"
#include "interface/SettingsPopupOpener.h"
#include "progression/ResourceType.h"
#include "tests/autoplay/BattleByFingers.h"
#include "tests/autoplay/GameFixture.h"

using namespace game;
using gk::test::Battle;
using gk::test::CentreOf;
using gk::test::GameFixture;
using gk::test::GameInstance;

namespace {

constexpr int SETTLE_FRAMES = 40;   // popups fade in and out within this many frames
constexpr int WAVE_FRAMES = 60 * 120;  // more than any first wave needs at 1×

GameSpeedButton& SpeedButton(GameInstance& game) {
    GameSpeedButton* speed = game.h.engine().FindObjectOfType<GameSpeedButton>(true);
    EXPECT_NE(speed, nullptr) << "the battle has no speed button";
    return *speed;
}

std::string SpeedLabel(GameInstance& game) { return SpeedButton(game).speedLabel->text(); }

void TapSpeed(Battle& battle) { battle.fingers.Tap(CentreOf(*SpeedButton(battle.game).speedButton)); }

void TapStartWave(Battle& battle) {
    StartWaveButton* start = battle.game.h.engine().FindObjectOfType<StartWaveButton>(true);
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->startButton->gameObject().activeInHierarchy());
    battle.fingers.Tap(CentreOf(*start->startButton));
    ASSERT_TRUE(WaveManager::Instance()->IsWaveActive());
}

// A battle with the first offered hero on the grid, ready for its first wave.
void PlaceAHero(Battle& battle) {
    DraggableObject* hero = battle.OfferedHero();
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(battle.DragToBattle(*hero));
}

struct WaveOutcome {
    int frames = 0;
    double gameSeconds = 0;  // from the tap to the wave's end
    int castleHp = 0;
    int gold = 0;
    int nextWave = 0;
};

}  // namespace

TEST_F(GameFixture, OneWaveAtDoubleSpeedEndsInHalfTheFramesWithTheSameOutcome) {
    // Both runs tap the speed button once before the wave, so they differ in nothing but the speed.
    struct Case {
        int storedSpeed;  // before the tap
        float waveScale;
    };
    WaveOutcome normal;
    for (const Case c : {Case{GameSpeed::FAST, 1.0f}, Case{GameSpeed::NORMAL, 2.0f}}) {
        SCOPED_TRACE(c.waveScale);
        Battle battle(db);
        engine::Preferences::SetInt(GameSpeed::SPEED_KEY, c.storedSpeed);
        PlaceAHero(battle);
        TapSpeed(battle);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "between waves the game runs at normal speed";
        const double started = engine::Time::time();
        double finished = 0;
        WaveManager::Instance()->WaveFinishedEvent.Subscribe([&] { finished = engine::Time::time(); });
        TapStartWave(battle);
        EXPECT_EQ(engine::Time::timeScale(), c.waveScale);

        WaveOutcome run;
        while (WaveManager::Instance()->IsWaveActive() && run.frames < WAVE_FRAMES) {
            battle.game.h.Step();
            ++run.frames;
        }
        ASSERT_FALSE(WaveManager::Instance()->IsWaveActive()) << "the wave never ended";
        EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the wave's end returns to normal speed";
        run.gameSeconds = finished - started;
        run.castleHp = PlayerCastle::Instance()->GetCurrentHp();
        run.gold = GameInstance::Balance(ResourceType::Gold);
        run.nextWave = WaveManager::Instance()->GetCurrentWaveIndex();
        EXPECT_EQ(battle.game.ErrorLogs(), "");
        if (c.waveScale == 1.0f) {
            normal = run;
            continue;
        }
        EXPECT_EQ(run.frames, (normal.frames + 1) / 2);
        EXPECT_EQ(run.gameSeconds, normal.gameSeconds);
        EXPECT_EQ(run.castleHp, normal.castleHp);
        EXPECT_EQ(run.gold, normal.gold);
        EXPECT_EQ(run.nextWave, normal.nextWave);
    }
}

TEST_F(GameFixture, APopupDuringDoubleSpeedFreezesTheWaveAndGivesDoubleSpeedBack) {
    Battle battle(db);
    PlaceAHero(battle);
    EXPECT_EQ(SpeedLabel(battle.game), "1\u00d7");
    TapSpeed(battle);
    EXPECT_EQ(SpeedLabel(battle.game), "2\u00d7");
    TapStartWave(battle);
    battle.game.h.Step(30);
    ASSERT_EQ(engine::Time::timeScale(), 2.0f);

    SettingsPopupOpener* opener = battle.game.h.engine().FindObjectOfType<SettingsPopupOpener>();
    ASSERT_NE(opener, nullptr);
    battle.fingers.Tap(CentreOf(*opener));
    battle.game.h.Step(SETTLE_FRAMES);
    SettingsPopup* popup = SettingsPopup::Instance();
    ASSERT_TRUE(popup && popup->isShown);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    const double frozenAt = engine::Time::time();
    battle.game.h.Step(SETTLE_FRAMES);
    EXPECT_EQ(engine::Time::time(), frozenAt) << "the wave went on behind the popup";

    battle.fingers.Tap(CentreOf(*popup->resumeButton));
    battle.game.h.Step(SETTLE_FRAMES);
    EXPECT_FALSE(popup->isShown);
    EXPECT_EQ(engine::Time::timeScale(), 2.0f);
    EXPECT_TRUE(WaveManager::Instance()->IsWaveActive());
    // Tapped during the wave, the speed changes at once, both ways.
    TapSpeed(battle);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    TapSpeed(battle);
    EXPECT_EQ(engine::Time::timeScale(), 2.0f);
    EXPECT_EQ(battle.game.ErrorLogs(), "");
}

TEST_F(GameFixture, TheChosenSpeedSurvivesARestart) {
    Battle battle(db);
    TapSpeed(battle);
    ASSERT_EQ(GameSpeed::GetChosenSpeed(), GameSpeed::FAST);

    battle.game.dir.Reopen();
    battle.game.EnterBattle();
    EXPECT_EQ(GameSpeed::GetChosenSpeed(), GameSpeed::FAST);
    EXPECT_EQ(SpeedLabel(battle.game), "2\u00d7");
    PlaceAHero(battle);
    TapStartWave(battle);
    EXPECT_EQ(engine::Time::timeScale(), 2.0f);
}

TEST_F(GameFixture, TheBotCanPlayItsWavesAtDoubleSpeed) {
    int64_t normalFrames = 0;
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast);
        GameInstance game(db);
        game::autoplay::BotOptions bot;
        bot.fastWaves = fast;
        const game::autoplay::RunResult run = game.Play(bot);
        ASSERT_TRUE(run.completed) << run.error;
        ASSERT_EQ(run.report.levels.size(), 2u);  // the tutorial first
        const game::autoplay::LevelReport& level = run.report.levels.back();
        EXPECT_EQ(level.result, "won");
        EXPECT_EQ(GameSpeed::GetChosenSpeed(), fast ? GameSpeed::FAST : GameSpeed::NORMAL);
        EXPECT_EQ(game.ErrorLogs(), "");
        // Placing heroes and the popups between waves run at 1×: only the waves' frames halve.
        if (!fast) normalFrames = level.frames;
        else EXPECT_LT(level.frames, normalFrames * 9 / 10) << "the waves took as many frames as at 1×";
    }
}
