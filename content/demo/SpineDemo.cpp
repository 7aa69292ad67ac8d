// The scripted spine: entry scene → battle scene with level managers, a pool and resume files.
#include "content/demo/SpineDemo.h"

#include <cstdio>

#include "battle/GameManager.h"
#include "battle/GameStarter.h"
#include "battle/LevelStatusManager.h"
#include "battle/ResumeDataManager.h"
#include "battle/TimerManager.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "foundation/GameVersionHandler.h"
#include "foundation/PoolingManager.h"

namespace game {

namespace {

// Progress record the demo saves under the key CurrentWave. waveIndex holds the number of waves
// cleared, which is also the zero-based index of the wave to play next.
struct WaveRecord : SaveData {
    int waveIndex = 0;
};
GK_JSON_FIELDS_DERIVED(WaveRecord, SaveData, waveIndex)

struct DemoEnemy : StandardPoolable {};

void Say(const std::string& line) { std::printf("%s\n", line.c_str()); }

}  // namespace

SpineDemoResult RunSpineDemo(const std::string& dataDirectory) {
    SpineDemoResult result;
    engine::Engine engine;

    engine::Template enemyTemplate{"DemoEnemy", [](engine::Transform* parent) -> engine::GameObject& {
                                       auto& o = engine::CreateGameObject("DemoEnemy", parent);
                                       o.AddComponent<DemoEnemy>();
                                       return o;
                                   }};
    PoolRecipe enemyRecipe{"DemoEnemies", 4, &enemyTemplate};

    engine.RegisterScene(1, "Entry", [](engine::Scene& s) { s.CreateObject("GameVersion").AddComponent<GameVersionHandler>(); });
    // The builder captures this function's locals by reference and gives the pool the address of
    // enemyRecipe, so the battle scene can be built and used only while RunSpineDemo is still
    // running.
    engine.RegisterScene(3, "Battle", [&](engine::Scene& s) {
        auto& levels = s.CreateObject("Levels").AddComponent<LevelStatusManager>();
        for (int i = 0; i < 3; ++i) levels.levelInfos.push_back(LevelInfo{"Level " + std::to_string(i + 1), 3, nullptr, 0, {}, {}});
        s.CreateObject("Timer").AddComponent<TimerManager>();
        s.CreateObject("Game").AddComponent<GameManager>();
        s.CreateObject("Starter").AddComponent<GameStarter>().autoStart = true;
        s.CreateObject("Pools").AddComponent<PoolingManager>().poolRecipes.push_back(&enemyRecipe);
    });

    engine.LoadSceneNow(1);
    const auto version = GameVersionHandler::GetVersionInfo();
    Say(std::string("entry scene: save version ") + std::to_string(version.loadedVersion) +
        (version.firstInstall ? ", first start" : ", returning player"));

    ResumeDataManager::CreateResumeData(3);
    // Unlike the LoadSceneNow call above, this load is followed by a step before any Instance() is
    // read, so the managers are looked up one frame later.
    engine.LoadScene(3);
    engine.Step(1.0 / 60);
    auto* levels = LevelStatusManager::Instance();
    auto* game = GameManager::Instance();
    auto* timer = TimerManager::Instance();
    auto* pools = PoolingManager::Instance();
    // On this early exit ok stays false and the counters keep their zero defaults, which is how a
    // caller sees that the battle never ran.
    if (!levels || !game || !timer || !pools) {
        Say("battle scene did not come up");
        return result;
    }
    result.levelBefore = levels->GetCurrentLevelNo();
    Say("battle scene: playing " + levels->GetCurrentLevelInfo()->name + " (level counter " +
        std::to_string(result.levelBefore) + ")");

    // Three more frames give the starter's autoStart time to act before isLevelActive is read.
    for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60);
    Say(std::string("level started automatically: ") + (game->isLevelActive ? "yes" : "no"));

    int spawned = 0;
    for (int wave = 0; wave < 3; ++wave) {
        std::vector<DemoEnemy*> enemies;
        for (int i = 0; i < 5; ++i) enemies.push_back(pools->Request<DemoEnemy>(&enemyRecipe));
        // 30 steps of 1/60 s keep the wave alive for half a second before its enemies are disposed
        // of.
        for (int f = 0; f < 30; ++f) engine.Step(1.0 / 60);
        for (DemoEnemy* e : enemies)
            if (e) e->Dispose();
        spawned += static_cast<int>(enemies.size());
        // Stores the count of cleared waves: after the first wave (wave = 0) the record holds 1,
        // and the resume message below would turn that into wave 2.
        ResumeDataManager::Save("CurrentWave", WaveRecord{{}, wave + 1});
        Say("wave " + std::to_string(wave + 1) + " cleared: " + std::to_string(enemies.size()) +
            " pooled enemies came and went; resume record written");
    }

    timer->Pause();
    for (int f = 0; f < 30; ++f) engine.Step(1.0 / 60);
    Say("paused for half a second: time scale " + std::to_string(static_cast<int>(engine::Time::timeScale())));
    timer->Resume();

    WaveRecord resumed;
    // Without a readable record the message falls back to wave 1, so the default waveIndex is
    // never used.
    const bool hasWave = ResumeDataManager::TryLoad("CurrentWave", resumed);
    Say("a restart now would resume at wave " + std::to_string(hasWave ? resumed.waveIndex + 1 : 1));

    // The order matters for the result: the level ends, the counter is advanced, and only then is
    // levelAfter read.
    game->EndGame(true);
    levels->UpdateCurrentLevel();
    ResumeDataManager::ClearResumeData();
    result.levelAfter = levels->GetCurrentLevelNo();
    // The script itself calls Step 124 times: 1 after the load, 3 for the start, 3 x 30 for the
    // waves and 30 while paused.
    result.framesRun = static_cast<int>(engine::Time::frameCount());
    Say("level won: level counter now " + std::to_string(result.levelAfter) + ", resume files cleared, " +
        std::to_string(spawned) + " enemies served from the pool in " + std::to_string(result.framesRun) + " frames");
    // Set only here, after the last step, so ok means that the whole script ran through.
    result.ok = true;
    (void)dataDirectory;
    return result;
}

}  // namespace game
