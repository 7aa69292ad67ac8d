// The battle sandbox's damage source until heroes exist: a gun that hits the foremost enemy on the
// path at a fixed rate of game time and shows each hit as a damage number.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace game {

class EnemyPoolable;

class PlaceholderTurret : public engine::Behaviour {
public:
    // A long frame fires at most this many catch-up shots.
    static constexpr int MAX_SHOTS_PER_FRAME = 8;

    float interval = 0.5f;  // content: seconds of game time between shots
    float damage = 10;      // content: per shot
    glm::vec4 damageColor{1.0f};
    engine::Ref<engine::Transform> head;  // turned towards each target; may be empty

    int shotsFired = 0;

    // Fires while an enemy is on the path: the first shot as soon as one is, then one per
    // interval. Time without targets does not bank shots.
    void OnUpdate() override;

private:
    void Fire(EnemyPoolable& target);

    float cooldown = 0;
};

}  // namespace game
