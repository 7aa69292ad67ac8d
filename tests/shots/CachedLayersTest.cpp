// The drawer's cached layer and its skipping of unchanged frames, on the real game: a frame drawn
// over the cached layer has the pixels of the same frame drawn in full, whatever changed before it.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "autoplay/AutoplayBot.h"
#include "battle/EnemyPathManager.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "heroes/GridCellLock.h"
#include "tests/shots/PosedGame.h"

using gk::test::Pixels;
using gk::test::PosedGame;

class CachedLayers;

namespace {

struct CacheCase {
    std::string name;
    // Brings the game into the scene; false when it did not come.
    std::function<bool(CachedLayers&)> pose;
    // What changes after the layer was painted and reused: a cell unlocked, a resize. It may
    // change the output size (starting from 540 × 960).
    std::function<void(glm::ivec2& size)> change;
    // Flat meshes lie under everything else (the battle's board), so the layer holds more than
    // the backdrop.
    bool groundInLayer = true;
};

void PrintTo(const CacheCase& c, std::ostream* out) { *out << c.name; }

game::GridCellLock* FirstLockedCell() {
    std::vector<game::GridCellLock*> locks;
    engine::Engine::Current().FindObjectsOfType(locks);
    for (game::GridCellLock* lock : locks)
        if (lock->IsCellLocked()) return lock;
    return nullptr;
}

}  // namespace

class CachedLayers : public PosedGame, public ::testing::WithParamInterface<CacheCase> {
public:
    // The battle of level 1, the bot playing, a few seconds in and enemies on the path.
    bool MidWave() {
        EnterLevel(1);
        game::autoplay::AutoplayBot bot(h().engine(), game::autoplay::BotOptions{});
        for (int frame = 0; frame < 1800; ++frame) {
            bot.BeforeFrame();
            h().Step();
            bot.AfterFrame(1.0 / 60.0);
            const game::EnemyPathManager* path = game::EnemyPathManager::Instance();
            if (path && path->GetEnemyCount() >= 1 && frame > 120) return true;
        }
        return false;
    }
    bool Battle() {
        EnterLevel(1);
        h().Step(SETTLE_FRAMES);
        return FirstLockedCell() != nullptr;
    }
    bool PopupOverTheBattle() {
        if (!Battle()) return false;
        FirstLockedCell()->Interact();  // the unlock offer opens over the battle
        h().Step(SETTLE_FRAMES);
        return true;
    }
    bool Menu() { return LaunchToMenu(); }

protected:
    void TearDown() override {
        engine::Screen::SetSize(540, 960);
        PosedGame::TearDown();
    }

    Pixels DrawWith(bool cached, glm::ivec2 size, engine::DrawStats* stats = nullptr) {
        backend.drawer().cacheLayers = cached;
        backend.drawer().DrawFrame(size, 1.0f);
        backend.Present();
        if (stats) *stats = backend.drawer().stats();
        const SDL_Rect output{0, 0, size.x, size.y};  // a smaller output leaves the rest of the target as it was
        return Pixels::Read(backend.renderer(), &output);
    }
};

TEST_P(CachedLayers, DrawTheSamePixelsAsDrawingEverything) {
    const CacheCase& c = GetParam();
    ASSERT_TRUE(c.pose(*this)) << c.name << ": the scene did not come";
    glm::ivec2 size(540, 960);
    // The layer is painted on the second frame and reused from the third.
    for (int i = 0; i < 3; ++i) {
        DrawWith(true, size);
        h().Step();
    }
    if (c.change) c.change(size);
    bool reused = false;
    // After a change: drawn in full, the layer painted again, then reused.
    for (int frame = 0; frame < 3; ++frame) {
        h().Step();
        engine::DrawStats cachedStats, fullStats;
        const Pixels cached = DrawWith(true, size, &cachedStats);
        const Pixels full = DrawWith(false, size, &fullStats);
        EXPECT_EQ(cached.DifferentPixels(full), 0) << c.name << ", frame " << frame << " after the change";
        reused = reused || cachedStats.meshes < fullStats.meshes;
    }
    if (c.groundInLayer) {
        EXPECT_TRUE(reused) << c.name << ": the ground never came from the layer";
    }
    EXPECT_EQ(game->ErrorLogs(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, CachedLayers,
    ::testing::Values(CacheCase{"Menu", &CachedLayers::Menu, nullptr, false},
                      CacheCase{"BattleMidWave", &CachedLayers::MidWave, nullptr},
                      CacheCase{"PopupOverTheBattle", &CachedLayers::PopupOverTheBattle, nullptr},
                      CacheCase{"CellUnlockedBetweenFrames", &CachedLayers::Battle,
                                [](glm::ivec2&) { FirstLockedCell()->UnlockGridCell(); }},
                      CacheCase{"Resize", &CachedLayers::Battle,
                                [](glm::ivec2& size) {
                                    size = {480, 900};
                                    engine::Screen::SetSize(size.x, size.y);
                                }}),
    [](const ::testing::TestParamInfo<CacheCase>& info) { return info.param.name; });

// A window draws a frame only when something on it changed.
TEST_F(PosedGame, UnchangedFramesAreNotDrawnAgain) {
    EnterLevel(1);
    h().Step(SETTLE_FRAMES);
    engine::SdlRenderer& drawer = backend.drawer();
    EXPECT_TRUE(drawer.DrawFrameIfChanged({540, 960}, 1.0f));
    EXPECT_FALSE(drawer.DrawFrameIfChanged({540, 960}, 1.0f)) << "nothing changed";
    game::GridCellLock* lock = FirstLockedCell();
    ASSERT_NE(lock, nullptr);
    lock->UnlockGridCell();
    h().Step();
    EXPECT_TRUE(drawer.DrawFrameIfChanged({540, 960}, 1.0f)) << "a cell was unlocked";
    EXPECT_TRUE(drawer.DrawFrameIfChanged({480, 900}, 1.0f)) << "the window was resized";
    drawer.InvalidateBackground();
    EXPECT_TRUE(drawer.DrawFrameIfChanged({480, 900}, 1.0f)) << "the window lost its pixels";
}
