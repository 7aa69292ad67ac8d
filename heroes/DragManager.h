// Picks heroes up with a touch, carries them over the board and drops them on grid cells: placed,
// merged into an equal hero, erased, or sent back. Also opens cell locks and hero information.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/render/Camera.h"
#include "engine/render/Ray.h"
#include "foundation/MonoSingleton.h"
#include "heroes/DragFeedbackLook.h"
#include "heroes/InputManager.h"

namespace game {

class DraggableObject;
class GridCell;
class GridController;

class EraserGridCell;
class HeroMergeController;

// What dropping the dragged hero where it stands would do.
enum class DropOutcome { Place, Merge, Erase, OffGrid, NoRoom, Locked, DifferentHero };

class DragManager : public MonoSingleton<DragManager> {
public:
    void DeclareWiring(engine::Wiring& w) const override;
    // A touch shorter than this (game time) that leaves the hero on its cells is a tap.
    static constexpr double TAP_SECONDS = 0.5;

    uint32_t draggableLayer = 0;  // content: layers of the colliders of heroes and cell locks
    DragFeedbackLook look;        // content: the ghost's colours and the failed drops' words

    double dragStartTime = 0;
    uint32_t gridLayer = 0;  // drop mask of this drag: moveableLayer of the grid the hero stood on
    engine::Ref<engine::Camera> mainCam;
    // Weak: the hero may be destroyed mid-drag (a button tapped with another finger discards the
    // offer); the drag then ends silently.
    engine::Ref<DraggableObject> draggedObject;
    engine::Ray lastRay;  // of the last touch position followed
    DropOutcome preview = DropOutcome::OffGrid;  // of the last position followed: the ghost's colour
    bool reasonShown = false;  // a failed drop explains itself once per drag
    engine::Ref<EraserGridCell> hoveredEraser;  // lit while the dragged hero is over it

    struct DropPlan {
        DropOutcome outcome = DropOutcome::OffGrid;
        std::vector<GridCell*> cells;            // footprint order, for Place
        HeroMergeController* mergeInto = nullptr;  // for Merge
    };
    // Side-effect free: what a drop of `hero` over `grid` (nullptr: no grid under the finger) does.
    // An equal hero under any footprint cell takes the merge; otherwise a locked cell, then a hero
    // of the same shape that cannot merge, then a missing or taken cell explain the failure.
    DropPlan PlanDrop(DraggableObject& hero, const GridController* grid) const;
    // The ghost's colour: green where it fits, gold over an equal hero, red where it does not and
    // over the eraser.
    [[nodiscard]] glm::vec4 PreviewColor(DropOutcome outcome) const;
    // The player's words for a failed drop of a `size` footprint; empty for a drop that works or a
    // drop away from every grid (the player put the hero back).
    [[nodiscard]] std::string_view FailureReason(DropOutcome outcome, glm::ivec2 size) const;

    // Takes the camera and listens to the input manager and the wave manager.
    void OnStart() override;

    void OnTouchStart(InputManager::TouchData data);
    void OnTouchContinue(InputManager::TouchData data);
    void OnTouchEnd(InputManager::TouchData data);
    // A wave starting (the start button tapped with another finger) sends a dragged hero back to
    // its cells and ends the drag.
    void OnWaveStarted();

    // The cells under the footprint of `draggable` at its current position, in footprint order;
    // nullptr where `grid` has no cell.
    std::vector<GridCell*> GetHoveredGridCells(const DraggableObject& draggable, const GridController& grid) const;

    // The hero being dragged, or nullptr (also once it was removed or destroyed).
    DraggableObject* DraggedHero() const;

private:
    engine::Camera* Camera();
    GridController* GridUnderLastRay() const;
    void ExplainFailure(DropOutcome outcome, glm::ivec2 size);
    void HoverEraser(EraserGridCell* eraser);
};

}  // namespace game
