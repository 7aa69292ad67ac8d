// Enemy health bar.
#include "battle/EnemyHealthBar.h"

#include <algorithm>

#include "battle/DamageEventArgs.h"
#include "battle/EnemyPoolable.h"
#include "battle/EnemyUnit.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace game {

// Turns a unit's damage events into two shader parameters, fill and opacity, kept together in one
// property block. A hit only sets the target fill and, on a hidden bar, starts the fade-in; the
// late update then eases the current fill towards that target. Each use from the pool begins with
// a full, hidden bar.
void EnemyHealthBar::OnCreate() {
    unit = gameObject().GetComponentInParent<EnemyUnit>();
    healthBar = gameObject().GetComponentInChildren<engine::MeshRenderer>(true);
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
    mpb.SetFloat(ratioID, ratio.currentValue);
    WriteBlock();
}

void EnemyHealthBar::SetAlpha(float value) {
    alpha = value;
    visible = value > 0;
    mpb.SetFloat(alphaID, value);
    WriteBlock();
}

void EnemyHealthBar::OnDamageTaken(const DamageEventArgs&) {
    const EnemyUnit* u = unit.Get();
    if (!u) return;
    if (!visible) {
        // The old tween has to stop first, or two of them would write alpha in turn. Until the new
        // one has written a value above 0 the bar still counts as hidden, so another hit starts
        // the fade over.
        fadeTween.Kill(false);
        SetAlpha(0);
        fadeTween = engine::TweenFloat(this, [this] { return alpha; }, [this](float a) { SetAlpha(a); }, 1.0f,
                                       FADE_IN_SECONDS);
    }
    // A unit without maximum health shows an empty bar rather than dividing by zero.
    const float fill = u->maxHealth > 0 ? std::clamp(u->currentHealth / u->maxHealth, 0.0f, 1.0f) : 0.0f;
    // Only the target moves here: 30 of 120 health sets 0.25, and OnLateUpdate brings the drawn
    // fill there.
    ratio.targetValue = fill;
}

void EnemyHealthBar::OnPoolLeave(StandardPoolable*) {
    fadeTween.Kill(false);
    // Current and target are both set, otherwise the bar would ease up from the fill of its
    // previous use.
    ratio.currentValue = 1;
    ratio.targetValue = 1;
    writtenRatio = 1;
    // This changes only the block; the SetAlpha call below hands it to the renderer together with
    // the alpha.
    mpb.SetFloat(ratioID, 1.0f);
    SetAlpha(0);
}

void EnemyHealthBar::OnPoolReturn(StandardPoolable*) {
    // A fade-in still running would show the bar at the next spawn.
    fadeTween.Kill(false);
}

void EnemyHealthBar::WriteBlock() {
    if (engine::MeshRenderer* r = healthBar.Get()) r->SetPropertyBlock(mpb);
}

}  // namespace game
