// Reading drawn pixels back for checks: the whole target, a point or a rectangle in screen
// coordinates (origin bottom-left).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/Screen.h"

namespace gk::test {

class Pixels {
public:
    Pixels() = default;
    // What `renderer` drew (its current target), or the part of it within `area` (pixels of
    // the target, from its top-left corner).
    static Pixels Read(SDL_Renderer* renderer, const SDL_Rect* area = nullptr);
    // A PNG on disk (empty when it cannot be loaded).
    static Pixels Load(const std::string& path);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return data_.empty(); }

    // 0..1 RGB at a screen point (y up, as the engine measures it).
    glm::vec3 At(glm::vec2 screen) const;
    // Distinct colours, each channel cut to 4 bits.
    int DistinctColors() const;
    int DistinctColors(const engine::Rect& screen) const;
    // Pixels whose colour (alpha aside) differs from `other`'s at the same place; every pixel
    // when the sizes differ.
    int DifferentPixels(const Pixels& other) const;
    // The share of pixels in `screen` that are within `tolerance` of `color`.
    float Share(const engine::Rect& screen, glm::vec3 color, float tolerance = 0.12f) const;

private:
    static Pixels FromSurface(SDL_Surface* surface);
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> data_;  // ARGB, rows top-down
};

}  // namespace gk::test
