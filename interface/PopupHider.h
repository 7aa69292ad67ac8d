// Closes the popup it sits in when its button is tapped.
#pragma once

#include "engine/Component.h"
#include "interface/IBasePopup.h"

namespace game {

// On a button inside a popup.
class PopupHider : public engine::Behaviour {
public:
    PopupRef popup;  // found in the parents at creation

    void OnCreate() override;
    void OnClick();
};

}  // namespace game
