// Names of the clip tags for log lines.
#include "interface/ClipTag.h"

namespace game {

// Turns a tag into its enumerator's name through a switch of string literals, so the pointer stays
// valid for the whole run and nobody frees it. The text is more than a log label: ClipLibrary
// stores it as the config's Name and derives the clip name from it, so changing a string here also
// changes which clip name is asked for.
const char* ClipTagName(ClipTag tag) {
    switch (tag) {
        case ClipTag::None: return "None";
        case ClipTag::UI_Tap: return "UI_Tap";
        case ClipTag::UI_Confirm: return "UI_Confirm";
        case ClipTag::UI_Toggle: return "UI_Toggle";
        case ClipTag::UI_Cancel: return "UI_Cancel";
        case ClipTag::Hero_Place: return "Hero_Place";
        case ClipTag::Enemy_Hit: return "Enemy_Hit";
        case ClipTag::HeroLevelUp: return "HeroLevelUp";
        case ClipTag::HeroSpecialAttackCharge: return "HeroSpecialAttackCharge";
        case ClipTag::PlayerHeal: return "PlayerHeal";
        case ClipTag::PlayerDamage: return "PlayerDamage";
        case ClipTag::Freeze: return "Freeze";
        case ClipTag::Lightning: return "Lightning";
        case ClipTag::RockThrow: return "RockThrow";
        case ClipTag::ArrowShoot: return "ArrowShoot";
        case ClipTag::MeteorExplosion: return "MeteorExplosion";
        case ClipTag::SlowDebuff: return "SlowDebuff";
        case ClipTag::PlayerWin: return "PlayerWin";
        case ClipTag::PlayerLose: return "PlayerLose";
        case ClipTag::CastleExplosion: return "CastleExplosion";
    }
    // Reached by a number that matches no enumerator, which a tag read from content as a number
    // can hold. With no default label above, compilers can warn when a new tag lacks its case.
    return "ClipTag(?)";
}

}  // namespace game
