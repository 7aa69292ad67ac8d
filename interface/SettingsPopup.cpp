// Settings popup.
#include "interface/SettingsPopup.h"

#include "battle/ResumeDataManager.h"
#include "battle/TimerManager.h"
#include "engine/Log.h"
#include "engine/audio/AudioListener.h"
#include "foundation/SceneLoader.h"
#include "interface/ComfortSettings.h"
#include "interface/GlobalAudioManager.h"
#include "interface/HapticManager.h"

namespace game {

namespace {
// Keeps five toggles in step with the stored sound, vibration and comfort settings while the popup
// is open. Show takes the pause request, fills the toggles and subscribes to them; Hide gives back
// the request and unsubscribes, so the two must stay mirror images. Each toggle handler passes its
// new value straight to the owner of that setting. The two buttons are wired once at creation and
// leave either through Hide or by loading the menu scene.
constexpr int MENU_SCENE_INDEX = 2;
}  // namespace

void SettingsPopup::OnCreate() {
    BasePopup::OnCreate();
    if (IsStray()) return;
    if (engine::Button* home = homeButton.Get()) home->onClick.Subscribe<&SettingsPopup::OnTapHome>(this);
    if (engine::Button* resume = resumeButton.Get()) resume->onClick.Subscribe<&SettingsPopup::OnTapResume>(this);
}

void SettingsPopup::OnStart() {
    BasePopup::OnStart();
    if (IsStray() || TimerManager::Instance()) return;
    if (engine::Button* home = homeButton.Get()) home->gameObject().SetActive(false);
    if (engine::Button* resume = resumeButton.Get()) resume->gameObject().SetActive(false);
}

void SettingsPopup::Show() {
    // A second Show without a Hide between would run all the toggle subscriptions below again.
    if (isShown) return;
    BasePopup::Show();
    SetHoldsPause(true);
    GlobalAudioManager* audio = GlobalAudioManager::Instance();
    // Without an audio manager the listener's volume decides: 0.005 counts as muted, 0.01 does
    // not.
    const bool muted = audio ? audio->IsMute() : engine::AudioListener::volume() < 0.01f;
    if (engine::Toggle* sound = soundToggle.Get()) {
        // The toggle means "sound on", hence the negation. The value is written before
        // subscribing, so this write does not come back through OnSoundToggled as if the player
        // had tapped.
        sound->SetIsOn(!muted);
        sound->onValueChanged.Subscribe<&SettingsPopup::OnSoundToggled>(this);
    }
    if (engine::Toggle* haptic = hapticToggle.Get()) {
        haptic->SetIsOn(HapticManager::GetHapticState());
        haptic->onValueChanged.Subscribe<&SettingsPopup::OnHapticToggled>(this);
    }
    if (engine::Toggle* motion = reducedMotionToggle.Get()) {
        motion->SetIsOn(ComfortSettings::GetReducedMotion());
        motion->onValueChanged.Subscribe<&SettingsPopup::OnReducedMotionToggled>(this);
    }
    if (engine::Toggle* text = largerTextToggle.Get()) {
        text->SetIsOn(ComfortSettings::GetLargerText());
        text->onValueChanged.Subscribe<&SettingsPopup::OnLargerTextToggled>(this);
    }
    if (engine::Toggle* numbers = damageNumbersToggle.Get()) {
        numbers->SetIsOn(ComfortSettings::GetDamageNumbers());
        numbers->onValueChanged.Subscribe<&SettingsPopup::OnDamageNumbersToggled>(this);
    }
}

// Has no isShown check, unlike Show, so everything here must also tolerate a popup that was never
// opened.
void SettingsPopup::Hide() {
    BasePopup::Hide();
    SetHoldsPause(false);
    // A handler left subscribed would still be listening when the next Show writes the stored
    // value into the toggle.
    if (engine::Toggle* sound = soundToggle.Get())
        sound->onValueChanged.Unsubscribe<&SettingsPopup::OnSoundToggled>(this);
    if (engine::Toggle* haptic = hapticToggle.Get())
        haptic->onValueChanged.Unsubscribe<&SettingsPopup::OnHapticToggled>(this);
    if (engine::Toggle* motion = reducedMotionToggle.Get())
        motion->onValueChanged.Unsubscribe<&SettingsPopup::OnReducedMotionToggled>(this);
    if (engine::Toggle* text = largerTextToggle.Get())
        text->onValueChanged.Unsubscribe<&SettingsPopup::OnLargerTextToggled>(this);
    if (engine::Toggle* numbers = damageNumbersToggle.Get())
        numbers->onValueChanged.Unsubscribe<&SettingsPopup::OnDamageNumbersToggled>(this);
}

void SettingsPopup::SetHoldsPause(bool hold) {
    // Takes the current flag along with the wanted state, and needs no TimerManager instance to be
    // called, so Show and Hide use it in the menu too.
    TimerManager::HoldPause(holdsPause, hold);
}

void SettingsPopup::OnSoundToggled(bool state) {
    if (GlobalAudioManager* audio = GlobalAudioManager::Instance()) audio->SetMute(!state);
    else engine::Log::Error("SettingsPopup: no GlobalAudioManager in the scene to mute");
}

void SettingsPopup::OnHapticToggled(bool state) { HapticManager::SetHapticState(state); }

void SettingsPopup::OnReducedMotionToggled(bool state) { ComfortSettings::SetReducedMotion(state); }

void SettingsPopup::OnLargerTextToggled(bool state) { ComfortSettings::SetLargerText(state); }

void SettingsPopup::OnDamageNumbersToggled(bool state) { ComfortSettings::SetDamageNumbers(state); }

void SettingsPopup::OnTapHome() {
    // The level stays paused during the load; the loader resets time and audio with the new scene.
    ResumeDataManager::ClearResumeData();
    SceneLoader::LoadScene(MENU_SCENE_INDEX, false);
}

// Going through Hide releases the pause and the toggle subscriptions together.
void SettingsPopup::OnTapResume() { Hide(); }

}  // namespace game
