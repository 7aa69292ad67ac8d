// The menu's "DEV" button of a development build: a tap shows the developer panel.
#pragma once

#include "interface/PopupOpener.h"
#include "progression/DeveloperPanel.h"

namespace game {

class DeveloperPanelOpener : public PopupOpener<DeveloperPanel> {};

}  // namespace game
