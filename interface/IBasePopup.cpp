// Popup lookup through the hierarchy.
#include "interface/IBasePopup.h"

#include "engine/GameObject.h"

namespace game {

IBasePopup* IBasePopup::FindInParents(const engine::GameObject& object) {
    return object.GetComponentInParent<IBasePopup>();
}

}  // namespace game
