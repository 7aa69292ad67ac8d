// Enemy drawing order.
#include "battle/EnemyAnimator.h"

#include "battle/EnemyPoolable.h"
#include "battle/EnemyUnit.h"
#include "engine/GameObject.h"
#include "engine/Random.h"

namespace game {

// The enemy object is reused, so the drawing order is not chosen here but each time the pool event
// fires.
void EnemyAnimator::OnCreate() {
    sprite = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
    unit = GetComponent<EnemyUnit>();
    if (EnemyPoolable* p = GetComponent<EnemyPoolable>()) p->PoolLeaveEvent.Subscribe<&EnemyAnimator::OnPoolLeave>(this);
}

void EnemyAnimator::OnPoolLeave(StandardPoolable*) {
    const EnemyUnit* u = unit.Get();
    engine::SpriteRenderer* s = sprite.Get();
    // Other enemy types keep the sorting order they have.
    if (!u || !s || u->type != EnemyType::Base) return;
    // The negated draw keeps the order at zero or below. It is drawn anew for each use, so a
    // reused enemy does not keep its old place among the others.
    s->sortingOrder = -engine::Random::Range(0, 1000);
}

}  // namespace game
