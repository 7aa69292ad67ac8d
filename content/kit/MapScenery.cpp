// Scenery models, built from primitive shapes.
#include "content/kit/MapScenery.h"

#include <memory>
#include <string>

#include "content/database/BoardLayout.h"
#include "content/kit/SceneKit.h"
#include "engine/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace game {

namespace {

using engine::PrimitiveShape;

// Turns a map's scenery list into scene objects under one root. The kind of a piece decides its
// mesh, put together from coloured primitive shapes, while the piece itself gives only position
// and scale. Meshes are built when a kind is first met and then shared, as is the single material,
// so a map with many trees still has one tree mesh.
const glm::vec4 BARK{0.45f, 0.31f, 0.2f, 1.0f};
const glm::vec4 LEAVES{0.27f, 0.6f, 0.25f, 1.0f};
const glm::vec4 LEAVES_LIGHT{0.38f, 0.7f, 0.3f, 1.0f};
const glm::vec4 NEEDLES{0.16f, 0.42f, 0.3f, 1.0f};
const glm::vec4 STONE{0.55f, 0.56f, 0.6f, 1.0f};
const glm::vec4 STONE_DARK{0.44f, 0.45f, 0.5f, 1.0f};
const glm::vec4 BUSH{0.3f, 0.55f, 0.22f, 1.0f};

// A model of unit scale whose widest part fits the kind's footprint (SceneryRadius).
std::shared_ptr<engine::Mesh> SceneryMesh(SceneryKind kind) {
    // Widths below are full widths, so 2 * r spans the footprint from side to side.
    const float r = SceneryRadius(kind);
    auto mesh = std::make_shared<engine::Mesh>("Scenery");
    // There is no default case: a new kind without a case here would get a mesh with no parts.
    switch (kind) {
        case SceneryKind::Tree:
            mesh->AddPart(PrimitiveShape::Cylinder, {0.0f, 0.6f, 0.0f}, {0.35f, 0.6f, 0.35f}, BARK);
            mesh->AddPart(PrimitiveShape::Sphere, {0.0f, 1.7f, 0.0f}, {2.0f * r, 1.6f, 2.0f * r}, LEAVES);
            mesh->AddPart(PrimitiveShape::Sphere, {0.25f, 2.3f, 0.1f}, {1.0f, 0.9f, 1.0f}, LEAVES_LIGHT);
            break;
        case SceneryKind::Pine:
            mesh->AddPart(PrimitiveShape::Cylinder, {0.0f, 0.4f, 0.0f}, {0.3f, 0.4f, 0.3f}, BARK);
            // Three tiers narrowing upwards stand for a cone.
            for (int tier = 0; tier < 3; ++tier) {
                // The widths come to 1, 0.72 and 0.44 of the footprint, at heights 1.05, 1.7 and
                // 2.35, so the lowest tier is the one that fills it.
                const float width = 2.0f * r * (1.0f - 0.28f * static_cast<float>(tier));
                mesh->AddPart(PrimitiveShape::Cylinder, {0.0f, 1.05f + 0.65f * static_cast<float>(tier), 0.0f},
                              {width, 0.35f, width}, NEEDLES);
            }
            break;
        case SceneryKind::Rock:
            mesh->AddPart(PrimitiveShape::Sphere, {0.0f, 0.3f, 0.0f}, {2.0f * r, 0.75f, 1.6f * r}, STONE);
            // The smaller stone is shifted by 0.3 r and reaches 0.5 r from its centre, so it ends
            // at 0.8 r, within the width of the main one.
            mesh->AddPart(PrimitiveShape::Sphere, {0.3f * r, 0.55f, 0.2f * r}, {1.0f * r, 0.6f, 0.9f * r}, STONE_DARK);
            break;
        case SceneryKind::Bush:
            mesh->AddPart(PrimitiveShape::Sphere, {0.0f, 0.4f, 0.0f}, {1.3f * r, 0.8f, 1.3f * r}, BUSH);
            // Each side ball is shifted by 0.45 r and has a half width of 0.55 r, so together they
            // reach exactly r to the left and right.
            mesh->AddPart(PrimitiveShape::Sphere, {-0.45f * r, 0.3f, 0.3f * r}, {1.1f * r, 0.6f, 1.1f * r}, LEAVES_LIGHT);
            mesh->AddPart(PrimitiveShape::Sphere, {0.45f * r, 0.3f, -0.3f * r}, {1.1f * r, 0.6f, 1.1f * r}, BUSH);
            break;
    }
    return mesh;
}

}  // namespace

engine::GameObject& BuildMapScenery(engine::Scene& scene, const MapSettings& map) {
    engine::GameObject& root = scene.CreateObject("Scenery");
    const auto material = std::make_shared<engine::Material>("Toon/Opaque", "Scenery");
    // One model per kind, shared by every piece of that kind.
    std::shared_ptr<engine::Mesh> meshes[4];
    for (size_t i = 0; i < map.scenery.size(); ++i) {
        const SceneryItem& item = map.scenery[i];
        // The kind's number is the index, so kinds must stay within 0 to 3; adding one means
        // enlarging the array. It is taken by reference so that the mesh built on the next line
        // stays in the array for later pieces.
        std::shared_ptr<engine::Mesh>& mesh = meshes[static_cast<size_t>(item.kind)];
        if (!mesh) mesh = SceneryMesh(item.kind);
        engine::GameObject& piece =
            world::MakeMeshObject(scene, "Scenery" + std::to_string(i), &root.transform(), mesh, material);
        // The item's position is a ground point: its second coordinate becomes z, and the height
        // is 0 because the models are built upwards from there.
        piece.transform().SetPosition({item.position.x, 0.0f, item.position.y});
        // The scale is equal on all axes, so the footprint grows with it: at 1.5 a piece covers
        // 1.5 times its kind's radius.
        piece.transform().SetLocalScale(glm::vec3(item.scale));
    }
    return root;
}

}  // namespace game
