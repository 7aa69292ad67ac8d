// The symbols that mark each hero type beside its colour and shape ("symbol_arrow" …), painted
// as white glyphs so a tint can colour them: types stay apart for colour-blind players.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace game {

// The names of the symbols painted here, for the content's checks.
const std::vector<std::string>& HeroSymbolNames();

// Whether a point of the square from (−1, −1) to (1, 1), y up, lies on the symbol of that name;
// an empty function for a name that is not painted. For pictures that draw a symbol themselves.
std::function<bool(glm::vec2)> HeroSymbolShape(std::string_view name);

// Registers every symbol texture once; later calls do nothing.
void RegisterHeroSymbols();

}  // namespace game
