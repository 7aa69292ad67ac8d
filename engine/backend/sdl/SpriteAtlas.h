// One texture holding every procedural sprite at a few sizes, plus a white patch for flat
// blended triangles and a disc for rounded corners, so most of a frame draws from one texture.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include <SDL.h>

#include "engine/backend/sdl/SpriteShapes.h"

namespace engine {

// Where one sprite image sits in the atlas, in texture coordinates (0..1, v down).
struct AtlasRegion {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int pixels = 0;  // edge length of this image
};

// The same picture at 128, 64, 32 and 16 pixels. The software renderer samples the nearest texel,
// so drawing from the image closest to the size on screen keeps edges smooth.
struct AtlasSprite {
    static constexpr int LEVELS = 4;
    std::array<AtlasRegion, LEVELS> levels;
    // The largest image no bigger than twice `screenPixels`.
    const AtlasRegion& ForSize(float screenPixels) const;
};

class SpriteAtlas {
public:
    SpriteAtlas() = default;
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // Paints every sprite of `registry` and uploads the atlas; false (with SDL's error) when the
    // texture cannot be created.
    bool Build(SDL_Renderer* renderer, const SpriteRegistry& registry);
    void Release();

    SDL_Texture* texture() const { return texture_; }
    // nullptr for a name the registry does not know. Does not allocate.
    const AtlasSprite* Find(std::string_view name) const;
    // A full disc (edge to edge of its cell) for the corners of rounded rectangles.
    const AtlasSprite& disc() const { return disc_; }
    const AtlasSprite& particle() const { return *particle_; }
    // The centre of an opaque white patch: flat colour drawn through the atlas, for blending.
    float whiteU() const { return whiteU_; }
    float whiteV() const { return whiteV_; }

private:
    SDL_Texture* texture_ = nullptr;
    const SpriteRegistry* registry_ = nullptr;
    std::vector<AtlasSprite> sprites_;  // by registry index
    AtlasSprite disc_;
    const AtlasSprite* particle_ = &disc_;
    float whiteU_ = 0, whiteV_ = 0;
};

}  // namespace engine
