// The settings popup: sound, vibration and the comfort switches; in a battle it pauses the level
// and offers to leave it.
#pragma once

#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "interface/BasePopup.h"

namespace game {

class SettingsPopup : public BasePopup<SettingsPopup> {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        BasePopup<SettingsPopup>::DeclareWiring(w);
        w.Required("soundToggle", soundToggle);
        w.Required("hapticToggle", hapticToggle);
        w.Required("reducedMotionToggle", reducedMotionToggle);
        w.Required("largerTextToggle", largerTextToggle);
        w.Required("damageNumbersToggle", damageNumbersToggle);
        w.Required("homeButton", homeButton);
        w.Required("resumeButton", resumeButton);
    }
    // Content.
    engine::Ref<engine::Toggle> soundToggle;
    engine::Ref<engine::Toggle> hapticToggle;
    engine::Ref<engine::Toggle> reducedMotionToggle;
    engine::Ref<engine::Toggle> largerTextToggle;
    engine::Ref<engine::Toggle> damageNumbersToggle;
    engine::Ref<engine::Button> homeButton;    // abandons the battle
    engine::Ref<engine::Button> resumeButton;  // closes the popup

    // Whether this popup holds one of the level timer's pause requests. Pause and Resume are
    // called only when this changes, so closing a popup that is not open (HideAllPopups) never
    // releases a pause someone else holds.
    bool holdsPause = false;

    void OnCreate() override;
    // Outside a battle (no TimerManager) the home and resume buttons are hidden.
    void OnStart() override;

    // Nothing when already shown. Otherwise shows, pauses the level in a battle, sets the toggles
    // from the stored settings and only then listens to them.
    void Show() override;
    // Hides, releases its pause and stops listening to the toggles.
    void Hide() override;

    void OnSoundToggled(bool state);
    void OnHapticToggled(bool state);
    void OnReducedMotionToggled(bool state);
    void OnLargerTextToggled(bool state);
    void OnDamageNumbersToggled(bool state);
    // Deletes the battle's resume record and loads the menu scene with the loading screen.
    void OnTapHome();

private:
    void OnTapResume();
    void SetHoldsPause(bool hold);
};

}  // namespace game
