// Pixel read-back for the SDL backend's tests.
#include "tests/engine_sdl/SdlPixels.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include <SDL_image.h>

namespace gk::test {

// Copies the surface and leaves it to the caller. A null surface or a failed conversion gives an
// empty image, which Load relies on when a file cannot be read.
Pixels Pixels::FromSurface(SDL_Surface* surface) {
    Pixels p;
    if (!surface) return p;
    // After conversion each pixel is one 32-bit value, 0xAARRGGBB, whatever format the source had.
    // The masks and shifts below depend on that.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return p;
    p.width_ = argb->w;
    p.height_ = argb->h;
    p.data_.resize(static_cast<size_t>(p.width_ * p.height_));
    // Rows are copied one at a time because the pitch, counted in bytes, may include padding after
    // the last pixel.
    for (int y = 0; y < p.height_; ++y)
        std::copy_n(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch),
                    p.width_, p.data_.begin() + static_cast<long>(y) * p.width_);
    SDL_FreeSurface(argb);
    return p;
}

// A null area reads the whole output; otherwise the image has the area's size. If the read fails,
// the result is empty.
Pixels Pixels::Read(SDL_Renderer* renderer, const SDL_Rect* area) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    if (area) w = area->w, h = area->h;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    Pixels p;
    if (s && SDL_RenderReadPixels(renderer, area, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0)
        p = FromSurface(s);
    SDL_FreeSurface(s);
    return p;
}

// Images of different size count as wholly different: 10 × 10 against 10 × 12 gives 120.
int Pixels::DifferentPixels(const Pixels& other) const {
    if (width_ != other.width_ || height_ != other.height_) return std::max(width_ * height_, other.width_ * other.height_);
    int count = 0;
    // The mask drops alpha, so only a change in red, green or blue counts.
    for (size_t i = 0; i < data_.size(); ++i) count += ((data_[i] ^ other.data_[i]) & 0x00FFFFFFu) != 0 ? 1 : 0;
    return count;
}

Pixels Pixels::Load(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    Pixels p = FromSurface(s);
    SDL_FreeSurface(s);
    return p;
}

// Needs a non-empty image. Positions outside the screen are clamped to the nearest edge pixel.
glm::vec3 Pixels::At(glm::vec2 screen) const {
    // Screen pixels may be fewer than image pixels (a scaled window): map proportionally.
    const float sx = static_cast<float>(width_) / static_cast<float>(engine::Screen::width());
    const float sy = static_cast<float>(height_) / static_cast<float>(engine::Screen::height());
    const int x = std::clamp(static_cast<int>(screen.x * sx), 0, width_ - 1);
    // Screen y grows upwards and image rows downwards. With 1440 rows for a 960 high screen, y 720
    // scales to 1080 and lands on row 1439 - 1080 = 359.
    const int y = std::clamp(height_ - 1 - static_cast<int>(screen.y * sy), 0, height_ - 1);
    const uint32_t c = data_[static_cast<size_t>(y * width_ + x)];
    return glm::vec3(static_cast<float>((c >> 16) & 255u), static_cast<float>((c >> 8) & 255u),
                     static_cast<float>(c & 255u)) /
           255.0f;
}

int Pixels::DistinctColors() const {
    return DistinctColors(
        engine::Rect{0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())});
}

int Pixels::DistinctColors(const engine::Rect& r) const {
    std::unordered_set<uint32_t> seen;
    // Takes one sample at the centre of each screen pixel, so the number of samples does not grow
    // with the window.
    for (float y = r.y + 0.5f; y < r.y + r.height; y += 1.0f)
        for (float x = r.x + 0.5f; x < r.x + r.width; x += 1.0f) {
            const glm::vec3 c = At({x, y});
            // Each channel is rounded to 16 levels and packed into 12 bits, so nearly equal shades
            // count as one colour.
            seen.insert(static_cast<uint32_t>(c.r * 15.0f + 0.5f) << 8 |
                        static_cast<uint32_t>(c.g * 15.0f + 0.5f) << 4 | static_cast<uint32_t>(c.b * 15.0f + 0.5f));
        }
    return static_cast<int>(seen.size());
}

float Pixels::Share(const engine::Rect& r, glm::vec3 color, float tolerance) const {
    int hits = 0, total = 0;
    for (float y = r.y + 0.5f; y < r.y + r.height; y += 1.0f)
        for (float x = r.x + 0.5f; x < r.x + r.width; x += 1.0f) {
            ++total;
            const glm::vec3 d = glm::abs(At({x, y}) - color);
            // The channel that is furthest off decides, so a match in two channels cannot hide a
            // miss in the third.
            if (std::max({d.r, d.g, d.b}) <= tolerance) ++hits;
        }
    // A rectangle without samples gives 0 instead of a division by zero.
    return total > 0 ? static_cast<float>(hits) / static_cast<float>(total) : 0.0f;
}

}  // namespace gk::test
