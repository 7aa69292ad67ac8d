// The eraser's drop cell: removes the hero placed on it instead of holding it.
#pragma once

#include "engine/Wiring.h"
#include "heroes/GridCell.h"

namespace game {

class EraserGridCell : public GridCell {
public:
    void DeclareWiring(engine::Wiring& w) const override;
    // Removes a hero whose DraggableObject is enabled through BackpackManager::RemoveHero, which
    // disables it: a hero whose footprint maps several times onto this cell is removed once. No
    // occupant is ever recorded, so the eraser stays free.
    void SetPlacedObject(DraggableObject* placedObject) override;
};

}  // namespace game
