// The comfort settings of the settings popup, kept in the preferences: reduced motion, larger
// interface text and damage numbers.
#pragma once

namespace game {

// Class-wide: no instance. Each setting is read from the preferences where it takes effect, so a
// change applies at once and after a restart; only the text scale is pushed into the engine.
class ComfortSettings {
public:
    static constexpr const char* REDUCED_MOTION_KEY = "quill_reduced_motion";
    static constexpr const char* LARGER_TEXT_KEY = "quill_larger_text";
    static constexpr const char* DAMAGE_NUMBERS_KEY = "quill_damage_numbers";
    // Every interface text's font size is multiplied by this while larger text is on.
    static constexpr float LARGER_TEXT_SCALE = 1.25f;

    // No screen flash on castle hits, no shaking buttons, shorter popup animations. Absent means off.
    static bool GetReducedMotion();
    static void SetReducedMotion(bool state);
    // Absent means off. Setting it also applies it to the running engine.
    static bool GetLargerText();
    static void SetLargerText(bool state);
    // Floating damage numbers over hit enemies. Absent means on.
    static bool GetDamageNumbers();
    static void SetDamageNumbers(bool state);

    // Gives the current engine's interface the stored text scale; the game's scenes call it as they
    // are built, so a restart keeps the setting.
    static void ApplyTextScale();
};

}  // namespace game
