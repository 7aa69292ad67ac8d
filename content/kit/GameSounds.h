// The game's sounds: for every clip tag a synthesiser recipe, registered with the engine's
// synthesiser under the clip's name, and the clip configuration scenes give their audio manager.
#pragma once

#include <vector>

#include "interface/ClipConfig.h"

namespace game {

// Registers every recipe once; later calls do nothing.
void RegisterGameSounds();

// One config per tag except None, in tag order, each naming a registered recipe ("sfx_ui_tap"
// for UI_Tap) and carrying the length the headless device times the one-shot by. Registers the
// recipes first. None loops. Battle sounds pause with the battle; the sounds of what goes on in
// real time while it is paused (interface clicks, the castle's lethal hit and fail sequence, the
// revive, the win) ignore the pause, since a one-shot started during the pause is not played.
std::vector<ClipConfig> GameClipConfigs();

}  // namespace game
