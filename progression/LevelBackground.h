// One entry of the level caption's backgrounds: the picture shown for levels of one battle scene.
#pragma once

#include <string>

namespace game {

struct LevelBackground {
    std::string sprite;
    int levelSceneIndex = 0;  // a scene build index
};

}  // namespace game
