// The energy counter's button: a tap opens the energy popup.
#pragma once

#include "interface/PopupOpener.h"
#include "progression/EnergyPopup.h"

namespace game {

// On a button; when created, its click is bound to Show on the scene's energy popup.
class EnergyPopupOpener : public PopupOpener<EnergyPopup> {};

}  // namespace game
