// The eraser: a grid whose one drop cell takes every hero dropped on it out of the battle.
#pragma once

#include "engine/Object.h"
#include "engine/Wiring.h"
#include "heroes/GridController.h"

namespace game {

class EraserGridCell;

class EraserGridController : public GridController {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        GridController::DeclareWiring(w);
        w.RequiredFound("eraserGridCell", eraserGridCell);
    }
    engine::Ref<EraserGridCell> eraserGridCell;  // the first one among the descendants, taken at first run

    void OnStart() override;
    // The eraser cell for any position (nullptr before the first run).
    GridCell* GetGridCell(const glm::vec3& cellWorldPos) const override;
};

}  // namespace game
