// What a merge shows on the hero that rose a level: its body flashes bright and its scale pops.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/Wiring.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"

namespace game {

// On the hero's body, next to its MeshRenderer and below the model the placement punch scales, so
// the two pops never fight over one scale.
class HeroMergeFeedback : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredFound("body", body);
    }
    static constexpr float FLASH_SECONDS = 0.4f;
    static constexpr float POP = 0.35f;  // the added scale at the top of the pop
    static constexpr float POP_SECONDS = 0.35f;
    static constexpr glm::vec4 FLASH_COLOR{1.0f, 0.95f, 0.7f, 1.0f};

    engine::Ref<engine::MeshRenderer> body;  // on the same object, taken when created

    void OnCreate() override;
    void OnUpdate() override;

    // Starts the flash from full and the pop from the body's rest scale; a merge during a running
    // pop first settles it, so pops never stack.
    void Play();
    // How bright the flash still is: 1 when it starts, 0 once it is over.
    [[nodiscard]] float flash() const { return flash_; }
    [[nodiscard]] bool isPopping() const { return pop_.IsActive(); }

private:
    void WriteFlash();

    float flash_ = 0.0f;
    engine::TweenHandle pop_;
    engine::MaterialPropertyBlock block_;
};

}  // namespace game
