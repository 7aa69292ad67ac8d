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
#include "engine/ui/Text.h"
#include "heroes/DraggableObject.h"
#include "heroes/EraserGridCell.h"
#include "heroes/GameplayHeroInfoPopup.h"
#include "heroes/GridCell.h"
#include "heroes/GridCellLock.h"
#include "heroes/GridController.h"
#include "heroes/HeroMergeController.h"
#include "heroes/InputManager.h"
#include "interface/CameraManager.h"
#include "interface/ToastMessagePopup.h"

namespace game {

namespace {
// For rays limited only by their layer mask, not by distance.
constexpr float UNLIMITED = std::numeric_limits<float>::infinity();

// Climbs from the collider that was hit to the grid above it in the hierarchy, so a ray that meets
// a single cell still finds its controller. Null when the hit has no collider or no grid above it.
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

// The reference empties when its camera goes away, so it is looked up again on demand. Callers
// still have to handle null and then skip that touch.
engine::Camera* DragManager::Camera() {
    if (!mainCam) mainCam = CameraManager::GetMainCamera();
    return mainCam.Get();
}

// A destroyed hero and one that was only disabled or marked for destruction both read as no drag.
// The touch handlers ask here rather than reading draggedObject, which can still point at a
// removed hero until the frame ends.
DraggableObject* DragManager::DraggedHero() const {
    DraggableObject* hero = draggedObject.Get();
    return hero && !hero->IsRemoved() ? hero : nullptr;
}

void DragManager::OnTouchStart(InputManager::TouchData data) {
    // A second finger cannot take over while a hero is carried.
    if (DraggedHero()) return;
    // Drops a reference left by a hero that was removed during its drag.
    draggedObject.Reset();
    engine::Camera* cam = Camera();
    if (!cam) return;
    lastRay = cam->ScreenPointToRay(data.currentFinger.position);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(lastRay, hit, UNLIMITED, draggableLayer) || !hit.gameObject) return;
    // A lock uses up the touch: it reacts at once and no drag begins.
    if (GridCellLock* lock = hit.gameObject->GetComponent<GridCellLock>()) {
        lock->Interact();
        return;
    }
    DraggableObject* hero = hit.gameObject->GetComponent<DraggableObject>();
    if (!hero || hero->IsRemoved()) return;
    draggedObject = hero;
    reasonShown = false;
    preview = DropOutcome::OffGrid;
    dragStartTime = engine::Time::time();
    const GridController* grid = hero->GetPlacedGrid();
    // The mask is taken once, from the grid the hero stands on now, and decides which grids this
    // whole drag can drop on. A hero without a grid gets an empty mask.
    gridLayer = grid ? grid->moveableLayer : 0;
}

void DragManager::OnTouchContinue(InputManager::TouchData data) {
    DraggableObject* hero = DraggedHero();
    if (!hero) {
        draggedObject.Reset();
        HoverEraser(nullptr);
        return;
    }
    // A finger that rests changes nothing, so lastRay and the ghost stay at the last moved
    // position, which is also where OnTouchEnd drops.
    if (data.currentFinger.phase != engine::TouchPhase::Moved) return;
    engine::Camera* cam = Camera();
    if (!cam) return;
    lastRay = cam->ScreenPointToRay(data.currentFinger.position);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(lastRay, hit)) return;
    engine::Transform& t = hero->transform();
    // This ray has no grid mask, so the hero follows the finger over other surfaces too, while its
    // height stays fixed. The move must come before PlanDrop, which reads the footprint from the
    // hero's position.
    t.SetPosition(glm::vec3(hit.point.x, t.position().y, hit.point.z));

    GridController* grid = GridUnderLastRay();
    const DropPlan plan = PlanDrop(*hero, grid);
    preview = plan.outcome;
    // Reading front() relies on PlanDrop giving Erase only with a non-empty cell list. Every other
    // outcome passes null and turns the glow off.
    HoverEraser(preview == DropOutcome::Erase ? dynamic_cast<EraserGridCell*>(plan.cells.front()) : nullptr);
    if (!grid) {
        hero->DisableIndicator();
        return;
    }
    hero->UpdateIndicator(GetHoveredGridCells(*hero, *grid));
    hero->SetIndicatorColor(PreviewColor(preview));
}

void DragManager::OnTouchEnd(InputManager::TouchData) {
    DraggableObject* hero = DraggedHero();
    // The drag ends before the drop runs, so code reached through Merge or PlaceObject finds no
    // dragged hero.
    draggedObject.Reset();
    HoverEraser(nullptr);
    if (!hero) return;

    // Both tests must hold. With TAP_SECONDS at 0.5, a release after 0.3 s with the ghost still on
    // the hero's own cells opens the popup; after 0.6 s, or once the ghost has moved, the touch is
    // judged as a drop.
    if (engine::Time::time() - dragStartTime < TAP_SECONDS && !hero->HasMoved()) {
        hero->ReturnObject();
        if (GameplayHeroInfoPopup* popup = GameplayHeroInfoPopup::Instance()) popup->Show(hero);
        else engine::Log::Error("DragManager: the scene has no GameplayHeroInfoPopup to show the tapped hero");
        return;
    }

    // The drop follows the last moved position, not the release point.
    const DropPlan plan = PlanDrop(*hero, GridUnderLastRay());
    // Erasing takes the same path as placing: the eraser cell removes the hero while PlaceObject
    // hands it over. The hero may be gone after these calls, so each case returns without touching
    // it again.
    switch (plan.outcome) {
    case DropOutcome::Merge: plan.mergeInto->Merge(hero); return;
    case DropOutcome::Place:
    case DropOutcome::Erase: hero->PlaceObject(plan.cells); return;
    default: break;
    }
    ExplainFailure(plan.outcome, hero->gridSize);
    hero->ReturnObject();
}

void DragManager::HoverEraser(EraserGridCell* eraser) {
    // Runs on each followed move, so an unchanged eraser returns early. On a change the old glow
    // is hidden before the new one is lit, which keeps at most one lit.
    if (hoveredEraser.Get() == eraser) return;
    if (EraserGridCell* previous = hoveredEraser.Get()) previous->HideHover();
    hoveredEraser = eraser;
    if (eraser) eraser->ShowHover(look.eraserHoverColor);
}

GridController* DragManager::GridUnderLastRay() const {
    engine::RaycastHit hit;
    return engine::Physics::Raycast(lastRay, hit, UNLIMITED, gridLayer) ? GridOf(hit) : nullptr;
}

// Sorts each footprint cell into free, locked, equal hero, different hero or no room, then picks
// one outcome for the whole footprint. The preview and the real drop both call it, so the colour
// shown and the result follow the same rules.
DragManager::DropPlan DragManager::PlanDrop(DraggableObject& hero, const GridController* grid) const {
    DropPlan plan;
    if (!grid) return plan;
    plan.cells = GetHoveredGridCells(hero, *grid);
    bool missing = false, locked = false, other = false;
    for (GridCell* cell : plan.cells) {
        if (!cell) {
            missing = true;
            continue;
        }
        if (cell->IsAvailable(&hero)) continue;
        if (cell->isLocked) {
            locked = true;
            continue;
        }
        DraggableObject* occupant = cell->GetPlacedObject();
        HeroMergeController* merge = occupant ? occupant->GetMergeController() : nullptr;
        // Returns at once, so a merge wins over anything found in earlier cells. For a 2 x 1 hero
        // with a locked first cell and an equal hero under the second, the outcome is Merge.
        if (merge && merge->IsMergeableWith(&hero)) {
            plan.outcome = DropOutcome::Merge;
            plan.mergeInto = merge;
            return plan;
        }
        // A hero of the same shape looks like a merge that was meant; any other only takes room.
        if (occupant && occupant->gridSize == hero.gridSize) other = true;
        else missing = true;
    }
    // The order of the tests is the priority: one locked cell and one different hero give Locked.
    // An empty footprint counts as NoRoom, so Place guarantees at least one cell and no null among
    // them.
    plan.outcome = locked ? DropOutcome::Locked
                 : other  ? DropOutcome::DifferentHero
                 : missing || plan.cells.empty() ? DropOutcome::NoRoom
                                                 : DropOutcome::Place;
    // The first cell speaks for the footprint, since all its cells come from one grid.
    if (plan.outcome == DropOutcome::Place && dynamic_cast<EraserGridCell*>(plan.cells.front()))
        plan.outcome = DropOutcome::Erase;
    return plan;
}

glm::vec4 DragManager::PreviewColor(DropOutcome outcome) const {
    switch (outcome) {
    case DropOutcome::Place: return look.fitsColor;
    case DropOutcome::Merge: return look.mergeColor;
    default: return look.blockedColor;
    }
}

// The returned view points into the strings of look, so it must not outlive them or a change to
// them.
std::string_view DragManager::FailureReason(DropOutcome outcome, glm::ivec2 size) const {
    switch (outcome) {
    case DropOutcome::Locked: return look.locked;
    case DropOutcome::DifferentHero: return look.differentHero;
    case DropOutcome::NoRoom:
        if (size.x == 2 && size.y == 1) return look.noRoomWide;
        if (size.x == 1 && size.y == 2) return look.noRoomTall;
        if (size.x == 2 && size.y == 2) return look.noRoomSquare;
        return look.noRoomSingle;
    default: return {};
    }
}

void DragManager::ExplainFailure(DropOutcome outcome, glm::ivec2 size) {
    const std::string_view reason = FailureReason(outcome, size);
    if (reason.empty() || reasonShown) return;
    // Set before the toast is looked up, so a reason that could not be shown still counts as given
    // for this drag.
    reasonShown = true;
    ToastMessagePopup* toast = ToastMessagePopup::Instance();
    if (!toast) return;
    // The same words still on display are not shown again (a bot retrying a drop every frame).
    if (toast->isShown && toast->messageLabel && toast->messageLabel->text() == reason) return;
    toast->ShowMessage(reason, look.reasonSeconds);
}

void DragManager::OnWaveStarted() {
    // Fetched before the reset, otherwise there would be no hero left to send back.
    DraggableObject* hero = DraggedHero();
    draggedObject.Reset();
    HoverEraser(nullptr);
    if (hero) hero->ReturnObject();
}

std::vector<GridCell*> DragManager::GetHoveredGridCells(const DraggableObject& draggable,
                                                         const GridController& grid) const {
    // A negative size becomes zero and yields an empty list instead of a huge allocation.
    const int columns = std::max(draggable.gridSize.x, 0);
    const int rows = std::max(draggable.gridSize.y, 0);
    std::vector<GridCell*> cells(static_cast<size_t>(columns) * static_cast<size_t>(rows), nullptr);
    const float scale = GridController::GRID_CELL_SCALE;
    // The corner moves one unit per extra cell, which is half a step when cells are 2 units apart;
    // GRID_CELL_SCALE has to agree with that. At that spacing a 2 x 2 hero at x 4, z 6 starts at
    // (3, 7) and probes (3, 7), (3, 5), (5, 7), (5, 5).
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
    // Optional because Camera() can fetch it later; hoveredEraser is likewise empty outside a
    // hover.
    w.Optional("mainCam", mainCam);
    w.Optional("hoveredEraser", hoveredEraser);
    w.RequiredInScene<InputManager>();
    w.RequiredInScene<GameplayHeroInfoPopup>();
    w.RequiredInScene<ToastMessagePopup>();
}

}  // namespace game
