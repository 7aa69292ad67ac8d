// Effect recipes: a few voices (tones with pitch sweeps, filtered noise) laid on one track.
#include "engine/backend/sdl/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace engine {

namespace {

// Turns a named effect into mono float samples, and can wrap them in an AudioClip or write them to
// a WAV file. A request is reduced to lower-case letters and digits, passed through the game's
// alias table and matched to a recipe. The recipe adds tones and filtered noise to a fresh Track,
// which mixes them by summing into one buffer. Finish then scales the mix and gives up the buffer,
// so it has to come last. The only randomness is the Track's own generator, seeded from the
// requested name, which makes the output repeatable.
constexpr float TWO_PI = 6.2831853f;

enum class Wave { Sine, Triangle, Square, Saw };

// One effect being built: voices add into a buffer that grows to fit them.
class Track {
public:
    // The low bit is forced on because a xorshift generator whose state is zero yields zero
    // forever.
    explicit Track(int rate, uint32_t seed) : rate_(rate), noise_(seed | 1u) {}

    // The recipes fill this struct by position, so reordering or inserting fields would silently
    // change their sounds. Times are in seconds.
    struct Tone {
        float start = 0, length = 0.1f;
        float from = 440, to = 440;  // Hz, swept exponentially
        Wave wave = Wave::Sine;
        float gain = 0.5f;
        float attack = 0.004f;
        float curve = 2.0f;                     // decay exponent: higher is more percussive
        float vibratoHz = 0, vibratoDepth = 0;  // depth as a fraction of the pitch
    };
    // Mixes one tone into the track. The pitch moves by equal ratios: a sweep from 230 to 85 Hz
    // passes about 140 Hz at its midpoint, not 157. `from` must not be zero and `to` needs the
    // same sign, since their ratio is raised to a power. A length under one sample skips the loop,
    // so the division by `count` is not reached.
    void Add(const Tone& t) {
        const int first = Index(t.start), count = Index(t.length);
        Reserve(first + count);
        double phase = 0;
        for (int i = 0; i < count; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(count);
            const float time = static_cast<float>(i) / static_cast<float>(rate_);
            float f = t.from * std::pow(t.to / t.from, u);
            // Depth scales with the pitch: 0.012 on a 1046.5 Hz note swings it by about 12.6 Hz
            // either way.
            if (t.vibratoHz > 0) f *= 1.0f + t.vibratoDepth * std::sin(TWO_PI * t.vibratoHz * time);
            // Phase is accumulated sample by sample, because computing it as frequency times time
            // would give wrong pitches while the frequency is changing. Wrapping it to 0..1 keeps
            // precision over long tones and gives the waveforms below their input.
            phase += f / static_cast<float>(rate_);
            phase -= std::floor(phase);
            const float p = static_cast<float>(phase);
            float s = 0;
            switch (t.wave) {
                case Wave::Sine: s = std::sin(TWO_PI * p); break;
                case Wave::Triangle: s = 4.0f * std::abs(p - 0.5f) - 1.0f; break;
                case Wave::Square: s = p < 0.5f ? 0.7f : -0.7f; break;
                case Wave::Saw: s = 2.0f * p - 1.0f; break;
            }
            samples_[static_cast<size_t>(first + i)] += s * t.gain * Envelope(time, u, t.attack, t.curve);
        }
    }

    // Also filled by position, but here gain comes third, ahead of the two frequencies, unlike in
    // Tone.
    struct Noise {
        float start = 0, length = 0.1f;
        float gain = 0.5f;
        float cutoffFrom = 4000, cutoffTo = 4000;  // one-pole low-pass, Hz
        float attack = 0.002f;
        float curve = 2.0f;
    };
    // Mixes in white noise through a low-pass whose cutoff sweeps exponentially. Each sample
    // advances the generator shared with Random01, so moving a noise voice within a recipe changes
    // the random values drawn after it.
    void Add(const Noise& n) {
        const int first = Index(n.start), count = Index(n.length);
        Reserve(first + count);
        float low = 0;
        for (int i = 0; i < count; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(count);
            const float time = static_cast<float>(i) / static_cast<float>(rate_);
            const float cutoff = n.cutoffFrom * std::pow(n.cutoffTo / n.cutoffFrom, u);
            // Filter coefficient for the current cutoff: 4000 Hz at a rate of 44100 gives about
            // 0.43, so `low` moves 43% of the way to each new noise value. Lower cutoffs move it
            // less and sound duller.
            const float a = 1.0f - std::exp(-TWO_PI * cutoff / static_cast<float>(rate_));
            low += a * (White() - low);
            // Low-passing reduces the noise level, and the 1.8 factor raises it again.
            samples_[static_cast<size_t>(first + i)] += low * n.gain * 1.8f * Envelope(time, u, n.attack, n.curve);
        }
    }

    // Notes one after another, each a tone with `shape`'s settings at its own pitch.
    void Arpeggio(float start, float gap, std::initializer_list<float> notes, Tone shape) {
        float t = start;
        for (float f : notes) {
            shape.start = t;
            // Overwrites both pitches, which is why callers can pass zeros for them in `shape`;
            // each note is steady, with no sweep.
            shape.from = shape.to = f;
            Add(shape);
            t += gap;
        }
    }

    // Range 0 to 1. It draws from the same sequence as the noise voices.
    float Random01() { return (White() + 1.0f) * 0.5f; }

    // Peak-normalised, with a few milliseconds of fade at both ends against clicks.
    std::vector<float> Finish(float peak) {
        // Voices may sum far beyond 1 while mixing; only the ratios between gains in a recipe
        // matter, because the loudest sample is scaled to `peak` here. A silent track gets a gain
        // of zero instead of a division by zero.
        float top = 0;
        for (float s : samples_) top = std::max(top, std::abs(s));
        const float g = top > 0 ? peak / top : 0;
        // 3 ms is 132 samples at 44100 Hz. Capping at half the buffer keeps the two fades from
        // overlapping in very short sounds, and a fade of zero never reaches the divisions below.
        const int fade = std::min<int>(Index(0.003f), static_cast<int>(samples_.size()) / 2);
        for (size_t i = 0; i < samples_.size(); ++i) {
            float s = samples_[i] * g;
            const size_t fromEnd = samples_.size() - 1 - i;
            if (i < static_cast<size_t>(fade)) s *= static_cast<float>(i) / static_cast<float>(fade);
            if (fromEnd < static_cast<size_t>(fade)) s *= static_cast<float>(fromEnd) / static_cast<float>(fade);
            samples_[i] = std::clamp(s, -1.0f, 1.0f);
        }
        // Moves the buffer out, so the Track must not be finished twice.
        return std::move(samples_);
    }

private:
    // Truncates to whole samples (0.012 s at 44100 Hz is 529) and turns negative times into zero.
    int Index(float seconds) const { return std::max(0, static_cast<int>(seconds * static_cast<float>(rate_))); }
    // Only grows the buffer, filling with silence, so voices can be added in any time order
    // without losing earlier ones.
    void Reserve(int n) {
        if (static_cast<int>(samples_.size()) < n) samples_.resize(static_cast<size_t>(n), 0.0f);
    }
    // Linear rise over `attack` seconds multiplied by a decay over the whole voice. The decay runs
    // during the attack too, so slow attacks peak below 1: a 0.3 s attack in a 0.7 s voice with
    // curve 0.6 tops out near 0.71. At the halfway point, curve 2 leaves 0.25 and curve 3 leaves
    // 0.125.
    static float Envelope(float time, float u, float attack, float curve) {
        const float rise = attack > 0 ? std::min(1.0f, time / attack) : 1.0f;
        return rise * std::pow(1.0f - u, curve);
    }
    // One xorshift step, mapped from the 32-bit range to -1..1.
    float White() {
        noise_ ^= noise_ << 13;
        noise_ ^= noise_ >> 17;
        noise_ ^= noise_ << 5;
        return static_cast<float>(noise_) / 2147483648.0f - 1.0f;
    }

    int rate_;
    uint32_t noise_;
    std::vector<float> samples_;
};

using Tone = Track::Tone;
using Noise = Track::Noise;

// Note frequencies used below.
constexpr float C4 = 261.63f, D4 = 293.66f, F4 = 349.23f, G4 = 392.0f, C5 = 523.25f, E5 = 659.25f, G5 = 783.99f,
                B5 = 987.77f, C6 = 1046.5f, D6 = 1174.66f, E6 = 1318.5f;

// The name may contain hyphens, since lookups compare its normalized form.
struct Recipe {
    const char* name;
    std::function<void(Track&)> build;
};

// Built on first use and kept for the life of the program, so pointers to its entries stay valid.
const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> recipes = {
        {"tap",
         [](Track& t) {
             t.Add(Tone{0, 0.05f, 1500, 900, Wave::Sine, 0.7f, 0.001f, 3.0f});
             t.Add(Noise{0, 0.012f, 0.25f, 7000, 3000, 0.0005f, 2.0f});
         }},
        {"confirm",
         [](Track& t) {
             // The zero pitches are placeholders that Arpeggio replaces; passed straight to Add
             // they would divide zero by zero.
             t.Arpeggio(0, 0.075f, {E5, B5}, Tone{0, 0.16f, 0, 0, Wave::Triangle, 0.5f, 0.003f, 1.6f});
             // Starts together with the second note (0.075 s) and doubles it an octave higher.
             t.Add(Tone{0.075f, 0.18f, B5 * 2, B5 * 2, Wave::Sine, 0.12f, 0.003f, 2.0f});
         }},
        {"toggle",
         [](Track& t) {
             t.Add(Tone{0, 0.05f, 780, 780, Wave::Triangle, 0.45f, 0.002f, 2.0f});
             t.Add(Tone{0.045f, 0.06f, 1170, 1170, Wave::Triangle, 0.4f, 0.002f, 2.5f});
         }},
        {"cancel",
         [](Track& t) {
             t.Arpeggio(0, 0.08f, {G5 * 0.75f, G5 * 0.5f}, Tone{0, 0.14f, 0, 0, Wave::Triangle, 0.5f, 0.003f, 1.8f});
         }},
        {"place",
         [](Track& t) {
             t.Add(Tone{0, 0.16f, 230, 85, Wave::Sine, 0.9f, 0.002f, 2.6f});
             t.Add(Noise{0, 0.06f, 0.45f, 2600, 500, 0.001f, 2.0f});
         }},
        {"hit",
         [](Track& t) {
             t.Add(Noise{0, 0.1f, 0.8f, 5000, 900, 0.0008f, 3.0f});
             t.Add(Tone{0, 0.09f, 190, 70, Wave::Sine, 0.7f, 0.001f, 2.5f});
         }},
        {"level-up",
         [](Track& t) {
             t.Arpeggio(0, 0.08f, {C5, E5, G5}, Tone{0, 0.14f, 0, 0, Wave::Triangle, 0.45f, 0.003f, 1.5f});
             // The three notes start at 0, 0.08 and 0.16 s, so 0.24 s continues the rhythm with
             // the top note, held with vibrato.
             t.Add(Tone{0.24f, 0.45f, C6, C6, Wave::Triangle, 0.5f, 0.004f, 1.4f, 6.0f, 0.012f});
             t.Add(Tone{0.24f, 0.45f, C6 * 2, C6 * 2, Wave::Sine, 0.15f, 0.004f, 2.0f});
             // Six short chirps, 0.05 s apart, start at random pitches between E6 and a quarter
             // above it and rise to the same end pitch.
             for (int i = 0; i < 6; ++i)
                 t.Add(Tone{0.26f + 0.05f * static_cast<float>(i), 0.06f, E6 * (1.0f + 0.25f * t.Random01()), E6 * 1.5f,
                            Wave::Sine, 0.08f, 0.002f, 2.0f});
         }},
        {"charge",
         [](Track& t) {
             // The long attacks make this swell along with the rising pitch. The second voice runs
             // an octave above with the same vibrato rate and depth, so the two waver together.
             t.Add(Tone{0, 0.7f, 180, 880, Wave::Saw, 0.22f, 0.3f, 0.6f, 9.0f, 0.03f});
             t.Add(Tone{0, 0.7f, 360, 1760, Wave::Sine, 0.25f, 0.35f, 0.8f, 9.0f, 0.03f});
             t.Add(Noise{0, 0.7f, 0.12f, 800, 5000, 0.4f, 0.8f});
         }},
        {"heal",
         [](Track& t) {
             // Each note lasts 0.5 s but the next follows after 0.07 s, so they ring together as a
             // chord.
             t.Arpeggio(0, 0.07f, {G5, B5, D6}, Tone{0, 0.5f, 0, 0, Wave::Sine, 0.4f, 0.01f, 1.6f, 5.0f, 0.006f});
             t.Add(Noise{0, 0.45f, 0.1f, 3000, 6000, 0.1f, 1.5f});
         }},
        {"damage",
         [](Track& t) {
             t.Add(Tone{0, 0.22f, 320, 110, Wave::Square, 0.45f, 0.002f, 1.8f});
             t.Add(Noise{0, 0.12f, 0.5f, 2600, 600, 0.001f, 2.0f});
         }},
        {"freeze",
         [](Track& t) {
             t.Arpeggio(0, 0.045f, {C6 * 1.68f, C6 * 2.0f, C6 * 2.52f, C6 * 3.0f},
                        Tone{0, 0.22f, 0, 0, Wave::Triangle, 0.28f, 0.001f, 2.5f});
             t.Add(Noise{0, 0.55f, 0.3f, 9000, 2500, 0.02f, 1.4f});
         }},
        {"lightning",
         [](Track& t) {
             t.Add(Tone{0, 0.3f, 1400, 70, Wave::Saw, 0.35f, 0.001f, 1.8f});
             // Nine crackles of 25 to 55 ms scattered over the first 0.4 s. Braced initializers
             // evaluate left to right, so the start is always drawn before the length and the
             // result is repeatable.
             for (int i = 0; i < 9; ++i)
                 t.Add(Noise{0.4f * t.Random01(), 0.025f + 0.03f * t.Random01(), 0.6f, 9000, 4000, 0.0005f, 2.0f});
             t.Add(Noise{0.05f, 0.6f, 0.5f, 500, 120, 0.02f, 1.6f});
         }},
        {"rock",
         [](Track& t) {
             t.Add(Noise{0, 0.38f, 0.9f, 1000, 120, 0.002f, 2.0f});
             t.Add(Tone{0, 0.28f, 95, 42, Wave::Sine, 0.9f, 0.002f, 2.0f});
             for (int i = 0; i < 5; ++i)
                 t.Add(Noise{0.05f + 0.25f * t.Random01(), 0.03f, 0.3f, 3500, 1500, 0.001f, 2.0f});
         }},
        {"arrow",
         [](Track& t) {
             t.Add(Noise{0, 0.2f, 0.55f, 1200, 6000, 0.07f, 2.0f});
             t.Add(Tone{0, 0.12f, 430, 380, Wave::Triangle, 0.3f, 0.001f, 3.0f});
         }},
        {"explosion",
         [](Track& t) {
             t.Add(Noise{0, 0.85f, 1.0f, 3500, 180, 0.004f, 2.4f});
             t.Add(Tone{0, 0.5f, 120, 38, Wave::Sine, 0.9f, 0.003f, 2.0f});
         }},
        {"slow",
         [](Track& t) {
             t.Add(Tone{0, 0.55f, 520, 170, Wave::Sine, 0.5f, 0.01f, 1.4f, 7.0f, 0.06f});
             // Stays at about two thirds of the first voice's pitch throughout the fall, a fifth
             // below it.
             t.Add(Tone{0, 0.55f, 347, 113, Wave::Triangle, 0.25f, 0.01f, 1.4f, 7.0f, 0.06f});
         }},
        {"win",
         [](Track& t) {
             t.Arpeggio(0, 0.11f, {G4, C5, E5, G5}, Tone{0, 0.16f, 0, 0, Wave::Triangle, 0.45f, 0.004f, 1.2f});
             // The last arpeggio note starts at 0.33 s; this sustained chord enters at 0.46 s,
             // just after the next beat would fall.
             for (float f : {C5, E5, G5, C6})
                 t.Add(Tone{0.46f, 0.8f, f, f, Wave::Triangle, 0.3f, 0.01f, 1.3f, 5.5f, 0.008f});
             t.Add(Tone{0.46f, 0.8f, C6 * 2, C6 * 2, Wave::Sine, 0.08f, 0.01f, 1.6f});
         }},
        {"lose",
         [](Track& t) {
             t.Arpeggio(0, 0.2f, {G4, F4, D4}, Tone{0, 0.24f, 0, 0, Wave::Triangle, 0.45f, 0.006f, 1.2f});
             // Enters on the beat after the third note and sags by 3%, from about 262 to 254 Hz.
             t.Add(Tone{0.6f, 0.9f, C4, C4 * 0.97f, Wave::Triangle, 0.5f, 0.01f, 1.1f, 4.5f, 0.015f});
             t.Add(Tone{0.6f, 0.9f, C4 * 0.5f, C4 * 0.49f, Wave::Sine, 0.3f, 0.01f, 1.2f});
         }},
        {"castle-explosion",
         [](Track& t) {
             t.Add(Noise{0, 1.7f, 1.0f, 2800, 90, 0.005f, 1.8f});
             t.Add(Tone{0, 1.3f, 85, 28, Wave::Sine, 1.0f, 0.004f, 1.6f});
             for (int i = 0; i < 10; ++i)
                 t.Add(
                     Noise{0.25f + 1.0f * t.Random01(), 0.05f + 0.08f * t.Random01(), 0.35f, 2500, 600, 0.002f, 2.0f});
             // A low rumble with a slow attack that ends at 1.7 s, together with the main blast.
             t.Add(Noise{0.2f, 1.5f, 0.5f, 300, 80, 0.2f, 1.2f});
         }},
    };
    return recipes;
}

// Drops everything but ASCII letters and digits and lowers the case, so "level-up", "Level_Up" and
// "levelup" are the same key.
std::string Normalize(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c >= 'A' && c <= 'Z')
            out.push_back(static_cast<char>(c - 'A' + 'a'));
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            out.push_back(c);
    }
    return out;
}

// The game names its clips after their tags ("sfx_ui_tap" for UI_Tap); those names map onto the
// effects here.
std::string_view GameClipAlias(const std::string& key) {
    // Both columns must be in normalized form, as they are compared with normalized names:
    // "levelup" matches, "level-up" would not.
    static const std::pair<const char*, const char*> ALIASES[] = {
        {"sfxuitap", "tap"},           {"sfxuiconfirm", "confirm"},
        {"sfxuitoggle", "toggle"},     {"sfxuicancel", "cancel"},
        {"sfxheroplace", "place"},     {"sfxenemyhit", "hit"},
        {"sfxherolevelup", "levelup"}, {"sfxherospecialattackcharge", "charge"},
        {"sfxplayerheal", "heal"},     {"sfxplayerdamage", "damage"},
        {"sfxfreeze", "freeze"},       {"sfxlightning", "lightning"},
        {"sfxrockthrow", "rock"},      {"sfxarrowshoot", "arrow"},
        {"sfxmeteorexplosion", "explosion"}, {"sfxslowdebuff", "slow"},
        {"sfxplayerwin", "win"},       {"sfxplayerlose", "lose"},
        {"sfxcastleexplosion", "castleexplosion"},
    };
    for (const auto& [game, effect] : ALIASES)
        if (key == game) return effect;
    // The returned view points into `key` here, so the caller's string must outlive it.
    return key;
}

// Null when nothing matches, including for an empty name. `normalized` has to stay a named local
// because `key` may view it.
const Recipe* FindRecipe(std::string_view name) {
    const std::string normalized = Normalize(name);
    const std::string_view key = GameClipAlias(normalized);
    for (const Recipe& r : Recipes())
        if (Normalize(r.name) == key) return &r;
    return nullptr;
}

}  // namespace

// Recipe names as written in the table, in its order; the game's aliases are accepted by Has and
// Synthesize but not listed.
const std::vector<std::string>& SoundSynth::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Recipe& r : Recipes()) out.emplace_back(r.name);
        return out;
    }();
    return names;
}

bool SoundSynth::Has(std::string_view name) { return FindRecipe(name) != nullptr; }

// Returns an empty vector for an unknown name or a rate that is not positive.
std::vector<float> SoundSynth::Synthesize(std::string_view name, int sampleRate) {
    const Recipe* recipe = FindRecipe(name);
    if (!recipe || sampleRate <= 0) return {};
    // Seeded by the name, so every run (and every sample rate) draws the same noise.
    uint32_t seed = 2166136261u;
    // FNV-1a over the normalized request, relying on unsigned wrap-around. Spelling variants share
    // a seed, but an alias such as "sfx_ui_tap" hashes differently from "tap" and so gets other
    // noise from the same recipe.
    for (char c : Normalize(name)) seed = (seed ^ static_cast<uint8_t>(c)) * 16777619u;
    Track track(sampleRate, seed);
    recipe->build(track);
    return track.Finish(0.85f);
}

std::shared_ptr<const AudioClip> SoundSynth::MakeClip(std::string_view name, int sampleRate) {
    std::vector<float> samples = Synthesize(name, sampleRate);
    if (samples.empty()) return nullptr;
    // Computed before the samples are moved into the clip, which leaves the vector's size
    // unreliable.
    const float length = static_cast<float>(samples.size()) / static_cast<float>(sampleRate);
    return std::make_shared<const AudioClip>(std::string(name), length, sampleRate, 1, std::move(samples));
}

// Writes 16-bit mono PCM, replacing an existing file. On a write error it returns false and leaves
// whatever was written on disk.
bool SoundSynth::WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // Bytes are written lowest first by shifting, so the little-endian layout WAV needs does not
    // depend on the host.
    auto u32 = [&](uint32_t v) {
        const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [&](uint16_t v) {
        const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(sampleRate));
    // Bytes per second, at 2 bytes per mono sample: 88200 for a rate of 44100. The next two fields
    // are bytes per frame and bits per sample.
    u32(static_cast<uint32_t>(sampleRate) * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    // Clamping first keeps out-of-range samples from wrapping to the opposite sign; full scale
    // maps to ±32767.
    for (float s : samples)
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    // The stream's error flag is sticky, so one check covers the writes above. It must be read
    // before closing, and fclose stands first in the return so that the file is closed even after
    // an error; its own result catches a failed final flush.
    const bool ok = std::ferror(f) == 0;
    return std::fclose(f) == 0 && ok;
}

}  // namespace engine
