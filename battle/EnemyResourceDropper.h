// Pays an enemy's currency drop when it dies, through the scene's currency controller.
#pragma once

#include "engine/Component.h"
#include "progression/ResourceType.h"

namespace game {

class EnemyUnit;

class EnemyResourceDropper : public engine::Behaviour {
public:
    int dropAmount = 0;                            // content
    ResourceType resourceType = ResourceType::Gold;  // content

    // Subscribes when created, so the drop is paid before any other death handler runs.
    void OnCreate() override;

private:
    void OnDeath(EnemyUnit* unit);
};

}  // namespace game
