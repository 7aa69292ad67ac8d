// Atlas painting, packing and upload.
#include "engine/backend/sdl/SpriteAtlas.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

// Paints a registry's sprites on the CPU, packs them into one ARGB image and uploads that as a
// single SDL texture. Build calls Paint, which draws a canvas per sprite, shrinks it in
// MakeLevels, places the results with ShelfPacker and converts them with ToArgb. The painted
// result stays in a static cache, so a second Build for the same registry only repeats the upload.
// Find and ForSize then turn a name and an on-screen size into texture coordinates. Sprites keep
// their registry index throughout, with the disc appended last.
constexpr int BASE_SIZE = 128;
// Clear texels on every side of an image, so neighbours lie four apart and linear filtering at an
// edge does not pick up another sprite.
constexpr int PADDING = 2;
constexpr int ATLAS_WIDTH = 1024;

// Premultiplied images of one sprite, largest first.
using Levels = std::array<std::vector<glm::vec4>, AtlasSprite::LEVELS>;

// Averages 2x2 blocks of the level above, giving 128, 64, 32 and 16. The average is taken on
// premultiplied colour, so clear pixels add no black: one opaque white and three clear pixels give
// 0.25 in all channels, which ToArgb turns into white at alpha 64.
Levels MakeLevels(const ShapeCanvas& canvas) {
    Levels out;
    out[0] = canvas.pixels();
    int size = BASE_SIZE;
    for (int l = 1; l < AtlasSprite::LEVELS; ++l) {
        const int half = size / 2;
        const auto& src = out[static_cast<size_t>(l - 1)];
        auto& dst = out[static_cast<size_t>(l)];
        dst.resize(static_cast<size_t>(half * half));
        for (int y = 0; y < half; ++y)
            for (int x = 0; x < half; ++x) {
                const auto at = [&](int xx, int yy) { return src[static_cast<size_t>(yy * size + xx)]; };
                dst[static_cast<size_t>(y * half + x)] =
                    (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1)) * 0.25f;
            }
        size = half;
    }
    return out;
}

uint32_t ToArgb(const glm::vec4& premultiplied) {
    const float a = std::clamp(premultiplied.a, 0.0f, 1.0f);
    // SDL's blend mode multiplies colour by alpha itself, so the premultiplication is undone here.
    // The zero test avoids dividing by zero on clear pixels.
    glm::vec3 rgb = a > 0.0f ? glm::vec3(premultiplied) / a : glm::vec3(0.0f);
    rgb = glm::clamp(rgb, 0.0f, 1.0f);
    const auto byte = [](float v) { return static_cast<uint32_t>(v * 255.0f + 0.5f); };
    return byte(a) << 24 | byte(rgb.r) << 16 | byte(rgb.g) << 8 | byte(rgb.b);
}

// Places square images left to right in rows.
class ShelfPacker {
public:
    void Place(int size, int& x, int& y) {
        const int cell = size + 2 * PADDING;
        // A 128 pixel image takes a 132 cell, so seven fit in a row (924) and the eighth would end
        // at 1056 and opens a new shelf.
        if (cursorX_ + cell > ATLAS_WIDTH) {
            cursorX_ = 0;
            shelfY_ += shelfHeight_;
            shelfHeight_ = 0;
        }
        x = cursorX_ + PADDING;
        y = shelfY_ + PADDING;
        cursorX_ += cell;
        shelfHeight_ = std::max(shelfHeight_, cell);
    }
    // Counts the shelf still being filled, so it is the full height needed once the last image is
    // placed.
    int height() const { return shelfY_ + shelfHeight_; }

private:
    int cursorX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace

const AtlasRegion& AtlasSprite::ForSize(float screenPixels) const {
    // Goes from the smallest image up and takes the first with at least three quarters of the
    // wanted pixels. For 40 the limit is 30 and the 32 image is used; for 50 it is 37.5 and the 64
    // image is used; for 200 none qualifies and the 128 image is returned.
    for (int l = LEVELS - 1; l > 0; --l)
        if (static_cast<float>(levels[static_cast<size_t>(l)].pixels) >= screenPixels * 0.75f)
            return levels[static_cast<size_t>(l)];
    return levels[0];
}

SpriteAtlas::~SpriteAtlas() { Release(); }

void SpriteAtlas::Release() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    sprites_.clear();
}

namespace {

// The painted atlas, kept for the process: painting is the slow part, and a backend may start
// several times (tests, a device reset).
struct Painted {
    const SpriteRegistry* registry = nullptr;
    int count = -1;
    int height = 0;
    std::vector<uint32_t> argb;
    std::vector<AtlasSprite> sprites;  // by registry index, then the disc
    float whiteU = 0, whiteV = 0;
};

const Painted& Paint(const SpriteRegistry& registry) {
    static Painted cache;
    // Registering a new name changes the count and so forces a repaint.
    if (cache.registry == &registry && cache.count == registry.count()) return cache;

    std::vector<Levels> images;
    for (int i = 0; i < registry.count(); ++i) {
        ShapeCanvas canvas(BASE_SIZE);
        registry.Paint(i, canvas);
        images.push_back(MakeLevels(canvas));
    }
    {
        ShapeCanvas canvas(BASE_SIZE);
        canvas.Fill([](glm::vec2 p) { return glm::length(p) - 1.0f; }, glm::vec4(1.0f));
        images.push_back(MakeLevels(canvas));
    }

    // Largest images first keeps the shelves tight.
    ShelfPacker packer;
    struct Placement {
        size_t image;
        int level;
        int x, y;
    };
    std::vector<Placement> placements;
    for (int l = 0; l < AtlasSprite::LEVELS; ++l)
        for (size_t i = 0; i < images.size(); ++i) {
            Placement p{i, l, 0, 0};
            packer.Place(BASE_SIZE >> l, p.x, p.y);
            placements.push_back(p);
        }
    int whiteX = 0, whiteY = 0;
    packer.Place(8, whiteX, whiteY);
    // With the 18 built-in sprites and the disc, the shelves come to three of 132, one of 68 and
    // one of 36, a height of 500.
    const int height = packer.height();

    Painted out;
    out.registry = &registry;
    out.count = registry.count();
    out.height = height;
    out.argb.assign(static_cast<size_t>(ATLAS_WIDTH * height), 0u);
    out.sprites.resize(images.size());
    for (const Placement& p : placements) {
        const int size = BASE_SIZE >> p.level;
        const auto& src = images[p.image][static_cast<size_t>(p.level)];
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                out.argb[static_cast<size_t>((p.y + y) * ATLAS_WIDTH + p.x + x)] =
                    ToArgb(src[static_cast<size_t>(y * size + x)]);
        AtlasRegion& region = out.sprites[p.image].levels[static_cast<size_t>(p.level)];
        region.u0 = static_cast<float>(p.x) / ATLAS_WIDTH;
        region.v0 = static_cast<float>(p.y) / static_cast<float>(height);
        region.u1 = static_cast<float>(p.x + size) / ATLAS_WIDTH;
        region.v1 = static_cast<float>(p.y + size) / static_cast<float>(height);
        region.pixels = size;
    }
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            out.argb[static_cast<size_t>((whiteY + y) * ATLAS_WIDTH + whiteX + x)] = 0xFFFFFFFFu;
    // Four texels into the eight wide patch, so filtering around this point reads only white.
    out.whiteU = (static_cast<float>(whiteX) + 4.0f) / ATLAS_WIDTH;
    out.whiteV = (static_cast<float>(whiteY) + 4.0f) / static_cast<float>(height);
    cache = std::move(out);
    return cache;
}

}  // namespace

bool SpriteAtlas::Build(SDL_Renderer* renderer, const SpriteRegistry& registry) {
    Release();
    registry_ = &registry;
    const Painted& painted = Paint(registry);
    texture_ =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, ATLAS_WIDTH, painted.height);
    if (!texture_) return false;
    // The pitch is in bytes, four for each ARGB pixel.
    SDL_UpdateTexture(texture_, nullptr, painted.argb.data(), ATLAS_WIDTH * 4);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    whiteU_ = painted.whiteU;
    whiteV_ = painted.whiteV;
    // The last painted sprite is the disc. It is split off so that sprites_ matches the registry's
    // indices exactly.
    sprites_.assign(painted.sprites.begin(), painted.sprites.end() - 1);
    disc_ = painted.sprites.back();
    const int particle = registry.Find("particle");
    // Points into sprites_, so it can only be taken after the vector has been filled.
    particle_ = particle >= 0 ? &sprites_[static_cast<size_t>(particle)] : &disc_;
    return true;
}

// The pointer refers to an element of sprites_ and holds only until the next Build or Release. The
// registry given to Build must still exist, as the name is looked up there.
const AtlasSprite* SpriteAtlas::Find(std::string_view name) const {
    if (!registry_ || name.empty()) return nullptr;
    const int i = registry_->Find(name);
    return i >= 0 ? &sprites_[static_cast<size_t>(i)] : nullptr;
}

}  // namespace engine
