// The battle sandbox scene: the battle board, a placeholder turret and the sandbox's level flow.
#include "content/demo/BattleSandbox.h"

#include <memory>

#include "battle/StartWaveButton.h"
#include "content/database/ContentDatabase.h"
#include "content/demo/PlaceholderTurret.h"
#include "content/demo/SandboxLevelFlow.h"
#include "content/kit/SceneKit.h"
#include "engine/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace game {

namespace {

using engine::GameObject;
using engine::PrimitiveShape;

// Builds the turret as a root object with two children, a base and a head. Only the head is handed
// to the component for aiming, so the base stays still while the head turns.
PlaceholderTurret& BuildTurret(engine::Scene& scene, const TurretSettings& settings) {
    GameObject& object = scene.CreateObject("PlaceholderTurret");
    object.transform().SetPosition(settings.position);
    const auto material = std::make_shared<engine::Material>("Toon/Opaque", "Turret");
    auto base = std::make_shared<engine::Mesh>("Turret base");
    base->AddPart(PrimitiveShape::Cylinder, {0.0f, 0.3f, 0.0f}, {1.0f, 0.3f, 1.0f}, {0.3f, 0.32f, 0.36f, 1.0f});
    world::MakeMeshObject(scene, "Base", &object.transform(), base, material);
    auto headMesh = std::make_shared<engine::Mesh>("Turret head");
    headMesh->AddPart(PrimitiveShape::Sphere, glm::vec3(0.0f), glm::vec3(0.8f), settings.color);
    // The box sits 0.55 along +Z from the sphere's centre and sticks out as a barrel, which shows
    // where the head points.
    headMesh->AddPart(PrimitiveShape::Box, {0.0f, 0.0f, 0.55f}, {0.22f, 0.22f, 0.8f}, {0.2f, 0.2f, 0.22f, 1.0f});
    GameObject& head = world::MakeMeshObject(scene, "Head", &object.transform(), headMesh, material);
    // The head's mesh is centred on its own origin and the object is raised by 0.9, so it turns
    // about the middle of the sphere and not about a point on the ground.
    head.transform().SetLocalPosition({0.0f, 0.9f, 0.0f});

    auto& turret = object.AddComponent<PlaceholderTurret>();
    turret.interval = settings.interval;
    turret.damage = settings.damage;
    turret.damageColor = settings.color;
    turret.head = &head.transform();
    return turret;
}

}  // namespace

// The board comes first because it supplies both the roster that decides about the turret and the
// button that the turret and the level flow use.
void BuildBattleSandbox(engine::Scene& scene, const ContentDatabase& content, const SandboxOptions& options) {
    const BattleBoard board = BuildBattleBoard(scene, content, options);
    // Without heroes the turret fights alone.
    if (!board.roster || options.placeholderTurret) {
        PlaceholderTurret& turret = BuildTurret(scene, content.battle().turret);
        // A wave starts once someone fights: the turret standing in for a hero, and the heroes the
        // board counts.
        engine::Ref<PlaceholderTurret> fighter(&turret);
        // Wraps the board's own count. The capture copies the old function before the assignment
        // replaces it, so the new one calls the old and not itself. With three heroes and the
        // turret it gives 4; once the turret is gone, its reference tests false and the count
        // falls back to 3.
        board.startWaveButton->activeHeroCount = [fighter, heroes = board.startWaveButton->activeHeroCount] {
            return (fighter ? 1 : 0) + heroes();
        };
    }

    // Added even when waves are started by hand, because it also counts the waves and records the
    // outcome. Automatic starts go through the board's button if it is there.
    auto& flow = scene.CreateObject("SandboxLevelFlow").AddComponent<SandboxLevelFlow>();
    flow.autoStartWaves = options.autoStartWaves;
    flow.autoStartDelay = options.autoStartDelay;
    flow.startWaveButton = board.startWaveButton;
}

}  // namespace game
