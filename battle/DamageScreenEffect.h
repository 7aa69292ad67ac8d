// A full-screen image that flashes and fades out whenever the castle is hit (not with reduced motion).
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/Wiring.h"
#include "engine/ui/Image.h"

namespace game {

class DamageScreenEffect : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredFound("damageImage", damageImage);
    }
    engine::Ref<engine::Image> damageImage;  // the image on this object
    float damageImageAlpha = 1.0f;           // the image's authored opacity

    void OnCreate() override;
    void OnStart() override;

    // Fades from the authored opacity to 0 over 1 s of real time, so a hit that pauses the game
    // still flashes. A new hit restarts the fade.
    void OnDamaged();

private:
    engine::TweenHandle fade;
};

}  // namespace game
