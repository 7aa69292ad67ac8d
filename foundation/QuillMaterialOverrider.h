// Gives one renderer its own toon material copy, with setters, getters and tweens for its parameters.
#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/Tween.h"
#include "engine/Wiring.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"

namespace game {

class QuillMaterialOverrider : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredFound("overriddenRenderer", overriddenRenderer);
    }
    engine::Ref<engine::Renderer> overriddenRenderer;
    std::shared_ptr<engine::Material> overriddenMaterial;
    int opaqueQueue = 2000;
    int transparentQueue = 3000;
    bool overrideDefaultOutlineProperties = false;
    float outlineThickness = 0.01f;
    float outlineAlpha = 1;
    glm::vec4 outlineColor{0, 0, 0, 1};
    engine::MaterialPropertyBlock outlinePropertyBlock;
    engine::RoutineHandle pulseRoutine;

    void OnCreate() override;
    void OnDestroy() override;

    void SetTint(const glm::vec4& c);
    glm::vec4 GetTint() const;
    void SetMaskColor(const glm::vec4& c);
    glm::vec4 GetMaskColor() const;
    void SetExposure(float v);
    float GetExposure() const;
    void SetPulse(float v);
    float GetPulse() const;
    void SetPulseColor(const glm::vec4& c);
    glm::vec4 GetPulseColor() const;
    // No texture means the plain white one.
    void SetTexture(const engine::Texture* texture);
    const engine::Texture* GetTexture() const;
    // Below 1 the material draws transparent, at 1 (or above) opaque again; the switch happens once.
    void SetAlpha(float v);
    float GetAlpha() const;

    // Outline values live in the per-renderer block, not in the material copy.
    void SetOutlineColor(const glm::vec4& c);
    void SetOutlineThickness(float v);
    void SetOutlineAlpha(float v);

    engine::TweenHandle AnimateAlpha(float to, float duration);
    engine::TweenHandle AnimateExposure(float to, float duration);
    engine::TweenHandle AnimateTint(const glm::vec4& to, float duration);
    engine::TweenHandle AnimateOutlineThickness(float from, float to, float duration);
    engine::TweenHandle AnimateOutlineAlpha(float from, float to, float duration);
    engine::TweenHandle AnimatePulse(float from, float to, float duration);

    // Flashes the pulse highlight `count` times, `delay` seconds on and off; restarts if running.
    void TriggerPulse(int count, float delay);

private:
    engine::Routine PulseSequence(int count, float delay);
    void ApplyBlock();
    float outlineThicknessValue_ = 0;
    float outlineAlphaValue_ = 1;
};

}  // namespace game
