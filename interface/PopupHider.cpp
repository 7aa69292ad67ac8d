// Close buttons.
#include "interface/PopupHider.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"

namespace game {

// Looks up the enclosing popup once and lets the button's click call its Hide. The button is wired
// even when no popup was found; a click then does nothing.
void PopupHider::OnCreate() {
    popup = PopupRef(IBasePopup::FindInParents(gameObject()));
    if (!popup) engine::Log::Error("PopupHider on " + gameObject().name() + " found no popup above it");
    if (auto* button = GetComponent<engine::Button>()) button->onClick.Subscribe<&PopupHider::OnClick>(this);
    else engine::Log::Error("PopupHider on " + gameObject().name() + " has no button");
}

void PopupHider::OnClick() {
    if (IBasePopup* p = popup.Get()) p->Hide();
}

}  // namespace game
