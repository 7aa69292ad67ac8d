// The hero panel of the menu's Heroes tab and its popups: owned and locked sections of hero cards,
// the upgrade popup, the level-up celebration, the received-cards popup and the tab's badge.
#pragma once

#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

namespace game {

class ContentDatabase;

// The two sections and the HeroPanelManager under `screen`, a card per hero of the content.
void BuildHeroPanel(engine::RectTransform& screen, const ContentDatabase& content);
// The upgrade, celebration and received-cards popups under the popup canvas.
void BuildHeroPanelPopups(engine::Transform& canvas, const ContentDatabase& content);
// The badge on the panel's tab, up while any card can be levelled up.
void AddHeroUpgradeBadge(engine::Transform& tab);

}  // namespace game
