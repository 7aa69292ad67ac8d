// The bar over an enemy: hidden until its first non-lethal hit, then easing towards the health
// left. A dark back and a fill child scaled from the left to the health left, coloured from green
// to red; "_Alpha" and "_Ratio" on the fill's renderer carry the fade and the fill amount.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "battle/EnemyTemplates.h"
#include "engine/Transform.h"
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
        w.Optional("back", back);
        w.Optional("fill", fill);
        w.RequiredFound("unit", unit);
    }
    static constexpr float FADE_IN_SECONDS = 0.5f;
    static inline const int alphaID = engine::Shader::PropertyToID("_Alpha");
    static inline const int ratioID = engine::Shader::PropertyToID("_Ratio");
    static inline const int colorID = engine::Shader::PropertyToID("_Color");
    static inline const int drawAlphaID = engine::Shader::PropertyToID("_alpha");  // the drawer's opacity

    BlendableFloat ratio;  // content smoothing; current and target fill
    engine::Ref<engine::MeshRenderer> healthBar;  // the fill; among the children when not set
    engine::Ref<engine::MeshRenderer> back;       // dark back; faded with the fill
    engine::Ref<engine::Transform> fill;          // scaled in x to the fill amount, kept left-aligned
    EnemyHealthBarLook look;
    bool visible = false;
    engine::Ref<EnemyUnit> unit;  // in the parents
    engine::MaterialPropertyBlock mpb;
    engine::MaterialPropertyBlock backBlock;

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
    void WriteFill(float value);

    float alpha = 0;
    float writtenRatio = -1;
    engine::TweenHandle fadeTween;
};

}  // namespace game
