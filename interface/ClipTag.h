// The names of every sound of the game; callers play a sound by its tag.
#pragma once

#include <cstdint>

namespace game {

// Stored in content files as the number, so values never change. There is no music tag: scenes
// play effects only.
enum class ClipTag : int32_t {
    None = 0,  // no sound; cannot be configured
    UI_Tap = 1,
    UI_Confirm = 2,
    UI_Toggle = 3,
    UI_Cancel = 4,
    Hero_Place = 5,
    Enemy_Hit = 6,
    HeroLevelUp = 7,
    HeroSpecialAttackCharge = 8,
    PlayerHeal = 9,
    PlayerDamage = 10,
    Freeze = 11,
    Lightning = 12,
    RockThrow = 13,
    ArrowShoot = 14,
    MeteorExplosion = 15,
    SlowDebuff = 16,
    PlayerWin = 17,
    PlayerLose = 18,
    CastleExplosion = 19,
};

// The enumerator's name, or "ClipTag(?)" for a number outside the list (for log lines).
const char* ClipTagName(ClipTag tag);

}  // namespace game
