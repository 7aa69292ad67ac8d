// The procedural sprites and the primitive polyhedra the drawer is built from.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/backend/sdl/PrimitiveMeshes.h"
#include "engine/backend/sdl/SpriteShapes.h"

using namespace engine;

// Paints the registered sprites and measures their coverage, checks name lookup, and then tests
// the solid shapes and the splitting of their faces by geometry alone. No window or renderer is
// involved. The geometric tests compare sums of areas, so they hold for any valid arrangement of
// faces or triangles and not just one stored list.
TEST(SpriteRegistry, EveryBuiltInSpritePaintsAShapeWithSoftEdges) {
    const SpriteRegistry& registry = SpriteRegistry::BuiltIn();
    for (const char* name : {"circle", "heart", "star", "coin", "gem", "bolt", "shield", "arrow-up", "arrow-down",
                             "arrow-left", "arrow-right"})
        EXPECT_GE(registry.Find(name), 0) << name;
    // Goes by index over the whole registry, so sprites outside the list above are checked too.
    for (int i = 0; i < registry.count(); ++i) {
        SCOPED_TRACE(registry.name(i));
        ShapeCanvas canvas(64);
        registry.Paint(i, canvas);
        int covered = 0, partial = 0;
        for (const glm::vec4& p : canvas.pixels()) {
            // The small excess allows for rounding when coverage is summed in floats.
            EXPECT_LE(p.a, 1.0001f);
            if (p.a > 0.5f) ++covered;
            // The two counts overlap: an alpha of 0.7 is both covered and partial.
            if (p.a > 0.05f && p.a < 0.95f) ++partial;
        }
        const float share = static_cast<float>(covered) / static_cast<float>(canvas.pixels().size());
        EXPECT_GT(share, 0.08f);
        EXPECT_LT(share, 0.95f);
        EXPECT_GT(partial, 20) << "edges should be anti-aliased";
        // Nothing painted in the corners: every sprite keeps a margin.
        EXPECT_LT(canvas.pixels().front().a, 0.05f);
    }
}

TEST(SpriteRegistry, NamesIgnoreCaseAndSeparators) {
    const SpriteRegistry& r = SpriteRegistry::BuiltIn();
    const int up = r.Find("arrow-up");
    ASSERT_GE(up, 0);
    // Each spelling must give the same index, not merely some sprite.
    for (const char* name : {"Arrow_Up", "arrowUp", "ARROW UP"}) EXPECT_EQ(r.Find(name), up) << name;
    // Names match as a whole, so neither a shorter nor a longer one finds a sprite.
    for (const char* name : {"arrow", "arrow-upp", "", "---"}) EXPECT_EQ(r.Find(name), -1) << name;
}

TEST(PrimitiveMeshes, PrimitivesAreClosedAndFillTheirUnitBounds) {
    for (const PrimitiveShape shape : {PrimitiveShape::Box, PrimitiveShape::Sphere, PrimitiveShape::Cylinder,
                                       PrimitiveShape::Capsule, PrimitiveShape::Quad}) {
        SCOPED_TRACE(static_cast<int>(shape));
        const PrimitiveGeometry& g = UnitPrimitive(shape);
        // The limits start inverted, so the first vertex replaces both.
        glm::vec3 lo(1e9f), hi(-1e9f), areaSum(0.0f);
        for (const glm::vec3& v : g.vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        const Bounds bounds = PrimitiveBounds(shape);
        // The tolerance leaves room for round shapes, whose flat facets may stop just short of the
        // true bounds.
        EXPECT_NEAR(glm::length(hi - bounds.max()), 0.0f, 0.03f);
        EXPECT_NEAR(glm::length(lo - bounds.min()), 0.0f, 0.03f);
        for (const PrimitiveFace& f : g.faces) {
            EXPECT_NEAR(glm::length(f.normal), 1.0f, 1e-4f);
            // Flat: every corner lies in the plane of the first, which faces outward.
            const glm::vec3 first = g.vertices[g.corners[f.first]];
            glm::vec3 centre(0.0f), area(0.0f);
            for (int k = 0; k < f.count; ++k) {
                const glm::vec3 v = g.vertices[g.corners[static_cast<size_t>(f.first + k)]];
                // The modulo closes the polygon: with 4 corners, k = 3 pairs the last with the
                // first.
                const glm::vec3 w = g.vertices[g.corners[static_cast<size_t>(f.first + (k + 1) % f.count)]];
                EXPECT_NEAR(glm::dot(v - first, f.normal), 0.0f, 1e-4f);
                centre += v;
                // Half cross products summed round a closed flat polygon give a vector as long as
                // its area, wherever the origin lies.
                area += glm::cross(v, w) * 0.5f;
            }
            if (!g.doubleSided) {
                // The centre is a plain sum, not divided by the count, because only its sign
                // against the normal matters. The solids surround the origin, so an outward face
                // gives a positive value.
                EXPECT_GT(glm::dot(centre, f.normal), 0.0f);
            }
            // Direction comes from the stored normal and only size from the corners. On a cube,
            // the +x and -x faces then cancel.
            areaSum += f.normal * glm::length(area);
        }
        // A closed surface's outward areas cancel.
        if (!g.doubleSided) {
            EXPECT_NEAR(glm::length(areaSum), 0.0f, 1e-3f);
        }
    }
}

TEST(PrimitiveMeshes, ConvexPolygonsSplitIntoAllTheirTriangles) {
    for (int n = 3; n <= 12; ++n) {
        // The largest polygon, 12 corners, needs 30 indices, so 36 is enough.
        uint16_t out[36] = {};
        // A pentagon, for example, gives 3 triangles and 9 indices.
        ASSERT_EQ(TriangulateConvex(n, out), 3 * (n - 2));
        // Corner angles of a regular polygon: the triangles' areas add up to the polygon's.
        double total = 0;
        for (int t = 0; t < n - 2; ++t) {
            auto at = [&](int k) {
                const double a = 2 * M_PI * out[3 * t + k] / n;
                return glm::dvec2(std::cos(a), std::sin(a));
            };
            const glm::dvec2 a = at(0), b = at(1), c = at(2);
            // The absolute value makes the winding of a triangle irrelevant, while a missing or
            // overlapping triangle still changes the total.
            total += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5;
        }
        // The area of a regular polygon in a unit circle; a square gives 0.5 * 4 * 1 = 2.
        EXPECT_NEAR(total, 0.5 * n * std::sin(2 * M_PI / n), 1e-9) << n;
    }
}
