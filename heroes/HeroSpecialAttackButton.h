// One button of the special-attack bar: a disc in its hero's colour with the hero's symbol, a fill
// that grows while the special attack charges, a pulsing glow with a punch and a sound once it is
// full; a tap fires it after a short real-time delay with a floating caption, and a tap it refuses
// shakes the button.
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
        w.Required("heroBadge", heroBadge);
        w.Required("heroSymbol", heroSymbol);
        w.Required("readyGlow", readyGlow);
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
    engine::Ref<engine::Image> heroBadge;           // takes the hero's colour
    engine::Ref<engine::Image> heroSymbol;          // takes the hero's symbol
    engine::Ref<engine::Image> readyGlow;           // enabled and pulsing while the charge is full

    engine::Ref<engine::Button> attackButton;       // the first button among its descendants, taken when created
    engine::Ref<HeroSpecialAttack> specialAttack;
    engine::RoutineHandle specialAttackRoutine;     // the firing routine while it runs

    void OnCreate() override;
    // During waves only: shows the charge and the ready glow, and punches and plays the charge sound
    // once it is full.
    void OnUpdate() override;
    void OnDestroy() override;

    // The special attack this button shows and fires; its hero card's special-attack icon becomes
    // the button's picture, and the hero's colour and symbol its badge.
    void SetSpecialAttack(HeroSpecialAttack* attack);
    HeroSpecialAttack* GetSpecialAttack() const { return specialAttack.Get(); }

    // Starts the firing routine when the attack can fire and none is running; a tap on an attack
    // that cannot fire shakes the button (unless motion is reduced).
    void OnTapButton();
    // The charge is full: the glow shows.
    bool IsReady() const;

private:
    engine::Routine FireRoutine();
    void ShowCaption();

    void ShowReady(bool ready);

    engine::TweenHandle chargePunch;
    engine::TweenHandle refusalShake;
};

}  // namespace game
