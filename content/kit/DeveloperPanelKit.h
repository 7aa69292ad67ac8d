// The developer panel and its "DEV" button in the menu, built only in a development build.
#pragma once

#include "engine/Transform.h"

namespace game {

class ContentDatabase;

// In a development build (--dev): the "DEV" button under `safeArea` and the panel under `popups`
// (the scene's popup canvas). Otherwise nothing. Object names are stable for the bot and tests:
// the button "DeveloperButton", the panel "DeveloperPanel", its buttons "Dev" + the action
// ("DevAddGold", "DevReset", …, see DeveloperPanelKit.cpp) and "DevClose".
void BuildDeveloperPanel(engine::Transform& safeArea, engine::Transform& popups, const ContentDatabase& content);

}  // namespace game
