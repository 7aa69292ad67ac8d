// The settings popup (sound, vibration, the comfort settings; in a battle also Home and Resume) and the gear button
// that opens it, for the menu and the battle.
#pragma once

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"

namespace game::ui {

// Under `canvas` (the scene's popup canvas); returns the popup's object.
engine::GameObject& MakeSettingsPopup(engine::Transform& canvas);
// A round gear button under `parent` whose tap shows the scene's settings popup.
engine::Button& MakeSettingsOpener(engine::Transform& parent, glm::vec2 anchor, glm::vec2 offset);

}  // namespace game::ui
