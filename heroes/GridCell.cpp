// Grid cell.
#include "heroes/GridCell.h"

#include "engine/GameObject.h"
#include "heroes/DraggableObject.h"
#include "heroes/GridCellLock.h"

namespace game {

void GridCell::SetPlacedObject(DraggableObject* object) { placedObject = object; }

DraggableObject* GridCell::GetPlacedObject() const {
    DraggableObject* object = placedObject.Get();
    // A removed hero is destroyed at the end of the frame; its cells are free at once.
    return object && !object->gameObject().IsDestroyPending() ? object : nullptr;
}

void GridCell::SetLockedState(bool state) {
    isLocked = state;
    if (GridCellLock* lock = lockIcon.Get()) lock->gameObject().SetActive(state);
    if (!state) GridCellUnlockedEvent.Raise(this);
}

void GridCell::SetUnlockCost(int cost) {
    if (GridCellLock* lock = lockIcon.Get()) lock->SetUnlockCost(cost);
}

bool GridCell::IsAvailable() const { return !isLocked && !GetPlacedObject(); }

bool GridCell::IsAvailable(const DraggableObject* targetObject) const {
    if (isLocked) return false;
    const DraggableObject* occupant = GetPlacedObject();
    return !occupant || occupant == targetObject;
}

}  // namespace game
