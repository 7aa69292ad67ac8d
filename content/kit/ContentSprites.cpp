// Content sprites.
#include "content/kit/ContentSprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/type_precision.hpp>

#include "content/kit/HeroSymbols.h"
#include "engine/render/Texture.h"

namespace game {

namespace {

constexpr int SIZE = 64;
constexpr int SUBSAMPLES = 4;        // per axis, for smooth edges
constexpr float INNER_SCALE = 0.7f;  // of the hole, so the rim is about a seventh of the width

const glm::u8vec3 WHITE{255, 255, 255};

// `width` × `height` pixels of `color`, bottom row first, each as opaque as the share of its
// sample points that `inside(x, y)` accepts (x, y in pixels): shapes with smooth edges.
template <class Inside>
std::vector<glm::u8vec4> PaintCoverage(int width, int height, glm::u8vec3 color, Inside inside) {
    std::vector<glm::u8vec4> pixels(static_cast<size_t>(width * height));
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            int covered = 0;
            for (int sy = 0; sy < SUBSAMPLES; ++sy)
                for (int sx = 0; sx < SUBSAMPLES; ++sx) {
                    const float x = static_cast<float>(col) + (static_cast<float>(sx) + 0.5f) / SUBSAMPLES;
                    const float y = static_cast<float>(row) + (static_cast<float>(sy) + 0.5f) / SUBSAMPLES;
                    if (inside(x, y)) ++covered;
                }
            const float coverage = static_cast<float>(covered) / (SUBSAMPLES * SUBSAMPLES);
            pixels[static_cast<size_t>(row * width + col)] =
                glm::u8vec4(color, static_cast<uint8_t>(std::lround(coverage * 255.0f)));
        }
    return pixels;
}

// The classic heart curve (x² + y² − 1)³ − x²y³ ≤ 0, lobes up, about 2.3 wide.
bool InsideHeart(float x, float y) {
    const float a = x * x + y * y - 1.0f;
    return a * a * a - x * x * y * y * y <= 0.0f;
}

std::vector<glm::u8vec4> PaintHeartOutline() {
    return PaintCoverage(SIZE, SIZE, WHITE, [](float px, float py) {
        const float x = px / SIZE * 2.5f - 1.25f;
        const float y = py / SIZE * 2.5f - 1.1f;
        // The hole sits a little high so the rim is even around the point.
        return InsideHeart(x, y) && !InsideHeart(x / INNER_SCALE, (y - 0.08f) / INNER_SCALE);
    });
}

// A rounded rectangle of one colour, corners a quarter of the height, edges smoothed.
std::vector<glm::u8vec4> PaintButtonFace(glm::u8vec3 color, int width, int height) {
    const float radius = static_cast<float>(height) * 0.25f;
    return PaintCoverage(width, height, color, [&](float x, float y) {
        // Distance outside the rectangle shrunk by the radius.
        const float dx = std::max({radius - x, x - (static_cast<float>(width) - radius), 0.0f});
        const float dy = std::max({radius - y, y - (static_cast<float>(height) - radius), 0.0f});
        return dx * dx + dy * dy <= radius * radius;
    });
}

// A cog of eight teeth round a hole, white, for the settings button.
std::vector<glm::u8vec4> PaintGear() {
    constexpr int TEETH = 8;
    return PaintCoverage(SIZE, SIZE, WHITE, [](float px, float py) {
        const float x = px / SIZE * 2.0f - 1.0f;
        const float y = py / SIZE * 2.0f - 1.0f;
        const float r = std::sqrt(x * x + y * y);
        const bool tooth = std::cos(static_cast<float>(TEETH) * std::atan2(y, x)) > 0.0f;
        return r > 0.3f && r < (tooth ? 0.95f : 0.72f);
    });
}

// Within `grow` of a rounded box from (x0, y0) to (x1, y1) with corner radius r.
bool InsideRoundedBox(float x, float y, float x0, float y0, float x1, float y1, float r, float grow) {
    const float dx = std::max({x0 + r - x, x - (x1 - r), 0.0f});
    const float dy = std::max({y0 + r - y, y - (y1 - r), 0.0f});
    return dx * dx + dy * dy <= (r + grow) * (r + grow) && x > x0 - grow && x < x1 + grow && y > y0 - grow &&
           y < y1 + grow;
}

// The pointing hand's shape in pixels of a 64 × 64 picture: the index finger up to the top edge,
// the palm with three folded fingers below it, the thumb to the left; `grow` widens it.
std::vector<glm::u8vec4> PaintHandShape(float grow) {
    return PaintCoverage(SIZE, SIZE, WHITE, [grow](float x, float y) {
        const bool finger = InsideRoundedBox(x, y, 27.0f, 28.0f, 37.0f, 61.0f, 5.0f, grow);
        const bool palm = InsideRoundedBox(x, y, 20.0f, 3.0f, 48.0f, 34.0f, 7.0f, grow);
        const bool knuckles = InsideRoundedBox(x, y, 37.0f, 24.0f, 48.0f, 38.0f, 5.0f, grow);
        const float tx = (x - 17.0f) / (6.0f + grow), ty = (y - 20.0f) / (11.0f + grow);
        const bool thumb = tx * tx + ty * ty <= 1.0f;
        return finger || palm || knuckles || thumb;
    });
}

// A light hand on a dark rim, so it reads on every scenery.
std::vector<glm::u8vec4> PaintPointingHand() {
    const std::vector<glm::u8vec4> rim = PaintHandShape(2.5f);
    std::vector<glm::u8vec4> pixels = PaintHandShape(0.0f);
    const glm::vec3 skin(255.0f, 236.0f, 210.0f), dark(32.0f, 26.0f, 36.0f);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const float fill = static_cast<float>(pixels[i].a) / 255.0f;
        const glm::vec3 color = dark + (skin - dark) * fill;
        pixels[i] = glm::u8vec4(glm::u8vec3(color), std::max(pixels[i].a, rim[i].a));
    }
    return pixels;
}

}  // namespace

void RegisterContentSprites() {
    if (!engine::Texture::Find(EMPTY_HEART_SPRITE))
        engine::Texture::Create(EMPTY_HEART_SPRITE, SIZE, SIZE, PaintHeartOutline());
    if (!engine::Texture::Find(GEAR_SPRITE)) engine::Texture::Create(GEAR_SPRITE, SIZE, SIZE, PaintGear());
    RegisterHeroSymbols();
    if (!engine::Texture::Find(BLUE_BUTTON_SPRITE))
        engine::Texture::Create(BLUE_BUTTON_SPRITE, SIZE * 2, SIZE, PaintButtonFace({71, 115, 217}, SIZE * 2, SIZE));
    if (!engine::Texture::Find(POINTING_HAND_SPRITE))
        engine::Texture::Create(POINTING_HAND_SPRITE, SIZE, SIZE, PaintPointingHand());
}

}  // namespace game
