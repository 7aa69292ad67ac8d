// The game events a mission can count, one mission per event: the holders in the battle and the
// menu (win popup, battle timer, card collection, upgrade popup) each take the mission of theirs.
#pragma once

#include <cstddef>
#include <iterator>

#include "content/database/ContentReader.h"

namespace game {

enum class MissionEvent {
    LevelWon,      // the win popup is shown
    MinutePlayed,  // each 60 s of battle play time
    HeroUnlocked,  // a hero card unlocked for the first time
    CardUpgraded,  // a card levelled up
};

inline constexpr Named<MissionEvent> MISSION_EVENTS[] = {
    {"levelsWon", MissionEvent::LevelWon},
    {"minutesPlayed", MissionEvent::MinutePlayed},
    {"heroesUnlocked", MissionEvent::HeroUnlocked},
    {"cardsUpgraded", MissionEvent::CardUpgraded},
};
inline constexpr size_t MISSION_EVENT_COUNT = std::size(MISSION_EVENTS);

}  // namespace game
