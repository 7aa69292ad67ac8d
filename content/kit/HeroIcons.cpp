// Hero card icons, painted on a square of side 2 centred on the origin (y up) by blending layers
// of flat colour, a few samples per pixel for smooth edges.
#include "content/kit/HeroIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>

#include "content/database/ContentDatabase.h"
#include "content/kit/HeroSymbols.h"
#include "engine/render/Texture.h"

namespace game {

namespace {

constexpr int HERO_ICON_SIZE = 96;     // shown at about 170 points in the info popup
constexpr int SPECIAL_ICON_SIZE = 64;  // shown at about 90 points
constexpr int SUBSAMPLES = 3;          // per axis
constexpr float SYMBOL_SCALE = 0.62f;  // of the symbol's square on the icon
constexpr glm::vec3 INK{0.12f, 0.13f, 0.18f};
constexpr glm::vec3 GOLD{1.0f, 0.8f, 0.25f};

using Inside = std::function<bool(glm::vec2)>;
// Straight RGBA at a point.
using Picture = std::function<glm::vec4(glm::vec2)>;

float Luminance(glm::vec3 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Signed distance to a box with rounded corners (negative inside).
float RoundedBox(glm::vec2 p, glm::vec2 half, float radius) {
    const glm::vec2 q = glm::abs(p) - half + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// The silhouette of the hero's body as the board shows it, about half the icon tall.
bool InBody(engine::PrimitiveShape shape, glm::vec2 p) {
    switch (shape) {
        case engine::PrimitiveShape::Box: return RoundedBox(p, {0.58f, 0.58f}, 0.06f) <= 0.0f;
        case engine::PrimitiveShape::Sphere: return glm::dot(p, p) <= 0.66f * 0.66f;
        case engine::PrimitiveShape::Cylinder: {
            // A side-on drum: a rectangle closed by half ellipses at top and bottom.
            const glm::vec2 e{p.x / 0.5f, (std::abs(p.y) - 0.5f) / 0.16f};
            return (std::abs(p.x) <= 0.5f && std::abs(p.y) <= 0.5f) || glm::dot(e, e) <= 1.0f;
        }
        default: return RoundedBox(p, {0.42f, 0.7f}, 0.42f) <= 0.0f;  // capsule
    }
}

// A four-pointed spark of `radius` at `centre` (an astroid).
bool InSpark(glm::vec2 p, glm::vec2 centre, float radius) {
    const glm::vec2 d = glm::abs(p - centre) / radius;
    return std::sqrt(d.x) + std::sqrt(d.y) <= 1.0f;
}

// The symbol drawn on an icon: scaled down, with a soft drop shadow.
struct SymbolLayer {
    Inside inside;
    glm::vec3 color;

    // Blends the symbol over `under`.
    glm::vec4 Over(glm::vec2 p, glm::vec4 under) const {
        if (!inside) return under;
        if (inside(p / SYMBOL_SCALE)) return {color, 1.0f};
        if (inside((p - glm::vec2(0.04f, -0.05f)) / SYMBOL_SCALE))
            return {glm::mix(glm::vec3(under), INK, 0.45f), std::max(under.a, 0.45f)};
        return under;
    }
};

// A rounded tile in the hero's colour, a darker rim, the body's silhouette and the symbol.
Picture HeroIcon(const HeroLook& look) {
    const glm::vec3 color(look.color);
    const bool light = Luminance(color) > 0.6f;
    const SymbolLayer symbol{HeroSymbolShape(look.symbol), light ? INK : glm::vec3(1.0f)};
    const glm::vec3 rim = color * 0.55f;
    const glm::vec3 body = light ? color * 0.82f : glm::mix(color, glm::vec3(1.0f), 0.22f);
    const engine::PrimitiveShape shape = look.shape;
    return [=](glm::vec2 p) -> glm::vec4 {
        const float tile = RoundedBox(p, {0.94f, 0.94f}, 0.3f);
        if (tile > 0.0f) return glm::vec4(0.0f);
        glm::vec4 out{tile > -0.09f ? rim : glm::mix(color, glm::vec3(1.0f), 0.12f * (p.y + 1.0f)), 1.0f};
        if (InBody(shape, p * 1.12f)) out = {body, 1.0f};
        return symbol.Over(p, out);
    };
}

// A round badge: a gold ring round a dark disc of the hero's colour, the symbol in a light tint
// of it, and a spark on the ring.
Picture SpecialIcon(const HeroLook& look) {
    const glm::vec3 color(look.color);
    const SymbolLayer symbol{HeroSymbolShape(look.symbol), glm::mix(color, glm::vec3(1.0f), 0.55f)};
    const glm::vec3 disc = glm::mix(color, INK, 0.6f);
    return [=](glm::vec2 p) -> glm::vec4 {
        const glm::vec2 sparkAt{0.58f, 0.58f};
        if (InSpark(p, sparkAt, 0.4f)) return {1.0f, 0.97f, 0.85f, 1.0f};
        if (InSpark(p, sparkAt, 0.48f)) return {GOLD * 0.6f, 1.0f};
        const float r = glm::length(p);
        if (r > 0.9f) return glm::vec4(0.0f);
        if (r > 0.72f) return {GOLD * (r > 0.84f ? 0.7f : 1.0f), 1.0f};
        return symbol.Over(p * 1.05f, {disc, 1.0f});
    };
}

std::vector<glm::u8vec4> Paint(const Picture& picture, int size) {
    std::vector<glm::u8vec4> pixels(static_cast<size_t>(size * size));
    const float step = 1.0f / static_cast<float>(size * SUBSAMPLES);
    for (int row = 0; row < size; ++row)  // bottom row first
        for (int col = 0; col < size; ++col) {
            glm::vec4 sum(0.0f);  // premultiplied, so edges blend towards the colour, not black
            for (int sy = 0; sy < SUBSAMPLES; ++sy)
                for (int sx = 0; sx < SUBSAMPLES; ++sx) {
                    const float x = (static_cast<float>(col * SUBSAMPLES + sx) + 0.5f) * step;
                    const float y = (static_cast<float>(row * SUBSAMPLES + sy) + 0.5f) * step;
                    const glm::vec4 c = picture({x * 2.0f - 1.0f, y * 2.0f - 1.0f});
                    sum += glm::vec4(glm::vec3(c) * c.a, c.a);
                }
            sum /= static_cast<float>(SUBSAMPLES * SUBSAMPLES);
            const glm::vec3 straight = sum.a > 0.0f ? glm::vec3(sum) / sum.a : glm::vec3(0.0f);
            pixels[static_cast<size_t>(row * size + col)] =
                glm::u8vec4(glm::round(glm::clamp(glm::vec4(straight, sum.a), 0.0f, 1.0f) * 255.0f));
        }
    return pixels;
}

// Paints `name` unless it already shows the same look.
void Register(const std::string& name, const std::string& key, int size, const std::function<Picture()>& picture) {
    static std::unordered_map<std::string, std::string> painted;  // name -> look it shows
    auto it = painted.find(name);
    if (it != painted.end() && it->second == key && engine::Texture::Find(name)) return;
    engine::Texture::Create(name, size, size, Paint(picture(), size));
    painted[name] = key;
}

}  // namespace

void RegisterHeroIcons(const ContentDatabase& content) {
    for (const auto& kind : content.heroes()) {
        const HeroLook& look = kind->look;
        const std::string key = fmt::format("{} {} {} {} {} {}", static_cast<int>(look.shape), look.color.r,
                                            look.color.g, look.color.b, look.color.a, look.symbol);
        if (!kind->card.heroIcon.empty())
            Register(kind->card.heroIcon, key, HERO_ICON_SIZE, [&] { return HeroIcon(look); });
        if (!kind->card.specialAttackIcon.empty())
            Register(kind->card.specialAttackIcon, key, SPECIAL_ICON_SIZE, [&] { return SpecialIcon(look); });
    }
}

}  // namespace game
