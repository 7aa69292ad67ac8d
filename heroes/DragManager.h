// Picks heroes up with a touch, carries them over the board and drops them on grid cells: placed,
// merged into an equal hero, erased, or sent back. Also opens cell locks and hero information.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/render/Camera.h"
#include "engine/render/Ray.h"
#include "foundation/MonoSingleton.h"
#include "heroes/InputManager.h"

namespace game {

class DraggableObject;
class GridCell;
class GridController;

class DragManager : public MonoSingleton<DragManager> {
public:
    void DeclareWiring(engine::Wiring& w) const override;
    // A touch shorter than this (game time) that leaves the hero on its cells is a tap.
    static constexpr double TAP_SECONDS = 0.5;

    uint32_t draggableLayer = 0;  // content: layers of the colliders of heroes and cell locks

    double dragStartTime = 0;
    uint32_t gridLayer = 0;  // drop mask of this drag: moveableLayer of the grid the hero stood on
    engine::Ref<engine::Camera> mainCam;
    // Weak: the hero may be destroyed mid-drag (a button tapped with another finger discards the
    // offer); the drag then ends silently.
    engine::Ref<DraggableObject> draggedObject;
    engine::Ray lastRay;  // of the last touch position followed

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
};

}  // namespace game
