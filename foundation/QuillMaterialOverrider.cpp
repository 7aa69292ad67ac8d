// Per-renderer toon material copy.
#include "foundation/QuillMaterialOverrider.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Texture.h"
#include "foundation/QuillShaderExtensions.h"

namespace game {

// Gives one renderer its own adjustable look through two channels. Tint, mask, exposure, pulse,
// texture and alpha go to the material fetched at creation, while outline values go to a property
// block that is sent to the renderer after each change. The Animate methods are tweens that drive
// the same setters, and TriggerPulse runs a routine that switches the pulse value on and off.
// Without a renderer, creation stops with an error and the material getters return fallbacks.
void QuillMaterialOverrider::OnCreate() {
    overriddenRenderer = gameObject().GetComponent<engine::Renderer>();
    if (!overriddenRenderer) {
        engine::Log::Error("QuillMaterialOverrider | '" + gameObject().name() + "' has no renderer");
        return;
    }
    overriddenMaterial = overriddenRenderer->material();
    outlinePropertyBlock.Clear();
    // With the flag off, the empty block is not sent to the renderer until an outline setter is
    // called.
    if (overrideDefaultOutlineProperties) {
        SetOutlineColor(outlineColor);
        SetOutlineThickness(outlineThickness);
        SetOutlineAlpha(outlineAlpha);
    }
}

void QuillMaterialOverrider::OnDestroy() {
    // The tweens' callbacks capture this object, so they must end before it is gone.
    engine::KillTweens(this);
    overriddenMaterial.reset();
}

// Setters leave the argument blank, which yields a plain return; getters pass the value to report
// when there is no material.
#define GK_GUARD_MATERIAL(fallback) \
    if (!overriddenMaterial) return fallback

void QuillMaterialOverrider::SetTint(const glm::vec4& c) {
    GK_GUARD_MATERIAL();
    overriddenMaterial->SetColor(QuillToonKeywords::tint(), c);
}
glm::vec4 QuillMaterialOverrider::GetTint() const {
    GK_GUARD_MATERIAL(glm::vec4(0));
    return overriddenMaterial->GetColor(QuillToonKeywords::tint());
}
void QuillMaterialOverrider::SetMaskColor(const glm::vec4& c) {
    GK_GUARD_MATERIAL();
    overriddenMaterial->SetColor(QuillToonKeywords::maskColor(), c);
}
glm::vec4 QuillMaterialOverrider::GetMaskColor() const {
    GK_GUARD_MATERIAL(glm::vec4(0));
    return overriddenMaterial->GetColor(QuillToonKeywords::maskColor());
}
void QuillMaterialOverrider::SetExposure(float v) {
    GK_GUARD_MATERIAL();
    overriddenMaterial->SetFloat(QuillToonKeywords::exposure(), v);
}
float QuillMaterialOverrider::GetExposure() const {
    GK_GUARD_MATERIAL(0.0f);
    return overriddenMaterial->GetFloat(QuillToonKeywords::exposure());
}
void QuillMaterialOverrider::SetPulse(float v) {
    GK_GUARD_MATERIAL();
    overriddenMaterial->SetFloat(QuillToonKeywords::pulse(), v);
}
float QuillMaterialOverrider::GetPulse() const {
    GK_GUARD_MATERIAL(0.0f);
    return overriddenMaterial->GetFloat(QuillToonKeywords::pulse());
}
void QuillMaterialOverrider::SetPulseColor(const glm::vec4& c) {
    GK_GUARD_MATERIAL();
    overriddenMaterial->SetColor(QuillToonKeywords::pulseColor(), c);
}
glm::vec4 QuillMaterialOverrider::GetPulseColor() const {
    GK_GUARD_MATERIAL(glm::vec4(0));
    return overriddenMaterial->GetColor(QuillToonKeywords::pulseColor());
}
void QuillMaterialOverrider::SetTexture(const engine::Texture* texture) {
    GK_GUARD_MATERIAL();
    // Null is replaced by the white texture, so GetTexture then returns that one and not null.
    overriddenMaterial->SetTexture(QuillToonKeywords::texture(), texture ? texture : &engine::Texture::white());
}
const engine::Texture* QuillMaterialOverrider::GetTexture() const {
    GK_GUARD_MATERIAL(nullptr);
    return overriddenMaterial->GetTexture(QuillToonKeywords::texture());
}

void QuillMaterialOverrider::SetAlpha(float v) {
    GK_GUARD_MATERIAL();
    // The tolerance lets a fade that ends a rounding error short of 1 count as opaque: 0.9999995
    // is opaque, 0.99 is not.
    const bool opaque = v > 1 || std::fabs(v - 1) <= 1e-6f;
    // The render queue doubles as the record of the current mode, so the shader is switched when
    // alpha crosses the opaque limit and not at each step of a fade.
    if (!opaque && overriddenMaterial->renderQueue() != transparentQueue) {
        QuillShaderExtensions::SetQuillShader(*overriddenMaterial, QuillShaderType::Transparent);
        overriddenMaterial->SetRenderQueue(transparentQueue);
    } else if (opaque && overriddenMaterial->renderQueue() != opaqueQueue) {
        QuillShaderExtensions::SetQuillShader(*overriddenMaterial, QuillShaderType::Opaque);
        overriddenMaterial->SetRenderQueue(opaqueQueue);
    }
    overriddenMaterial->SetFloat(QuillToonKeywords::alpha(), v);
}
// Falls back to 1, fully opaque, where the other float getters fall back to 0.
float QuillMaterialOverrider::GetAlpha() const {
    GK_GUARD_MATERIAL(1.0f);
    return overriddenMaterial->GetFloat(QuillToonKeywords::alpha());
}

#undef GK_GUARD_MATERIAL

// Sends the whole block, so outline values set earlier go along with the one just changed.
void QuillMaterialOverrider::ApplyBlock() {
    if (engine::Renderer* r = overriddenRenderer.Get()) r->SetPropertyBlock(outlinePropertyBlock);
}
void QuillMaterialOverrider::SetOutlineColor(const glm::vec4& c) {
    outlinePropertyBlock.SetColor(QuillPassKeywords::outlineColor(), c);
    ApplyBlock();
}
void QuillMaterialOverrider::SetOutlineThickness(float v) {
    // Remembered next to the block because AnimateOutlineThickness reads its current value from
    // here.
    outlineThicknessValue_ = v;
    outlinePropertyBlock.SetFloat(QuillPassKeywords::outlineThickness(), v);
    ApplyBlock();
}
void QuillMaterialOverrider::SetOutlineAlpha(float v) {
    outlineAlphaValue_ = v;
    outlinePropertyBlock.SetFloat(QuillPassKeywords::outlineAlpha(), v);
    ApplyBlock();
}

// Each step goes through SetAlpha, so a fade also changes between the opaque and transparent
// shader when needed.
engine::TweenHandle QuillMaterialOverrider::AnimateAlpha(float to, float duration) {
    return engine::TweenFloat(this, [this] { return GetAlpha(); }, [this](float v) { SetAlpha(v); }, to, duration);
}
engine::TweenHandle QuillMaterialOverrider::AnimateExposure(float to, float duration) {
    return engine::TweenFloat(this, [this] { return GetExposure(); }, [this](float v) { SetExposure(v); }, to, duration);
}
// Tweens a single progress value from 0 to 1 and blends the four channels from it. The starting
// tint is read once, at the call. For a channel going from 0.2 to 1.0, progress 0.5 gives 0.6.
engine::TweenHandle QuillMaterialOverrider::AnimateTint(const glm::vec4& to, float duration) {
    const glm::vec4 start = GetTint();
    // Shared between the two callbacks, which outlive this call and must see the same progress.
    auto t = std::make_shared<float>(0.0f);
    return engine::TweenFloat(this, [t] { return *t; },
                              [this, t, start, to](float v) {
                                  *t = v;
                                  // The clamp keeps progress outside 0 to 1 from pushing the tint
                                  // past either end color; t keeps the raw value for the getter.
                                  SetTint(start + (to - start) * std::clamp(v, 0.0f, 1.0f));
                              },
                              1.0f, duration);
}
// Applies the start value first, since the getter reports it to the tween as the current
// thickness.
engine::TweenHandle QuillMaterialOverrider::AnimateOutlineThickness(float from, float to, float duration) {
    SetOutlineThickness(from);
    return engine::TweenFloat(this, [this] { return outlineThicknessValue_; },
                              [this](float v) { SetOutlineThickness(v); }, to, duration);
}
engine::TweenHandle QuillMaterialOverrider::AnimateOutlineAlpha(float from, float to, float duration) {
    SetOutlineAlpha(from);
    return engine::TweenFloat(this, [this] { return outlineAlphaValue_; }, [this](float v) { SetOutlineAlpha(v); },
                              to, duration);
}
// Unlike the outline tweens, this one reads its value back from the material, so without a
// material it reads 0 and changes nothing.
engine::TweenHandle QuillMaterialOverrider::AnimatePulse(float from, float to, float duration) {
    SetPulse(from);
    return engine::TweenFloat(this, [this] { return GetPulse(); }, [this](float v) { SetPulse(v); }, to, duration);
}

// Stops a running sequence first, so two never write the pulse value in turn. On an inactive or
// disabled component no new one starts.
void QuillMaterialOverrider::TriggerPulse(int count, float delay) {
    if (pulseRoutine.IsRunning()) StopRoutine(pulseRoutine);
    if (!IsActiveAndEnabled()) return;
    pulseRoutine = StartRoutine(PulseSequence(count, delay));
}

engine::Routine QuillMaterialOverrider::PulseSequence(int count, float delay) {
    for (int i = 0; i < count; ++i) {
        SetPulse(1);
        co_await engine::WaitSeconds(delay);
        SetPulse(0);
        co_await engine::WaitSeconds(delay);
    }
    pulseRoutine = {};
}

}  // namespace game
