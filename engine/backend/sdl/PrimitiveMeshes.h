// Low-poly polygon meshes of the engine's primitive shapes, built once and shared by the drawer.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine {

// One flat polygon of a primitive: `count` corners from `first` in PrimitiveGeometry::corners.
struct PrimitiveFace {
    uint16_t first = 0;
    uint16_t count = 0;
    glm::vec3 normal{0.0f};  // outward, unit length
};

// A convex polyhedron (or the one-sided quad) at the unit size Mesh.h gives each shape. Faces are
// convex polygons sharing vertex positions, so a drawer transforms each vertex once.
struct PrimitiveGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<uint16_t> corners;
    std::vector<PrimitiveFace> faces;
    bool doubleSided = false;  // the quad: seen from behind it shows its back
};

// Detail 0 is the finest; round shapes lose segments and rings at each coarser level (for parts
// small on screen, where the facets would be lost in a few pixels anyway).
constexpr int PRIMITIVE_DETAIL_LEVELS = 3;
const PrimitiveGeometry& UnitPrimitive(PrimitiveShape shape, int detail = 0);

// Splits a convex polygon of `count` corners into triangles whose bounding boxes stay small
// (a zig-zag strip rather than a fan), writing corner positions 0..count-1 three at a time.
// Returns the number of indices written (3 × (count − 2)).
int TriangulateConvex(int count, uint16_t* out);

}  // namespace engine
