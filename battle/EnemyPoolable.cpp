// Enemy handle.
#include "battle/EnemyPoolable.h"

#include "battle/EnemyMovementController.h"
#include "battle/EnemyPathManager.h"
#include "battle/EnemyUnit.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace game {

// Caches the unit and movement components of the same object, answers position queries through the
// movement controller, and takes the enemy out of the path registry on destruction.
void EnemyPoolable::OnCreate() {
    unit = GetComponent<EnemyUnit>();
    movement = GetComponent<EnemyMovementController>();
    if (!unit || !movement)
        engine::Log::Error("EnemyPoolable | " + gameObject().name() + " lacks its EnemyUnit or EnemyMovementController");
}

void EnemyPoolable::OnDestroy() {
    // With no path manager there is no registry to leave.
    if (EnemyPathManager* path = EnemyPathManager::Instance()) path->ForgetEnemy(*this);
}

glm::vec3 EnemyPoolable::LastPosition() const {
    const EnemyMovementController* m = movement.Get();
    return m ? m->lastPos : transform().position();
}

}  // namespace game
