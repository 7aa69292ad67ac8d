// Waves: spawn order and timing, when a wave and the level end, resuming, and the three small
// components that follow the waves (start button, wave label, between-waves objects).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "battle/LevelStatusManager.h"
#include "battle/StartWaveButton.h"
#include "battle/WaveDependantObject.h"
#include "battle/WaveDisplayer.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/battle/EnemyTestWorld.h"
#include "tests/common/ScopedDataDirectory.h"

using namespace game;
using gk::test::EnemyTestWorld;

namespace {

// Records the wave events in the order they come.
void Record(WaveManager& waves, std::vector<std::string>& events) {
    // The handlers keep a reference to the caller's vector, so it must stay alive for as long as
    // these events can be raised.
    waves.WaveStartedEvent.Subscribe([&events] { events.push_back("start"); });
    waves.WaveFinishedEvent.Subscribe([&events] { events.push_back("finish"); });
    waves.LevelFinishedEvent.Subscribe([&events] { events.push_back("level"); });
}

}  // namespace

TEST(WaveManager, SpawnsInGroupOrderOnePerGapWithUnevenFramesAndPauses) {
    gk::test::ScopedDataDirectory dir;
    EnemyTestWorld world;
    // Two base, one elite and one boss enemy make four spawns, 1.5 s apart.
    Wave wave = EnemyTestWorld::MakeWave(
        {{&world.baseRecipe, 2, 10}, {&world.eliteRecipe, 1, 20}, {&world.bossRecipe, 1, 30}}, 1.5f);
    wave.enemySpeed = 2;
    wave.eliteEnemySpeedMultiplier = 1.5f;
    world.spawner.waves = {wave, wave};  // the same recipes twice: one pool each
    world.Build({});
    EXPECT_TRUE(world.pools->HasPool(world.baseRecipe));
    EXPECT_TRUE(world.pools->HasPool(world.bossRecipe));
    EXPECT_FALSE(world.h.HasLog("already exists"));

    struct Spawned {
        double time;
        EnemyType type;
        float speed;
        float health;
    };
    std::vector<Spawned> spawned;
    // The values are read inside the event, so type, speed and health must already be set on the
    // enemy when the event is raised.
    world.waves->EnemySpawnedEvent.Subscribe([&](EnemyPoolable* e) {
        spawned.push_back({engine::Time::time(), e->unit->type, e->movement->speed, e->unit->maxHealth});
    });

    const double start = engine::Time::time();
    world.waves->StartWave();
    // Uneven frames, and a stretch of paused game time that must hold the routine.
    const double frames[] = {0.013, 0.041, 0.027, 0.1, 0.007, 0.033};
    std::vector<double> frameTimes;  // game time at the end of each frame
    // The six frame lengths add up to 0.221 s, so 400 frames with 20 of them paused cover about 14
    // s of game time. The last spawn is due after 6 s, so the limit only stops a run that has gone
    // wrong.
    for (int i = 0; i < 400 && spawned.size() < 4; ++i) {
        // Frames 20 to 39 run at time scale 0: frames pass but game time stands still, so a
        // routine that counted real time or frames would spawn too early.
        world.h.SetTimeScale(i >= 20 && i < 40 ? 0.0f : 1.0f);
        world.h.Step(1, frames[i % 6]);
        frameTimes.push_back(engine::Time::time());
    }
    ASSERT_EQ(spawned.size(), 4u);
    const EnemyType order[] = {EnemyType::Base, EnemyType::Base, EnemyType::Elite, EnemyType::Boss};
    // Base enemies walk at the wave's speed of 2; the elite and the boss both use the multiplier,
    // 2 x 1.5 = 3.
    const float speeds[] = {2, 2, 3, 3};
    const float healths[] = {10, 10, 20, 30};
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // The first enemy also waits one gap, so the four are due 1.5, 3, 4.5 and 6 s after the
        // start.
        const double due = start + 1.5 * static_cast<double>(k + 1);
        // On the first frame that reaches the due time: no drift from the frame lengths.
        EXPECT_GE(spawned[k].time + 1e-9, due);
        // Finds the first frame whose end reaches the due time. The 1e-9 absorbs rounding in the
        // summed frame times.
        auto it = std::find_if(frameTimes.begin(), frameTimes.end(), [&](double t) { return t + 1e-9 >= due; });
        ASSERT_NE(it, frameTimes.end());
        // If each wait began at the late frame of the previous spawn, the overshoot, up to 0.1 s a
        // time, would add up and later enemies would miss their frame.
        EXPECT_DOUBLE_EQ(spawned[k].time, *it);
        EXPECT_EQ(spawned[k].type, order[k]);
        EXPECT_FLOAT_EQ(spawned[k].speed, speeds[k]);
        EXPECT_FLOAT_EQ(spawned[k].health, healths[k]);
    }
    EXPECT_EQ(world.path->GetEnemyCount(), 4);
}

TEST(WaveManager, EndsOnlyWhenTheLastEnemyIsGoneAfterTheLastSpawn) {
    enum class LastGoes { Killed, ReachesCastle };
    for (LastGoes how : {LastGoes::Killed, LastGoes::ReachesCastle}) {
        SCOPED_TRACE(static_cast<int>(how));
        gk::test::ScopedDataDirectory dir;
        EnemyTestWorld world;
        Wave wave = EnemyTestWorld::MakeWave({{&world.baseRecipe, 2, 10}}, 1.0f);
        // The second wave is never played here. It keeps the first from being the last, so its end
        // raises WaveFinishedEvent.
        world.spawner.waves = {wave, wave};
        EnemyTestWorld::Options options;
        options.points = {{0, 0, 0}, {4, 0, 0}};  // two seconds of walking
        options.castleHp = 5;
        world.Build(options);
        int clears = 0, finishes = 0;
        world.path->AllEnemiesClearedEvent.Subscribe([&] { ++clears; });
        world.waves->WaveFinishedEvent.Subscribe([&] { ++finishes; });

        world.waves->StartWave();
        ASSERT_TRUE(world.StepUntil([&] { return world.path->GetEnemyCount() == 1; }));
        world.Kill(world.path->GetAllEnemies()[0]);  // the field is empty, but one enemy is still to come
        // The path reports itself clear at once, on each occasion it empties, so this event alone
        // cannot mean that the wave is over.
        EXPECT_EQ(clears, 1);
        // Gives the manager a frame in which it could wrongly end the wave on the empty field.
        world.h.Step(1, EnemyTestWorld::FRAME);
        EXPECT_TRUE(world.waves->IsWaveActive());

        ASSERT_TRUE(world.StepUntil([&] { return world.path->GetEnemyCount() == 1; }));
        if (how == LastGoes::Killed) world.Kill(world.path->GetAllEnemies()[0]);
        else ASSERT_TRUE(world.StepUntil([&] { return world.path->GetEnemyCount() == 0; }, 5));
        // In the killed case no frame runs between the kill and this check, so the wave has to end
        // within the call that removes its last enemy.
        EXPECT_FALSE(world.waves->IsWaveActive());
        EXPECT_EQ(finishes, 1);
        // An enemy that arrives costs the castle one point, 5 to 4, and still counts as gone for
        // the wave.
        EXPECT_EQ(world.castle->GetCurrentHp(), how == LastGoes::ReachesCastle ? 4 : 5);
        EXPECT_EQ(world.waves->GetCurrentWaveIndex(), 1);
        // The stored index is that of the next wave to play, already advanced from 0 to 1 when the
        // wave ends.
        EXPECT_EQ(dir.Read("_resumeData_CurrentWave.quill"), R"({"waveIndex":1})");
    }
}

TEST(WaveManager, LevelPlayedThroughWithButtonLabelAndBetweenWavesObject) {
    gk::test::ScopedDataDirectory dir;
    EnemyTestWorld world;
    Wave wave = EnemyTestWorld::MakeWave({{&world.baseRecipe, 1, 10}}, 0.5f);
    world.spawner.waves = {wave, wave};
    int heroes = 0;
    StartWaveButton* startButton = nullptr;
    engine::Button* button = nullptr;
    engine::Text* label = nullptr;
    engine::GameObject* summonPanel = nullptr;
    EnemyTestWorld::Options options;
    // The scene is built inside Build, which fills in the pointers captured here; they are null
    // before that call.
    options.extra = [&](engine::Scene& s) {
        auto& holder = s.CreateObject("StartWave");
        startButton = &holder.AddComponent<StartWaveButton>();
        // Reads the local count at each call, so the test can change the roster by assigning to
        // heroes.
        startButton->activeHeroCount = [&] { return heroes; };
        button = &engine::CreateGameObject("Button", &holder.transform()).AddComponent<engine::Button>();
        auto& displayer = s.CreateObject("WaveLabel").AddComponent<WaveDisplayer>();
        label = &engine::CreateGameObject("Text", &displayer.transform()).AddComponent<engine::Text>();
        displayer.waveNo = label;
        summonPanel = &s.CreateObject("SummonPanel");
        summonPanel->AddComponent<WaveDependantObject>();
    };
    world.Build(options);
    std::vector<std::string> events;
    Record(*world.waves, events);
    auto shown = [&] { return button->gameObject().activeSelf(); };

    EXPECT_FALSE(shown());  // no hero fights yet
    // The index counts from 0, the label from 1.
    EXPECT_EQ(label->text(), "Wave 1");
    heroes = 1;
    // Changing the count alone does nothing visible; the button looks at it again when this call
    // tells it to.
    startButton->OnActiveHeroCountUpdated();
    EXPECT_TRUE(shown());

    for (int waveNo = 1; waveNo <= 2; ++waveNo) {
        SCOPED_TRACE(waveNo);
        // The click is what starts the wave; the test does not call StartWave in this loop.
        button->onClick.Raise();
        EXPECT_FALSE(shown());
        EXPECT_TRUE(world.waves->IsWaveActive());
        EXPECT_FALSE(summonPanel->activeSelf());
        startButton->OnActiveHeroCountUpdated();  // a roster change during the wave
        EXPECT_FALSE(shown());
        ASSERT_TRUE(world.StepUntil([&] { return world.path->GetEnemyCount() == 1; }));
        world.Kill(world.path->GetAllEnemies()[0]);
        EXPECT_FALSE(world.waves->IsWaveActive());
        // Asks the button to decide again after the wave. With a hero present it returns after
        // wave 1, but not once both waves are done.
        startButton->OnActiveHeroCountUpdated();
        EXPECT_EQ(shown(), waveNo == 1);  // never again after the last wave
    }
    // The last wave raises the level event in place of the finish event, so a listener that needs
    // the end of each wave must subscribe to both.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "finish", "start", "level"}));
    EXPECT_EQ(label->text(), "Wave 2");  // the last wave's number stays
    // The end of the last wave is not a pause between waves, so the panel stays hidden.
    EXPECT_FALSE(summonPanel->activeSelf());
    EXPECT_EQ(world.waves->GetLastWaveRewardAmount(), 100);

    world.waves->StartWave();  // nothing left to play
    EXPECT_TRUE(world.h.HasLog(engine::LogType::Warning, "StartWave with no wave left"));
    EXPECT_FALSE(world.waves->IsWaveActive());
    // The refused call raised no start event, so the count is still that of the two waves played.
    EXPECT_EQ(std::count(events.begin(), events.end(), "start"), 2);
}

TEST(WaveManager, WaveWithNothingToSpawnEndsOneFrameAfterItStarts) {
    // This world is never built; it only owns the recipes that the table points to, so it must
    // outlive the loop below.
    EnemyTestWorld world;  // recipes for the table
    struct Case {
        const char* name;
        std::vector<EnemySpawnInfo> groups;
        // Null means that the row expects no particular log message.
        const char* log;
    };
    const Case cases[] = {
        {"no groups", {}, nullptr},
        {"zero and negative counts", {{&world.baseRecipe, 0, 10}, {&world.baseRecipe, -3, 10}}, nullptr},
        {"no recipe", {{nullptr, 2, 10}}, "has no enemy recipe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gk::test::ScopedDataDirectory localDir;
        EnemyTestWorld local;
        // A playable second wave follows, so the empty one ends with a finish event and not with
        // the end of the level.
        local.spawner.waves = {EnemyTestWorld::MakeWave(c.groups), EnemyTestWorld::MakeWave({{&local.baseRecipe, 1, 1}})};
        local.Build({});
        std::vector<std::string> seen;
        local.waves->WaveStartedEvent.Subscribe([&] { seen.push_back("start"); });
        local.waves->WaveFinishedEvent.Subscribe([&] { seen.push_back("finish"); });
        local.waves->StartWave();
        // The start event is alone when StartWave returns. Ending within the same call would have
        // added the finish event before listeners and callers were done with the start.
        EXPECT_EQ(seen, std::vector<std::string>{"start"});
        local.h.Step(1, EnemyTestWorld::FRAME);
        EXPECT_EQ(seen, (std::vector<std::string>{"start", "finish"}));
        // The empty wave counts as played: the index moves from 0 to 1.
        EXPECT_EQ(local.waves->GetCurrentWaveIndex(), 1);
        if (c.log) {
            EXPECT_TRUE(local.h.HasLog(engine::LogType::Error, c.log));
        }
    }
}

TEST(WaveManager, EnemyHealthThatIsNotPositiveBecomesOne) {
    // NaN is here because each ordered comparison with it is false: a check written as health <= 0
    // would let it through, while one that demands health > 0 catches it.
    for (float health : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(health);
        gk::test::ScopedDataDirectory localDir;
        EnemyTestWorld local;
        local.spawner.waves = {EnemyTestWorld::MakeWave({{&local.baseRecipe, 1, health}}, 0.1f)};
        local.Build({});
        local.waves->StartWave();
        ASSERT_TRUE(local.StepUntil([&] { return local.path->GetEnemyCount() == 1; }));
        EXPECT_TRUE(local.h.HasLog(engine::LogType::Error, "is not positive; using 1"));
        EnemyUnit* unit = local.path->GetAllEnemies()[0]->unit.Get();
        EXPECT_EQ(unit->maxHealth, 1);
        // With a maximum of 1, one point of damage kills. Health left at NaN would never compare
        // as used up, and the wave could not end.
        unit->TakeDamage(1);
        // The level has a single wave, so index 1 is one past the last: every wave is done.
        EXPECT_EQ(local.waves->GetCurrentWaveIndex(), 1);  // the level could end
    }
}

TEST(WaveManager, ResumeRestoresTheWaveNumberWithinTheLevel) {
    // Entered from the menu: the level's spawner (three waves) replaces the scene's (one wave).
    SpawnerSO levelSpawner;
    struct Case {
        const char* stored;
        int index;
        bool warns;
    };
    // Three waves give valid indices 0 to 2. A stored 2 is kept, 3 is lowered to 2 and -4 raised
    // to 0, both with a warning. Text that cannot be parsed starts at 0 without the "Stored wave"
    // warning.
    const Case cases[] = {
        {R"({"waveIndex":2})", 2, false},
        {R"({"waveIndex":3})", 2, true},  // saved by the last wave: the last wave is replayed
        {R"({"waveIndex":-4})", 0, true},
        {"not json", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        gk::test::ScopedDataDirectory local;
        // Marker and wave record must be on disk before Build, since the index is expected to be
        // restored by the time it returns.
        local.Write("ResumeData.quill", R"({"levelIndex":3})");
        local.Write("_resumeData_CurrentWave.quill", c.stored);
        EnemyTestWorld w;
        levelSpawner.waves.assign(3, EnemyTestWorld::MakeWave({{&w.baseRecipe, 1, 5}}, 0.2f));
        // Elite here and base in the level's spawner, so the type of the first enemy tells which
        // spawner was really used.
        w.spawner.waves = {EnemyTestWorld::MakeWave({{&w.eliteRecipe, 1, 5}})};
        engine::Text* label = nullptr;
        EnemyTestWorld::Options options;
        options.extra = [&](engine::Scene& s) {
            auto& levels = s.CreateObject("Levels").AddComponent<LevelStatusManager>();
            levels.levelInfos.resize(1);
            levels.levelInfos[0].spawner = &levelSpawner;
            auto& displayer = s.CreateObject("WaveLabel").AddComponent<WaveDisplayer>();
            label = &engine::CreateGameObject("Text", &displayer.transform()).AddComponent<engine::Text>();
            displayer.waveNo = label;
        };
        w.Build(options);
        EXPECT_EQ(w.waves->spawnerSO, &levelSpawner);
        EXPECT_EQ(w.waves->GetCurrentWaveIndex(), c.index);
        EXPECT_EQ(label->text(), "Wave " + std::to_string(c.index + 1));
        EXPECT_EQ(w.h.HasLog(engine::LogType::Warning, "Stored wave"), c.warns);

        bool levelFinished = false;
        w.waves->LevelFinishedEvent.Subscribe([&] { levelFinished = true; });
        w.waves->StartWave();
        ASSERT_TRUE(w.StepUntil([&] { return w.path->GetEnemyCount() == 1; }));
        EXPECT_EQ(w.path->GetAllEnemies()[0]->unit->type, EnemyType::Base);
        w.Kill(w.path->GetAllEnemies()[0]);
        // Only from index 2 is the wave just cleared the last of three; from 0 there are two more
        // to play.
        EXPECT_EQ(levelFinished, c.index == 2);
    }
}
