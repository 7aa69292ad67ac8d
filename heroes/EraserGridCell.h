// The eraser's drop cell: removes the hero placed on it instead of holding it.
#pragma once

#include <glm/glm.hpp>

#include "engine/Object.h"
#include "engine/Wiring.h"
#include "heroes/GridCell.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class EraserGridCell : public GridCell {
public:
    void DeclareWiring(engine::Wiring& w) const override;
    // Removes a hero whose DraggableObject is enabled through BackpackManager::RemoveHero, which
    // disables it: a hero whose footprint maps several times onto this cell is removed once. No
    // occupant is ever recorded, so the eraser stays free.
    void SetPlacedObject(DraggableObject* placedObject) override;

    // Content: a flat glow over the eraser, clear until a carried hero is over it.
    engine::Ref<engine::SpriteRenderer> hoverGlow;
    // Lights the glow in `color` while a dragged hero would be erased here.
    void ShowHover(const glm::vec4& color);
    void HideHover();
};

}  // namespace game
