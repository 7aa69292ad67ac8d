// The symbols that mark each hero type beside its colour and shape ("symbol_arrow" …), painted
// as white glyphs so a tint can colour them: types stay apart for colour-blind players.
#pragma once

#include <string>
#include <vector>

namespace game {

// The names of the symbols painted here, for the content's checks.
const std::vector<std::string>& HeroSymbolNames();

// Registers every symbol texture once; later calls do nothing.
void RegisterHeroSymbols();

}  // namespace game
