// What a drag shows of the drop it would make: the ghost's colours and the player's words for a
// drop that fails. Content reads them from battle.json; the defaults are the game's own.
#pragma once

#include <string>

#include <glm/glm.hpp>

namespace game {

struct DragFeedbackLook {
    glm::vec4 fitsColor{0.25f, 0.85f, 0.35f, 0.55f};     // the hero fits
    glm::vec4 mergeColor{1.0f, 0.8f, 0.2f, 0.65f};       // over an equal hero
    glm::vec4 blockedColor{0.95f, 0.25f, 0.2f, 0.55f};   // does not fit, and over the eraser
    glm::vec4 eraserHoverColor{0.95f, 0.2f, 0.15f, 0.6f};  // the eraser's glow under a carried hero
    std::string locked = "This cell is locked";
    std::string differentHero = "Different hero: cannot merge";
    // No room, by footprint: 2 x 1, 1 x 2, 2 x 2 and any other (one cell).
    std::string noRoomWide = "Needs two free cells side by side";
    std::string noRoomTall = "Needs two free cells one above the other";
    std::string noRoomSquare = "Needs four free cells in a square";
    std::string noRoomSingle = "Needs a free cell";
    float reasonSeconds = 2.5f;  // how long the toast shows a reason
};

}  // namespace game
