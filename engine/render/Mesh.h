// Meshes for procedural low-poly art: a list of primitive parts (each with its own placement and
// colour), explicit triangles, or both. The drawer tessellates primitives itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Bounds.h"

namespace engine {

// Unit sizes, centred on the origin: Box 1×1×1; Sphere diameter 1; Cylinder and Capsule
// diameter 1 and height 2 along y; Quad 1×1 in the xy plane, facing −z (towards a camera that
// looks along +z).
enum class PrimitiveShape { Box, Sphere, Cylinder, Capsule, Quad };

// The local box of a primitive at unit size.
Bounds PrimitiveBounds(PrimitiveShape shape);

struct MeshPart {
    PrimitiveShape shape = PrimitiveShape::Box;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    glm::vec4 color{1.0f};  // multiplied with the material's colour

    Bounds bounds() const;  // in mesh space
};

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name(std::move(name)) {}

    // A mesh of one primitive at unit size.
    static std::shared_ptr<Mesh> Primitive(PrimitiveShape shape);

    Mesh& AddPart(PrimitiveShape shape, const glm::vec3& position = glm::vec3(0.0f),
                  const glm::vec3& scale = glm::vec3(1.0f), const glm::vec4& color = glm::vec4(1.0f),
                  const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    // The box around every part and every explicit vertex, in mesh space.
    Bounds bounds() const;
    bool isEmpty() const { return parts.empty() && vertices.empty(); }

    std::string name;
    std::vector<MeshPart> parts;
    // Explicit triangles: three indices per triangle; normals and colours are optional (empty, or
    // one per vertex).
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<uint32_t> indices;
};

}  // namespace engine
