// Eraser grid.
#include "heroes/EraserGridController.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "heroes/EraserGridCell.h"

namespace game {

void EraserGridController::OnStart() {
    eraserGridCell = gameObject().GetComponentInChildren<EraserGridCell>(true);
    if (!eraserGridCell) engine::Log::Error("EraserGridController " + name() + " has no EraserGridCell below it");
}

// The position is ignored, so a 2 by 2 hero gets this cell four times; PlaceObject stops after the
// first, which has already removed the hero.
GridCell* EraserGridController::GetGridCell(const glm::vec3&) const { return eraserGridCell.Get(); }

}  // namespace game
