// Named procedural sprites: our own icon drawing code, painted with signed distances into
// anti-aliased RGBA images. The drawer bakes them into one atlas at start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// A square canvas in unit coordinates: (−1, −1) bottom-left to (1, 1) top-right. Shapes are
// signed distance functions (negative inside); their edges get one pixel of coverage
// anti-aliasing. Pixels are premultiplied RGBA, rows from the top.
class ShapeCanvas {
public:
    using Distance = std::function<float(glm::vec2)>;
    using Paint = std::function<glm::vec4(glm::vec2)>;  // straight RGBA at a point

    explicit ShapeCanvas(int size);
    int size() const { return size_; }
    float pixelSize() const { return 2.0f / static_cast<float>(size_); }

    void Fill(const Distance& shape, glm::vec4 color);
    void Fill(const Distance& shape, const Paint& paint);
    // The shape in `outline`, and inside it the shape shrunk by `width` in `color`.
    void FillOutlined(const Distance& shape, glm::vec4 color, glm::vec4 outline, float width);
    // Alpha falls off from the centre to the rim of the shape (particles, glows).
    void FillSoft(const Distance& shape, glm::vec4 color, float softness);

    const std::vector<glm::vec4>& pixels() const { return pixels_; }

private:
    int size_;
    std::vector<glm::vec4> pixels_;
};

// Signed distances for building shapes (unit canvas coordinates).
namespace shape {
float Circle(glm::vec2 p, glm::vec2 centre, float radius);
float Box(glm::vec2 p, glm::vec2 centre, glm::vec2 halfSize, float cornerRadius = 0.0f);
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius);
// Any simple polygon, corners in either winding.
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& corners);
}  // namespace shape

// The sprites the drawer knows by name. Names compare without case and without separators, so
// "Arrow_Up", "arrow-up" and "arrowUp" are the same sprite.
class SpriteRegistry {
public:
    using Painter = std::function<void(ShapeCanvas&)>;

    // Circle, ring, particle, heart, star, coin, gem, bolt, shield, the four arrows, check,
    // cross, plus, play and pause.
    static const SpriteRegistry& BuiltIn();

    void Register(std::string_view name, Painter painter);
    // −1 for an unknown name. Does not allocate.
    int Find(std::string_view name) const;
    int count() const { return static_cast<int>(entries_.size()); }
    const std::string& name(int index) const { return entries_[static_cast<size_t>(index)].name; }
    void Paint(int index, ShapeCanvas& canvas) const { entries_[static_cast<size_t>(index)].painter(canvas); }

    // Lower case, letters and digits only (what Find compares).
    static std::string Normalize(std::string_view name);

private:
    struct Entry {
        std::string name;  // normalised
        Painter painter;
    };
    std::vector<Entry> entries_;
    std::unordered_map<uint64_t, int> byHash_;
};

}  // namespace engine
