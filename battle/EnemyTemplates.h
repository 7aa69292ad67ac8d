// Builds enemy templates from small data: a look (shape, colour, size) plus the kind's settings,
// so content can describe its enemies in data files. Also the pooled death effect's template.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "battle/EnemyType.h"
#include "engine/Template.h"
#include "engine/render/Mesh.h"
#include "foundation/PoolRecipe.h"
#include "interface/WorldLabelLook.h"
#include "progression/ResourceType.h"

namespace game {

// What an enemy carries besides its body, so that kinds sharing a rank still differ in outline.
enum class EnemyTrim { Plain, Shield, Pauldrons, Horns };

struct EnemyLook {
    engine::PrimitiveShape shape = engine::PrimitiveShape::Capsule;  // of the body
    glm::vec4 color{1.0f};
    float size = 1.0f;  // height of the body in world units; the hit collider scales with it
    EnemyTrim trim = EnemyTrim::Plain;
    float modelScale = 1.0f;  // the model and its bar are drawn this much larger; the collider is not
};

// The health bar's look: a dark back and a fill that turns from `full` through `half` to `empty`.
struct EnemyHealthBarLook {
    glm::vec4 back{0.08f, 0.08f, 0.1f, 0.85f};
    glm::vec4 full{0.3f, 0.9f, 0.25f, 1.0f};
    glm::vec4 half{1.0f, 0.85f, 0.2f, 1.0f};
    glm::vec4 empty{0.95f, 0.2f, 0.15f, 1.0f};
    glm::vec2 size{1.0f, 0.16f};  // world units at model scale 1
    float bossScale = 1.6f;       // a boss's bar is this much wider and taller
};

// The fill's colour for the health left (0..1, clamped): `full` at 1, `half` at 0.5, `empty` at 0.
[[nodiscard]] glm::vec4 HealthBarFillColor(const EnemyHealthBarLook& look, float ratio);

struct EnemyDefinition {
    std::string name;  // the template's name and its objects'
    EnemyType type = EnemyType::Base;
    EnemyLook look;
    int dropAmount = 0;
    ResourceType dropType = ResourceType::Gold;
    float attackCooldown = 2;         // bosses: seconds between attacks on the castle
    float orientationSmoothing = 10;  // how quickly the model turns to its direction of travel
    float healthBarSmoothing = 10;
    EnemyHealthBarLook healthBar;
    // A boss shows its name above its bar; the look's world offset counts from the bar.
    WorldLabelLook nameLabel;
    const PoolRecipe* hitFXRecipe = nullptr;    // may be null
    const PoolRecipe* deathFXRecipe = nullptr;  // may be null
};

// The look of each kind when content gives none: small green walkers, larger purple elites,
// big red bosses.
EnemyLook DefaultEnemyLook(EnemyType type);

// An enemy template: a root on the "Enemy" layer with the enemy's components, its body and hit
// collider, a model (mesh of primitive parts, picture, animator with "Walk" and, for bosses,
// "Attack") and a health bar (a dark "Back" and a "Fill" child scaled to the health left). The template keeps its own copy of `definition`; the recipes it
// names must outlive it.
engine::Template MakeEnemyTemplate(const EnemyDefinition& definition);

// The death effect requested by EnemyFX: a picture that shrinks and spins away.
engine::Template MakeEnemyDeathFXTemplate(float lifeTime = 0.5f, float spinSpeed = 360.0f);

// The shader of the health bars: "_Alpha" fades the bar, "_Ratio" is the filled part (0..1).
inline constexpr const char* ENEMY_HEALTH_BAR_SHADER = "Enemy/HealthBar";

}  // namespace game
