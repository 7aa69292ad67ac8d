// The entry point for floating damage numbers: every damaging attack calls Show.
#pragma once

#include <glm/glm.hpp>

#include "engine/Wiring.h"
#include "foundation/MonoSingleton.h"
#include "foundation/PoolRecipe.h"

namespace game {

class DamageCounterManager : public MonoSingleton<DamageCounterManager> {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("textRecipe", textRecipe);
    }
    // Content: the damage text's recipe; its pool is configured in the scene's PoolingManager
    // under a rectangle of a full-screen canvas.
    const PoolRecipe* textRecipe = nullptr;

    void OnCreate() override;

    // Shows `number` at the screen point of `worldPosition`. Any colour other than opaque white
    // is drawn half again as large as `size` (callers pass their attack's colour and size 1).
    // Without a main camera nothing is shown (logged once per manager); nothing either while the
    // player has switched damage numbers off.
    void Show(float number, const glm::vec3& worldPosition, const glm::vec4& color, float size = 1.0f);

private:
    bool reportedNoCamera = false;
};

}  // namespace game
