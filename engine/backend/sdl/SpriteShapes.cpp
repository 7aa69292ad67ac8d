// Signed-distance painting and the built-in icon set.
#include "engine/backend/sdl/SpriteShapes.h"

#include <algorithm>
#include <cmath>

namespace engine {

// ---- canvas ----

ShapeCanvas::ShapeCanvas(int size) : size_(size > 0 ? size : 1), pixels_(static_cast<size_t>(size_ * size_)) {}

void ShapeCanvas::Fill(const Distance& shape, glm::vec4 color) {
    Fill(shape, [color](glm::vec2) { return color; });
}

// Samples the shape at pixel centres and blends the paint over what is already there, so later
// fills cover earlier ones. Row 0 is the top of the canvas, which is why y is counted down from 1.
void ShapeCanvas::Fill(const Distance& shape, const Paint& paint) {
    const float px = pixelSize();
    for (int y = 0; y < size_; ++y) {
        const float uy = 1.0f - (static_cast<float>(y) + 0.5f) * px;
        for (int x = 0; x < size_; ++x) {
            const glm::vec2 p(-1.0f + (static_cast<float>(x) + 0.5f) * px, uy);
            // The distance in pixels becomes coverage: an edge through the pixel centre gives 0.5,
            // half a pixel inside gives 1 and half a pixel outside gives 0. This relies on shapes
            // returning true distances near their edge; a badly scaled one gets a blurred or
            // jagged rim.
            const float coverage = std::clamp(0.5f - shape(p) / px, 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            const glm::vec4 c = paint(p);
            const float a = c.a * coverage;
            glm::vec4& dst = pixels_[static_cast<size_t>(y * size_ + x)];
            // Source-over on premultiplied colour. White at coverage 0.5 over a clear pixel stores
            // 0.5 in all four channels.
            dst = glm::vec4(glm::vec3(c) * a, a) + dst * (1.0f - a);
        }
    }
}

// Adding to a distance shrinks the shape. A circle of radius 0.92 with width 0.1 is filled in the
// outline colour first, then to radius 0.82 in the main colour, leaving a rim of 0.1. The order
// matters, as the second fill has to cover the first.
void ShapeCanvas::FillOutlined(const Distance& shape, glm::vec4 color, glm::vec4 outline, float width) {
    Fill(shape, outline);
    Fill([&shape, width](glm::vec2 p) { return shape(p) + width; }, color);
}

void ShapeCanvas::FillSoft(const Distance& shape, glm::vec4 color, float softness) {
    // Depth inside the shape, measured from its rim, sets the alpha.
    Fill(shape, [&shape, color, softness](glm::vec2 p) {
        // The softness is a depth in canvas units and must be above zero. The shape is captured by
        // reference, which holds because Fill finishes before returning.
        const float inside = std::clamp(-shape(p) / softness, 0.0f, 1.0f);
        // A smoothstep curve, flat at both ends, so neither the rim nor the full core shows a
        // visible ring. With softness 0.9, a depth of 0.45 gives inside 0.5 and half the alpha.
        return glm::vec4(glm::vec3(color), color.a * inside * inside * (3.0f - 2.0f * inside));
    });
}

// ---- distances ----

namespace shape {

float Circle(glm::vec2 p, glm::vec2 centre, float radius) { return glm::length(p - centre) - radius; }

// The corner radius is taken off the half size and added back as distance, so rounding does not
// enlarge the box. For half size (0.17, 0.78) and radius 0.08, the point (0.27, 0) gives q.x =
// 0.18 and a result of 0.1, while the centre gives -0.17.
float Box(glm::vec2 p, glm::vec2 centre, glm::vec2 halfSize, float cornerRadius) {
    const glm::vec2 q = glm::abs(p - centre) - halfSize + glm::vec2(cornerRadius);
    // The first term measures points outside the inner box and the second those within it; one of
    // them is zero for any point.
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius) {
    const glm::vec2 pa = p - a, ba = b - a;
    // The position of the nearest point along the segment, clamped to its ends, which makes the
    // caps round. The two ends must differ, or this divides zero by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - radius;
}

// Takes the smallest squared distance to any edge and needs one square root at the end. The list
// must not be empty, and neighbouring corners must differ because the edge length is a divisor.
// Starting j at the last corner includes the closing edge.
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    const size_t n = v.size();
    float d = glm::dot(p - v[0], p - v[0]);
    float sign = 1.0f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const glm::vec2 e = v[j] - v[i];
        const glm::vec2 w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // Crossing count along +x decides inside or outside.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        // The sign flips once for each edge crossed. The first case is an edge running one way in
        // y and the second the other way, so winding does not matter. Pairing >= with < counts a
        // corner shared by two edges once.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

}  // namespace shape

// ---- registry ----

namespace {

constexpr uint64_t FNV_OFFSET = 1469598103934665603ull;
constexpr uint64_t FNV_PRIME = 1099511628211ull;

// Plain ASCII ranges, so the result does not depend on the locale, and bytes of non-ASCII
// characters are dropped like separators.
bool Keep(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Hashes the normalised form without building it, which keeps Find free of allocation. It must
// keep and lower the same characters as Normalize and NormalizedEquals, or registered names would
// no longer be found.
uint64_t NormalizedHash(std::string_view name) {
    uint64_t h = FNV_OFFSET;
    for (char c : name)
        if (Keep(c)) h = (h ^ static_cast<uint8_t>(Lower(c))) * FNV_PRIME;
    return h;
}

bool NormalizedEquals(std::string_view raw, const std::string& normalized) {
    size_t j = 0;
    for (char c : raw) {
        if (!Keep(c)) continue;
        if (j >= normalized.size() || normalized[j] != Lower(c)) return false;
        ++j;
    }
    // Rejects a name that is only the beginning of the stored one: "arrow" stops at 5 of the 7
    // characters of "arrowup".
    return j == normalized.size();
}

using glm::vec2;
using glm::vec4;

const vec4 WHITE{1.0f};
const vec4 INK{0.16f, 0.12f, 0.18f, 1.0f};  // the dark rim of coloured icons

vec2 Rotate(vec2 p, int quarterTurns) {
    for (int i = 0; i < quarterTurns; ++i) p = vec2(p.y, -p.x);
    return p;
}

// A soft highlight in the upper left, so coloured icons read as rounded objects.
void Shine(ShapeCanvas& c, vec2 centre, vec2 radii, float alpha) {
    // Dividing by the radii turns the ellipse into a unit circle, and the smaller radius scales
    // the result back to canvas units. That is only roughly a distance, but close enough for the
    // one pixel edge in Fill.
    c.Fill([=](vec2 p) { return (glm::length((p - centre) / radii) - 1.0f) * std::min(radii.x, radii.y); },
           vec4(1.0f, 1.0f, 1.0f, alpha));
}

void PaintArrow(ShapeCanvas& c, int quarterTurns) {
    const std::vector<vec2> head = {{0.0f, 0.92f}, {-0.78f, 0.08f}, {0.78f, 0.08f}};
    c.Fill(
        [=](vec2 p) {
            p = Rotate(p, quarterTurns);
            const float tip = shape::Polygon(p, head) - 0.04f;
            // The shaft reaches up to 0.18 while the head starts at 0.04, so the two overlap and
            // their union shows no seam.
            const float shaft = shape::Box(p, {0.0f, -0.38f}, {0.27f, 0.56f}, 0.08f);
            return std::min(tip, shaft);
        },
        WHITE);
}

// Samples a closed heart curve at 72 points. The divisors and the shift fit it to the canvas: the
// notch at i = 0 has y = 5 and lands at 0.47, the lower tip at i = 36 has y = -17 and lands at
// -0.91.
std::vector<vec2> HeartOutline() {
    std::vector<vec2> pts;
    for (int i = 0; i < 72; ++i) {
        const float t = 6.2831853f * static_cast<float>(i) / 72.0f;
        const float s = std::sin(t);
        const float x = 16.0f * s * s * s;
        const float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
        pts.emplace_back(x / 17.5f, (y + 2.5f) / 16.0f);
    }
    return pts;
}

// Ten corners, alternating outer and inner radius and starting straight up. A five-pointed star
// reaches higher above its centre than below it, so it is moved down by 0.04 to look centred.
std::vector<vec2> StarOutline(float outer, float inner) {
    std::vector<vec2> pts;
    for (int k = 0; k < 10; ++k) {
        const float a = 1.5707963f + 3.14159265f * static_cast<float>(k) / 5.0f;
        const float r = (k % 2 == 0) ? outer : inner;
        pts.emplace_back(r * std::cos(a), r * std::sin(a) - 0.04f);
    }
    return pts;
}

// The order of registration fixes each sprite's index, and with it the order in the atlas.
// Painters combine distances: min joins shapes, max intersects them, and subtracting a constant
// grows a shape and rounds its corners.
SpriteRegistry MakeBuiltIn() {
    SpriteRegistry r;
    r.Register("circle", [](ShapeCanvas& c) { c.Fill([](vec2 p) { return shape::Circle(p, {0, 0}, 0.94f); }, WHITE); });
    // The absolute value turns a circle into a band, here from radius 0.59 to 0.93.
    r.Register("ring",
               [](ShapeCanvas& c) { c.Fill([](vec2 p) { return std::abs(glm::length(p) - 0.76f) - 0.17f; }, WHITE); });
    r.Register("particle", [](ShapeCanvas& c) {
        c.FillSoft([](vec2 p) { return shape::Circle(p, {0, 0}, 0.98f); }, WHITE, 0.9f);
    });
    r.Register("heart", [](ShapeCanvas& c) {
        // Built once per painting and copied into the shape, not recomputed for every pixel.
        const auto outline = HeartOutline();
        c.FillOutlined([outline](vec2 p) { return shape::Polygon(p, outline); }, {0.93f, 0.25f, 0.33f, 1.0f}, INK,
                       0.11f);
        Shine(c, {-0.38f, 0.36f}, {0.2f, 0.13f}, 0.55f);
    });
    r.Register("star", [](ShapeCanvas& c) {
        const auto outline = StarOutline(0.9f, 0.42f);
        c.FillOutlined([outline](vec2 p) { return shape::Polygon(p, outline) - 0.05f; }, {1.0f, 0.8f, 0.22f, 1.0f},
                       {0.62f, 0.36f, 0.06f, 1.0f}, 0.1f);
        Shine(c, {-0.14f, 0.3f}, {0.12f, 0.09f}, 0.5f);
    });
    r.Register("coin", [](ShapeCanvas& c) {
        c.FillOutlined(
            [](vec2 p) {
                return shape::Circle(p, {0, 0}, 0.92f);
            },
            {1.0f, 0.78f, 0.2f, 1.0f}, {0.62f, 0.38f, 0.05f, 1.0f}, 0.1f);
        c.Fill([](vec2 p) { return std::abs(glm::length(p) - 0.58f) - 0.045f; }, {0.83f, 0.55f, 0.1f, 1.0f});
        c.Fill([](vec2 p) { return shape::Box(p, {0, 0}, {0.1f, 0.34f}, 0.08f); }, {0.83f, 0.55f, 0.1f, 1.0f});
        Shine(c, {-0.4f, 0.42f}, {0.18f, 0.12f}, 0.6f);
    });
    r.Register("gem", [](ShapeCanvas& c) {
        const std::vector<vec2> outline = {{-0.88f, 0.3f}, {-0.48f, 0.8f}, {0.48f, 0.8f}, {0.88f, 0.3f}, {0.0f, -0.9f}};
        c.FillOutlined([outline](vec2 p) { return shape::Polygon(p, outline); }, {0.3f, 0.55f, 0.98f, 1.0f}, INK,
                       0.09f);
        // Equal to the outline width above, so the facets end where the dark rim begins.
        const float inset = 0.09f;
        // Intersects a facet with the shrunken gem. The upper right and lower middle facets are
        // not drawn and keep the base blue.
        auto facet = [&](std::vector<vec2> pts, vec4 color) {
            c.Fill([pts, outline,
                    inset](vec2 p) { return std::max(shape::Polygon(p, pts), shape::Polygon(p, outline) + inset); },
                   color);
        };
        facet({{-0.48f, 0.8f}, {0.48f, 0.8f}, {0.26f, 0.3f}, {-0.26f, 0.3f}}, {0.62f, 0.82f, 1.0f, 1.0f});
        facet({{-0.88f, 0.3f}, {-0.48f, 0.8f}, {-0.26f, 0.3f}}, {0.42f, 0.68f, 1.0f, 1.0f});
        facet({{-0.88f, 0.3f}, {-0.26f, 0.3f}, {0.0f, -0.9f}}, {0.2f, 0.38f, 0.85f, 1.0f});
        facet({{0.26f, 0.3f}, {0.88f, 0.3f}, {0.0f, -0.9f}}, {0.36f, 0.6f, 0.98f, 1.0f});
        Shine(c, {-0.2f, 0.6f}, {0.14f, 0.07f}, 0.7f);
    });
    r.Register("bolt", [](ShapeCanvas& c) {
        const std::vector<vec2> outline = {{0.12f, 0.95f}, {-0.58f, -0.06f}, {-0.06f, -0.06f}, {-0.28f, -0.95f},
                                           {0.6f, 0.14f},  {0.07f, 0.14f},   {0.48f, 0.95f}};
        c.FillOutlined([outline](vec2 p) { return shape::Polygon(p, outline) - 0.03f; }, {1.0f, 0.86f, 0.25f, 1.0f},
                       {0.55f, 0.32f, 0.05f, 1.0f}, 0.09f);
    });
    r.Register("shield", [](ShapeCanvas& c) {
        const std::vector<vec2> outline = {{-0.8f, 0.78f}, {-0.4f, 0.86f},  {0.0f, 0.95f},   {0.4f, 0.86f},
                                           {0.8f, 0.78f},  {0.76f, 0.1f},   {0.6f, -0.36f},  {0.32f, -0.7f},
                                           {0.0f, -0.95f}, {-0.32f, -0.7f}, {-0.6f, -0.36f}, {-0.76f, 0.1f}};
        c.FillOutlined([outline](vec2 p) { return shape::Polygon(p, outline); }, {0.42f, 0.6f, 0.82f, 1.0f}, INK, 0.1f);
        // The right half a shade darker: a raised centre ridge.
        c.Fill([outline](vec2 p) { return std::max(shape::Polygon(p, outline) + 0.1f, -p.x); },
               {0.3f, 0.45f, 0.68f, 1.0f});
        // Painted last, so it covers the line where the lighter and darker halves meet.
        c.Fill([](vec2 p) { return shape::Box(p, {0.0f, 0.05f}, {0.05f, 0.7f}); }, {0.75f, 0.84f, 0.95f, 1.0f});
    });
    r.Register("arrow-up", [](ShapeCanvas& c) { PaintArrow(c, 0); });
    r.Register("arrow-right", [](ShapeCanvas& c) { PaintArrow(c, 1); });
    r.Register("arrow-down", [](ShapeCanvas& c) { PaintArrow(c, 2); });
    r.Register("arrow-left", [](ShapeCanvas& c) { PaintArrow(c, 3); });
    r.Register("check", [](ShapeCanvas& c) {
        c.Fill(
            [](vec2 p) {
                // Both strokes share the point (-0.18, -0.48) and the same radius, so their round
                // caps form a smooth corner.
                return std::min(shape::Segment(p, {-0.62f, 0.02f}, {-0.18f, -0.48f}, 0.15f),
                                shape::Segment(p, {-0.18f, -0.48f}, {0.66f, 0.56f}, 0.15f));
            },
            WHITE);
    });
    r.Register("cross", [](ShapeCanvas& c) {
        c.Fill(
            [](vec2 p) {
                return std::min(shape::Segment(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.16f),
                                shape::Segment(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.16f));
            },
            WHITE);
    });
    r.Register("plus", [](ShapeCanvas& c) {
        c.Fill(
            [](vec2 p) {
                return std::min(shape::Box(p, {0, 0}, {0.17f, 0.78f}, 0.08f),
                                shape::Box(p, {0, 0}, {0.78f, 0.17f}, 0.08f));
            },
            WHITE);
    });
    r.Register("play", [](ShapeCanvas& c) {
        const std::vector<vec2> tri = {{-0.5f, 0.78f}, {0.78f, 0.0f}, {-0.5f, -0.78f}};
        // Growing the triangle by 0.08 rounds its corners and moves the right tip from 0.78 to
        // 0.86.
        c.Fill([tri](vec2 p) { return shape::Polygon(p, tri) - 0.08f; }, WHITE);
    });
    r.Register("pause", [](ShapeCanvas& c) {
        c.Fill(
            [](vec2 p) {
                // The bars span 0.16 to 0.56 on either side of the middle, leaving a gap of 0.32.
                return std::min(shape::Box(p, {-0.36f, 0}, {0.2f, 0.78f}, 0.08f),
                                shape::Box(p, {0.36f, 0}, {0.2f, 0.78f}, 0.08f));
            },
            WHITE);
    });
    return r;
}

}  // namespace

const SpriteRegistry& SpriteRegistry::BuiltIn() {
    // Built on the first call and kept for the process, so its address stays the same and the
    // atlas can recognise it as already painted.
    static const SpriteRegistry registry = MakeBuiltIn();
    return registry;
}

// Registering a known name again swaps its painter and keeps its index and stored name, so the
// count does not change.
void SpriteRegistry::Register(std::string_view name, Painter painter) {
    const uint64_t h = NormalizedHash(name);
    if (auto it = byHash_.find(h); it != byHash_.end()) {
        entries_[static_cast<size_t>(it->second)].painter = std::move(painter);
        return;
    }
    // The size before the push is the index the new entry is about to get, so this line must come
    // first.
    byHash_.emplace(h, static_cast<int>(entries_.size()));
    entries_.push_back(Entry{Normalize(name), std::move(painter)});
}

int SpriteRegistry::Find(std::string_view name) const {
    auto it = byHash_.find(NormalizedHash(name));
    if (it == byHash_.end()) return -1;
    // A matching hash alone is no proof, so the name itself is compared before the index is
    // returned.
    return NormalizedEquals(name, entries_[static_cast<size_t>(it->second)].name) ? it->second : -1;
}

std::string SpriteRegistry::Normalize(std::string_view name) {
    std::string out;
    for (char c : name)
        if (Keep(c)) out.push_back(Lower(c));
    return out;
}

}  // namespace engine
