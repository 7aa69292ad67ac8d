// The menu's store screen: the card of the day, the other offers of offers.json in a grid, and
// the energy refill.
#pragma once

#include "engine/ui/RectTransform.h"

namespace game {

class ContentDatabase;

// Fills `screen` (a strip screen of the menu) with one view per offer, each carrying its offer
// controller: the card of the day on top, the rest two to a row. Object names are stable: an
// offer's view is named after its save name, its claim button the same plus "Button".
void BuildShopScreen(engine::RectTransform& screen, const ContentDatabase& content);

}  // namespace game
