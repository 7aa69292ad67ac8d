// Enemy health bar.
#include "battle/EnemyHealthBar.h"

#include <algorithm>

#include "battle/DamageEventArgs.h"
#include "battle/EnemyPoolable.h"
#include "battle/EnemyUnit.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace game {

// Turns an enemy's damage and pool events into a fading, easing bar. A hit only moves the blend
// target and may start a fade; OnLateUpdate then steps the blend and writes the fill. Values
// gather in two property blocks, one for the fill and one for the back, and reach the renderers
// only through WriteBlock. The unit has to be found in the parents first: without it nothing is
// subscribed, and hits never reach the bar.
void EnemyHealthBar::OnCreate() {
    unit = gameObject().GetComponentInParent<EnemyUnit>();
    if (!healthBar) healthBar = gameObject().GetComponentInChildren<engine::MeshRenderer>(true);
    backBlock.SetColor(colorID, look.back);
    if (!healthBar) engine::Log::Error("EnemyHealthBar | " + gameObject().name() + " has no mesh renderer");
    EnemyUnit* u = unit.Get();
    if (!u) {
        engine::Log::Error("EnemyHealthBar | " + gameObject().name() + " is not below an EnemyUnit");
        return;
    }
    u->DamageTakenEvent.Subscribe<&EnemyHealthBar::OnDamageTaken>(this);
    if (EnemyPoolable* p = u->GetComponent<EnemyPoolable>()) {
        p->PoolLeaveEvent.Subscribe<&EnemyHealthBar::OnPoolLeave>(this);
        p->PoolReturnEvent.Subscribe<&EnemyHealthBar::OnPoolReturn>(this);
    }
}

void EnemyHealthBar::OnLateUpdate() {
    ratio.Blend(1);
    // Writing an unchanged value again would change nothing the drawer sees.
    if (ratio.currentValue == writtenRatio) return;
    writtenRatio = ratio.currentValue;
    WriteFill(ratio.currentValue);
    WriteBlock();
}

// The first positive value makes the bar visible, so a later hit leaves a fade-in already under
// way alone.
void EnemyHealthBar::SetAlpha(float value) {
    alpha = value;
    visible = value > 0;
    mpb.SetFloat(alphaID, value);
    mpb.SetFloat(drawAlphaID, value);
    backBlock.SetFloat(drawAlphaID, value);
    WriteBlock();
}

void EnemyHealthBar::OnDamageTaken(const DamageEventArgs&) {
    const EnemyUnit* u = unit.Get();
    if (!u) return;
    if (!visible) {
        fadeTween.Kill(false);
        SetAlpha(0);
        fadeTween = engine::TweenFloat(this, [this] { return alpha; }, [this](float a) { SetAlpha(a); }, 1.0f,
                                       FADE_IN_SECONDS);
    }
    // A unit without maximum health shows an empty bar rather than dividing by zero.
    const float fill = u->maxHealth > 0 ? std::clamp(u->currentHealth / u->maxHealth, 0.0f, 1.0f) : 0.0f;
    ratio.targetValue = fill;
}

void EnemyHealthBar::OnPoolLeave(StandardPoolable*) {
    fadeTween.Kill(false);
    ratio.currentValue = 1;
    ratio.targetValue = 1;
    writtenRatio = 1;
    // WriteFill only changes the block and the fill's transform; SetAlpha below hands the block to
    // the renderer, so it has to come second.
    WriteFill(1.0f);
    SetAlpha(0);
}

void EnemyHealthBar::OnPoolReturn(StandardPoolable*) {
    // A fade-in still running would show the bar at the next spawn.
    fadeTween.Kill(false);
}

void EnemyHealthBar::WriteFill(float value) {
    mpb.SetFloat(ratioID, value);
    mpb.SetColor(colorID, HealthBarFillColor(look, value));
    if (engine::Transform* t = fill.Get()) {
        // Shrinks towards the bar's left end: the unit quad spans -0.5..0.5.
        const glm::vec3 p = t->localPosition();
        // At 0.25 the centre moves to -0.375 and, with a width of 0.25, the fill covers -0.5 to
        // -0.25.
        t->SetLocalPosition({(value - 1.0f) * 0.5f, p.y, p.z});
        const glm::vec3 s = t->localScale();
        // The floor keeps an empty bar from giving the transform a singular matrix.
        t->SetLocalScale({std::max(value, 0.0001f), s.y, s.z});
    }
}

void EnemyHealthBar::WriteBlock() {
    if (engine::MeshRenderer* r = healthBar.Get()) r->SetPropertyBlock(mpb);
    if (engine::MeshRenderer* r = back.Get()) r->SetPropertyBlock(backBlock);
}

}  // namespace game
