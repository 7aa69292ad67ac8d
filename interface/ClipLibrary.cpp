// The default sound list.
#include "interface/ClipLibrary.h"

#include <cctype>
#include <string>

namespace game {

namespace {
// Builds the default sound list from a constant table of tag, length and volume.
// DefaultClipConfigs walks the table in order, derives each clip's name from its tag through
// ClipNameFor, and resolves the clip at once. Fields the table does not carry, such as pitch and
// the loop flag, keep the defaults of ClipConfig.
struct DefaultClip {
    ClipTag tag;
    float length;  // seconds
    float volume;
};

// Short interface clicks, mid-length combat sounds, long end-of-level stings.
constexpr DefaultClip DEFAULT_CLIPS[] = {
    {ClipTag::UI_Tap, 0.08f, 0.5f},
    {ClipTag::UI_Confirm, 0.25f, 0.5f},
    {ClipTag::UI_Toggle, 0.1f, 0.5f},
    {ClipTag::UI_Cancel, 0.2f, 0.5f},
    {ClipTag::Hero_Place, 0.2f, 0.5f},
    {ClipTag::Enemy_Hit, 0.12f, 0.35f},
    {ClipTag::HeroLevelUp, 0.6f, 0.6f},
    {ClipTag::HeroSpecialAttackCharge, 0.5f, 0.5f},
    {ClipTag::PlayerHeal, 0.8f, 0.6f},
    {ClipTag::PlayerDamage, 0.3f, 0.6f},
    {ClipTag::Freeze, 0.7f, 0.5f},
    {ClipTag::Lightning, 0.6f, 0.5f},
    {ClipTag::RockThrow, 0.4f, 0.5f},
    {ClipTag::ArrowShoot, 0.25f, 0.4f},
    {ClipTag::MeteorExplosion, 0.9f, 0.6f},
    {ClipTag::SlowDebuff, 0.5f, 0.5f},
    {ClipTag::PlayerWin, 2.0f, 0.7f},
    {ClipTag::PlayerLose, 2.0f, 0.7f},
    {ClipTag::CastleExplosion, 1.5f, 0.7f},
};

// "HeroLevelUp" → "sfx_hero_level_up", "UI_Tap" → "sfx_ui_tap".
std::string ClipNameFor(ClipTag tag) {
    std::string name = "sfx_";
    // Starting from an underscore, which is not a lower-case letter, keeps the first capital from
    // adding a second one after "sfx_".
    char previous = '_';
    // previous keeps the letter in its original case, since the test below needs to see where
    // lower case turns to upper.
    for (const char* c = ClipTagName(tag); *c; previous = *c++) {
        // The character functions are undefined for negative values, which a plain char may hold,
        // hence the unsigned cast.
        const auto ch = static_cast<unsigned char>(*c);
        if (std::isupper(ch) && std::islower(static_cast<unsigned char>(previous))) name += '_';
        name += static_cast<char>(std::tolower(ch));
    }
    return name;
}
}  // namespace

std::vector<ClipConfig> ClipLibrary::DefaultClipConfigs() {
    std::vector<ClipConfig> configs;
    configs.reserve(std::size(DEFAULT_CLIPS));
    for (const DefaultClip& d : DEFAULT_CLIPS) {
        ClipConfig config;
        config.Name = ClipTagName(d.tag);
        config.tag = d.tag;
        config.clipName = ClipNameFor(d.tag);
        config.clipLength = d.length;
        config.volume = d.volume;
        // Must come after clipName and clipLength are set, because the clip is made from them.
        // Later ResolveClip calls on a copy then return this same clip.
        config.clip = config.ResolveClip();
        configs.push_back(std::move(config));
    }
    return configs;
}

}  // namespace game
