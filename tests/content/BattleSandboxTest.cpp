// The battle sandbox, built headless from the shipped content through the game's build list: what
// the scene holds, that its board fits the portrait view, and that the placeholder turret plays
// the first levels to a win on automatic wave starts.
#include <gtest/gtest.h>

#include <string>

#include "battle/CastleHpDisplayer.h"
#include "battle/EnemyPathManager.h"
#include "battle/PlayerCastle.h"
#include "battle/RevivePopup.h"
#include "battle/WaveManager.h"
#include "battle/WinPopup.h"
#include "content/demo/BattleSandbox.h"
#include "content/database/ContentDatabase.h"
#include "content/scenes/GameScenes.h"
#include "content/demo/PlaceholderTurret.h"
#include "content/demo/SandboxLevelFlow.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/backend/headless/Harness.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/PoolingManager.h"
#include "interface/CameraManager.h"
#include "progression/ResourceManager.h"
#include "tests/common/ScopedDataDirectory.h"
#include "tests/common/TestContent.h"

using namespace game;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// Members are destroyed in reverse order: the harness with its scene goes first, then the content
// that the scene was built from, and the data directory last.
struct BattleSandbox : ::testing::Test {
    gk::test::ScopedDataDirectory dir;
    ContentDatabase db;
    engine::Harness h;

    void SetUp() override {
        // Set before a scene is built, so the camera and layout are made for a 9:16 portrait
        // screen.
        engine::Screen::SetSize(1080, 1920);
        ASSERT_TRUE(db.Load().ok);
    }

    // Can be called repeatedly in one test: each call registers the scenes with new options and
    // loads the sandbox again on the same engine. Save files have to be written before it, since
    // the battle reads them while starting.
    void Load(const SandboxOptions& options) {
        RegisterGameScenes(h.engine(), db, options);
        h.engine().LoadSceneNow(BATTLE_SANDBOX_SCENE);
        h.Step(1, FRAME);  // first runs
    }

    std::string ErrorLogs() const { return gk::test::ErrorLogs(h); }

    template <class T>
    T* Find() {
        return h.engine().FindObjectOfType<T>(true);
    }
};

}  // namespace

TEST(GameScenes, NamesMapToBuildIndicesAboveTheFixedScenes) {
    EXPECT_EQ(FindSceneByName("battle-sandbox"), BATTLE_SANDBOX_SCENE);
    // Lookup is case sensitive, and an unknown name gives nullopt instead of a default scene.
    EXPECT_EQ(FindSceneByName("Battle-Sandbox"), std::nullopt);
    EXPECT_EQ(FindSceneByName(""), std::nullopt);

    ContentDatabase db;
    ASSERT_TRUE(db.Load().ok);
    engine::Engine engine;
    RegisterGameScenes(engine, db);
    // Checks the round trip: a listed name gives an index, and the engine registered that same
    // name under it.
    for (const std::string& name : GameSceneNames()) {
        const std::optional<int> index = FindSceneByName(name);
        ASSERT_TRUE(index.has_value()) << name;
        EXPECT_EQ(engine.SceneName(*index), name);
    }
    EXPECT_EQ(FindSceneByName("bootstrap"), 0);
    EXPECT_EQ(FindSceneByName("entry"), 1);
    EXPECT_EQ(FindSceneByName("menu"), 2);
    EXPECT_EQ(FindSceneByName("battle"), BATTLE_SCENE);
    EXPECT_EQ(FindSceneByName("demo"), DEMO_SCENE);
}

TEST_F(BattleSandbox, BuildsTheChosenLevelsBattle) {
    Load(SandboxOptions{{.levelIndex = 1}});
    // Level indices count from zero, so index 1 is the second level.
    const LevelInfo& level = db.levels().at(1);

    WaveManager* waves = WaveManager::Instance();
    ASSERT_NE(waves, nullptr);
    EXPECT_EQ(waves->spawnerSO, level.spawner);
    // Every enemy pool of the level exists before its first wave.
    for (const Wave& wave : level.spawner->waves)
        for (const EnemySpawnInfo& group : wave.enemySpawns)
            EXPECT_TRUE(PoolingManager::Instance()->HasPool(*group.enemyRecipe));

    engine::Camera* camera = CameraManager::GetMainCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera, engine::Camera::main());
    EXPECT_FALSE(camera->orthographic);

    EXPECT_EQ(EnemyPathManager::Instance()->pathPoses, db.LevelMap(&level).path);
    PlayerCastle* castle = PlayerCastle::Instance();
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(castle->GetCurrentHp(), db.battle().castle.maxHp);
    // The castle stands on the last point of the enemies' path.
    EXPECT_EQ(castle->transform().position(), db.LevelMap(&level).path.back());
    EXPECT_EQ(Find<CastleHpDisplayer>()->hearts.size(), static_cast<size_t>(db.battle().castle.maxHp));

    for (ResourceType type : {ResourceType::Gold, ResourceType::Gem}) {
        ResourceController* counter = ResourceManager::Instance()->GetResource(type);
        ASSERT_NE(counter, nullptr) << ResourceTypeName(type);
        EXPECT_EQ(counter->resourceCountText->text(), std::to_string(db.FindCurrency(type)->startingCount));
    }

    // Between waves: the start button shows (the turret stands in for a hero) and the label
    // names the first wave.
    engine::Button* start = Find<engine::Button>();
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->gameObject().activeInHierarchy());
    EXPECT_FALSE(waves->IsWaveActive());
    // Raises the click event directly, without pointer input, so this covers the button's handler
    // and not its hit area.
    start->onClick.Raise();
    EXPECT_TRUE(waves->IsWaveActive());
    EXPECT_FALSE(start->gameObject().activeInHierarchy());
    // Runs some frames of the started wave, so errors from its first updates are in the log that
    // is checked next.
    h.Step(10, FRAME);
    EXPECT_EQ(ErrorLogs(), "");
}

TEST_F(BattleSandbox, BoardFitsThePortraitView) {
    Load(SandboxOptions{});
    const engine::Camera* camera = CameraManager::GetMainCamera();
    ASSERT_NE(camera, nullptr);
    // Every map's path: the sandbox plays any level.
    std::vector<glm::vec3> points{db.battle().turret.position};
    for (const MapSettings& map : db.battle().maps) points.insert(points.end(), map.path.begin(), map.path.end());
    for (const glm::vec3& point : points) {
        const glm::vec3 v = camera->WorldToViewportPoint(point);
        SCOPED_TRACE(testing::Message() << "(" << point.x << ", " << point.y << ", " << point.z << ")");
        // A positive z means the point is in front of the camera; without this check, a point
        // behind it could still project to x and y values inside the view.
        EXPECT_GT(v.z, 0.0f);
        // Viewport coordinates run from 0 to 1. On the 1080 by 1920 screen, x must lie between 54
        // and 1026 and y between 96 and 1728, which leaves a wider margin at the top than at the
        // bottom.
        EXPECT_GT(v.x, 0.05f);
        EXPECT_LT(v.x, 0.95f);
        EXPECT_GT(v.y, 0.05f);
        EXPECT_LT(v.y, 0.9f);
    }
}

TEST_F(BattleSandbox, TurretWinsTheFirstLevelsOnAutomaticWaves) {
    for (int levelIndex : {0, 1, 2}) {
        SCOPED_TRACE("level " + std::to_string(levelIndex + 1));
        Load(SandboxOptions{{.levelIndex = levelIndex, .autoStartWaves = true}});
        WaveManager* waves = WaveManager::Instance();
        PlayerCastle* castle = PlayerCastle::Instance();
        SandboxLevelFlow* flow = Find<SandboxLevelFlow>();
        ASSERT_TRUE(waves && castle && flow);
        int finished = 0;
        waves->LevelFinishedEvent.Subscribe([&] { ++finished; });
        // Taken before the first wave, so that the comparison at the end shows gold was gained
        // during the battle.
        const int gold = ResourceManager::Instance()->GetResource(ResourceType::Gold)->GetResource();

        // Bounded: the longest of these levels takes under four minutes of game time.
        constexpr int MAX_FRAMES = 4 * 60 * 30;
        // The limit is 4 * 60 * 30 = 7200 frames, which at 1/30 s each is 240 s of game time. A
        // battle that never ends then fails on its outcome instead of hanging the test.
        int frames = 0;
        while (flow->outcome == SandboxLevelFlow::Outcome::Playing && frames < MAX_FRAMES) {
            h.Step(1, 1.0 / 30.0);
            ++frames;
        }
        h.Step(2, FRAME);  // the win sequence shows its popup once the castle is seen alive

        EXPECT_EQ(flow->outcome, SandboxLevelFlow::Outcome::Won) << "after " << frames << " frames";
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(flow->wavesStarted, waves->GetWaveCount());
        // The index moves past the last wave when the level is finished, so it equals the count
        // and not the count minus one.
        EXPECT_EQ(waves->GetCurrentWaveIndex(), waves->GetWaveCount());
        EXPECT_TRUE(WinPopup::Instance() && WinPopup::Instance()->isShown);
        EXPECT_TRUE(castle->IsAlive());
        EXPECT_EQ(EnemyPathManager::Instance()->GetEnemyCount(), 0);
        EXPECT_GT(Find<PlaceholderTurret>()->shotsFired, 0);
        EXPECT_GT(ResourceManager::Instance()->GetResource(ResourceType::Gold)->GetResource(), gold);  // drops
        EXPECT_EQ(ErrorLogs(), "");
        // The harness is shared by all three levels, so clearing keeps one level's errors from
        // being reported again for the next.
        h.ClearLogs();
    }
}

TEST_F(BattleSandbox, FallenCastleEndsTheLevelAsLostAndStopsStartingWaves) {
    // The last level is far beyond what the turret alone can hold.
    Load(SandboxOptions{{.levelIndex = static_cast<int>(db.levels().size()) - 1, .autoStartWaves = true}});
    SandboxLevelFlow* flow = Find<SandboxLevelFlow>();
    ASSERT_NE(flow, nullptr);
    // Uses the same 240 s limit as the winning test; a castle that still stands by then fails the
    // assertion below.
    for (int frame = 0; frame < 4 * 60 * 30 && flow->outcome == SandboxLevelFlow::Outcome::Playing; ++frame)
        h.Step(1, 1.0 / 30.0);
    ASSERT_EQ(flow->outcome, SandboxLevelFlow::Outcome::Lost);
    // Taken at the moment of defeat, so any wave started later shows up as a difference.
    const int started = flow->wavesStarted;

    h.StepSeconds(4.0, FRAME);  // the fail sequence runs on real time, then offers the revive
    EXPECT_FALSE(PlayerCastle::Instance()->holdsPause);
    EXPECT_TRUE(RevivePopup::Instance() && RevivePopup::Instance()->isShown);
    // A further 60 s in steps of 1/30 s, about 1800 frames, gives the automatic start time to
    // launch another wave if it were still running.
    h.StepSeconds(60.0, 1.0 / 30.0);
    EXPECT_EQ(flow->wavesStarted, started);
    EXPECT_EQ(flow->outcome, SandboxLevelFlow::Outcome::Lost);
    EXPECT_EQ(ErrorLogs(), "");
}

TEST_F(BattleSandbox, StartedDirectlyStartsFreshButEnteredFromTheMenuResumes) {
    // The data directory is shared by both rounds and nothing here removes the marker file, so the
    // round without a marker has to come first.
    const struct {
        const char* what;
        bool marker;  // the menu entered level 2, or a battle of it was interrupted
        int hp;
        int waveIndex;
        size_t level;
    } cases[] = {
        {"started directly over an earlier run's records", false, db.battle().castle.maxHp, 0, 0},
        {"entered from the menu", true, 1, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written again in each round because the battle of the round before may have changed or
        // removed these records.
        dir.Write("_resumeData_PlayerHp.quill", R"({"currentHp":1})");
        dir.Write("_resumeData_CurrentWave.quill", R"({"waveIndex":2})");
        dir.Write("LevelStatus.quill", R"({"currentLevel":1})");
        // The marker alone decides: with it the battle resumes at 1 HP, wave index 2 and level
        // index 1. Without it the same records are ignored and the battle starts at full HP, wave
        // 0 and level 0, even though LevelStatus says 1.
        if (c.marker) dir.Write("ResumeData.quill", R"({"levelIndex":1})");
        Load(SandboxOptions{});
        EXPECT_EQ(PlayerCastle::Instance()->GetCurrentHp(), c.hp);
        EXPECT_EQ(WaveManager::Instance()->GetCurrentWaveIndex(), c.waveIndex);
        // Shows which level was built by comparing its spawner with the one in the content.
        EXPECT_EQ(WaveManager::Instance()->spawnerSO, db.levels().at(c.level).spawner);
        EXPECT_EQ(ErrorLogs(), "");
    }
}
