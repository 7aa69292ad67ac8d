// Hero types as content builds them: the record read from heroes.json, its stat and card, and the
// templates of the hero, its bullet, its special attack and the effect that special attack pools.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/Template.h"
#include "engine/render/Mesh.h"
#include "foundation/PoolRecipe.h"
#include "heroes/HeroStatSO.h"
#include "progression/HeroCardSO.h"

namespace game {

enum class SpecialAttackKind : int {
    AreaDamageSpawn,   // pulsing area where the target stands
    AreaDamage,        // every enemy on the paths at once
    Druid,             // tangles every enemy
    FireMage,          // meteor on the target
    FrostMage,         // freezes the target
    LightningMage,     // chain of lightning
    ProjectileSpawn,   // bouncing bullet
    ShooterSling,      // slung stone
    TargetChaserSpawn, // chaser streak to every enemy
};

// What the hero's special attack sends at enemies (its ordinary shots are homing bullets).
enum class ProjectileKind : int { HomingBullet, LobbedMissile, Chaser };

// The projectile a special attack kind pools.
ProjectileKind ProjectileOf(SpecialAttackKind kind);

struct HeroLook {
    engine::PrimitiveShape shape = engine::PrimitiveShape::Capsule;
    glm::vec4 color{1.0f};
    std::string symbol;  // sprite drawn over the hero so types differ without colour
    // The outline of the hero's cells, in its colour at this alpha; width in world units.
    float outlineWidth = 0.14f;
    float outlineAlpha = 0.95f;
};

// Numbers of the special attack; each kind reads the ones it needs.
struct SpecialAttackTuning {
    float radius = 1.5f;    // area and missile damage radius
    float duration = 2.0f;  // freeze / tangle seconds, missile flight seconds
    int count = 3;          // area pulses, bullet bounces, lightning links
};

struct HeroKind {
    std::string name;
    HeroLook look;
    SpecialAttackKind special = SpecialAttackKind::ProjectileSpawn;
    ProjectileKind projectile = ProjectileKind::HomingBullet;
    SpecialAttackTuning tuning;
    int bulletPoolSize = 8;
    HeroStatSO stat;
    HeroCardSO card;
    engine::Template heroTemplate;
    engine::Template bulletTemplate;
    engine::Template specialTemplate;
    engine::Template effectTemplate;  // what the special attack pools
    PoolRecipe effectRecipe;
};

// Fills the kind's templates and recipes and links stat, card and templates together. The kind
// must not move afterwards (templates and recipes point into it).
void BuildHeroTemplates(HeroKind& kind);

}  // namespace game
