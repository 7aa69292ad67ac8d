// Ties a menu tab to the screen it shows in the sliding strip.
#pragma once

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "interface/MenuType.h"

namespace game {

struct MenuPanelPair {
    MenuType type = MenuType::Store;
    engine::Ref<engine::RectTransform> rect;  // the screen, a child of the strip
};

}  // namespace game
