// Enemy death effect.
#include "battle/EnemyDeathFXPoolable.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace game {

// Turns a pooled object into a copy of an enemy's picture, then shrinks and spins it until its
// lifetime is over and it disposes of itself. InitializeDeathFX restarts the timer and undoes the
// shrinking of the last use, so it has to run once per request before the updates count. The child
// sprite carries the enemy's picture, scale and rotation, while OnUpdate animates only the root
// above it.
void EnemyDeathFXPoolable::OnCreate() {
    sprite = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
    if (!sprite)
        engine::Log::Error("EnemyDeathFXPoolable | No sprite renderer among the children of " + gameObject().name());
}

void EnemyDeathFXPoolable::InitializeDeathFX(const engine::SpriteRenderer& enemySprite) {
    lifeTimer = 0;
    const engine::Transform& from = enemySprite.transform();
    transform().SetPositionAndRotation(from.position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The last use ended with this scale at 0. It must be 1 again before the parent's world scale
    // is read for the division below.
    transform().SetLocalScale(glm::vec3(1.0f));
    engine::SpriteRenderer* s = sprite.Get();
    if (!s) return;
    s->sprite = enemySprite.sprite;
    engine::Transform& t = s->transform();
    // World scale through the effect's own (unit) scale and its parent's.
    glm::vec3 parentScale = t.parent() ? t.parent()->lossyScale() : glm::vec3(1.0f);
    for (int axis = 0; axis < 3; ++axis)
        if (std::abs(parentScale[axis]) < 1e-6f) parentScale[axis] = 1.0f;
    // An enemy drawn at world scale 2 under a parent of scale 0.5 gets local scale 4, which shows
    // as 2 again.
    t.SetLocalScale(from.lossyScale() / parentScale);
    t.SetRotation(from.rotation());
}

void EnemyDeathFXPoolable::OnUpdate() {
    const float dt = engine::Time::deltaTime();
    lifeTimer += dt;
    // A lifetime of 0 (or less) ends at once instead of dividing by zero.
    if (lifeTime <= 0.0f) {
        transform().SetLocalScale(glm::vec3(0.0f));
        Dispose();
        return;
    }
    // With a lifetime of 0.5, a timer of 0.125 gives t = 0.25 and a scale of 0.75.
    const float t = std::clamp(lifeTimer / lifeTime, 0.0f, 1.0f);
    transform().SetLocalScale(glm::vec3(1.0f - t));
    transform().Rotate(transform().up(), spinSpeed * dt);
    if (lifeTimer >= lifeTime) Dispose();
}

}  // namespace game
