// The counter of one currency in a scene's top bar: a panel with the icon, the balance and the
// green plus label, driven by the currency's ResourceController.
#pragma once

#include "engine/Transform.h"
#include "progression/ResourceController.h"

namespace game {

struct CurrencySettings;

// The scene's top row of counters along the top of `safeArea`, holding its ResourceManager; the
// counters are added to it with BuildCurrencyCounter.
engine::Transform& BuildCurrencyRow(engine::Transform& safeArea);
// Adds the counter under `row` (a horizontal layout) and returns its controller.
ResourceController& BuildCurrencyCounter(engine::Transform& row, const CurrencySettings& currency);

}  // namespace game
