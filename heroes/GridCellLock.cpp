// Cell lock.
#include "heroes/GridCellLock.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "heroes/GridCell.h"
#include "heroes/GridCellUnlockPopup.h"

namespace game {

// Ties a lock to the cell above it in the hierarchy. A touch hands the lock to the scene's unlock
// popup, and the popup comes back through it to open the cell.
void GridCellLock::OnCreate() { cell = gameObject().GetComponentInParent<GridCell>(); }

GridCell* GridCellLock::Cell() {
    // A lock that never became active has not run OnCreate yet.
    if (!cell) cell = gameObject().GetComponentInParent<GridCell>();
    return cell.Get();
}

void GridCellLock::Interact() {
    if (GridCellUnlockPopup* popup = GridCellUnlockPopup::Instance()) popup->Show(this);
    else engine::Log::Error("GridCellLock: the scene has no GridCellUnlockPopup to open");
}

void GridCellLock::UnlockGridCell() {
    if (GridCell* c = Cell()) c->SetLockedState(false);
    else engine::Log::Error("GridCellLock " + gameObject().name() + " has no GridCell above it");
}

bool GridCellLock::IsCellLocked() const {
    // Being const, this looks the cell up without caching it. A lock with no cell above it counts
    // as not locked, so the popup neither charges nor opens anything for it.
    const GridCell* c = cell.Get() ? cell.Get() : gameObject().GetComponentInParent<GridCell>();
    return c && c->isLocked;
}

void GridCellLock::DeclareWiring(engine::Wiring& w) const {
    w.RequiredFound("cell", cell);
    w.RequiredInScene<GridCellUnlockPopup>();
}

}  // namespace game
