// The lock shown on a locked cell: its price, and the touch target that opens the unlock popup.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Wiring.h"

namespace game {

class GridCell;

// Carries (or sits above) the collider a touch hits, on a layer of DragManager::draggableLayer.
class GridCellLock : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override;
    int unlockCost = 0;
    engine::Ref<GridCell> cell;  // found among the ancestors when created

    void OnCreate() override;

    // Opens the unlock popup for this lock; called by the drag manager when a touch begins on it.
    void Interact();
    void UnlockGridCell();
    void SetUnlockCost(int cost) { unlockCost = cost; }
    int GetUnlockCost() const { return unlockCost; }
    // The cell is still waiting for this lock to be opened.
    bool IsCellLocked() const;

private:
    GridCell* Cell();
};

}  // namespace game
