// The bar over an enemy: hidden until its first non-lethal hit, then easing towards the health
// left. Drawn by the bar's mesh renderer through the "_Alpha" and "_Ratio" parameters.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/Wiring.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "foundation/BaseBlendable.h"

namespace game {

class EnemyUnit;
class StandardPoolable;
struct DamageEventArgs;

class EnemyHealthBar : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredFound("healthBar", healthBar);
        w.RequiredFound("unit", unit);
    }
    static constexpr float FADE_IN_SECONDS = 0.5f;
    static inline const int alphaID = engine::Shader::PropertyToID("_Alpha");
    static inline const int ratioID = engine::Shader::PropertyToID("_Ratio");

    BlendableFloat ratio;  // content smoothing; current and target fill
    engine::Ref<engine::MeshRenderer> healthBar;  // among the children (this object included)
    bool visible = false;
    engine::Ref<EnemyUnit> unit;  // in the parents
    engine::MaterialPropertyBlock mpb;

    void OnCreate() override;
    // Every frame after the updates: one blending step, written to "_Ratio".
    void OnLateUpdate() override;

    // Writes "_Alpha"; the bar counts as visible while it is above 0.
    void SetAlpha(float alpha);
    float GetAlpha() const { return alpha; }

private:
    void OnDamageTaken(const DamageEventArgs& args);
    void OnPoolLeave(StandardPoolable* poolable);
    void OnPoolReturn(StandardPoolable* poolable);
    void WriteBlock();

    float alpha = 0;
    float writtenRatio = -1;
    engine::TweenHandle fadeTween;
};

}  // namespace game
