// Enemy currency drop.
#include "battle/EnemyResourceDropper.h"

#include "battle/EnemyUnit.h"
#include "engine/GameObject.h"
#include "progression/ResourceManager.h"

namespace game {

void EnemyResourceDropper::OnCreate() {
    if (EnemyUnit* unit = GetComponent<EnemyUnit>()) unit->DeathEvent.Subscribe<&EnemyResourceDropper::OnDeath>(this);
}

void EnemyResourceDropper::OnDeath(EnemyUnit*) {
    // No drop is no drop: adding 0 would flash the counter as if currency had been lost.
    if (dropAmount == 0) return;
    // A scene without currencies (a test scene) pays nothing; a missing controller is logged there.
    ResourceManager* resources = ResourceManager::Instance();
    if (!resources) return;
    if (ResourceController* controller = resources->GetResource(resourceType)) controller->AddResource(dropAmount, true);
}

}  // namespace game
