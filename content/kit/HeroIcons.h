// The pictures of each hero's card: its icon (a rounded tile in the hero's colour with its shape
// and symbol) and its special-attack icon (a round badge with the symbol and a spark), painted
// from the hero's look under the names its card gives.
#pragma once

#include <string_view>

namespace game {

class ContentDatabase;

// Card icons are painted under names that start with these, so they never hide another sprite.
inline constexpr std::string_view HERO_ICON_PREFIX = "hero_";
inline constexpr std::string_view SPECIAL_ICON_PREFIX = "special_";

// Registers both icons of every hero of `content`; a picture already painted from the same look
// is kept, so later calls cost nothing.
void RegisterHeroIcons(const ContentDatabase& content);

}  // namespace game
