// Tessellation of the primitive shapes into flat-shaded low-poly polygons.
#include "engine/backend/sdl/PrimitiveMeshes.h"

#include <array>
#include <cmath>
#include <initializer_list>

namespace engine {

namespace {

// Few segments on purpose: the faceted look is the art style, and every face costs a triangle
// setup in the software renderer. Each detail level halves roughly the faces of the one before.
struct Detail {
    // segments counts the vertices around the axis. sphereRings counts the bands from pole to
    // pole, so a sphere has one vertex ring fewer; capsuleCapRings counts the vertex rings in each
    // rounded end.
    int segments, sphereRings, capsuleCapRings;
};
// A sphere has segments × sphereRings faces: 60, 32 and 18 for the three levels. Keep sphereRings
// at 2 or more, since MakeSphere needs at least one ring, and segments at 16 or less for Cap.
constexpr Detail DETAILS[PRIMITIVE_DETAIL_LEVELS] = {{10, 6, 3}, {8, 4, 2}, {6, 3, 1}};
constexpr float PI = 3.14159265358979f;

class Builder {
public:
    explicit Builder(int segments = 4) : segments_(segments) {}

    // Indices are 16 bits wide, so one shape can hold at most 65536 vertices.
    uint16_t Vertex(glm::vec3 p) {
        g.vertices.push_back(p);
        return static_cast<uint16_t>(g.vertices.size() - 1);
    }
    void Face(std::initializer_list<uint16_t> corners) { Face(corners.begin(), corners.size()); }
    // Corners must run in order around the polygon, in either direction. They are stored as given
    // even when the normal is flipped, so the normal, not the winding, tells which side is
    // outside.
    void Face(const uint16_t* corners, size_t count) {
        PrimitiveFace f;
        f.first = static_cast<uint16_t>(g.corners.size());
        f.count = static_cast<uint16_t>(count);
        // Newell's normal, turned outward: every primitive is convex around the origin.
        glm::vec3 n(0.0f), centre(0.0f);
        for (size_t i = 0; i < count; ++i) {
            const glm::vec3& a = g.vertices[corners[i]];
            const glm::vec3& b = g.vertices[corners[(i + 1) % count]];
            // Summed over the edges, this gives a vector perpendicular to the face. The corners
            // must enclose some area, or normalize would divide by zero.
            n += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
            centre += a;
            g.corners.push_back(corners[i]);
        }
        n = glm::normalize(n);
        // The corner sum points from the origin towards the face, and its sign is enough, so it is
        // not averaged. For the box's +y face {2, 3, 7, 6} the edge sum is (0, −2, 0) and the
        // corner sum (0, 2, 0), so the normal flips to +y.
        if (glm::dot(n, centre) < 0.0f) n = -n;
        f.normal = n;
        g.faces.push_back(f);
    }
    // A ring of `segments` vertices at height y; returns the first index.
    uint16_t Ring(float y, float radius) {
        const uint16_t first = static_cast<uint16_t>(g.vertices.size());
        for (int j = 0; j < segments_; ++j) {
            // Each ring uses the same angles, so vertex j of one ring lies straight above or below
            // vertex j of another and Band's quads are flat. With 10 segments they are 18°, 54°,
            // 90° and so on.
            const float theta = 2.0f * PI * (static_cast<float>(j) + 0.5f) / static_cast<float>(segments_);
            Vertex({radius * std::cos(theta), y, radius * std::sin(theta)});
        }
        return first;
    }
    void Band(uint16_t upper, uint16_t lower) {
        for (int j = 0; j < segments_; ++j) {
            // Wraps the last segment back to the first vertex: with 10 segments, j = 9 joins 9 and
            // 0.
            const auto k = static_cast<uint16_t>((j + 1) % segments_);
            Face({static_cast<uint16_t>(upper + j), static_cast<uint16_t>(upper + k), static_cast<uint16_t>(lower + k),
                  static_cast<uint16_t>(lower + j)});
        }
    }
    // Serves both ends of a shape, because Face turns the normals outward whichever way the ring
    // runs.
    void Fan(uint16_t pole, uint16_t ring) {
        for (int j = 0; j < segments_; ++j) {
            const auto k = static_cast<uint16_t>((j + 1) % segments_);
            Face({pole, static_cast<uint16_t>(ring + j), static_cast<uint16_t>(ring + k)});
        }
    }
    // Closes a ring with a single polygon; the fixed array limits it to 16 segments.
    void Cap(uint16_t ring) {
        std::array<uint16_t, 16> c{};
        for (int j = 0; j < segments_; ++j) c[static_cast<size_t>(j)] = static_cast<uint16_t>(ring + j);
        Face(c.data(), static_cast<size_t>(segments_));
    }
    PrimitiveGeometry g;

private:
    int segments_;
};

PrimitiveGeometry MakeBox() {
    Builder b;
    // The index bits pick the signs: bit 0 is x, bit 1 is y, bit 2 is z. Vertex 5 (binary 101) is
    // (0.5, −0.5, 0.5).
    for (int i = 0; i < 8; ++i) b.Vertex({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    b.Face({0, 2, 6, 4});  // −x
    b.Face({1, 5, 7, 3});  // +x
    b.Face({0, 4, 5, 1});  // −y
    b.Face({2, 3, 7, 6});  // +y
    b.Face({0, 1, 3, 2});  // −z
    b.Face({4, 6, 7, 5});  // +z
    return b.g;
}

PrimitiveGeometry MakeSphere(const Detail& d) {
    Builder b(d.segments);
    const uint16_t top = b.Vertex({0.0f, 0.5f, 0.0f});
    std::vector<uint16_t> rings;
    for (int i = 1; i < d.sphereRings; ++i) {
        // Angle down from the top pole. With 6 rings, i = 1 gives 30°: height 0.433, radius 0.25.
        const float phi = PI * static_cast<float>(i) / static_cast<float>(d.sphereRings);
        rings.push_back(b.Ring(0.5f * std::cos(phi), 0.5f * std::sin(phi)));
    }
    const uint16_t bottom = b.Vertex({0.0f, -0.5f, 0.0f});
    b.Fan(top, rings.front());
    for (size_t i = 0; i + 1 < rings.size(); ++i) b.Band(rings[i], rings[i + 1]);
    b.Fan(bottom, rings.back());
    return b.g;
}

PrimitiveGeometry MakeCylinder(const Detail& d) {
    Builder b(d.segments);
    const uint16_t top = b.Ring(1.0f, 0.5f);
    const uint16_t bottom = b.Ring(-1.0f, 0.5f);
    b.Cap(top);
    b.Band(top, bottom);
    b.Cap(bottom);
    return b.g;
}

PrimitiveGeometry MakeCapsule(const Detail& d) {
    Builder b(d.segments);
    const uint16_t top = b.Vertex({0.0f, 1.0f, 0.0f});
    std::vector<uint16_t> rings;
    const int capRings = d.capsuleCapRings;
    for (int k = 1; k <= capRings; ++k) {
        // Runs to 90°, so the last ring of the cap is the full-radius one at y = 0.5. With a
        // single cap ring it is the only one, and the end becomes a cone.
        const float phi = 0.5f * PI * static_cast<float>(k) / static_cast<float>(capRings);
        rings.push_back(b.Ring(0.5f + 0.5f * std::cos(phi), 0.5f * std::sin(phi)));
    }
    // Counts down so that the rings stay in order from top to bottom, as the Band loop below pairs
    // neighbours. The pair at y = 0.5 and −0.5 forms the straight side.
    for (int k = capRings; k >= 1; --k) {
        const float phi = 0.5f * PI * static_cast<float>(k) / static_cast<float>(capRings);
        rings.push_back(b.Ring(-0.5f - 0.5f * std::cos(phi), 0.5f * std::sin(phi)));
    }
    const uint16_t bottom = b.Vertex({0.0f, -1.0f, 0.0f});
    b.Fan(top, rings.front());
    for (size_t i = 0; i + 1 < rings.size(); ++i) b.Band(rings[i], rings[i + 1]);
    b.Fan(bottom, rings.back());
    return b.g;
}

PrimitiveGeometry MakeQuad() {
    Builder b;
    b.Vertex({-0.5f, -0.5f, 0.0f});
    b.Vertex({-0.5f, 0.5f, 0.0f});
    b.Vertex({0.5f, 0.5f, 0.0f});
    b.Vertex({0.5f, -0.5f, 0.0f});
    PrimitiveFace f;
    f.first = 0;
    f.count = 4;
    // Set by hand instead of through Face: the quad's plane contains the origin, so there is no
    // outward side to find.
    f.normal = {0.0f, 0.0f, -1.0f};
    b.g.corners = {0, 1, 2, 3};
    b.g.faces.push_back(f);
    b.g.doubleSided = true;
    return b.g;
}

}  // namespace

const PrimitiveGeometry& UnitPrimitive(PrimitiveShape shape, int detail) {
    using Level = std::array<PrimitiveGeometry, 5>;
    // Built on the first call and kept, so returned references stay valid. The order of shapes in
    // each level must match the values of PrimitiveShape, which index it.
    static const std::array<Level, PRIMITIVE_DETAIL_LEVELS> all = [] {
        std::array<Level, PRIMITIVE_DETAIL_LEVELS> levels;
        for (int l = 0; l < PRIMITIVE_DETAIL_LEVELS; ++l) {
            const Detail& d = DETAILS[l];
            levels[static_cast<size_t>(l)] = {MakeBox(), MakeSphere(d), MakeCylinder(d), MakeCapsule(d), MakeQuad()};
        }
        return levels;
    }();
    // Out-of-range levels are clamped: −1 gives 0, 7 gives 2.
    const int l = detail < 0 ? 0 : detail >= PRIMITIVE_DETAIL_LEVELS ? PRIMITIVE_DETAIL_LEVELS - 1 : detail;
    return all[static_cast<size_t>(l)][static_cast<size_t>(shape)];
}

// Cuts corners off alternately from the low and the high end of the range lo..hi. Six corners give
// (0,1,5), (1,4,5), (1,2,4), (2,3,4). `out` needs room for 3 × (count − 2) entries; fewer than
// three corners write nothing.
int TriangulateConvex(int count, uint16_t* out) {
    int lo = 0, hi = count - 1, written = 0;
    bool fromLow = true;
    while (hi - lo >= 2) {
        if (fromLow) {
            out[written++] = static_cast<uint16_t>(lo);
            out[written++] = static_cast<uint16_t>(lo + 1);
            out[written++] = static_cast<uint16_t>(hi);
            ++lo;
        } else {
            out[written++] = static_cast<uint16_t>(lo);
            out[written++] = static_cast<uint16_t>(hi - 1);
            out[written++] = static_cast<uint16_t>(hi);
            --hi;
        }
        fromLow = !fromLow;
    }
    return written;
}

}  // namespace engine
