// The real game, posed for a screenshot: the shipped content and scenes on a harness engine, an
// offscreen SDL drawer with the game's look, and fingers that bring a scene into the pose. A shot
// is drawn and read back for checks, and also written as a PNG when GK_SHOTS names a directory.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Screen.h"
#include "engine/backend/headless/TouchScript.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "tests/autoplay/GameFixture.h"
#include "tests/engine_sdl/SdlPixels.h"

namespace game {
class DraggableObject;
class GridCell;
}  // namespace game

namespace gk::test {

class PosedGame : public GameFixture {
protected:
    static constexpr int SETTLE_FRAMES = 40;  // popups and screens fade in within this many frames

    void SetUp() override;

    engine::Harness& h() { return game->h; }
    // Draws the shots into an output of `width` × `height` pixels from now on (540 × 960 at first);
    // a larger one draws the same screen at a finer scale. False (reported) when SDL refuses.
    bool DrawAt(int width, int height);

    // The stored level counter (0 is the first level), as a won level leaves it.
    static void SetStoredLevel(int level);
    // The battle of the stored level, entered as the menu's play button enters it (a fresh resume
    // record, then the scene), a few frames on.
    void EnterLevel(int level);
    // From the bootstrap scene to the settled menu, as a launch goes; false if it never came.
    bool LaunchToMenu();
    // Launches, taps the menu's play button and waits for the battle of the stored level `level`
    // to settle; false (with the reason reported) when it did not come.
    bool PlayFromMenu(int level);
    // The autoplay bot plays the battle on screen until its win popup shows (within ten minutes of
    // game time), then lets the popup settle; false when the level was not won.
    bool BotPlaysUntilWon();

    // The hero on the backpack's offer at `i`, or nullptr.
    static game::DraggableObject* OfferedHero(size_t i);
    // The first free room on the battle grid for `hero`'s footprint (empty when there is none).
    static std::vector<game::GridCell*> FreeRoomFor(const game::DraggableObject& hero);
    static glm::vec3 CentreOf(const std::vector<game::GridCell*>& cells);
    static glm::vec2 ScreenCentreOf(const engine::Component& widget);

    // A finger presses on `hero` and carries it in small moves to `target`, then stays down.
    void PickUpAndCarry(game::DraggableObject& hero, const glm::vec3& target);
    // The same, then lets go over `target`.
    void DragAndDrop(game::DraggableObject& hero, const glm::vec3& target);
    // Taps the summon button for a new offer; false when it cannot be tapped (no gold).
    bool Summon();

    // Draws the current frame offscreen and reads it back; kept as `<name>.png` under $GK_SHOTS.
    Pixels Shoot(const std::string& name);

    std::unique_ptr<GameInstance> game;
    std::unique_ptr<engine::TouchScript> fingers;
    engine::SdlBackend backend;
    glm::vec2 finger{0.0f};  // where the finger of the last carry is
};

// Where the main camera shows `world`, in screen pixels.
glm::vec2 ScreenOf(const glm::vec3& world);

// The share of pixels in `area` whose colour leans to `hue` (each channel of `hue` is 0 or 1: the
// ones set must exceed the ones clear by `margin`).
float HueShare(const Pixels& frame, const engine::Rect& area, glm::vec3 hue, float margin = 0.15f);
// A square of `size` pixels around `centre`.
engine::Rect SquareAround(glm::vec2 centre, float size);

}  // namespace gk::test
