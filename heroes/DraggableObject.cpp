// Hero placement on grid cells.
#include "heroes/DraggableObject.h"

#include "engine/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/TweenShortcuts.h"
#include "heroes/GridCell.h"
#include "heroes/GridController.h"
#include "heroes/HeroMergeController.h"
#include "interface/GlobalAudioManager.h"

namespace game {

void DraggableObject::OnCreate() {
    // Sets the resting height for good: PlaceObject later changes only x and z.
    placedPos = transform().position();
    mergeController = GetComponent<HeroMergeController>();
}

// Takes back a ghost that UpdateIndicator detached, which would otherwise stay on the board
// without its hero.
void DraggableObject::OnDisable() {
    engine::Transform* indicator = gridIndicator.Get();
    if (!indicator || indicator->IsChildOf(transform())) return;
    // While the hero is being destroyed nothing may be moved under it (it is freed with what it
    // held when destruction began), so the detached indicator goes on its own.
    if (IsDestroyPending()) engine::Destroy(&indicator->gameObject());
    else indicator->SetParent(&transform());
}

// The tween is stopped first because it works on this hero's mesh. A ghost still detached at this
// point is not freed along with the hero, so it is destroyed here.
void DraggableObject::OnDestroy() {
    placementTween.Kill(false);
    engine::Transform* indicator = gridIndicator.Get();
    if (indicator && !indicator->IsChildOf(transform())) engine::Destroy(&indicator->gameObject());
}

// Disabling counts as removal because the object itself lives on until its destruction is carried
// out.
bool DraggableObject::IsRemoved() const { return !enabled() || gameObject().IsDestroyPending(); }

void DraggableObject::RemoveObject() {
    for (const engine::Ref<GridCell>& ref : placedGridCells) {
        GridCell* cell = ref.Get();
        if (!cell) continue;
        // Never clear a cell that another hero has taken meanwhile.
        if (DraggableObject* occupant = cell->GetPlacedObject(); occupant && occupant != this) continue;
        cell->SetPlacedObject(nullptr);
    }
    placedGridCells.clear();
}

void DraggableObject::PlaceObject(std::span<GridCell* const> placedCells) {
    // The old cells are released before the new ones are taken, as the two sets may overlap. A 2 x
    // 1 hero moved one cell sideways keeps one cell; releasing afterwards would empty it again.
    RemoveObject();
    glm::vec2 sum(0.0f);
    int count = 0;
    GridCell* first = nullptr;
    for (GridCell* cell : placedCells) {
        if (!cell) continue;
        placedGridCells.emplace_back(cell);
        cell->SetPlacedObject(this);
        if (IsRemoved()) return;  // the eraser took the hero: no tween, sound or event for it
        const glm::vec3 p = cell->transform().position();
        sum += glm::vec2(p.x, p.z);
        ++count;
        if (!first) first = cell;
    }
    // Without a real cell there is no centre to compute, and the division below would be by zero.
    if (count == 0) return;

    // The hero rests at the mean of its cells: centres at (3, 7) and (5, 7) put it at (4, 7).
    placedPos.x = sum.x / static_cast<float>(count);
    placedPos.z = sum.y / static_cast<float>(count);
    transform().SetPosition(placedPos);
    placedGrid = first->gameObject().GetComponentInParent<GridController>();
    if (engine::Transform* indicator = gridIndicator.Get()) indicator->SetParent(&transform(), true);
    SetIndicatorColor(glm::vec4(0.0f));

    // A punch still running is finished first, so the new one does not start from a half-changed
    // scale.
    if (placementTween.IsActive()) placementTween.Complete();
    if (engine::Transform* body = mesh.Get())
        placementTween = engine::PunchScale(*body, glm::vec3(PLACEMENT_PUNCH), PLACEMENT_PUNCH_SECONDS, 0, 0.0f);

    // Raised last, so listeners see the final cells, position and grid.
    ObjectPlacedEvent.Raise(this);
    GlobalAudioManager::PlayIfPresent(ClipTag::Hero_Place);
}

// A drag moves only the transform and leaves the cells occupied, so going back needs no new
// placement.
void DraggableObject::ReturnObject() {
    transform().SetPosition(placedPos);
    SetIndicatorColor(glm::vec4(0.0f));
    if (engine::Transform* indicator = gridIndicator.Get()) {
        indicator->gameObject().SetActive(true);
        indicator->SetParent(&transform());
        // Centres the ghost on the hero again, so that HasMoved starts the next touch from false.
        indicator->SetLocalPosition(glm::vec3(0.0f, INDICATOR_HEIGHT, 0.0f));
    }
}

void DraggableObject::UpdateIndicator(std::span<GridCell* const> hoveredCells) {
    engine::Transform* indicator = gridIndicator.Get();
    if (!indicator) return;
    glm::vec2 sum(0.0f);
    bool missing = false;
    for (GridCell* cell : hoveredCells) {
        if (!cell) {
            missing = true;
            break;
        }
        const glm::vec3 p = cell->transform().position();
        sum += glm::vec2(p.x, p.z);
    }
    if (hoveredCells.empty()) return;
    const float n = static_cast<float>(hoveredCells.size());
    indicator->gameObject().SetActive(true);
    // Detached so that it can rest on the cells while the hero keeps following the finger.
    indicator->SetParent(nullptr);
    // Partly off the grid the ghost follows the finger, so the refusal still shows where it is.
    const glm::vec3 hero = transform().position();
    indicator->SetPosition(missing ? glm::vec3(hero.x, 0.0f, hero.z) : glm::vec3(sum.x / n, 0.0f, sum.y / n));
}

void DraggableObject::DisableIndicator() {
    if (engine::Transform* indicator = gridIndicator.Get()) indicator->gameObject().SetActive(false);
}

// Alpha zero makes the ghost invisible while its object stays active.
void DraggableObject::SetIndicatorColor(const glm::vec4& color) {
    engine::Transform* indicator = gridIndicator.Get();
    if (!indicator) return;
    std::vector<engine::SpriteRenderer*> ghosts;
    indicator->gameObject().GetComponentsInChildren(ghosts, true);
    for (engine::SpriteRenderer* ghost : ghosts) ghost->color = color;
}

// Measures the ghost, not the hero: small finger movements over the same cells leave the ghost at
// placedPos and still count as a tap. Height is ignored, and the squared limit of 1e-10 means
// 0.00001 units.
bool DraggableObject::HasMoved() const {
    const engine::Transform* indicator = gridIndicator.Get();
    if (!indicator) return false;
    glm::vec3 p = indicator->position();
    p.y = placedPos.y;
    const glm::vec3 d = p - placedPos;
    return glm::dot(d, d) >= 1e-10f;
}

}  // namespace game
