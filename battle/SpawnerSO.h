// Content records of a level's waves: which enemies, how many, how fast and how far apart.
#pragma once

#include <string>
#include <vector>

#include "foundation/PoolRecipe.h"

namespace game {

struct EnemySpawnInfo {
    const PoolRecipe* enemyRecipe = nullptr;
    int count = 0;
    float health = 0;
};

struct Wave {
    float spawnGap = 1;
    float enemySpeed = 2;
    float eliteEnemySpeedMultiplier = 1;
    int goldReward = 100;
    std::vector<EnemySpawnInfo> enemySpawns;
};

struct SpawnerSO {
    std::string name;
    std::vector<Wave> waves;
};

}  // namespace game
