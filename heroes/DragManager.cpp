// Dragging heroes between grids.
#include "heroes/DragManager.h"

#include <algorithm>
#include <limits>

#include "battle/WaveManager.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "heroes/DraggableObject.h"
#include "heroes/GameplayHeroInfoPopup.h"
#include "heroes/GridCell.h"
#include "heroes/GridCellLock.h"
#include "heroes/GridController.h"
#include "heroes/HeroMergeController.h"
#include "heroes/InputManager.h"
#include "interface/CameraManager.h"

namespace game {

namespace {
constexpr float UNLIMITED = std::numeric_limits<float>::infinity();

GridController* GridOf(const engine::RaycastHit& hit) {
    return hit.collider ? hit.collider->gameObject().GetComponentInParent<GridController>() : nullptr;
}
}  // namespace

void DragManager::OnStart() {
    if (IsStray()) return;
    mainCam = CameraManager::GetMainCamera();
    if (WaveManager* waves = WaveManager::Instance()) waves->WaveStartedEvent.Subscribe<&DragManager::OnWaveStarted>(this);
    InputManager* input = InputManager::Instance();
    if (!input) {
        engine::Log::Error("DragManager: the scene has no InputManager; heroes cannot be dragged");
        return;
    }
    input->TouchStartEvent.Subscribe<&DragManager::OnTouchStart>(this);
    input->TouchContinueEvent.Subscribe<&DragManager::OnTouchContinue>(this);
    input->TouchEndEvent.Subscribe<&DragManager::OnTouchEnd>(this);
}

engine::Camera* DragManager::Camera() {
    if (!mainCam) mainCam = CameraManager::GetMainCamera();
    return mainCam.Get();
}

DraggableObject* DragManager::DraggedHero() const {
    DraggableObject* hero = draggedObject.Get();
    return hero && !hero->IsRemoved() ? hero : nullptr;
}

void DragManager::OnTouchStart(InputManager::TouchData data) {
    if (DraggedHero()) return;
    draggedObject.Reset();
    engine::Camera* cam = Camera();
    if (!cam) return;
    lastRay = cam->ScreenPointToRay(data.currentFinger.position);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(lastRay, hit, UNLIMITED, draggableLayer) || !hit.gameObject) return;
    if (GridCellLock* lock = hit.gameObject->GetComponent<GridCellLock>()) {
        lock->Interact();
        return;
    }
    DraggableObject* hero = hit.gameObject->GetComponent<DraggableObject>();
    if (!hero || hero->IsRemoved()) return;
    draggedObject = hero;
    dragStartTime = engine::Time::time();
    const GridController* grid = hero->GetPlacedGrid();
    gridLayer = grid ? grid->moveableLayer : 0;
}

void DragManager::OnTouchContinue(InputManager::TouchData data) {
    DraggableObject* hero = DraggedHero();
    if (!hero) {
        draggedObject.Reset();
        return;
    }
    if (data.currentFinger.phase != engine::TouchPhase::Moved) return;
    engine::Camera* cam = Camera();
    if (!cam) return;
    lastRay = cam->ScreenPointToRay(data.currentFinger.position);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(lastRay, hit)) return;
    engine::Transform& t = hero->transform();
    t.SetPosition(glm::vec3(hit.point.x, t.position().y, hit.point.z));

    GridController* grid = engine::Physics::Raycast(lastRay, hit, UNLIMITED, gridLayer) ? GridOf(hit) : nullptr;
    if (!grid) {
        hero->DisableIndicator();
        return;
    }
    hero->UpdateIndicator(GetHoveredGridCells(*hero, *grid));
}

void DragManager::OnTouchEnd(InputManager::TouchData) {
    DraggableObject* hero = DraggedHero();
    draggedObject.Reset();
    if (!hero) return;

    if (engine::Time::time() - dragStartTime < TAP_SECONDS && !hero->HasMoved()) {
        hero->ReturnObject();
        if (GameplayHeroInfoPopup* popup = GameplayHeroInfoPopup::Instance()) popup->Show(hero);
        else engine::Log::Error("DragManager: the scene has no GameplayHeroInfoPopup to show the tapped hero");
        return;
    }

    // The drop follows the last moved position, not the release point.
    engine::RaycastHit hit;
    GridController* grid = engine::Physics::Raycast(lastRay, hit, UNLIMITED, gridLayer) ? GridOf(hit) : nullptr;
    if (grid) {
        const std::vector<GridCell*> cells = GetHoveredGridCells(*hero, *grid);
        bool placeable = true;
        for (GridCell* cell : cells) {
            if (!cell) {
                placeable = false;
                continue;
            }
            if (cell->IsAvailable(hero)) continue;
            DraggableObject* occupant = cell->GetPlacedObject();
            HeroMergeController* merge = occupant ? occupant->GetMergeController() : nullptr;
            if (merge && merge->CanMerge(hero)) {
                merge->Merge(hero);
                return;
            }
            placeable = false;
        }
        if (placeable) {
            hero->PlaceObject(cells);
            return;
        }
    }
    hero->ReturnObject();
}

void DragManager::OnWaveStarted() {
    DraggableObject* hero = DraggedHero();
    draggedObject.Reset();
    if (hero) hero->ReturnObject();
}

std::vector<GridCell*> DragManager::GetHoveredGridCells(const DraggableObject& draggable,
                                                         const GridController& grid) const {
    const int columns = std::max(draggable.gridSize.x, 0);
    const int rows = std::max(draggable.gridSize.y, 0);
    std::vector<GridCell*> cells(static_cast<size_t>(columns) * static_cast<size_t>(rows), nullptr);
    const float scale = GridController::GRID_CELL_SCALE;
    const glm::vec3 p = draggable.transform().position();
    // The first cell's centre when p is the footprint's centre: half a footprint left and forward.
    const glm::vec3 corner(p.x - static_cast<float>(columns - 1), p.y, p.z + static_cast<float>(rows - 1));
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j)
            cells[static_cast<size_t>(i * rows + j)] =
                grid.GetGridCell(corner + glm::vec3(scale * static_cast<float>(i), 0.0f, -scale * static_cast<float>(j)));
    return cells;
}

void DragManager::DeclareWiring(engine::Wiring& w) const {
    w.Optional("mainCam", mainCam);
    w.RequiredInScene<InputManager>();
    w.RequiredInScene<GameplayHeroInfoPopup>();
}

}  // namespace game
