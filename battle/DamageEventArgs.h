// What a non-lethal hit on an enemy reports to its listeners.
#pragma once

namespace game {

class EnemyUnit;

struct DamageEventArgs {
    float takenDamage = 0;
    EnemyUnit* unit = nullptr;  // valid during the raise
};

}  // namespace game
