// One square cell of a grid: its occupant and its lock.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Wiring.h"

namespace game {

class DraggableObject;
class GridCellLock;

class GridCell : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Optional("lockIcon", lockIcon);
    }
    // Raised inside SetLockedState(false) with this cell. The grid that built the cell listens
    // while the cell is locked; both die with the scene.
    engine::Event<GridCell*> GridCellUnlockedEvent;

    engine::Ref<GridCellLock> lockIcon;  // content: the lock object, a hidden descendant of the cell
    bool isLocked = false;
    engine::Ref<DraggableObject> placedObject;

    // `placedObject` becomes the occupant (nullptr clears it).
    virtual void SetPlacedObject(DraggableObject* placedObject);
    // The occupant; nullptr also once it has been destroyed (from the Destroy call on).
    DraggableObject* GetPlacedObject() const;
    // Shows the lock while locked; unlocking raises GridCellUnlockedEvent.
    void SetLockedState(bool state);
    void SetUnlockCost(int cost);

    // Not locked and empty.
    bool IsAvailable() const;
    // Not locked, and empty or held by `targetObject` (a hero may go back onto its own cells).
    bool IsAvailable(const DraggableObject* targetObject) const;
};

}  // namespace game
