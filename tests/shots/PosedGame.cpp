// The posed game's set-up, fingers and offscreen shots.
#include "tests/shots/PosedGame.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/GameAmbiance.h"
#include "autoplay/AutoplayBot.h"
#include "battle/LevelStatusManager.h"
#include "battle/ResumeDataManager.h"
#include "battle/WaveManager.h"
#include "battle/WinPopup.h"
#include "content/scenes/BootstrapScene.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "foundation/SaveUtility.h"
#include "heroes/BackpackManager.h"
#include "heroes/DraggableObject.h"
#include "heroes/GridCell.h"
#include "heroes/GridController.h"
#include "heroes/SummonHeroButton.h"
#include "interface/PopupHider.h"
#include "progression/LevelSelectionController.h"
#include "tests/common/TestContent.h"

namespace gk::test {

namespace {

// A carry is cut into this many equal moves with one frame each, so the drag code sees a finger
// travelling across cells instead of one jump.
constexpr int CARRY_MOVES = 8;

}  // namespace

void PosedGame::SetUp() {
    GameFixture::SetUp();
    // One seed for every pose: the same offers, so the same pictures, each run.
    engine::Random::Seed(5);
    // Built after the seed is set, since anything drawn from the random generator earlier would
    // shift the offers of every pose.
    game = std::make_unique<GameInstance>(db);
    SkipTutorial();  // the levels, not the tutorial a new player is sent to
    fingers = std::make_unique<engine::TouchScript>(game->h);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no pose runs without a
    // drawer.
    ASSERT_TRUE(DrawAt(540, 960));
}

bool PosedGame::DrawAt(int width, int height) {
    // Shutdown comes first because a later call replaces an output that is already open; on the
    // first call, from SetUp, there has been no Init yet.
    backend.Shutdown();
    engine::SdlOptions options;
    options.headlessOffscreen = true;
    options.audio = false;
    options.ambiance = gk::app::GameAmbianceNames();
    options.width = width;
    options.height = height;
    std::string error;
    const bool ok = backend.Init(options, &error);
    // EXPECT, since the ASSERT macros return without a value and cannot be used in a function that
    // returns bool.
    EXPECT_TRUE(ok) << error;
    return ok;
}

void PosedGame::SetStoredLevel(int level) {
    // The whole record is written anew, so fields other than currentLevel fall back to their
    // defaults whatever was saved before. Call it before the scene that needs the level is loaded.
    game::LevelStatusManager::Data status;
    status.currentLevel = level;
    game::SaveUtility::SaveToDisk(game::LevelStatusManager::SAVE_NAME, status);
}

void PosedGame::EnterLevel(int level) {
    SetStoredLevel(level);
    game::ResumeDataManager::CreateResumeData(game::BATTLE_SCENE);
    game->EnterBattle();
}

bool PosedGame::LaunchToMenu() {
    h().engine().LoadSceneNow(game::BOOTSTRAP_SCENE);
    // Stops at the first frame on which the menu is active, or after 600 frames; the line below
    // tells the two apart.
    for (int i = 0; i < 600 && h().engine().activeScene().buildIndex() != game::MENU_SCENE; ++i) h().Step();
    if (h().engine().activeScene().buildIndex() != game::MENU_SCENE) return false;
    // This wait gives the daily popup time to open before its closer is looked for; the one after
    // the tap lets it fade away.
    h().Step(SETTLE_FRAMES);
    // The day's reward greets a launch; closed as a player would, so it covers nothing.
    if (game::PopupHider* closer = GameInstance::DailyPopupCloser()) {
        fingers->Tap(ScreenCentreOf(*closer));
        h().Step(SETTLE_FRAMES);
    }
    return true;
}

bool PosedGame::PlayFromMenu(int level) {
    SetStoredLevel(level);
    if (!LaunchToMenu()) {
        ADD_FAILURE() << "the menu did not come";
        return false;
    }
    game::LevelSelectionController* play = h().engine().FindObjectOfType<game::LevelSelectionController>();
    if (!play || !play->playButton) {
        ADD_FAILURE() << "the menu has no play button";
        return false;
    }
    fingers->Tap(ScreenCentreOf(*play->playButton));
    // The wave manager's instance is taken as the sign that the battle scene is up.
    for (int i = 0; i < 600 && !game::WaveManager::Instance(); ++i) h().Step();
    if (!game::WaveManager::Instance()) {
        ADD_FAILURE() << "the battle did not load";
        return false;
    }
    h().Step(SETTLE_FRAMES);
    const game::LevelStatusManager* status = game::LevelStatusManager::Instance();
    // Compares addresses, so only the very entry at index `level` passes, not an equal copy. A
    // mismatch is reported, yet the function still returns true because the battle did load.
    EXPECT_EQ(status->GetCurrentLevelInfo(), &status->levelInfos.at(static_cast<size_t>(level)));
    return true;
}

game::DraggableObject* PosedGame::OfferedHero(size_t i) {
    game::BackpackManager* roster = game::BackpackManager::Instance();
    // An index past the end gives nullptr just like a missing roster, so callers can count `i` up
    // until they get null.
    return roster && i < roster->summonedHeroes.size() ? roster->summonedHeroes[i].Get() : nullptr;
}

std::vector<game::GridCell*> PosedGame::FreeRoomFor(const game::DraggableObject& hero) {
    std::vector<game::GridCell*> cells;
    const game::GridController* battle = game::BackpackManager::Instance()->gameplayGrid.Get();
    // Cleared on failure, so whatever an unsuccessful search left behind cannot pass for room;
    // callers only test for empty. The backpack manager must already exist.
    if (!battle || !battle->TryGetEmptyGridCells(hero.gridSize, cells)) cells.clear();
    return cells;
}

glm::vec3 PosedGame::CentreOf(const std::vector<game::GridCell*>& cells) {
    glm::vec3 sum(0.0f);
    for (const game::GridCell* cell : cells) sum += cell->transform().position();
    // Cells centred at x = 0 and x = 1 give 0.5, the middle of a two-cell footprint. No cells give
    // the origin and avoid a division by zero.
    return cells.empty() ? sum : sum / static_cast<float>(cells.size());
}

glm::vec2 ScreenOf(const glm::vec3& world) {
    return glm::vec2(engine::Camera::main()->WorldToScreenPoint(world));
}

glm::vec2 PosedGame::ScreenCentreOf(const engine::Component& widget) {
    return engine::GetRectTransform(widget.gameObject())->ScreenRect().center();
}

void PosedGame::PickUpAndCarry(game::DraggableObject& hero, const glm::vec3& target) {
    // Both ends are taken before the press, because the hero's position may change once it is
    // being carried.
    const glm::vec2 from = ScreenOf(hero.transform().position()), to = ScreenOf(target);
    fingers->Press(0, from).Step();
    // Each point is worked out from `from`, so rounding does not add up: from x = 100 to x = 180
    // the finger visits 110, 120 and so on up to 180.
    for (int i = 1; i <= CARRY_MOVES; ++i)
        fingers->Move(0, from + (to - from) * (static_cast<float>(i) / CARRY_MOVES)).Step();
    fingers->Step(3);  // held still over the target
    finger = to;
}

void PosedGame::DragAndDrop(game::DraggableObject& hero, const glm::vec3& target) {
    PickUpAndCarry(hero, target);
    fingers->Release(0, finger).Step();
}

bool PosedGame::Summon() {
    game::SummonHeroButton* summon = h().engine().FindObjectOfType<game::SummonHeroButton>();
    engine::Button* button = summon ? summon->summonButton.Get() : nullptr;
    // True only means that the tap was sent; whether a new hero came must be read from the roster.
    if (!button || !button->gameObject().activeInHierarchy() || !button->IsInteractable()) return false;
    fingers->Tap(ScreenCentreOf(*button));
    h().Step(3);
    return true;
}

Pixels PosedGame::Shoot(const std::string& name) {
    backend.Draw();
    // No game step happens in here, so the picture shows the state the test has just checked.
    backend.Present();
    // An empty value counts as unset; otherwise the path would be a bare file name and the PNG
    // would land in the working directory.
    if (const char* dir = std::getenv("GK_SHOTS"); dir && *dir) {
        EXPECT_TRUE(backend.RenderToPng((std::filesystem::path(dir) / (name + ".png")).string())) << name;
    }
    return Pixels::Read(backend.renderer());
}

float HueShare(const Pixels& frame, const engine::Rect& area, glm::vec3 hue, float margin) {
    int hits = 0, total = 0;
    // Sampling starts half a pixel in to hit pixel centres: x = 10 with width 3 reads 10.5, 11.5
    // and 12.5.
    for (float y = area.y + 0.5f; y < area.y + area.height; y += 1.0f)
        for (float x = area.x + 0.5f; x < area.x + area.width; x += 1.0f) {
            ++total;
            const glm::vec3 c = frame.At({x, y});
            // The weakest wanted channel is held against the strongest unwanted one. For green and
            // margin 0.15, (0.2, 0.5, 0.3) counts since 0.5 >= 0.45, but (0.2, 0.5, 0.4) does not.
            float lowestSet = 1.0f, highestClear = 0.0f;
            for (int k = 0; k < 3; ++k) {
                if (hue[k] > 0.5f) lowestSet = std::min(lowestSet, c[k]);
                else highestClear = std::max(highestClear, c[k]);
            }
            if (lowestSet >= highestClear + margin) ++hits;
        }
    return total > 0 ? static_cast<float>(hits) / static_cast<float>(total) : 0.0f;
}

engine::Rect SquareAround(glm::vec2 centre, float size) {
    return {centre.x - size * 0.5f, centre.y - size * 0.5f, size, size};
}

bool PosedGame::BotPlaysUntilWon() {
    game::autoplay::AutoplayBot bot(h().engine(), game::autoplay::BotOptions{});
    game::WinPopup* win = game::WinPopup::Instance();
    if (!win) return false;
    // The limit runs on the engine's clock, which moves with the steps below, and keeps a lost or
    // stalled battle from looping on.
    const double until = engine::Time::time() + 600.0;
    while (engine::Time::time() < until && !win->isShown) {
        bot.BeforeFrame();
        h().Step();
        bot.AfterFrame(1.0 / 60.0);
    }
    if (!win->isShown) return false;
    h().Step(SETTLE_FRAMES);
    return true;
}

}  // namespace gk::test
