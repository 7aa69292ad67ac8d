// The game's sound recipes and clip list.
#include "content/kit/GameSounds.h"

#include <cctype>
#include <string>

#include "engine/audio/SoundSynth.h"

namespace game {

namespace {

using engine::SoundTrack;
using Tone = SoundTrack::Tone;
using Noise = SoundTrack::Noise;
using Wave = SoundTrack::Wave;

// Note frequencies used below.
constexpr float C4 = 261.63f, D4 = 293.66f, F4 = 349.23f, G4 = 392.0f, C5 = 523.25f, E5 = 659.25f, G5 = 783.99f,
                B5 = 987.77f, C6 = 1046.5f, D6 = 1174.66f, E6 = 1318.5f;

// Holds the game's sounds as code: GAME_SOUNDS pairs a tag with a recipe that layers tones and
// noise on a SoundTrack, plus its length, volume and pause behaviour. RegisterGameSounds hands the
// recipes to the synth under names made by ClipNameFor, and GameClipConfigs turns the same table
// into the clip list, registering first. A new sound is therefore one new table row. Pause tells
// whether a clip's ignorePause flag ends up set: Ignores sets it, Holds leaves it false.
enum class Pause { Holds, Ignores };

// The recipe is a plain function pointer, so its lambda can't capture anything. The length is
// written by hand and must equal the end of the layer that finishes last, start plus duration;
// change it together with the recipe.
struct GameSound {
    ClipTag tag;
    void (*recipe)(SoundTrack&);
    float length;  // seconds: the recipe's length
    float volume;
    Pause pause = Pause::Holds;
};

// Short interface clicks, mid-length combat sounds, long end-of-level stings.
const GameSound GAME_SOUNDS[] = {
    {ClipTag::UI_Tap,
     [](SoundTrack& t) {
         t.Add(Tone{0, 0.05f, 1500, 900, Wave::Sine, 0.7f, 0.001f, 3.0f});
         t.Add(Noise{0, 0.012f, 0.25f, 7000, 3000, 0.0005f, 2.0f});
     },
     0.05f, 0.5f, Pause::Ignores},
    {ClipTag::UI_Confirm,
     [](SoundTrack& t) {
         // The prototype tone leaves both pitches at 0 because the note list supplies them. The
         // second note starts at 0.075 and ends at 0.235; the high layer below starts with it and
         // ends at 0.255, which sets the length.
         t.Arpeggio(0, 0.075f, {E5, B5}, Tone{0, 0.16f, 0, 0, Wave::Triangle, 0.5f, 0.003f, 1.6f});
         t.Add(Tone{0.075f, 0.18f, B5 * 2, B5 * 2, Wave::Sine, 0.12f, 0.003f, 2.0f});
     },
     0.255f, 0.5f, Pause::Ignores},
    {ClipTag::UI_Toggle,
     [](SoundTrack& t) {
         t.Add(Tone{0, 0.05f, 780, 780, Wave::Triangle, 0.45f, 0.002f, 2.0f});
         // Starts 5 ms before the first blip ends, so there is no gap, and sounds a fifth higher
         // (1170 = 1.5 × 780).
         t.Add(Tone{0.045f, 0.06f, 1170, 1170, Wave::Triangle, 0.4f, 0.002f, 2.5f});
     },
     0.105f, 0.5f, Pause::Ignores},
    {ClipTag::UI_Cancel,
     [](SoundTrack& t) {
         // Two falling notes, about 588 Hz and then 392 Hz. The second starts at 0.08 and lasts
         // 0.14, hence the length of 0.22.
         t.Arpeggio(0, 0.08f, {G5 * 0.75f, G5 * 0.5f}, Tone{0, 0.14f, 0, 0, Wave::Triangle, 0.5f, 0.003f, 1.8f});
     },
     0.22f, 0.5f, Pause::Ignores},
    {ClipTag::Hero_Place,
     [](SoundTrack& t) {
         t.Add(Tone{0, 0.16f, 230, 85, Wave::Sine, 0.9f, 0.002f, 2.6f});
         t.Add(Noise{0, 0.06f, 0.45f, 2600, 500, 0.001f, 2.0f});
     },
     0.16f, 0.5f},
    {ClipTag::Enemy_Hit,
     [](SoundTrack& t) {
         t.Add(Noise{0, 0.1f, 0.8f, 5000, 900, 0.0008f, 3.0f});
         t.Add(Tone{0, 0.09f, 190, 70, Wave::Sine, 0.7f, 0.001f, 2.5f});
     },
     0.1f, 0.35f},
    {ClipTag::HeroLevelUp,
     [](SoundTrack& t) {
         t.Arpeggio(0, 0.08f, {C5, E5, G5}, Tone{0, 0.14f, 0, 0, Wave::Triangle, 0.45f, 0.003f, 1.5f});
         // Lands at 0.24, three steps of 0.08, just where a fourth arpeggio note would start.
         t.Add(Tone{0.24f, 0.45f, C6, C6, Wave::Triangle, 0.5f, 0.004f, 1.4f, 6.0f, 0.012f});
         t.Add(Tone{0.24f, 0.45f, C6 * 2, C6 * 2, Wave::Sine, 0.15f, 0.004f, 2.0f});
         // The sparkles start from 0.26 to 0.51 and the last ends at 0.57, inside the 0.69 of the
         // held note. Each starts at most 1.25 × E6 and ends at 1.5 × E6, so it rises whatever the
         // random value.
         for (int i = 0; i < 6; ++i)
             t.Add(Tone{0.26f + 0.05f * static_cast<float>(i), 0.06f, E6 * (1.0f + 0.25f * t.Random01()), E6 * 1.5f,
                        Wave::Sine, 0.08f, 0.002f, 2.0f});
     },
     0.69f, 0.6f},
    {ClipTag::HeroSpecialAttackCharge,
     [](SoundTrack& t) {
         t.Add(Tone{0, 0.7f, 180, 880, Wave::Saw, 0.22f, 0.3f, 0.6f, 9.0f, 0.03f});
         // Doubles the saw an octave higher at both ends of the slide, so the two stay in tune as
         // they climb.
         t.Add(Tone{0, 0.7f, 360, 1760, Wave::Sine, 0.25f, 0.35f, 0.8f, 9.0f, 0.03f});
         t.Add(Noise{0, 0.7f, 0.12f, 800, 5000, 0.4f, 0.8f});
     },
     0.7f, 0.5f},
    {ClipTag::PlayerHeal,
     [](SoundTrack& t) {
         // Notes last far longer than the 0.07 step, so they ring together as a chord. The third
         // runs from 0.14 to 0.64 and sets the length.
         t.Arpeggio(0, 0.07f, {G5, B5, D6}, Tone{0, 0.5f, 0, 0, Wave::Sine, 0.4f, 0.01f, 1.6f, 5.0f, 0.006f});
         t.Add(Noise{0, 0.45f, 0.1f, 3000, 6000, 0.1f, 1.5f});
     },
     0.64f, 0.6f, Pause::Ignores},
    {ClipTag::PlayerDamage,
     [](SoundTrack& t) {
         t.Add(Tone{0, 0.22f, 320, 110, Wave::Square, 0.45f, 0.002f, 1.8f});
         t.Add(Noise{0, 0.12f, 0.5f, 2600, 600, 0.001f, 2.0f});
     },
     0.22f, 0.6f, Pause::Ignores},
    {ClipTag::Freeze,
     [](SoundTrack& t) {
         t.Arpeggio(0, 0.045f, {C6 * 1.68f, C6 * 2.0f, C6 * 2.52f, C6 * 3.0f},
                    Tone{0, 0.22f, 0, 0, Wave::Triangle, 0.28f, 0.001f, 2.5f});
         // The four notes are over by 0.355; this noise is the tail that makes the sound 0.55
         // long.
         t.Add(Noise{0, 0.55f, 0.3f, 9000, 2500, 0.02f, 1.4f});
     },
     0.55f, 0.5f},
    {ClipTag::Lightning,
     [](SoundTrack& t) {
         t.Add(Tone{0, 0.3f, 1400, 70, Wave::Saw, 0.35f, 0.001f, 1.8f});
         // The latest crackle can start at 0.4 and last 0.055, so it ends by 0.455, before the
         // rumble below stops at 0.65.
         for (int i = 0; i < 9; ++i)
             t.Add(Noise{0.4f * t.Random01(), 0.025f + 0.03f * t.Random01(), 0.6f, 9000, 4000, 0.0005f, 2.0f});
         t.Add(Noise{0.05f, 0.6f, 0.5f, 500, 120, 0.02f, 1.6f});
     },
     0.65f, 0.5f},
    {ClipTag::RockThrow,
     [](SoundTrack& t) {
         t.Add(Noise{0, 0.38f, 0.9f, 1000, 120, 0.002f, 2.0f});
         t.Add(Tone{0, 0.28f, 95, 42, Wave::Sine, 0.9f, 0.002f, 2.0f});
         // Debris ends by 0.05 + 0.25 + 0.03 = 0.33, within the 0.38 of the main noise.
         for (int i = 0; i < 5; ++i) t.Add(Noise{0.05f + 0.25f * t.Random01(), 0.03f, 0.3f, 3500, 1500, 0.001f, 2.0f});
     },
     0.38f, 0.5f},
    {ClipTag::ArrowShoot,
     [](SoundTrack& t) {
         t.Add(Noise{0, 0.2f, 0.55f, 1200, 6000, 0.07f, 2.0f});
         t.Add(Tone{0, 0.12f, 430, 380, Wave::Triangle, 0.3f, 0.001f, 3.0f});
     },
     0.2f, 0.4f},
    {ClipTag::MeteorExplosion,
     [](SoundTrack& t) {
         t.Add(Noise{0, 0.85f, 1.0f, 3500, 180, 0.004f, 2.4f});
         t.Add(Tone{0, 0.5f, 120, 38, Wave::Sine, 0.9f, 0.003f, 2.0f});
     },
     0.85f, 0.6f},
    {ClipTag::SlowDebuff,
     [](SoundTrack& t) {
         t.Add(Tone{0, 0.55f, 520, 170, Wave::Sine, 0.5f, 0.01f, 1.4f, 7.0f, 0.06f});
         // Stays about a fifth below the first tone through the whole slide (347 to 520, 113 to
         // 170).
         t.Add(Tone{0, 0.55f, 347, 113, Wave::Triangle, 0.25f, 0.01f, 1.4f, 7.0f, 0.06f});
     },
     0.55f, 0.5f},
    {ClipTag::PlayerWin,
     [](SoundTrack& t) {
         t.Arpeggio(0, 0.11f, {G4, C5, E5, G5}, Tone{0, 0.16f, 0, 0, Wave::Triangle, 0.45f, 0.004f, 1.2f});
         // The chord enters at 0.46 while the last arpeggio note, from 0.33 to 0.49, still sounds,
         // so there is no break.
         for (float f : {C5, E5, G5, C6})
             t.Add(Tone{0.46f, 0.8f, f, f, Wave::Triangle, 0.3f, 0.01f, 1.3f, 5.5f, 0.008f});
         t.Add(Tone{0.46f, 0.8f, C6 * 2, C6 * 2, Wave::Sine, 0.08f, 0.01f, 1.6f});
     },
     1.26f, 0.7f, Pause::Ignores},
    {ClipTag::PlayerLose,
     [](SoundTrack& t) {
         t.Arpeggio(0, 0.2f, {G4, F4, D4}, Tone{0, 0.24f, 0, 0, Wave::Triangle, 0.45f, 0.006f, 1.2f});
         // The closing note enters 0.04 before the third one ends and sags by 3 %, from about 262
         // to 254 Hz.
         t.Add(Tone{0.6f, 0.9f, C4, C4 * 0.97f, Wave::Triangle, 0.5f, 0.01f, 1.1f, 4.5f, 0.015f});
         t.Add(Tone{0.6f, 0.9f, C4 * 0.5f, C4 * 0.49f, Wave::Sine, 0.3f, 0.01f, 1.2f});
     },
     1.5f, 0.7f, Pause::Ignores},
    {ClipTag::CastleExplosion,
     [](SoundTrack& t) {
         t.Add(Noise{0, 1.7f, 1.0f, 2800, 90, 0.005f, 1.8f});
         t.Add(Tone{0, 1.3f, 85, 28, Wave::Sine, 1.0f, 0.004f, 1.6f});
         // Even the latest and longest burst ends by 1.25 + 0.13 = 1.38, inside the 1.7 of the
         // blast.
         for (int i = 0; i < 10; ++i)
             t.Add(Noise{0.25f + 1.0f * t.Random01(), 0.05f + 0.08f * t.Random01(), 0.35f, 2500, 600, 0.002f, 2.0f});
         t.Add(Noise{0.2f, 1.5f, 0.5f, 300, 80, 0.2f, 1.2f});
     },
     1.7f, 0.7f, Pause::Ignores},
};

// "HeroLevelUp" → "sfx_hero_level_up", "UI_Tap" → "sfx_ui_tap".
std::string ClipNameFor(ClipTag tag) {
    std::string name = "sfx_";
    // Not a lower-case letter, so the tag's first capital gets no second underscore after "sfx_".
    char previous = '_';
    // Keeps the character as it was before lowering, since the test below depends on its case.
    for (const char* c = ClipTagName(tag); *c; previous = *c++) {
        // The character functions are undefined for negative values, which a plain char can hold.
        const auto ch = static_cast<unsigned char>(*c);
        // A capital opens a new word only after a lower-case letter, so "UI" stays together and
        // "_Tap" gains no extra underscore.
        if (std::isupper(ch) && std::islower(static_cast<unsigned char>(previous))) name += '_';
        name += static_cast<char>(std::tolower(ch));
    }
    return name;
}

}  // namespace

void RegisterGameSounds() {
    // The static's initialiser runs on the first call only, so repeated calls don't register the
    // recipes again.
    static const bool registered = [] {
        for (const GameSound& sound : GAME_SOUNDS) engine::SoundSynth::Register(ClipNameFor(sound.tag), sound.recipe);
        return true;
    }();
    (void)registered;
}

std::vector<ClipConfig> GameClipConfigs() {
    // Comes before the loop, so the recipes are known under their names by the time clips are
    // resolved.
    RegisterGameSounds();
    std::vector<ClipConfig> configs;
    configs.reserve(std::size(GAME_SOUNDS));
    for (const GameSound& sound : GAME_SOUNDS) {
        ClipConfig config;
        config.Name = ClipTagName(sound.tag);
        config.tag = sound.tag;
        // Made by the same function as the registered name, which keeps the two equal.
        config.clipName = ClipNameFor(sound.tag);
        config.clipLength = sound.length;
        config.volume = sound.volume;
        config.ignorePause = sound.pause == Pause::Ignores;
        // Called once the tag, name, length and volume are filled in, as it works on the config
        // itself.
        config.clip = config.ResolveClip();
        configs.push_back(std::move(config));
    }
    return configs;
}

}  // namespace game
