// Eraser cell.
#include "heroes/EraserGridCell.h"

#include "engine/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "heroes/BackpackManager.h"
#include "heroes/DraggableObject.h"

namespace game {

// Turns a drop into a removal by the roster and tints the cell beforehand. Null and disabled
// objects are ignored; a scene without a roster logs an error and leaves the hero as it is.
void EraserGridCell::SetPlacedObject(DraggableObject* object) {
    if (!object || !object->enabled()) return;
    if (BackpackManager* backpack = BackpackManager::Instance()) backpack->RemoveHero(object);
    else engine::Log::Error("EraserGridCell: the scene has no BackpackManager to remove the hero");
}

void EraserGridCell::ShowHover(const glm::vec4& color) {
    if (engine::SpriteRenderer* glow = hoverGlow.Get()) glow->color = color;
}

void EraserGridCell::HideHover() {
    // Zero alpha hides the glow; the renderer stays enabled.
    if (engine::SpriteRenderer* glow = hoverGlow.Get()) glow->color = glm::vec4(0.0f);
}

void EraserGridCell::DeclareWiring(engine::Wiring& w) const {
    w.Optional("hoverGlow", hoverGlow);
    w.RequiredInScene<BackpackManager>();
}

}  // namespace game
