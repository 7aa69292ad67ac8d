// Comfort settings in the preferences.
#include "interface/ComfortSettings.h"

#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/ui/UiSystem.h"

namespace game {

// Keeps each comfort switch in the preferences as 1 or 0; the getters take only 1 as on, so
// another stored number reads as off.
bool ComfortSettings::GetReducedMotion() { return engine::Preferences::GetInt(REDUCED_MOTION_KEY, 0) == 1; }

void ComfortSettings::SetReducedMotion(bool state) { engine::Preferences::SetInt(REDUCED_MOTION_KEY, state ? 1 : 0); }

bool ComfortSettings::GetLargerText() { return engine::Preferences::GetInt(LARGER_TEXT_KEY, 0) == 1; }

void ComfortSettings::SetLargerText(bool state) {
    // Stored first, because ApplyTextScale reads the setting back; the other order would apply the
    // old scale.
    engine::Preferences::SetInt(LARGER_TEXT_KEY, state ? 1 : 0);
    ApplyTextScale();
}

bool ComfortSettings::GetDamageNumbers() { return engine::Preferences::GetInt(DAMAGE_NUMBERS_KEY, 1) == 1; }

void ComfortSettings::SetDamageNumbers(bool state) { engine::Preferences::SetInt(DAMAGE_NUMBERS_KEY, state ? 1 : 0); }

void ComfortSettings::ApplyTextScale() {
    // Passing 1.0 when the setting is off undoes an earlier 1.25.
    engine::Engine::Current().GetSystem<engine::UiSystem>().SetTextScale(GetLargerText() ? LARGER_TEXT_SCALE : 1.0f);
}

}  // namespace game
