// The settings button: a tap shows the settings popup.
#pragma once

#include "interface/PopupOpener.h"
#include "interface/SettingsPopup.h"

namespace game {

class SettingsPopupOpener : public PopupOpener<SettingsPopup> {};

}  // namespace game
