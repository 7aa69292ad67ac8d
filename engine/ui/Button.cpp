// Button click.
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) onClick.Raise();
}

}  // namespace engine
