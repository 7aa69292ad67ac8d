// Special attack that drops a meteor on the hero's target from above.
#pragma once

#include <glm/glm.hpp>

#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/render/ParticleEffect.h"
#include "heroes/HeroSpecialAttack.h"

namespace game {

class FireMageSpecialAttack : public HeroSpecialAttack {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        HeroSpecialAttack::DeclareWiring(w);
        w.Required("meteorRecipe", meteorRecipe);
        w.Required("fireFX", fireFX);
    }
    // Content settings.
    glm::vec3 meteorSpawnOffset{0.0f, 10.0f, 0.0f};  // where the meteor starts, from the target
    const PoolRecipe* meteorRecipe = nullptr;         // pool of a HeroMissile
    engine::Ref<engine::ParticleEffect> fireFX;       // played on the hero when it fires

    void OnStart() override;

protected:
    void PerformSpecialAttack() override;
};

}  // namespace game
