// One button of the special-attack bar: fills while its special attack charges, signals once when
// it is full, and fires it on a tap after a short real-time delay with a floating caption.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "engine/Wiring.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class HeroSpecialAttack;

class HeroSpecialAttackButton : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("heroIcon", heroIcon);
        w.Required("buttonFill", buttonFill);
        w.Required("specialAttackText", specialAttackText);
        w.RequiredFound("attackButton", attackButton);
        w.RequiredFound("specialAttack", specialAttack);
    }
    // Seconds of real time between the tap and the attack, so a tap also fires while the game
    // stands still.
    static constexpr float FIRE_DELAY_SECONDS = 0.5f;

    // Content settings.
    engine::Ref<engine::Image> heroIcon;
    engine::Ref<engine::Image> buttonFill;          // a filled image: the charge
    engine::Ref<engine::Text> specialAttackText;    // the caption that floats up from the hero on a tap

    engine::Ref<engine::Button> attackButton;       // the first button among its descendants, taken when created
    engine::Ref<HeroSpecialAttack> specialAttack;
    engine::RoutineHandle specialAttackRoutine;     // the firing routine while it runs

    void OnCreate() override;
    // During waves only: shows the charge, and punches and plays the charge sound once it is full.
    void OnUpdate() override;
    void OnDestroy() override;

    // The special attack this button shows and fires; its hero card's special-attack icon becomes
    // the button's picture.
    void SetSpecialAttack(HeroSpecialAttack* attack);
    HeroSpecialAttack* GetSpecialAttack() const { return specialAttack.Get(); }

    // Starts the firing routine when the attack can fire and none is running; otherwise nothing.
    void OnTapButton();

private:
    engine::Routine FireRoutine();
    void ShowCaption();

    engine::TweenHandle chargePunch;
};

}  // namespace game
