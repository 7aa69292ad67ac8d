// One configured level: its battle scene, waves, scenery variant and rewards.
#pragma once

#include <string>
#include <vector>

#include "battle/SpawnerSO.h"
#include "progression/ItemSO.h"

namespace game {

struct LevelInfo {
    std::string name;
    int sceneBuildIndex = 0;
    const SpawnerSO* spawner = nullptr;
    int environmentVariant = 0;
    std::vector<Item> successRewards;
    std::vector<Item> failRewards;
};

}  // namespace game
