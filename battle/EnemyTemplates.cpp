// Enemy templates from looks.
#include "battle/EnemyTemplates.h"

#include <algorithm>
#include <memory>

#include "battle/BaseEnemyAttackController.h"
#include "battle/BossEnemyAttackController.h"
#include "battle/EnemyAnimator.h"
#include "battle/EnemyDeathFXPoolable.h"
#include "battle/EnemyFX.h"
#include "battle/EnemyHealthBar.h"
#include "interface/WorldLabel.h"
#include "battle/EnemyMovementController.h"
#include "battle/EnemyPoolable.h"
#include "battle/EnemyResourceDropper.h"
#include "battle/EnemyUnit.h"
#include "engine/GameObject.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

namespace {

using engine::PrimitiveShape;

// Turns an enemy definition into a template that builds complete enemies. MakeEnemyTemplate makes
// the meshes, materials and animations once and keeps them in a SharedParts held by the template's
// function; each call of that function runs BuildEnemy, which creates new objects and components
// pointing at those parts. What differs between living enemies, such as the bar's colour and
// opacity, therefore belongs in components and property blocks, not in the shared materials. Death
// effects get a smaller template of their own, and the default looks and the bar's colour ramp are
// plain functions beside them.
const char* KindName(EnemyType type) {
    switch (type) {
        case EnemyType::Elite: return "elite";
        case EnemyType::Boss: return "boss";
        default: return "base";
    }
}

// The body's scale for a primitive so that it stands `size` tall on the ground.
glm::vec3 BodyScale(PrimitiveShape shape, float size) {
    switch (shape) {
        case PrimitiveShape::Capsule:
        case PrimitiveShape::Cylinder: return {size * 0.6f, size * 0.5f, size * 0.6f};  // unit height 2
        case PrimitiveShape::Quad: return {size, size, 1.0f};
        default: return {size * 0.8f, size, size * 0.8f};
    }
}

// Builds the whole body as one mesh with its origin at the feet. Each offset and size is a
// multiple of s, the drawn height, so the proportions hold at any size.
std::shared_ptr<engine::Mesh> BuildModelMesh(const EnemyDefinition& d) {
    const float s = d.look.size * d.look.modelScale;
    auto mesh = std::make_shared<engine::Mesh>(d.name + " model");
    mesh->AddPart(d.look.shape, {0.0f, s * 0.5f, 0.0f}, BodyScale(d.look.shape, s), d.look.color);
    // Eyes on the front (+z, the walking direction), so the facing reads at a glance.
    const glm::vec4 white(1.0f), black(0.05f, 0.05f, 0.05f, 1.0f);
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 eye(side * s * 0.16f, s * 0.72f, s * 0.34f);
        mesh->AddPart(PrimitiveShape::Sphere, eye, glm::vec3(s * 0.16f), white);
        // The pupil sits 0.06 s further forward. Its front reaches 0.435 s against 0.42 s for the
        // white, so it shows instead of being buried.
        mesh->AddPart(PrimitiveShape::Sphere, eye + glm::vec3(0.0f, 0.0f, s * 0.06f), glm::vec3(s * 0.07f), black);
    }
    // The trim gives each kind its own outline: a shield held in front, broad shoulder plates, or
    // horns and a crown.
    const glm::vec4 steel(0.75f, 0.75f, 0.85f, 1.0f), gold(0.95f, 0.85f, 0.3f, 1.0f);
    switch (d.look.trim) {
        case EnemyTrim::Shield:
            mesh->AddPart(PrimitiveShape::Box, {s * 0.3f, s * 0.48f, s * 0.36f}, {s * 0.5f, s * 0.62f, s * 0.08f}, steel);
            // The shield's front face lies at 0.40 s, so a knob centred at 0.41 s stands out by a
            // little more than half.
            mesh->AddPart(PrimitiveShape::Sphere, {s * 0.3f, s * 0.48f, s * 0.41f}, glm::vec3(s * 0.14f), gold);
            break;
        case EnemyTrim::Pauldrons:
            for (float side : {-1.0f, 1.0f})
                mesh->AddPart(PrimitiveShape::Box, {side * s * 0.5f, s * 0.8f, 0.0f}, {s * 0.36f, s * 0.22f, s * 0.5f},
                              steel);
            break;
        case EnemyTrim::Horns:
            for (float side : {-1.0f, 1.0f})
                mesh->AddPart(PrimitiveShape::Cylinder, {side * s * 0.3f, s * 1.05f, 0.0f},
                              {s * 0.09f, s * 0.16f, s * 0.09f}, gold);
            // Cylinders are 2 units high, so this band is 0.1 s tall, from 0.95 s to 1.05 s, while
            // the horns run from 0.89 s to 1.21 s.
            mesh->AddPart(PrimitiveShape::Cylinder, {0.0f, s * 1.0f, 0.0f}, {s * 0.3f, s * 0.05f, s * 0.3f}, gold);
            break;
        case EnemyTrim::Plain: break;
    }
    return mesh;
}

std::shared_ptr<const engine::AnimatorController> BuildAnimatorController(const EnemyDefinition& d) {
    auto controller = std::make_shared<engine::AnimatorController>(d.name + " animations");
    controller->AddState("Walk", 0.8f, true);
    // Only a boss gets this state, matching BuildEnemy, which gives only bosses the
    // BossEnemyAttackController.
    if (d.type == EnemyType::Boss) controller->AddState("Attack", 0.8f, false, "Walk");
    return controller;
}

// Runs twice per template, for the fill and the back material, and writes the same tag and
// defaults each time. The defaults describe a hidden, full bar, the state EnemyHealthBar also
// restores when an enemy leaves its pool.
const engine::Shader& HealthBarShader() {
    engine::Shader& shader = engine::Shader::Define(ENEMY_HEALTH_BAR_SHADER, engine::RenderQueue::Transparent);
    shader.SetTag("RenderType", "Transparent");
    shader.defaults().SetFloat(engine::Shader::PropertyToID("_Alpha"), 0.0f);
    shader.defaults().SetFloat(engine::Shader::PropertyToID("_Ratio"), 1.0f);
    return shader;
}

// Shared by every enemy of one template, so changing a mesh or material here changes all of them
// at once.
struct SharedParts {
    EnemyDefinition definition;
    std::shared_ptr<engine::Mesh> modelMesh;
    std::shared_ptr<engine::Mesh> barMesh;
    std::shared_ptr<engine::Material> modelMaterial;
    std::shared_ptr<engine::Material> barMaterial;
    std::shared_ptr<engine::Material> barBackMaterial;
    std::shared_ptr<const engine::AnimatorController> animations;
};

// Builds the tree root > Model > Picture and root > HealthBar > Back and Fill. The movement
// controller turns only Model, so the bar, hanging from the root, keeps its orientation. Several
// components look each other up in OnCreate, some of them added further down, so those lookups
// depend on the finished tree.
engine::GameObject& BuildEnemy(const SharedParts& parts, engine::Transform* parent) {
    const EnemyDefinition& d = parts.definition;
    const float s = d.look.size;
    const int layer = EnemyUnit::EnemyLayer();

    engine::GameObject& root = engine::CreateGameObject(d.name, parent);
    root.SetLayer(layer);

    engine::GameObject& model = engine::CreateGameObject("Model", &root.transform());
    model.SetLayer(layer);
    model.AddComponent<engine::MeshFilter>(parts.modelMesh);
    model.AddComponent<engine::MeshRenderer>().SetSharedMaterial(parts.modelMaterial);
    model.AddComponent<engine::Animator>().SetController(parts.animations);

    engine::GameObject& picture = engine::CreateGameObject("Picture", &model.transform());
    picture.SetLayer(layer);
    // s is the body's size for collisions, drawn the height on screen; with size 2 and model scale
    // 1.5 they are 2 and 3.
    const float drawn = s * d.look.modelScale;
    picture.transform().SetLocalPosition({0.0f, drawn * 0.5f, 0.0f});
    // EnemyAnimator and EnemyFX search the children for this renderer, and the death effect copies
    // its picture.
    auto& sprite = picture.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = std::string("enemy_") + KindName(d.type);
    sprite.color = d.look.color;
    sprite.size = glm::vec2(drawn);

    // The hit collider sits on the root: one transform less to place every physics step. It keeps
    // the body's own size whatever the model's scale, so hits and reach stay as they were.
    root.AddComponent<engine::SphereCollider>(s * 0.5f, glm::vec3(0.0f, s * 0.5f, 0.0f));

    // The bar sits above the drawn model; a boss's is larger.
    const float barScale = d.look.modelScale * (d.type == EnemyType::Boss ? d.healthBar.bossScale : 1.0f);
    const glm::vec2 barSize = d.healthBar.size * barScale;
    engine::GameObject& bar = engine::CreateGameObject("HealthBar", &root.transform());
    bar.SetLayer(layer);
    // With size 2 and model scale 1 the bar's centre is at 2.35, which leaves 0.35 above the head.
    bar.transform().SetLocalPosition({0.0f, drawn + 0.35f * d.look.modelScale, 0.0f});
    // The width follows the body size but never drops below that of a 0.8 body, so a 0.5 enemy
    // still has a readable bar. The model scale is already contained in barSize.
    bar.transform().SetLocalScale({std::max(s, 0.8f) * barSize.x, barSize.y, 1.0f});
    engine::GameObject& back = engine::CreateGameObject("Back", &bar.transform());
    back.SetLayer(layer);
    back.AddComponent<engine::MeshFilter>(parts.barMesh);
    auto& backRenderer = back.AddComponent<engine::MeshRenderer>();
    backRenderer.SetSharedMaterial(parts.barBackMaterial);
    engine::GameObject& fill = engine::CreateGameObject("Fill", &bar.transform());
    fill.SetLayer(layer);
    // A little inset, so the back frames the fill.
    fill.transform().SetLocalScale({1.0f, 0.7f, 1.0f});
    fill.AddComponent<engine::MeshFilter>(parts.barMesh);
    auto& fillRenderer = fill.AddComponent<engine::MeshRenderer>();
    fillRenderer.SetSharedMaterial(parts.barMaterial);
    auto& healthBar = bar.AddComponent<EnemyHealthBar>();
    healthBar.ratio.smoothing = d.healthBarSmoothing;
    healthBar.look = d.healthBar;
    // Set explicitly because Back has a mesh renderer too, and the bar's own search among its
    // children could pick that one. The bar's OnCreate also reads look for the back's colour.
    healthBar.healthBar = &fillRenderer;
    healthBar.back = &backRenderer;
    healthBar.fill = &fill.transform();
    if (d.type == EnemyType::Boss) {
        auto& name = root.AddComponent<WorldLabel>();
        name.caption = d.name;
        name.look = d.nameLabel;
        // The label sits on the root, so the bar's position is added to make the configured offset
        // count from the bar.
        name.look.worldOffset += bar.transform().localPosition();
    }

    root.AddComponent<EnemyPoolable>();
    root.AddComponent<EnemyUnit>().type = d.type;
    // Finds its EnemyPoolable, Rigidbody and Animator by itself in OnCreate; only the model to
    // turn has to be handed over.
    auto& movement = root.AddComponent<EnemyMovementController>();
    movement.meshHolder = &model.transform();
    movement.orientation.smoothing = d.orientationSmoothing;
    root.AddComponent<engine::Rigidbody>();
    if (d.type == EnemyType::Boss) root.AddComponent<BossEnemyAttackController>().attackCooldown = d.attackCooldown;
    else root.AddComponent<BaseEnemyAttackController>();
    auto& fx = root.AddComponent<EnemyFX>();
    fx.hitFXRecipe = d.hitFXRecipe;
    fx.deathFXRecipe = d.deathFXRecipe;
    auto& dropper = root.AddComponent<EnemyResourceDropper>();
    dropper.dropAmount = d.dropAmount;
    dropper.resourceType = d.dropType;
    root.AddComponent<EnemyAnimator>();
    return root;
}

}  // namespace

// Fields of EnemyLook not listed here, such as modelScale, keep their own defaults.
EnemyLook DefaultEnemyLook(EnemyType type) {
    switch (type) {
        case EnemyType::Elite: return {PrimitiveShape::Box, {0.55f, 0.35f, 0.8f, 1.0f}, 1.3f, EnemyTrim::Pauldrons};
        case EnemyType::Boss: return {PrimitiveShape::Sphere, {0.85f, 0.2f, 0.2f, 1.0f}, 2.0f, EnemyTrim::Horns};
        default: return {PrimitiveShape::Capsule, {0.4f, 0.75f, 0.3f, 1.0f}, 1.0f, EnemyTrim::Plain};
    }
}

glm::vec4 HealthBarFillColor(const EnemyHealthBarLook& look, float ratio) {
    const float r = std::clamp(ratio, 0.0f, 1.0f);
    // Two straight blends that meet at look.half: 0.75 gives the midpoint of half and full, 0.25
    // the midpoint of empty and half. At exactly 0.5 both give look.half, so the colour never
    // jumps.
    return r >= 0.5f ? glm::mix(look.half, look.full, (r - 0.5f) * 2.0f) : glm::mix(look.empty, look.half, r * 2.0f);
}

// Works on a copy of the definition, so the caller's may change or go away afterwards without
// affecting the template.
engine::Template MakeEnemyTemplate(const EnemyDefinition& definition) {
    auto parts = std::make_shared<SharedParts>();
    parts->definition = definition;
    // Written as a negated comparison so that NaN is replaced as well as zero and negative sizes.
    // It has to come before BuildModelMesh, which multiplies everything by the size.
    if (!(parts->definition.look.size > 0)) parts->definition.look.size = 1.0f;
    parts->modelMesh = BuildModelMesh(parts->definition);
    parts->barMesh = engine::Mesh::Primitive(PrimitiveShape::Quad);
    parts->modelMaterial = std::make_shared<engine::Material>("Toon/Opaque", definition.name + " body");
    parts->barMaterial = std::make_shared<engine::Material>(HealthBarShader(), definition.name + " health bar");
    parts->barBackMaterial =
        std::make_shared<engine::Material>(HealthBarShader(), definition.name + " health bar back");
    parts->animations = BuildAnimatorController(parts->definition);
    // Capturing the pointer by value keeps the shared parts alive for as long as a copy of this
    // function exists.
    return engine::Template{definition.name, [parts](engine::Transform* parent) -> engine::GameObject& {
                                return BuildEnemy(*parts, parent);
                            }};
}

engine::Template MakeEnemyDeathFXTemplate(float lifeTime, float spinSpeed) {
    return engine::Template{"EnemyDeathFX", [lifeTime, spinSpeed](engine::Transform* parent) -> engine::GameObject& {
                                engine::GameObject& root = engine::CreateGameObject("EnemyDeathFX", parent);
                                engine::GameObject& picture = engine::CreateGameObject("Picture", &root.transform());
                                // Left without a picture here: InitializeDeathFX copies the dead
                                // enemy's on each use, so one template serves every kind of enemy.
                                picture.AddComponent<engine::SpriteRenderer>();
                                auto& fx = root.AddComponent<EnemyDeathFXPoolable>();
                                fx.lifeTime = lifeTime;
                                fx.spinSpeed = spinSpeed;
                                return root;
                            }};
}

}  // namespace game
