// Hero symbols, painted from simple shapes on a square of side 2 centred on the origin (y up).
#include "content/kit/HeroSymbols.h"

#include <array>
#include <cmath>
#include <functional>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>

#include "engine/render/Texture.h"

namespace game {

namespace {

// Each symbol is a yes-or-no test on a point, put together from circles, boxes, polygons and
// lenses, and one table pairs these tests with their names. The name list, the lookup by name and
// the texture registration all read that table, so a new entry there reaches all three.
// Registration samples a test over the pixel grid and turns the share of hits into alpha. The
// table and the name list are built on first use and then kept, so references to them stay valid.
constexpr int SIZE = 64;
constexpr int SUBSAMPLES = 4;
constexpr float PI = 3.14159265f;

using Shape = std::function<bool(glm::vec2)>;

bool InCircle(glm::vec2 p, glm::vec2 centre, float radius) { return glm::dot(p - centre, p - centre) <= radius * radius; }

// Turns the point back by `angle` (radians, anticlockwise) into the box's own axes, where the test
// is a plain comparison with the half extents.
bool InBox(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float angle = 0.0f) {
    const float c = std::cos(angle), s = std::sin(angle);
    const glm::vec2 d = p - centre;
    const glm::vec2 local{c * d.x + s * d.y, -s * d.x + c * d.y};
    return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y;
}

// Inside a convex or concave polygon (even-odd rule).
template <size_t N>
bool InPolygon(glm::vec2 p, const std::array<glm::vec2, N>& v) {
    bool inside = false;
    // j trails i by one and starts at the last corner, so the closing edge is tested too. An edge
    // counts only when its ends lie on different sides of p.y, which also skips level edges and so
    // keeps the division from hitting zero.
    for (size_t i = 0, j = N - 1; i < N; j = i++)
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    return inside;
}

// The lens where two circles of `radius` whose centres are `offset` either side of `centre` overlap.
bool InLens(glm::vec2 p, glm::vec2 centre, glm::vec2 offset, float radius) {
    // The lens is radius minus the offset's length to either side of its centre: 0.95 − 0.55 = 0.4
    // for the eye.
    return InCircle(p, centre + offset, radius) && InCircle(p, centre - offset, radius);
}

std::vector<glm::u8vec4> Paint(const Shape& inside) {
    std::vector<glm::u8vec4> pixels(static_cast<size_t>(SIZE * SIZE));
    for (int row = 0; row < SIZE; ++row)  // bottom row first
        for (int col = 0; col < SIZE; ++col) {
            int covered = 0;
            for (int sy = 0; sy < SUBSAMPLES; ++sy)
                for (int sx = 0; sx < SUBSAMPLES; ++sx) {
                    const float x = (static_cast<float>(col) + (static_cast<float>(sx) + 0.5f) / SUBSAMPLES) / SIZE;
                    const float y = (static_cast<float>(row) + (static_cast<float>(sy) + 0.5f) / SUBSAMPLES) / SIZE;
                    // Samples sit at the middle of their sub-cells: the first of a row is at 0.125
                    // / 64, which maps to x ≈ −0.996.
                    if (inside({x * 2.0f - 1.0f, y * 2.0f - 1.0f})) ++covered;
                }
            const float coverage = static_cast<float>(covered) / (SUBSAMPLES * SUBSAMPLES);
            // Only alpha carries the shape, in 17 steps: 8 hits of 16 give 127.5, rounded to 128.
            pixels[static_cast<size_t>(row * SIZE + col)] =
                glm::u8vec4(255, 255, 255, static_cast<uint8_t>(std::lround(coverage * 255.0f)));
        }
    return pixels;
}

const std::vector<std::pair<std::string, Shape>>& Symbols() {
    static const std::vector<std::pair<std::string, Shape>> symbols = {
        {"symbol_arrow",
         [](glm::vec2 p) {
             return InBox(p, {-0.15f, -0.15f}, {0.6f, 0.09f}, PI / 4) ||
                    InPolygon(p, std::array<glm::vec2, 3>{{{0.85f, 0.85f}, {0.2f, 0.65f}, {0.65f, 0.2f}}});
         }},
        {"symbol_stone", [](glm::vec2 p) { return glm::dot(p * glm::vec2(1.0f, 1.35f), p * glm::vec2(1.0f, 1.35f)) <= 0.6f; }},
        {"symbol_flame",
         [](glm::vec2 p) {
             // At y = −0.2 the circle is about 0.477 wide either side, so the triangle's base of
             // 0.48 continues its outline almost without a step.
             return InCircle(p, {0.0f, -0.35f}, 0.5f) ||
                    InPolygon(p, std::array<glm::vec2, 3>{{{-0.48f, -0.2f}, {0.48f, -0.2f}, {0.05f, 0.9f}}});
         }},
        {"symbol_snowflake",
         [](glm::vec2 p) {
             // Each bar runs through the centre and makes two arms, so three bars 60 degrees apart
             // give six.
             for (float a : {0.0f, PI / 3, 2 * PI / 3})
                 if (InBox(p, glm::vec2(0.0f), {0.85f, 0.08f}, a)) return true;
             return InCircle(p, glm::vec2(0.0f), 0.22f);
         }},
        {"symbol_bolt",
         [](glm::vec2 p) {
             return InPolygon(p, std::array<glm::vec2, 6>{
                                     {{0.2f, 0.9f}, {-0.45f, -0.05f}, {0.0f, -0.05f}, {-0.2f, -0.9f}, {0.45f, 0.1f}, {0.0f, 0.1f}}});
         }},
        {"symbol_leaf",
         [](glm::vec2 p) {
             const float c = std::cos(PI / 4), s = std::sin(PI / 4);
             const glm::vec2 r{c * p.x + s * p.y, -s * p.x + c * p.y};
             // In the turned frame the lens lies along x, about 0.65 to each tip. The thin box cut
             // out of it is longer than that, so the vein splits the leaf from tip to tip.
             return InLens(r, glm::vec2(0.0f), {0.0f, 0.55f}, 0.85f) && !InBox(r, glm::vec2(0.0f), {0.8f, 0.03f});
         }},
        {"symbol_bomb",
         [](glm::vec2 p) {
             return InCircle(p, {-0.1f, -0.15f}, 0.62f) || InBox(p, {0.42f, 0.5f}, {0.12f, 0.2f}, -PI / 4) ||
                    InCircle(p, {0.62f, 0.72f}, 0.12f);
         }},
        {"symbol_sun",
         [](glm::vec2 p) {
             if (InCircle(p, glm::vec2(0.0f), 0.42f)) return true;
             for (int i = 0; i < 8; ++i) {
                 const float a = static_cast<float>(i) * PI / 4;
                 // Rays reach from 0.54 to 0.9, leaving a gap of 0.12 around the disc.
                 if (InBox(p, 0.72f * glm::vec2(std::cos(a), std::sin(a)), {0.18f, 0.06f}, a)) return true;
             }
             return false;
         }},
        {"symbol_eye",
         [](glm::vec2 p) {
             return (InLens(p, glm::vec2(0.0f), {0.0f, -0.55f}, 0.95f) && !InCircle(p, glm::vec2(0.0f), 0.3f)) ||
                    InCircle(p, glm::vec2(0.0f), 0.14f);
         }},
        {"symbol_shield",
         [](glm::vec2 p) {
             return InPolygon(p, std::array<glm::vec2, 5>{
                                     {{-0.7f, 0.8f}, {0.7f, 0.8f}, {0.7f, 0.05f}, {0.0f, -0.9f}, {-0.7f, 0.05f}}});
         }},
    };
    return symbols;
}

}  // namespace

const std::vector<std::string>& HeroSymbolNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, shape] : Symbols()) out.push_back(name);
        return out;
    }();
    return names;
}

std::function<bool(glm::vec2)> HeroSymbolShape(std::string_view name) {
    for (const auto& [symbol, shape] : Symbols())
        if (symbol == name) return shape;
    // Calling an empty std::function throws, so callers test the result first.
    return {};
}

void RegisterHeroSymbols() {
    for (const auto& [name, shape] : Symbols())
        if (!engine::Texture::Find(name)) engine::Texture::Create(name, SIZE, SIZE, Paint(shape));
}

}  // namespace game
