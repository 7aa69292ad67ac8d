// Pictures the content needs beyond the drawer's built-in sprites, painted here as textures.
#pragma once

namespace game {

// The outline of a heart: the castle's lost hit points.
inline constexpr const char* EMPTY_HEART_SPRITE = "heart-empty";

// Registers every content sprite once; later calls do nothing.
void RegisterContentSprites();

}  // namespace game
