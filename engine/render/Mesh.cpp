// Mesh extents.
#include "engine/render/Mesh.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// Works out mesh extents and builds meshes from primitive parts. Each part starts from the unit
// box of its shape, written as centre and half extents, and its placement carries that box into
// mesh space. Mesh::bounds then merges the part boxes with the explicit vertices.
Bounds PrimitiveBounds(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Box:
        case PrimitiveShape::Sphere: return {glm::vec3(0.0f), glm::vec3(0.5f)};
        case PrimitiveShape::Cylinder:
        case PrimitiveShape::Capsule: return {glm::vec3(0.0f), glm::vec3(0.5f, 1.0f, 0.5f)};
        case PrimitiveShape::Quad: return {glm::vec3(0.0f), glm::vec3(0.5f, 0.5f, 0.0f)};
    }
    return {};
}

Bounds MeshPart::bounds() const {
    // Applied right to left: scale, rotate, translate. A Box scaled by 2 in x and placed at x = 3
    // spans x from 2 to 4.
    const glm::mat4 placement = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
                                glm::scale(glm::mat4(1.0f), scale);
    return PrimitiveBounds(shape).Transformed(placement);
}

std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveShape shape) {
    // Indexed by the enum value, so the names must keep the order of PrimitiveShape.
    static const char* const names[] = {"Box", "Sphere", "Cylinder", "Capsule", "Quad"};
    auto mesh = std::make_shared<Mesh>(names[static_cast<int>(shape)]);
    mesh->AddPart(shape);
    return mesh;
}

Mesh& Mesh::AddPart(PrimitiveShape shape, const glm::vec3& position, const glm::vec3& scale, const glm::vec4& color,
                    const glm::quat& rotation) {
    parts.push_back(MeshPart{shape, position, rotation, scale, color});
    return *this;
}

Bounds Mesh::bounds() const {
    // The first box replaces the default one, which would otherwise count as content.
    bool any = false;
    Bounds total;
    auto add = [&](const Bounds& b) {
        if (any) total.Encapsulate(b);
        else total = b;
        any = true;
    };
    for (const MeshPart& part : parts) add(part.bounds());
    for (const glm::vec3& v : vertices) add(Bounds{v, glm::vec3(0.0f)});
    return total;
}

}  // namespace engine
