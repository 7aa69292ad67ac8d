// The battle board's settings from battle.json: the maps (enemy paths and scenery), the castle,
// feedback, camera, ambiance, scenery variants and the sandbox's placeholder turret.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "heroes/DragFeedbackLook.h"
#include "interface/WorldLabelLook.h"

namespace game {

struct CastleSettings {
    glm::vec3 position{0.0f};  // every map's path ends here
    int maxHp = 3;
    std::string fullHeartSprite;
    std::string emptyHeartSprite;
    glm::vec4 damageFlashColor{1.0f, 0.0f, 0.0f, 0.4f};  // its alpha is the flash's peak opacity
};

struct DamageTextSettings {
    float speed = 0.5f;
    float showTime = 1.0f;
    float fadeTime = 0.3f;  // 0 < fadeTime <= showTime
    int fontSize = 44;
    int poolSize = 16;
};

struct CameraSettings {
    glm::vec3 position{0.0f, 20.0f, -8.0f};
    glm::vec3 lookAt{0.0f};
    float fieldOfView = 60.0f;
};

struct AmbianceSettings {
    glm::vec4 skyColor{0.55f, 0.75f, 0.95f, 1.0f};
    glm::vec4 horizonColor{0.85f, 0.9f, 0.95f, 1.0f};
    glm::vec4 groundColor{0.4f, 0.6f, 0.3f, 1.0f};
    glm::vec4 shadowColor{0.2f, 0.25f, 0.35f, 1.0f};
    glm::vec4 fogColor{0.8f, 0.88f, 0.95f, 1.0f};
    float linearFogStart = 30;
    float linearFogDepth = 40;
};

// A scenery variant of the battle board, chosen by a level's environmentVariant.
struct EnvironmentSettings {
    std::string name;
    glm::vec4 groundColor{0.4f, 0.6f, 0.3f, 1.0f};
    glm::vec4 pathColor{0.8f, 0.7f, 0.5f, 1.0f};
};

enum class SceneryKind { Tree, Pine, Rock, Bush };

// One piece of scenery standing on the ground beside the path.
struct SceneryItem {
    SceneryKind kind = SceneryKind::Tree;
    glm::vec2 position{0.0f};  // on the ground: x, z
    float scale = 1.0f;
};

// One layout of the board, chosen by a level's map: the enemies' way and the scenery around it.
struct MapSettings {
    std::string name;
    std::vector<glm::vec3> path;  // spawn point first, the castle at the last point
    std::vector<SceneryItem> scenery;
};

// The sandbox's stand-in for heroes: one gun that hits the foremost enemy at a fixed rate.
struct TurretSettings {
    glm::vec3 position{0.0f};
    float interval = 0.5f;  // seconds of game time between shots
    float damage = 10;
    glm::vec4 color{1.0f, 0.8f, 0.2f, 1.0f};
};

// A battle-grid cell that starts locked: its 1-based index (row r, column c of the 5 × 2 grid is
// r × 5 + c + 1) and its price in gems.
struct LockedCellSettings {
    int cellIndex = 1;
    int unlockCost = 0;
};

struct BattleSettings {
    std::vector<MapSettings> maps;  // at least one; names are unique
    CastleSettings castle;
    DamageTextSettings damageText;
    CameraSettings camera;
    AmbianceSettings ambiance;
    std::vector<EnvironmentSettings> environments;  // at least one
    TurretSettings turret;
    std::vector<LockedCellSettings> lockedCells;
    // The level starts by itself; off, it waits for the player's first tap on the board.
    bool autoStart = true;
    DragFeedbackLook dragFeedback;
    // The caption pinned under the eraser's bin.
    std::string eraserCaption = "Drop to remove";
    WorldLabelLook eraserLabel;
};

}  // namespace game
