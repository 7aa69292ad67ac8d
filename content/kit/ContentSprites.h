// Pictures the content needs beyond the drawer's built-in sprites, painted here as textures.
#pragma once

namespace game {

// The outline of a heart: the castle's lost hit points.
inline constexpr const char* EMPTY_HEART_SPRITE = "heart-empty";

// A blue button face: for buttons whose code tints every graphic under them (white when usable,
// grey when not), so the colour must come from the picture and not from the tint.
inline constexpr const char* BLUE_BUTTON_SPRITE = "button-blue";

// A cog: the settings button.
inline constexpr const char* GEAR_SPRITE = "gear";

// A light hand with a dark rim pointing up with its index finger, the fingertip at the middle of
// the top edge: the tutorial's pointing hand.
inline constexpr const char* POINTING_HAND_SPRITE = "pointing-hand";

// Registers every content sprite once; later calls do nothing.
void RegisterContentSprites();

}  // namespace game
