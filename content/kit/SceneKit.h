// World pieces every scene uses: the camera, the ambiance, lit low-poly models.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace game::world {

// A perspective camera tagged "MainCamera" at `position` looking at `target`, registered with a
// CameraManager on the same object.
engine::Camera& MakeCamera(engine::Scene& scene, glm::vec3 position, glm::vec3 target, float fieldOfView = 50);

// The scene's sky, horizon, ground and fog colours (global shader parameters).
void MakeAmbiance(engine::Scene& scene, glm::vec4 sky, glm::vec4 horizon, glm::vec4 ground, glm::vec4 fog);

// A toon-shaded model built from `mesh` under `parent`, with an outline.
engine::GameObject& MakeModel(const std::string& name, std::shared_ptr<engine::Mesh> mesh, glm::vec4 tint,
                              glm::vec3 position, engine::Transform* parent = nullptr, float outline = 0.02f);
// A single primitive shape of `size`.
engine::GameObject& MakeShape(const std::string& name, engine::PrimitiveShape shape, glm::vec4 tint,
                              glm::vec3 position, glm::vec3 size, engine::Transform* parent = nullptr);
// An object of `scene` under `parent` drawing `mesh` with the shared `material`.
engine::GameObject& MakeMeshObject(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                                   std::shared_ptr<engine::Mesh> mesh,
                                   const std::shared_ptr<engine::Material>& material);

}  // namespace game::world
