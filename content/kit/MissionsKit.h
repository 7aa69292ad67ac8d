// The menu's missions: the popup with one row per mission, the button that opens it with its
// badge, and the attention badge itself.
#pragma once

#include <glm/glm.hpp>

#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

namespace game {

class ContentDatabase;

// The missions popup under `canvas`, listing every mission of the content in its order.
void BuildMissionPopup(engine::Transform& canvas, const ContentDatabase& content);
// The "MissionsButton" under `parent`, opening the popup; its badge wiggles while a stage waits
// to be claimed.
engine::Button& BuildMissionsButton(engine::Transform& parent, glm::vec2 anchor, glm::vec2 offset);

namespace ui {
// A red "!" badge at the top right corner of `button`, driven by a Notification on the button.
void MakeNotificationBadge(engine::Button& button);
// A "ProgressBar": a slider that shows a value from 0 to 1 and takes no touches.
engine::Slider& MakeProgressBar(engine::Transform& parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset);
}  // namespace ui

}  // namespace game
