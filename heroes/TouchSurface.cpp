// Touch surface.
#include "heroes/TouchSurface.h"

#include "heroes/InputManager.h"

namespace game {

// Forwards the pointer id of a press to the InputManager, if there is one.
void TouchSurface::OnPointerDown(const engine::PointerEventData& data) {
    if (InputManager* input = InputManager::Instance()) input->OnPointerDown(data.pointerId);
}

}  // namespace game
