// Camera, ambiance and model builders.
#include "content/kit/SceneKit.h"

#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/QuillShaderUtilities.h"
#include "interface/AmbianceManager.h"
#include "interface/CameraManager.h"

namespace game::world {

// Builds the parts of a 3D scene: its camera, its ambiance and the objects drawn in it. Models
// come in two kinds that differ in who owns the material. MakeModel, and MakeShape through it,
// gives the new object a material of its own, so it can be recoloured alone, while MakeMeshObject
// draws with a material the caller passes in and may share among many objects. The camera and the
// ambiance each carry a manager component, which is filled in right after it is added.
engine::Camera& MakeCamera(engine::Scene& scene, glm::vec3 position, glm::vec3 target, float fieldOfView) {
    engine::GameObject& o = scene.CreateObject("Main Camera");
    o.SetTag("MainCamera");
    o.transform().SetPosition(position);
    o.transform().LookAt(target);
    auto& camera = o.AddComponent<engine::Camera>();
    camera.fieldOfView = fieldOfView;
    camera.nearClipPlane = 0.3f;
    camera.farClipPlane = 300;
    o.AddComponent<CameraManager>().mainCam = &camera;
    return camera;
}

void MakeAmbiance(engine::Scene& scene, glm::vec4 sky, glm::vec4 horizon, glm::vec4 ground, glm::vec4 fog) {
    auto& ambiance = scene.CreateObject("Ambiance").AddComponent<AmbianceManager>();
    ambiance.skyColor = sky;
    ambiance.horizonColor = horizon;
    ambiance.groundColor = ground;
    // The shadow colour is derived from the ground, so callers don't pass it. The factor also
    // scales alpha: a ground of (0.5, 0.5, 0.5, 1) gives (0.3, 0.3, 0.3, 0.6).
    ambiance.shadowColor = ground * 0.6f;
    ambiance.fogColor = fog;
    ambiance.horizonLength = 0;
    ambiance.horizonShift = 0;
    ambiance.linearFogStart = 100;
    ambiance.linearFogDepth = 100;
    ambiance.linearFogBlend = 1;
    ambiance.verticalFogStart = -1;
    ambiance.verticalFogDepth = 10;
    ambiance.verticalFogBlend = 1;
}

engine::GameObject& MakeModel(const std::string& name, std::shared_ptr<engine::Mesh> mesh, glm::vec4 tint,
                              glm::vec3 position, engine::Transform* parent, float outline) {
    engine::GameObject& o = engine::CreateGameObject(name, parent);
    o.transform().SetPosition(position);
    // The mesh pointer is moved into the filter, so `mesh` is empty from here on; a caller that
    // kept its own pointer still shares the same mesh.
    o.AddComponent<engine::MeshFilter>().mesh = std::move(mesh);
    auto& renderer = o.AddComponent<engine::MeshRenderer>();
    // A fresh material per call keeps the tint and outline set below from changing other models.
    auto material = std::make_shared<engine::Material>("Toon/Opaque", name);
    material->SetColor(QuillToonKeywords::tint(), tint);
    material->SetFloat(QuillToonKeywords::exposure(), 1.0f);
    material->SetFloat(QuillToonKeywords::alpha(), 1.0f);
    material->SetColor(QuillPassKeywords::outlineColor(), glm::vec4(0.05f, 0.05f, 0.08f, 1));
    material->SetFloat(QuillPassKeywords::outlineThickness(), outline);
    // An outline of zero or less is also made fully transparent, so passing 0 turns it off; the
    // default of 0.02 gives alpha 1.
    material->SetFloat(QuillPassKeywords::outlineAlpha(), outline > 0 ? 1.0f : 0.0f);
    renderer.SetSharedMaterial(std::move(material));
    return o;
}

engine::GameObject& MakeShape(const std::string& name, engine::PrimitiveShape shape, glm::vec4 tint,
                              glm::vec3 position, glm::vec3 size, engine::Transform* parent) {
    engine::GameObject& o = MakeModel(name, engine::Mesh::Primitive(shape), tint, position, parent);
    // The size is applied as a local scale, so it is multiplied by the scale of a parent, and it
    // stretches the primitive's own dimensions.
    o.transform().SetLocalScale(size);
    return o;
}

engine::GameObject& MakeMeshObject(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                                   std::shared_ptr<engine::Mesh> mesh,
                                   const std::shared_ptr<engine::Material>& material) {
    engine::GameObject& object = scene.CreateObject(name, parent);
    object.AddComponent<engine::MeshFilter>(std::move(mesh));
    // The material pointer is copied, not the material, so a later change to it shows on all
    // objects built with it.
    object.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
    return object;
}

}  // namespace game::world
