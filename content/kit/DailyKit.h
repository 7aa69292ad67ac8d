// Builders of the daily-reward popup (its seven day views) and of the menu button that opens it.
#pragma once

#include <glm/glm.hpp>

#include "engine/Transform.h"
#include "engine/ui/Button.h"

namespace game {

class ContentDatabase;

namespace ui {

// The popup under the popups' canvas, one day view per reward of the content ("Day1" … "Day7",
// each with its "Day<N>Button"), and a "DailyCloseButton".
void MakeDailyPopup(engine::Transform& canvas, const ContentDatabase& content);

// The "DailyPopupOpener" button with its badge ("DailyBadge").
engine::Button& MakeDailyPopupOpener(engine::Transform& parent, glm::vec2 anchor, glm::vec2 offset);

}  // namespace ui
}  // namespace game
