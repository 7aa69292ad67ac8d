// World and interface drawing on an SDL_Renderer with CPU-side shading.
#include "engine/backend/sdl/SdlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/backend/sdl/FrameSignature.h"
#include "engine/backend/sdl/PrimitiveMeshes.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Past this distance outside the target, polygons are clipped before SDL sees them: the software
// rasteriser works in 32-bit fixed point and would overflow far off screen.
constexpr float GUARD_BAND = 2048.0f;
// The limit on corners that the fixed arrays for projected points, grown outlines and triangle
// indices are sized by. A polygon beyond it is dropped whole, not cut short.
constexpr int MAX_POLYGON = 160;
// Rounding makes nearly equal depths tie, so that the sorting order and the queue can decide:
// 2.341 and 2.344 both become 234.
constexpr float DEPTH_QUANTUM = 100.0f;  // depth keys in hundredths of a world unit
// Screen radii (output pixels) from which round parts use a finer tessellation.
constexpr float DETAIL_0_PIXELS = 44.0f;
constexpr float DETAIL_1_PIXELS = 20.0f;
// Particles smaller than this (output pixels across) are drawn as flat squares.
constexpr float FLAT_PARTICLE_PIXELS = 5.0f;
// Silhouettes larger than this (square pixels) are outlined by their rim alone.
constexpr float RIM_OUTLINE_AREA = 2500.0f;
// Faces smaller than this (square pixels) are skipped: they would cover no pixel centre.
constexpr float MIN_FACE_AREA = 0.3f;

// The radius of a primitive's round section at unit scale: what the segment count has to follow.
float ShapeRadius(PrimitiveShape shape) {
    // 0.71 is half the diagonal of a unit square, the distance from its centre to a corner; the
    // other shapes have a radius of half a unit.
    return shape == PrimitiveShape::Box || shape == PrimitiveShape::Quad ? 0.71f : 0.5f;
}

// Sums signed trapezoids under the edges and halves the total; the absolute value makes winding
// irrelevant. The rectangle (0,0), (2,0), (2,3), (0,3) sums to 12 and gives an area of 6.
float PolygonArea(const glm::vec2* p, int n) {
    float twice = 0.0f;
    for (int i = 0, j = n - 1; i < n; j = i++) twice += (p[j].x - p[i].x) * (p[j].y + p[i].y);
    return std::abs(twice) * 0.5f;
}

// Property names turned into ids. One instance serves the whole run, so drawing a mesh compares
// ids and does not look names up.
struct ParamIds {
    int color = Shader::PropertyToID("_Color");
    int baseColor = Shader::PropertyToID("_BaseColor");
    int tint = Shader::PropertyToID("_tint");
    int exposure = Shader::PropertyToID("_exposure");
    int alpha = Shader::PropertyToID("_alpha");
    int mask = Shader::PropertyToID("_alphaOverride");
    int pulse = Shader::PropertyToID("_pulse");
    int pulseColor = Shader::PropertyToID("_pulseColor");
    int outlineColor = Shader::PropertyToID("_outlineColor");
    int outlineThickness = Shader::PropertyToID("_outlineThickness");
    int outlineAlpha = Shader::PropertyToID("_outlineAlpha");
};

const ParamIds& Ids() {
    // Built on the first call, not at program start, so the shader's name table isn't needed
    // before drawing begins.
    static const ParamIds ids;
    return ids;
}

// Looks a parameter up in the order Renderer::Resolve… uses, but says whether anything set it,
// so that an unset opacity reads as 1 rather than 0.
struct ParamReader {
    // Holds references and a plain pointer to the renderer's data, so a reader is meant to live
    // within one function.
    const ShaderProperties& block;
    const Material* material;
    const ShaderProperties& globals;

    // The first source that has the value wins: the renderer's own block, its material, the
    // shader's defaults, then the globals. When none has it, out keeps what the caller put there,
    // which is how the defaults in MaterialLook and ResolveLook survive.
    bool Float(int id, float& out) const {
        const float* v = block.FindFloat(id);
        if (!v && material) v = material->properties().FindFloat(id);
        if (!v && material) v = material->shader().defaults().FindFloat(id);
        if (!v) v = globals.FindFloat(id);
        if (v) out = *v;
        return v != nullptr;
    }
    bool Vector(int id, glm::vec4& out) const {
        const glm::vec4* v = block.FindVector(id);
        if (!v && material) v = material->properties().FindVector(id);
        if (!v && material) v = material->shader().defaults().FindVector(id);
        if (!v) v = globals.FindVector(id);
        if (v) out = *v;
        return v != nullptr;
    }
};

// Adding a half before the cast rounds to the nearest step: 0.5 becomes 128. Values outside 0 to
// 1, such as an overexposed colour, are clamped first.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
SDL_Color ToColor(glm::vec3 rgb, float a) { return SDL_Color{ToByte(rgb.r), ToByte(rgb.g), ToByte(rgb.b), ToByte(a)}; }
SDL_Color ToColor(glm::vec4 c) { return ToColor(glm::vec3(c), c.a); }

// The sRGB transfer curve, for colours given as linear light: 0.5 comes out at about 0.735. The
// straight part near black also takes values below 0, for which the power is undefined.
float LinearToDisplay(float c) {
    return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(std::max(c, 0.0f), 1.0f / 2.4f) - 0.055f;
}

// One FNV-1a step taken on a whole 64-bit value instead of a byte. The result depends on order, so
// the same values mixed in another order give another key.
uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 1099511628211ull; }
// Hashes the bit pattern, which makes 0.0 and -0.0 differ. For a cache key that costs at most one
// extra repaint.
uint64_t MixFloat(uint64_t h, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return Mix(h, bits);
}

// A stable, pleasant colour for a sprite name the drawer does not know.
glm::vec3 NameColor(std::string_view name) {
    uint64_t h = 1469598103934665603ull;
    for (char c : name) h = Mix(h, static_cast<uint8_t>(c));
    // The hash picks a hue on a wheel of six sections. A remainder of 90 gives 1.5, so x is 0.5
    // and the pure colour (0.5, 1, 0). Mixing with white and darkening turns that into about
    // (0.67, 0.92, 0.41).
    const float hue = static_cast<float>(h % 360u) / 60.0f;
    const float x = 1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f);
    glm::vec3 rgb = hue < 1   ? glm::vec3(1, x, 0)
                    : hue < 2 ? glm::vec3(x, 1, 0)
                    : hue < 3 ? glm::vec3(0, 1, x)
                    : hue < 4 ? glm::vec3(0, x, 1)
                    : hue < 5 ? glm::vec3(x, 0, 1)
                              : glm::vec3(1, 0, x);
    return glm::mix(glm::vec3(1.0f), rgb, 0.55f) * 0.92f;
}

}  // namespace

// ---- per-frame state ----

// How one renderer's material looks this frame.
struct MaterialLook {
    glm::vec4 color{1.0f};
    float exposure = 1.0f;
    // The alpha is the strength of the override: 0 leaves the shaded colour alone, 1 replaces it.
    glm::vec4 mask{0.0f};
    float pulse = 0.0f;
    glm::vec3 pulseColor{1.0f};
    bool outline = false;
    float outlineThickness = 0.0f;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool lit = true;  // "Unlit" materials show their colour as it is
};

// The scene's light and backdrop, read from the global parameters once per frame.
struct SdlRenderer::Lighting {
    // These values stand in when the scene sets no global of that kind. ResolveLighting puts them
    // back before it reads the globals, so a value removed from the globals does not linger.
    glm::vec3 sky{0.47f, 0.72f, 0.94f};
    glm::vec3 horizon{0.84f, 0.92f, 0.97f};
    glm::vec3 ground{0.46f, 0.64f, 0.38f};
    glm::vec3 fog{0.84f, 0.92f, 0.97f};
    glm::vec4 shadow{0.0f};
    float fogStart = 100.0f, fogDepth = 100.0f, fogBlend = 1.0f;
    glm::vec3 toLight = glm::normalize(glm::vec3(-0.45f, 0.85f, -0.35f));
    // In the current camera's view space.
    glm::vec3 toLightView{0.0f, 1.0f, 0.0f};
    // Filled per camera by DrawCamera, unlike the fields above it, which hold for the whole frame.
    glm::vec3 upView{0.0f, 1.0f, 0.0f};

    // The view-space vectors are left out because they follow from the camera's matrix, which the
    // cache keys include on their own. A field added to the lighting that changes the picture has
    // to be added here too, or a cached background would go on showing the old light.
    uint64_t Hash() const {
        uint64_t h = 1469598103934665603ull;
        for (float f : {sky.r,    sky.g,    sky.b,    horizon.r, horizon.g, horizon.b, ground.r, ground.g,
                        ground.b, fog.r,    fog.g,    fog.b,     shadow.r,  shadow.g,  shadow.b, shadow.a,
                        fogStart, fogDepth, fogBlend, toLight.x, toLight.y, toLight.z})
            h = MixFloat(h, f);
        return h;
    }

    // Flat toon shading of one face: Lambert folded into three bands, ambient from sky and ground.
    glm::vec3 Shade(glm::vec3 base, glm::vec3 n, float depth) const {
        // The normal has to be in view space, like toLightView. A face at 0.6 falls in the
        // brightest band and gets 0.28 × 0.6 + 0.72 × 1 = 0.888 of direct light; one turned away
        // at -0.2 still gets 0.72 × 0.46, about 0.33.
        const float ndl = glm::dot(n, toLightView);
        const float band = ndl > 0.42f ? 1.0f : ndl > 0.0f ? 0.72f : 0.46f;
        const float direct = glm::mix(std::max(ndl, 0.0f), band, 0.72f);
        // Maps the normal's upward part from -1…1 to 0…1, so that faces looking down take the
        // ground colour and faces looking up the sky's.
        const float up = glm::dot(n, upView) * 0.5f + 0.5f;
        glm::vec3 light = glm::vec3(0.36f) + 0.14f * glm::mix(ground, sky, up) + glm::vec3(0.6f * direct);
        // The tint grows as direct light fades, so lit faces keep their colour and faces turned
        // away take most of the shadow colour.
        if (shadow.a > 0.0f) light *= glm::mix(glm::vec3(1.0f), glm::vec3(shadow), shadow.a * (1.0f - direct));
        return ApplyFog(base * light, depth);
    }
    glm::vec3 ApplyFog(glm::vec3 c, float depth) const {
        if (fogBlend <= 0.0f) return c;
        // With a start of 100 and a depth of 100, something 150 units away is half fogged, times
        // fogBlend. The lower limit on fogDepth avoids a division by zero.
        const float f = std::clamp((depth - fogStart) / std::max(fogDepth, 0.001f), 0.0f, 1.0f) * fogBlend;
        return f > 0.0f ? glm::mix(c, fog, f) : c;
    }
};

// A camera's projection to output pixels.
struct SdlRenderer::View {
    // View space looks along negative z, so the distance in front of the camera is -z throughout
    // this code.
    glm::mat4 worldToView{1.0f};
    bool ortho = false;
    float nearPlane = 0.3f, farPlane = 1000.0f;
    float focal = 1.0f;  // output pixels per unit at distance 1 (perspective) or per unit (orthographic)
    float cx = 0.0f, cy = 0.0f;
    float halfX = 1.0f, halfY = 1.0f;  // tangents of the half angles, or half sizes in units
    glm::ivec2 output{1};
    float pixelScale = 1.0f;  // output pixels per screen pixel
    glm::vec3 forwardWorld{0.0f, 0.0f, 1.0f};
    const Lighting* light = nullptr;

    // Output rows run down while view y runs up, hence the minus. In perspective the point must
    // lie in front of the near plane, and callers test or clip for that first. With a focal of
    // 1000, a point 2 units right at distance 10 lands 200 pixels right of the centre.
    glm::vec2 Project(const glm::vec3& v) const {
        if (ortho) return {cx + v.x * focal, cy - v.y * focal};
        const float inv = focal / -v.z;
        return {cx + v.x * inv, cy - v.y * inv};
    }
    // Depths nearer than the near plane count as the near plane, so sizes stay finite and positive
    // for things level with or behind the camera.
    float PixelsPerUnit(float depth) const { return ortho ? focal : focal / std::max(depth, nearPlane); }
    // A sphere in view space against the frustum.
    bool Visible(const glm::vec3& c, float r) const {
        const float depth = -c.z;
        if (depth + r < nearPlane || depth - r > farPlane) return false;
        if (ortho) return std::abs(c.x) - r <= halfX && std::abs(c.y) - r <= halfY;
        // The square root widens the radius to what the slanted side plane needs. With halfX = 1
        // at depth 10, a sphere of radius 1 is kept up to x = 11.41, while comparing with 10 + 1
        // would drop spheres that still touch the view.
        const float d = std::max(depth, 0.0f);
        return std::abs(c.x) - r * std::sqrt(1.0f + halfX * halfX) <= d * halfX &&
               std::abs(c.y) - r * std::sqrt(1.0f + halfY * halfY) <= d * halfY;
    }
};

// One entry of the frame's paint list: the keys to sort by and the component to draw. The kind
// tells DrawDrawables which cast of the component holds, so the two have to be set together. The
// component pointer is borrowed from the scene and the entry is rebuilt with the next collection.
struct SdlRenderer::Drawable {
    enum Kind : uint8_t { MeshKind, SpriteKind, ParticleKind };
    const Component* component = nullptr;
    Kind kind = MeshKind;
    uint8_t bucket = 1;  // 0 background queue, 1 world, 2 overlay queue
    bool flat = false;   // lies on the ground: drawn under what stands on it
    int32_t topKey = 0;  // a flat thing's top, in thousandths of a world unit
    int32_t depthKey = 0;
    int sortingOrder = 0;
    int queue = 0;
    // The order in which the scene walk found it. It settles remaining ties, so equal things do
    // not swap places from frame to frame.
    uint32_t sequence = 0;
    float depth = 0.0f;
};

// A mesh part's transformed corners during one draw.
struct SdlRenderer::PartScratch {
    // The index of the part's first corner in viewPoints_ and screenPoints_; the corners of its
    // primitive follow in the same order.
    uint32_t first = 0;
    int detail = 0;
    float pixels = 0.0f;  // rough radius on screen
    float depth = 0.0f;
    glm::mat3 normalMatrix{1.0f};
    bool clipped = false;  // a corner lies before the near plane
};

namespace {

// Gathers a renderer's settings into one look. Values that nothing sets keep MaterialLook's
// defaults, and amounts are limited here so that the drawing code can use them unchecked.
MaterialLook ResolveLook(const Renderer& r, const ShaderProperties& globals) {
    const ParamIds& id = Ids();
    const ParamReader read{r.propertyBlock().properties(), r.sharedMaterial().get(), globals};
    MaterialLook look;
    if (const Material* m = r.sharedMaterial().get()) look.lit = m->shader().name() != "Unlit";
    glm::vec4 v;
    // _Color is tried first and _BaseColor counts only when nothing sets _Color. The tint and the
    // opacity then multiply what was found.
    if (read.Vector(id.color, v) || read.Vector(id.baseColor, v)) look.color = v;
    if (read.Vector(id.tint, v)) look.color *= v;
    float f;
    if (read.Float(id.alpha, f)) look.color.a *= std::clamp(f, 0.0f, 1.0f);
    if (read.Float(id.exposure, f)) look.exposure = std::max(f, 0.0f);
    if (read.Vector(id.mask, v)) look.mask = v;
    if (read.Float(id.pulse, f)) look.pulse = std::clamp(f, 0.0f, 1.0f);
    if (read.Vector(id.pulseColor, v)) look.pulseColor = glm::vec3(v);
    if (read.Float(id.outlineThickness, f) && f > 0.0f) {
        look.outline = true;
        look.outlineThickness = f;
        if (read.Vector(id.outlineColor, v)) look.outlineColor = glm::vec4(glm::vec3(v), 1.0f);
        float a = 1.0f;
        // The return value isn't needed: an unset opacity leaves a at 1. The outline also fades
        // with its object, so an opacity of 0.5 on a half-transparent material gives 0.25.
        read.Float(id.outlineAlpha, a);
        look.outlineColor.a = std::clamp(a, 0.0f, 1.0f) * look.color.a;
        if (look.outlineColor.a <= 0.0f) look.outline = false;
    }
    return look;
}

// The face colour before lighting: material colour, exposure, mask; then the pulse on top.
glm::vec3 Finish(const MaterialLook& look, glm::vec3 lit) {
    // The order decides what wins: exposure can be covered by the mask, and the pulse lies over
    // both. A full pulse mixes in 65 % of its colour, which keeps some shape visible. Results
    // above 1 are clamped later by ToByte.
    lit *= look.exposure;
    if (look.mask.a > 0.0f) lit = glm::mix(lit, glm::vec3(look.mask), std::clamp(look.mask.a, 0.0f, 1.0f));
    if (look.pulse > 0.0f) lit = glm::mix(lit, look.pulseColor, look.pulse * 0.65f);
    return lit;
}

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Inside a convex polygon (either winding), or less than `slack` outside it.
bool InsideConvex(const glm::vec2* poly, int n, glm::vec2 p, float slack) {
    // The winding is taken from the first edge long enough to measure, by looking at which side
    // the following corner lies on. A point counts as inside when it is no farther than slack
    // beyond the line of any edge; edges of almost no length are skipped because they have no
    // direction.
    float sign = 0.0f;
    for (int i = 0; i < n; ++i) {
        const glm::vec2 a = poly[i], b = poly[(i + 1) % n];
        const glm::vec2 e = b - a;
        const float len = glm::length(e);
        if (len < 1e-6f) continue;
        const float side = Cross(e, p - a) / len;  // signed distance to the edge's line
        if (sign == 0.0f) sign = Cross(e, poly[(i + 2) % n] - a) >= 0.0f ? 1.0f : -1.0f;
        if (side * sign < -slack) return false;
    }
    return true;
}

}  // namespace

// ---- set-up ----

SdlRenderer::SdlRenderer() : batch_(stats_), lighting_(std::make_unique<Lighting>()) {}

// Release clears the handles it frees, so running it after the backend has already released the
// drawer finds nothing left to destroy.
SdlRenderer::~SdlRenderer() { Release(); }

// Textures from an earlier renderer are dropped first, since they can't be used with another one.
// The renderer is borrowed: whoever created it destroys it, after Release.
bool SdlRenderer::Init(SDL_Renderer* renderer, const std::string& fontDirectory, std::string* error) {
    Release();
    renderer_ = renderer;
    if (!atlas_.Build(renderer, SpriteRegistry::BuiltIn())) {
        if (error) *error = std::string("sprite atlas: ") + SDL_GetError();
        return false;
    }
    return texts_.Init(renderer, fontDirectory, error);
}

// Must run while the SDL renderer still exists, because destroying a renderer also frees its
// textures and these handles would then point at nothing.
void SdlRenderer::Release() {
    if (background_) SDL_DestroyTexture(background_);
    background_ = nullptr;
    backgroundKey_ = 0;
    for (auto& [texture, upload] : uploaded_) SDL_DestroyTexture(upload.first);
    uploaded_.clear();
    for (CornerEntry& e : corners_) SDL_DestroyTexture(e.texture);
    corners_.clear();
    atlas_.Release();
    texts_.Release();
    renderer_ = nullptr;
}

// ---- frame ----

void SdlRenderer::ResolveLighting() {
    // The names' ids, looked up again only when the names change: a lookup of a long name
    // allocates.
    if (!ambianceResolved_ || !(resolvedAmbiance_ == ambiance)) {
        resolvedAmbiance_ = ambiance;
        ambianceResolved_ = true;
        const AmbianceNames& a = ambiance;
        ambianceIds_ = {Shader::PropertyToID(a.sky),      Shader::PropertyToID(a.horizon),
                        Shader::PropertyToID(a.ground),   Shader::PropertyToID(a.fog),
                        Shader::PropertyToID(a.shadow),   Shader::PropertyToID(a.fogStart),
                        Shader::PropertyToID(a.fogDepth), Shader::PropertyToID(a.fogBlend),
                        Shader::PropertyToID(a.lightDirection)};
    }
    // The positions 0 to 8 follow the initialiser above, so a name inserted there shifts the
    // indexes used below.
    const std::array<int, 9>& id = ambianceIds_;
    Lighting& l = *lighting_;
    l = Lighting{};
    const ShaderProperties& g = RenderSystem::Get().globals();
    // Writes a colour only when the global exists and reports whether it did; the fog's fallback
    // depends on that answer.
    auto color = [&](int name, glm::vec3& out, bool linear) {
        if (const glm::vec4* v = g.FindVector(name)) {
            out = glm::vec3(*v);
            if (linear) out = glm::vec3(LinearToDisplay(out.r), LinearToDisplay(out.g), LinearToDisplay(out.b));
            return true;
        }
        return false;
    };
    auto number = [&](int name, float& out) {
        if (const float* v = g.FindFloat(name)) out = *v;
    };
    const bool linear = ambiance.linearSkyColors;
    color(id[0], l.sky, linear);
    const bool hasHorizon = color(id[1], l.horizon, linear);
    // The ground is taken as a display colour even when linearSkyColors is set; that option covers
    // the sky, the horizon and the fog.
    color(id[2], l.ground, false);
    // Without a fog colour the horizon's is used, so that distant things fade into the backdrop.
    // If the horizon isn't set either, the default fog stays.
    if (!color(id[3], l.fog, linear)) l.fog = hasHorizon ? l.horizon : l.fog;
    if (const glm::vec4* v = g.FindVector(id[4])) l.shadow = *v;
    number(id[5], l.fogStart);
    number(id[6], l.fogDepth);
    number(id[7], l.fogBlend);
    if (const glm::vec4* v = g.FindVector(id[8]))
        if (glm::length(glm::vec3(*v)) > 1e-4f) l.toLight = -glm::normalize(glm::vec3(*v));
}

void SdlRenderer::DrawFrame(glm::ivec2 outputSize, float scale) {
    // Cleared before the renderer is tested, so the statistics read 0 after a call that drew
    // nothing.
    stats_ = DrawStats{};
    if (!renderer_) return;
    batch_.Begin(renderer_);
    sequence_ = 0;
    const int textsBefore = texts_.created();
    ResolveLighting();

    // A fixed array keeps the frame free of allocations; active cameras beyond the eighth are not
    // drawn.
    std::array<const Camera*, 8> cameras{};
    size_t cameraCount = 0;
    for (const Camera* c : RenderSystem::Get().cameras())
        if (c->IsActiveAndEnabled() && cameraCount < cameras.size()) cameras[cameraCount++] = c;
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer.
    for (size_t i = 1; i < cameraCount; ++i)
        for (size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j)
            std::swap(cameras[j], cameras[j - 1]);

    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // If the first camera clears nothing, or there is none, last frame's pixels would show
    // through. The target is then filled with a dark grey.
    if (cameraCount == 0 || (cameras[0]->clearFlags != CameraClearFlags::Skybox &&
                             cameras[0]->clearFlags != CameraClearFlags::SolidColor)) {
        SDL_SetRenderDrawColor(renderer_, 24, 26, 32, 255);
        SDL_RenderClear(renderer_);
    }
    bool cached = false;
    for (size_t i = 0; i < cameraCount; ++i) {
        const bool clears = cameras[i]->clearFlags == CameraClearFlags::Skybox ||
                            cameras[i]->clearFlags == CameraClearFlags::SolidColor;
        // There is one background texture, so the first camera that clears may use it. A second
        // clearing camera paints its backdrop directly, as the two would otherwise overwrite each
        // other's cache.
        DrawCamera(*cameras[i], outputSize, clears && !cached);
        cached = cached || clears;
    }
    DrawInterface(outputSize, scale);
    // The prepared list is good for one frame; left marked as ready, it would be drawn again with
    // stale contents.
    uiItemsReady_ = false;
    if (showStats) DrawStatsOverlay(scale);
    batch_.Flush();
    stats_.textTexturesCreated = texts_.created() - textsBefore;
    texts_.EndFrame();
    ++frame_;
    // Checked every 120 drawn frames. A corner disc goes once it has been unused for 600, which
    // means between 600 and 719 frames after its last use.
    if (frame_ % 120 == 0)
        std::erase_if(corners_, [this](const CornerEntry& e) {
            if (frame_ - e.lastUsed < 600) return false;
            SDL_DestroyTexture(e.texture);
            return true;
        });
}

// Compares what would be drawn with the last frame and returns false when nothing changed; the
// caller then has no new picture to present. The interface list is needed for the comparison, so
// it is built here and handed to DrawFrame through uiItemsReady_ instead of being built twice.
bool SdlRenderer::DrawFrameIfChanged(glm::ivec2 outputSize, float scale) {
    if (!renderer_) return false;
    BuildUiDrawList(uiItems_);
    const uint64_t signature = FrameSignature(outputSize, scale, uiItems_) | 1u;  // 0 means "draw"
    if (signature == lastSignature_) return false;
    uiItemsReady_ = true;
    DrawFrame(outputSize, scale);
    lastSignature_ = signature;
    return true;
}

void SdlRenderer::RecordFrameTime(double seconds) {
    // The times form a ring. After the step below, frameTimeNext_ points at the oldest entry, and
    // DrawStatsOverlay reads from there.
    frameTimes_[static_cast<size_t>(frameTimeNext_)] = static_cast<float>(seconds);
    frameTimeNext_ = (frameTimeNext_ + 1) % FRAME_TIMES;
}

// ---- cameras ----

void SdlRenderer::DrawCamera(const Camera& camera, glm::ivec2 outputSize, bool useCache) {
    View view;
    view.worldToView = camera.worldToCameraMatrix();
    view.ortho = camera.orthographic;
    // Project divides by the depth, so the near plane is kept away from 0 whatever the camera
    // says.
    view.nearPlane = std::max(camera.nearClipPlane, 0.01f);
    view.farPlane = camera.farClipPlane;
    view.output = outputSize;
    // An output 1080 wide over a screen of 540 gives 2, which keeps the minimum outline width the
    // same in screen pixels. A screen without a width counts as 1.
    view.pixelScale =
        Screen::width() > 0 ? static_cast<float>(outputSize.x) / static_cast<float>(Screen::width()) : 1.0f;
    // The third row of the view matrix is the camera's backward axis in the world; glm indexes the
    // column first, hence [0][2], [1][2], [2][2].
    view.forwardWorld = -glm::vec3(view.worldToView[0][2], view.worldToView[1][2], view.worldToView[2][2]);
    view.cx = static_cast<float>(outputSize.x) * 0.5f;
    view.cy = static_cast<float>(outputSize.y) * 0.5f;
    const float aspect = static_cast<float>(outputSize.x) / static_cast<float>(std::max(outputSize.y, 1));
    if (view.ortho) {
        view.halfY = camera.orthographicSize;
        view.halfX = view.halfY * aspect;
        view.focal = view.cy / std::max(view.halfY, 1e-4f);
    } else {
        // The field of view is the vertical angle and the width follows from the aspect. At 60° on
        // an output 1920 high, the focal is 960 / 0.577, about 1663, so one unit at distance 10
        // covers about 166 pixels.
        view.halfY = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
        view.halfX = view.halfY * aspect;
        view.focal = view.cy / std::max(view.halfY, 1e-4f);
    }
    Lighting& light = *lighting_;
    const glm::mat3 rot(view.worldToView);
    // Turning the two directions into view space once per camera lets Shade compare them directly
    // with the view-space normals of the faces.
    light.toLightView = glm::normalize(rot * light.toLight);
    light.upView = glm::normalize(rot * glm::vec3(0.0f, 1.0f, 0.0f));
    view.light = &light;

    const bool clears =
        camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor;
    // Three ways to paint follow. With staticLayers set, the chosen layers are baked into the
    // background texture. With cacheLayers alone, the start of the sorted list is baked as long as
    // it stays the same. Otherwise the backdrop and the drawables are painted afresh.
    const bool bake = useCache && clears && (staticLayers != 0 || cacheLayers);
    CollectDrawables(view, camera.cullingMask, bake);

    if (bake && staticLayers == 0) {
        SignatureHash viewKey;
        viewKey.Add(view.worldToView);
        viewKey.Add(view.focal);
        viewKey.Add(static_cast<uint64_t>(outputSize.x) << 32 | static_cast<uint32_t>(outputSize.y));
        viewKey.Add(light.Hash());
        viewKey.Add(RenderSystem::Get().globals());
        viewKey.Add(static_cast<uint64_t>(camera.clearFlags));
        viewKey.Add(camera.backgroundColor);
        // Sorted before counting, because the cache can only hold things painted before everything
        // else, which is the front of this list.
        std::sort(drawables_.begin(), drawables_.end(), DrawableOrder);
        size_t lead = 0;
        // The lead is made of background-queue things and flat things in the world, up to the
        // first other entry. Particles end it, as DrawCachedLead treats its entries as renderers.
        while (lead < drawables_.size() && drawables_[lead].kind != Drawable::ParticleKind &&
               (drawables_[lead].bucket == 0 || (drawables_[lead].bucket == 1 && drawables_[lead].flat)))
            ++lead;
        const size_t cached = DrawCachedLead(camera, view, viewKey.value, lead);
        // SIZE_MAX says that nothing was cached, not even the backdrop. Otherwise the result is
        // the number of drawables already in the copied picture, and painting goes on after them.
        if (cached == SIZE_MAX) DrawBackdrop(camera, view);
        DrawDrawables(view, cached == SIZE_MAX ? 0 : cached);
        batch_.Flush();
        return;
    }
    if (bake) {
        // The backdrop and the static layers, redrawn only when something they show changed.
        uint64_t key = 1469598103934665603ull;
        for (int i = 0; i < 16; ++i) key = MixFloat(key, view.worldToView[i / 4][i % 4]);
        key = MixFloat(key, view.focal);
        // Width and height sit in separate halves of the value, so 1080 × 1920 and 1920 × 1080
        // give different keys.
        key = Mix(key, static_cast<uint64_t>(outputSize.x) << 32 | static_cast<uint32_t>(outputSize.y));
        key = Mix(key, light.Hash());
        key = Mix(key, static_cast<uint64_t>(camera.clearFlags));
        for (int i = 0; i < 4; ++i) key = MixFloat(key, camera.backgroundColor[i]);
        for (const Drawable& d : staticDrawables_) {
            const auto& r = static_cast<const MeshRenderer&>(*d.component);
            // Identity, transform version and material version stand for the look of a static
            // mesh. Things added, removed or reordered also change the key, since it is mixed in
            // the order they were collected.
            key = Mix(key, reinterpret_cast<uintptr_t>(d.component));
            key = Mix(key, r.transform().version());
            if (const auto& m = r.sharedMaterial()) key = Mix(key, m->version());
        }
        key |= 1u;  // never 0, the "invalid" key

        if (!background_ || backgroundSize_ != outputSize) {
            if (background_) SDL_DestroyTexture(background_);
            background_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outputSize.x,
                                            outputSize.y);
            backgroundSize_ = outputSize;
            // The new texture has no contents yet; 0 matches no key, which forces the repaint
            // below.
            backgroundKey_ = 0;
        }
        if (background_) {
            if (key != backgroundKey_) {
                // Queued triangles still belong to the current target and would land in the
                // background if they were sent after the switch.
                batch_.Flush();
                SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
                SDL_SetRenderTarget(renderer_, background_);
                DrawBackdrop(camera, view);
                std::sort(staticDrawables_.begin(), staticDrawables_.end(), DrawableOrder);
                // DrawDrawables reads drawables_, so the static list takes its place while the
                // background is painted and is swapped back afterwards.
                drawables_.swap(staticDrawables_);
                DrawDrawables(view);
                drawables_.swap(staticDrawables_);
                batch_.Flush();
                SDL_SetRenderTarget(renderer_, previous);
                backgroundKey_ = key;
                stats_.backgroundRedrawn = true;
            }
            // The background covers the whole output and is opaque, so it replaces the pixels and
            // needs no blending.
            SDL_SetTextureBlendMode(background_, SDL_BLENDMODE_NONE);
            const SDL_Rect area{0, 0, outputSize.x, outputSize.y};
            SDL_RenderCopy(renderer_, background_, nullptr, &area);
            ++stats_.drawCalls;
        } else {
            DrawBackdrop(camera, view);
            // Without a target texture the static things join the moving ones and are sorted and
            // painted with them.
            drawables_.insert(drawables_.end(), staticDrawables_.begin(), staticDrawables_.end());
        }
    } else if (clears) {
        DrawBackdrop(camera, view);
    }

    std::sort(drawables_.begin(), drawables_.end(), DrawableOrder);
    DrawDrawables(view);
    batch_.Flush();
}

// Decides whether the background texture can be kept, repainted or not used, and copies it to the
// target. The lists it compares hold the view's key first and then one hash per drawable, so a
// list of n entries stands for the backdrop and n - 1 drawables.
size_t SdlRenderer::DrawCachedLead(const Camera& camera, const View& view, uint64_t viewKey, size_t lead) {
    lead_.clear();
    lead_.push_back(viewKey);
    for (size_t i = 0; i < lead; ++i) {
        const Drawable& d = drawables_[i];
        SignatureHash h;
        // The cast holds because the caller ends the lead before the first particle effect.
        h.Add(RendererState(static_cast<const Renderer&>(*d.component)));
        // The sort keys are part of the hash, so a change in painting order repaints the layer
        // even when the renderers themselves look the same.
        h.Add(static_cast<uint64_t>(static_cast<uint32_t>(d.depthKey)) << 32 | static_cast<uint32_t>(d.topKey));
        h.Add(static_cast<uint64_t>(d.bucket) << 8 | static_cast<uint64_t>(d.flat));
        h.Add(static_cast<uint64_t>(static_cast<int64_t>(d.queue)));
        lead_.push_back(h.value);
    }
    const glm::ivec2 outputSize = view.output;
    if (!background_ || backgroundSize_ != outputSize) {
        if (background_) SDL_DestroyTexture(background_);
        background_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outputSize.x,
                                        outputSize.y);
        backgroundSize_ = outputSize;
        bakedLead_.clear();
    }
    // Counts how many entries two lists share from the start: for V, a, b, c and V, a, x, c the
    // answer is 2.
    auto common = [](const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
        return static_cast<size_t>(std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin()).first -
                                   a.begin());
    };
    // The layer holds what stayed the same over the last two frames: painted again when something
    // in it changed, or to take in more once the lead has settled.
    const bool valid = background_ && !bakedLead_.empty() && common(bakedLead_, lead_) == bakedLead_.size();
    size_t paint = 0;
    // Suppose V, a, b, c was baked and b changes. Two entries still match the last frame, so the
    // backdrop and a are baked again while b and c are painted directly. If the next frame brings
    // no change, the full list matches its predecessor and all four entries are baked.
    if (background_ && !valid)
        paint = common(lead_, previousLead_);
    else if (valid && lead_.size() > bakedLead_.size() && common(lead_, previousLead_) == lead_.size())
        paint = lead_.size();
    // Stored before the early return, as the next frame needs it to tell whether things have
    // settled.
    previousLead_.assign(lead_.begin(), lead_.end());
    // While the camera moves, the first entry differs every frame and nothing can be reused.
    // Baking would then cost more than painting, so the cache is dropped and the caller paints
    // everything.
    if (!valid && paint == 0) {
        bakedLead_.clear();
        return SIZE_MAX;
    }
    if (paint > 0) {
        batch_.Flush();
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, background_);
        DrawBackdrop(camera, view);
        // One less than paint, because the first entry is the view. With paint at 1 the layer
        // holds the backdrop alone.
        DrawDrawables(view, 0, paint - 1);
        batch_.Flush();
        SDL_SetRenderTarget(renderer_, previous);
        bakedLead_.assign(lead_.begin(), lead_.begin() + static_cast<std::ptrdiff_t>(paint));
        stats_.backgroundRedrawn = true;
    }
    SDL_SetTextureBlendMode(background_, SDL_BLENDMODE_NONE);
    const SDL_Rect area{0, 0, outputSize.x, outputSize.y};  // the target may be larger than the output
    SDL_RenderCopy(renderer_, background_, nullptr, &area);
    ++stats_.drawCalls;
    return bakedLead_.size() - 1;
}

// The painting order, from first to last. There is no depth buffer, so what comes later covers
// what came before. std::sort needs a consistent order, and the sequence number at the end tells
// apart two entries that agree in the rest.
bool SdlRenderer::DrawableOrder(const Drawable& a, const Drawable& b) {
    if (a.bucket != b.bucket) return a.bucket < b.bucket;
    // Flat things first, lowest first; then far to near.
    if (a.flat != b.flat) return a.flat;
    // Heights are compared only between two flat things, as other entries leave topKey at 0.
    if (a.flat && a.topKey != b.topKey) return a.topKey < b.topKey;
    if (a.depthKey != b.depthKey) return a.depthKey > b.depthKey;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.queue != b.queue) return a.queue < b.queue;
    return a.sequence < b.sequence;
}

// Fills the two lists by walking the active scenes' objects. The parameters sit in members during
// the walk, so that the recursion has just the transform to pass on.
void SdlRenderer::CollectDrawables(const View& view, uint32_t cullingMask, bool separateStatic) {
    drawables_.clear();
    staticDrawables_.clear();
    collectView_ = &view;
    collectMask_ = cullingMask;
    collectStatic_ = separateStatic;
    Engine::Current().ForEachScene([this](Scene& scene) {
        for (const Transform* root : scene.rootObjects()) CollectFrom(*root);
    });
    // The view is a local of the caller, so the pointer is not kept past the walk.
    collectView_ = nullptr;
}

// An inactive object ends the walk for its whole subtree. A layer outside the mask leaves out that
// object alone: its children are still visited, since they may be on another layer.
void SdlRenderer::CollectFrom(const Transform& t) {
    const GameObject& object = t.gameObject();
    if (!object.activeInHierarchy()) return;
    const View& view = *collectView_;
    // Masking with 31 keeps the shift within the 32 bits of the mask for any layer number.
    const uint32_t layerBit = 1u << (static_cast<uint32_t>(object.layer()) & 31u);
    if (collectMask_ & layerBit) {
        const auto& components = object.components();
        for (size_t i = 1; i < components.size(); ++i) {
            const Component* c = components[i].get();
            Drawable d;
            d.component = c;
            glm::vec3 centre;
            float radius;
            float sortDepth = 0.0f;
            if (const auto* renderer = dynamic_cast<const Renderer*>(c)) {
                if (!renderer->enabled()) continue;
                const Material* material = renderer->sharedMaterial().get();
                d.queue = material ? material->renderQueue()
                                   : (dynamic_cast<const SpriteRenderer*>(c) ? RenderQueue::Transparent
                                                                             : RenderQueue::Geometry);
                d.sortingOrder = renderer->sortingOrder;
                if (const auto* mesh = dynamic_cast<const MeshRenderer*>(c)) {
                    const MeshFilter* filter = mesh->filter();
                    if (!filter || !filter->mesh || filter->mesh->isEmpty()) continue;
                    d.kind = Drawable::MeshKind;
                } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(c)) {
                    if (sprite->sprite.empty() || sprite->color.a <= 0.0f) continue;
                    d.kind = Drawable::SpriteKind;
                } else {
                    continue;
                }
                const Bounds b = renderer->bounds();
                centre = glm::vec3(view.worldToView * glm::vec4(b.center, 1.0f));
                // The half diagonal of the bounding box, so the sphere encloses the whole box, and
                // the visibility test may keep a little too much but cuts nothing off.
                radius = glm::length(b.extents);
                sortDepth = -centre.z;
                // Something flat and wide lying on the ground (a slab, a tile, a path, a decal) is
                // under whatever stands on it, and above flat things lower than it.
                if (b.extents.y <= 0.3f * std::min(b.extents.x, b.extents.z)) {
                    d.flat = true;
                    // The clamp keeps the product within 32 bits: a million units in thousandths
                    // is 1,000,000,000.
                    d.topKey = static_cast<int32_t>(std::lround(std::clamp(b.max().y, -1e6f, 1e6f) * 1000.0f));
                    // Moves the depth from the centre to the far side of the box as seen along the
                    // view, so among things of equal height a large slab is painted before the
                    // smaller ones on it.
                    sortDepth += glm::dot(glm::abs(view.forwardWorld), b.extents);
                }
            } else if (const auto* effect = dynamic_cast<const ParticleEffect*>(c)) {
                if (!effect->enabled() || effect->particles().empty()) continue;
                d.kind = Drawable::ParticleKind;
                d.queue = RenderQueue::Transparent;
                glm::vec3 sum(0.0f);
                float largest = 0.0f;
                for (const Particle& p : effect->particles()) {
                    sum += effect->WorldPosition(p);
                    largest = std::max(largest, p.size);
                }
                // The list was found non-empty above, so the division has a count. The middle of
                // the particles stands for the whole effect in sorting, and the farthest one plus
                // the largest size bounds it for the visibility test.
                const glm::vec3 mid = sum / static_cast<float>(effect->particles().size());
                float spread = 0.0f;
                for (const Particle& p : effect->particles())
                    spread = std::max(spread, glm::length(effect->WorldPosition(p) - mid));
                centre = glm::vec3(view.worldToView * glm::vec4(mid, 1.0f));
                radius = spread + largest;
                sortDepth = -centre.z;
            } else {
                continue;
            }
            if (!view.Visible(centre, radius)) continue;
            // Queues below Geometry are painted first and those from Overlay upwards last,
            // whatever their depth.
            d.bucket = d.queue < RenderQueue::Geometry ? 0 : d.queue >= RenderQueue::Overlay ? 2 : 1;
            d.depth = sortDepth;
            // A million units in hundredths is 100,000,000, which still fits the 32-bit key.
            d.depthKey = static_cast<int32_t>(std::lround(std::clamp(sortDepth, -1e6f, 1e6f) * DEPTH_QUANTUM));
            d.sequence = sequence_++;
            const bool isStatic = collectStatic_ && d.kind == Drawable::MeshKind && (staticLayers & layerBit);
            (isStatic ? staticDrawables_ : drawables_).push_back(d);
        }
    }
    for (const Transform* child : t.children()) CollectFrom(*child);
}

void SdlRenderer::DrawDrawables(const View& view, size_t first, size_t end) {
    // Callers may pass an end beyond the list to mean everything from first on.
    end = std::min(end, drawables_.size());
    for (size_t i = first; i < end; ++i) {
        const Drawable& d = drawables_[i];
        switch (d.kind) {
            case Drawable::MeshKind: {
                const auto& r = static_cast<const MeshRenderer&>(*d.component);
                DrawMesh(r, *r.filter()->mesh, view);
                break;
            }
            case Drawable::SpriteKind: DrawSprite(static_cast<const SpriteRenderer&>(*d.component), view); break;
            case Drawable::ParticleKind: DrawParticles(static_cast<const ParticleEffect&>(*d.component), view); break;
        }
    }
}

// Paints the camera's background: one flat colour, or a sky and ground gradient split at the
// horizon. It covers the whole target without blending, so it has to come before everything else
// of that camera.
void SdlRenderer::DrawBackdrop(const Camera& camera, const View& view) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        const SDL_Color c = ToColor(camera.backgroundColor);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
        SDL_RenderClear(renderer_);
        ++stats_.drawCalls;
        return;
    }
    const Lighting& l = *view.light;
    const float height = static_cast<float>(view.output.y);
    // Where the horizon crosses the screen: the point far ahead along the level forward.
    float horizonY = height;
    const glm::mat4 cameraToWorld = glm::inverse(view.worldToView);
    const glm::vec3 eye(cameraToWorld[3]);
    // The camera's z axis points backwards, so it is negated; dropping the height leaves the
    // direction a level look would have.
    glm::vec3 forward = -glm::vec3(cameraToWorld[2]);
    forward.y = 0.0f;
    if (glm::length(forward) > 1e-4f) {
        const glm::vec3 far = eye + glm::normalize(forward) * (view.farPlane * 0.5f);
        const glm::vec3 v(view.worldToView * glm::vec4(far, 1.0f));
        // If the distant point falls behind the near plane it can't be projected, and the horizon
        // stays at the bottom edge, which makes the picture all sky.
        if (-v.z > view.nearPlane) horizonY = view.Project(v).y;
    } else {
        horizonY = glm::vec3(cameraToWorld[2]).y > 0.0f ? 0.0f : height;  // straight down sees only ground
    }
    // Bands of flat colour: rectangle fills are far cheaper than interpolated triangles.
    constexpr int BAND = 6;
    const int width = view.output.x;
    for (int y = 0; y < view.output.y; y += BAND) {
        const float mid = static_cast<float>(y) + BAND * 0.5f;
        glm::vec3 c;
        if (mid < horizonY) {
            const float t = std::clamp((horizonY - mid) / std::max(horizonY, 1.0f), 0.0f, 1.0f);
            // The square root concentrates the change near the horizon: a quarter of the way up,
            // the colour is already halfway to the sky's.
            c = glm::mix(l.horizon, l.sky, std::sqrt(t));
        } else {
            const float t = std::clamp((mid - horizonY) / std::max(height - horizonY, 1.0f), 0.0f, 1.0f);
            c = glm::mix(glm::mix(l.fog, l.ground, 0.35f), l.ground, std::sqrt(t));
        }
        const SDL_Color sc = ToColor(c, 1.0f);
        SDL_SetRenderDrawColor(renderer_, sc.r, sc.g, sc.b, 255);
        // The last band is cut to what is left: an output 1000 high ends with a band of 4 rows.
        const SDL_Rect band{0, y, width, std::min(BAND, view.output.y - y)};
        SDL_RenderFillRect(renderer_, &band);
    }
    ++stats_.drawCalls;
}

// ---- polygons ----

void SdlRenderer::UseColor(SDL_Color color) {
    // Opaque colours are drawn without a texture. Translucent ones sample the white spot of the
    // atlas, whose coordinates ColorVertex supplies, so both must be given the same colour.
    if (color.a == 255)
        batch_.UseSolid();
    else
        batch_.UseTexture(atlas_.texture());
}

int SdlRenderer::ColorVertex(float x, float y, SDL_Color color) {
    if (color.a == 255) return batch_.Vertex(x, y, color);
    return batch_.Vertex(x, y, color, atlas_.whiteU(), atlas_.whiteV());
}

// Expects a convex polygon in output pixels, since clipping and triangulation both rely on that.
// Fewer than three corners or an invisible colour draw nothing.
void SdlRenderer::EmitScreenPolygon(const glm::vec2* points, int count, glm::ivec2 outputSize, SDL_Color color) {
    if (count < 3 || color.a == 0) return;
    const float lo = -GUARD_BAND;
    const float hiX = static_cast<float>(outputSize.x) + GUARD_BAND;
    const float hiY = static_cast<float>(outputSize.y) + GUARD_BAND;
    bool inside = true;
    for (int i = 0; i < count; ++i)
        if (points[i].x < lo || points[i].y < lo || points[i].x > hiX || points[i].y > hiY) inside = false;
    if (!inside) {
        // Sutherland–Hodgman against the guard rectangle.
        clip2A_.assign(points, points + count);
        // Clips against the four sides one after the other, feeding the result of one into the
        // next; a polygon outside one side ends up empty and stops the loop.
        for (int edge = 0; edge < 4 && !clip2A_.empty(); ++edge) {
            auto dist = [&](glm::vec2 p) {
                switch (edge) {
                    case 0: return p.x - lo;
                    case 1: return hiX - p.x;
                    case 2: return p.y - lo;
                    default: return hiY - p.y;
                }
            };
            clip2B_.clear();
            for (size_t i = 0; i < clip2A_.size(); ++i) {
                const glm::vec2 a = clip2A_[i], b = clip2A_[(i + 1) % clip2A_.size()];
                const float da = dist(a), db = dist(b);
                if (da >= 0) clip2B_.push_back(a);
                // An edge that crosses the side gets a new corner at the crossing: with distances
                // 3 and -1 it lies three quarters of the way from a to b. The signs differ here,
                // so the divisor isn't 0.
                if ((da >= 0) != (db >= 0)) clip2B_.push_back(a + (b - a) * (da / (da - db)));
            }
            clip2A_.swap(clip2B_);
        }
        // Clipping a convex polygon can add a corner per side, so the limit is tested again on the
        // result.
        if (clip2A_.size() < 3 || clip2A_.size() > MAX_POLYGON) return;
        points = clip2A_.data();
        count = static_cast<int>(clip2A_.size());
    }
    if (count > MAX_POLYGON) return;
    UseColor(color);
    // Taken after UseColor has set the state and before the first new corner, so that base + k
    // means corner k.
    const int base = batch_.vertexCount();
    for (int i = 0; i < count; ++i) ColorVertex(points[i].x, points[i].y, color);
    std::array<uint16_t, 3 * MAX_POLYGON> tri{};
    const int n = TriangulateConvex(count, tri.data());
    for (int i = 0; i < n; i += 3)
        batch_.Triangle(base + tri[static_cast<size_t>(i)], base + tri[static_cast<size_t>(i + 1)],
                        base + tri[static_cast<size_t>(i + 2)]);
}

// Projects a view-space polygon and passes it on. With needsClip it is first cut at the near
// plane, because points at or behind the camera have no meaningful projection.
void SdlRenderer::EmitPolygon(const glm::vec3* viewPoints, int count, const View& view, SDL_Color color,
                              bool needsClip) {
    std::array<glm::vec2, MAX_POLYGON> projected{};
    if (needsClip) {
        // Keep the part in front of the near plane.
        clipA_.assign(viewPoints, viewPoints + count);
        clipB_.clear();
        const float limit = -view.nearPlane;
        for (size_t i = 0; i < clipA_.size(); ++i) {
            const glm::vec3 a = clipA_[i], b = clipA_[(i + 1) % clipA_.size()];
            // Positive in front of the near plane. With the plane at 0.3, a corner at z = -1 gives
            // 0.7 and stays, one at z = 0.5 gives -0.8 and goes, and the new corner lies 0.7 / 1.5
            // of the way between them.
            const float da = limit - a.z, db = limit - b.z;
            if (da >= 0) clipB_.push_back(a);
            if ((da >= 0) != (db >= 0)) clipB_.push_back(a + (b - a) * (da / (da - db)));
        }
        if (clipB_.size() < 3 || clipB_.size() > MAX_POLYGON) return;
        for (size_t i = 0; i < clipB_.size(); ++i) projected[i] = view.Project(clipB_[i]);
        EmitScreenPolygon(projected.data(), static_cast<int>(clipB_.size()), view.output, color);
        return;
    }
    if (count > MAX_POLYGON) return;
    for (int i = 0; i < count; ++i) projected[static_cast<size_t>(i)] = view.Project(viewPoints[i]);
    EmitScreenPolygon(projected.data(), count, view.output, color);
}

// Appends the hull to out and leaves what is already there, which lets DrawMesh keep the hulls of
// its parts in one array.
void SdlRenderer::ConvexHull(const glm::vec2* points, int count, std::vector<glm::vec2>& out) {
    // Monotone chain; `out` receives the corners in order around the hull.
    hull_.assign(points, points + count);
    std::sort(hull_.begin(), hull_.end(),
              [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    const size_t base = out.size();
    for (int pass = 0; pass < 2; ++pass) {
        const size_t start = out.size();
        for (size_t k = 0; k < hull_.size(); ++k) {
            const glm::vec2 p = pass == 0 ? hull_[k] : hull_[hull_.size() - 1 - k];
            // Drops the last corner while the path doesn't turn strictly the same way. Equality is
            // included, so points on a straight edge and repeated points disappear as well. The
            // limit of start + 2 keeps a pass from eating into the corners of the one before.
            while (out.size() >= start + 2 &&
                   Cross(out[out.size() - 1] - out[out.size() - 2], p - out[out.size() - 2]) <= 0.0f)
                out.pop_back();
            out.push_back(p);
        }
        // The last point of a pass is the first of the other, so it is removed to avoid having it
        // twice.
        out.pop_back();
    }
    // Points on one line or in one spot have no area. The array is cut back to its old length, and
    // callers see an empty range.
    if (out.size() - base < 3) out.resize(base);
}

// Draws a band of the given width around a convex hull, to be painted over by the shape itself. It
// may reshape the hull it is given, so callers pass a scratch copy.
void SdlRenderer::DrawOutline(std::vector<glm::vec2>& hull, float pixels, SDL_Color color, int maxCorners, bool exact) {
    // A large silhouette gets only its rim: the triangles of a filled polygon would make the
    // rasteriser walk the whole area under the part for a band a pixel or two wide. The rim's
    // inner edge is the exact silhouette, which the part's faces then meet without a gap.
    const bool rim = exact && PolygonArea(hull.data(), static_cast<int>(hull.size())) > RIM_OUTLINE_AREA;
    // Fewer corners, fewer triangles: drop the edge whose removal (extending its two neighbours
    // until they meet) adds the least area. The polygon only grows, so it still covers the part.
    while (!rim && static_cast<int>(hull.size()) > std::max(maxCorners, 3)) {
        const size_t m = hull.size();
        size_t best = m;
        float bestArea = 1e30f;
        glm::vec2 bestPoint(0.0f);
        for (size_t i = 0; i < m; ++i) {
            const glm::vec2 a = hull[(i + m - 1) % m], b = hull[i], c = hull[(i + 1) % m], d = hull[(i + 2) % m];
            const glm::vec2 e1 = b - a, e2 = c - d;
            const float denom = Cross(e1, e2);
            if (std::abs(denom) < 1e-6f) continue;
            // These say where the lines through a-b and d-c meet, as multiples of the two edges.
            // Values of at least 1 place the point beyond both b and c, where replacing them makes
            // the polygon larger. Smaller values would cut into the shape and are skipped.
            const float t = Cross(d - a, e2) / denom, u = Cross(d - a, e1) / denom;
            if (t < 1.0f || u < 1.0f) continue;
            const glm::vec2 p = a + e1 * t;
            // The area of the triangle that gets added. For a = (0,0), b = (9,0), c = (10,1), d =
            // (10,10), the lines meet at (10,0) and the cut corner adds 0.5.
            const float area = std::abs(Cross(p - b, c - b)) * 0.5f;
            if (area < bestArea) {
                bestArea = area;
                best = i;
                bestPoint = p;
            }
        }
        // Spikes on flat shapes cost more than the triangles they save.
        if (best == m || bestArea > 0.015f * PolygonArea(hull.data(), static_cast<int>(m))) break;
        // The meeting point takes the place of b and then c is removed, so one round saves one
        // corner.
        hull[best] = bestPoint;
        hull.erase(hull.begin() + static_cast<long>((best + 1) % m));
    }
    const size_t n = hull.size();
    if (n < 3 || n > MAX_POLYGON) return;
    // Every edge pushed out by `pixels`, with mitred corners.
    glm::vec2 centre(0.0f);
    // The mean of the corners lies inside a convex hull, so the edge normals can be turned outward
    // without knowing the winding.
    for (const glm::vec2& p : hull) centre += p;
    centre /= static_cast<float>(n);
    std::array<glm::vec2, MAX_POLYGON> grown{};
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 prev = hull[(i + n - 1) % n], p = hull[i], next = hull[(i + 1) % n];
        auto outward = [&](glm::vec2 a, glm::vec2 b) {
            const glm::vec2 e = b - a;
            const float len = glm::length(e);
            if (len < 1e-5f) return glm::vec2(0.0f);
            glm::vec2 nrm(e.y / len, -e.x / len);
            if (glm::dot(nrm, (a + b) * 0.5f - centre) < 0.0f) nrm = -nrm;
            return nrm;
        };
        const glm::vec2 n0 = outward(prev, p), n1 = outward(p, next);
        // Moves the corner so that both of its edges shift by the full width. At a right angle the
        // dot product is 0 and the corner moves by the width along each normal. The lower limit of
        // 0.25 keeps very sharp corners from shooting far out.
        grown[i] = p + (n0 + n1) * (pixels / std::max(1.0f + glm::dot(n0, n1), 0.25f));
    }
    if (!rim) {
        EmitScreenPolygon(grown.data(), static_cast<int>(n), lastOutput_, color);
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        const std::array<glm::vec2, 4> band = {hull[i], hull[j], grown[j], grown[i]};
        EmitScreenPolygon(band.data(), 4, lastOutput_, color);
    }
}

void SdlRenderer::DrawOutlines(const MaterialLook& look, const View& view) {
    // A hull per part, or one for the whole model when its parts stack into a nearly convex
    // shape (a body with a head): the same look with a third of the triangles.
    const SDL_Color color = ToColor(look.outlineColor);
    float thickness = 0.0f;
    bool anyClipped = false;
    // The widest outline among the parts serves the shared hull. Its width follows the part's
    // distance but doesn't fall below a minimum in screen pixels, so distant models keep a visible
    // edge.
    for (int i : order_) {
        const PartScratch& s = parts_[static_cast<size_t>(i)];
        anyClipped = anyClipped || s.clipped;
        if (!s.clipped)
            thickness = std::max(thickness, std::max(OUTLINE_MIN_PIXELS * view.pixelScale,
                                                     look.outlineThickness * view.PixelsPerUnit(s.depth)));
    }
    // A part that crosses the near plane has no usable screen hull, so the shared outline isn't
    // tried for such a model.
    if (order_.size() > 1 && !anyClipped) {
        modelHull_.clear();
        // The hull of the parts' hulls equals the hull of all their corners and has fewer points
        // to sort.
        ConvexHull(hulls_.data(), static_cast<int>(hulls_.size()), modelHull_);
        // The model's hull may stand in for the parts' outlines only where it hugs them: every
        // point sampled along its edges lies on (or within the outline's width of) some part.
        bool hugs = !modelHull_.empty();
        const size_t m = modelHull_.size();
        // Takes three points on each edge of the shared hull. For two balls set well apart, the
        // edges bridging them have their middle over neither ball, so the test fails and the parts
        // are outlined one by one.
        for (size_t e = 0; hugs && e < m; ++e) {
            const glm::vec2 a = modelHull_[e], b = modelHull_[(e + 1) % m];
            for (float t : {0.25f, 0.5f, 0.75f}) {
                const glm::vec2 p = a + (b - a) * t;
                bool covered = false;
                size_t begin = 0;
                // hullEnds_ holds the end of each part's range in hulls_, and a part starts where
                // the one before ended. An empty range stands for a part without a hull.
                for (size_t k = 0; k < hullEnds_.size() && !covered; ++k) {
                    covered = hullEnds_[k] - begin >= 3 &&
                              InsideConvex(hulls_.data() + begin, static_cast<int>(hullEnds_[k] - begin), p, thickness);
                    begin = hullEnds_[k];
                }
                if (!covered) {
                    hugs = false;
                    break;
                }
            }
        }
        if (hugs) {
            DrawOutline(modelHull_, thickness, color, 8, false);
            return;
        }
    }
    size_t begin = 0;
    for (size_t k = 0; k < order_.size(); ++k) {
        const PartScratch& s = parts_[static_cast<size_t>(order_[k])];
        const size_t end = hullEnds_[k];
        if (end - begin >= 3) {
            // Copied because DrawOutline may change the corners, and the ranges in hulls_ have to
            // keep their lengths for the parts still to come.
            modelHull_.assign(hulls_.begin() + static_cast<long>(begin), hulls_.begin() + static_cast<long>(end));
            const float px =
                std::max(OUTLINE_MIN_PIXELS * view.pixelScale, look.outlineThickness * view.PixelsPerUnit(s.depth));
            DrawOutline(modelHull_, px, color, s.pixels >= DETAIL_0_PIXELS ? 12 : 6, true);
        }
        begin = end;
    }
}

// ---- meshes ----

void SdlRenderer::DrawMesh(const MeshRenderer& renderer, const Mesh& mesh, const View& view) {
    // Draws the mesh's own triangles and then its primitive parts. The parts are transformed,
    // sorted from far to near, outlined and filled face by face, with the shading worked out once
    // per face on the CPU.
    const MaterialLook look = ResolveLook(renderer, RenderSystem::Get().globals());
    if (look.color.a <= 0.002f) return;
    ++stats_.meshes;
    lastOutput_ = view.output;
    const glm::mat4 modelView = view.worldToView * renderer.transform().localToWorldMatrix();
    const float alpha = look.color.a;

    // This has to finish before the parts are prepared, because DrawMeshTriangles fills the same
    // scratch arrays for points and order.
    if (!mesh.vertices.empty() && !mesh.indices.empty()) DrawMeshTriangles(mesh, modelView, look, view);
    if (mesh.parts.empty()) return;

    viewPoints_.clear();
    screenPoints_.clear();
    parts_.clear();
    for (const MeshPart& part : mesh.parts) {
        const glm::mat4 m = modelView * glm::translate(glm::mat4(1.0f), part.position) * glm::mat4_cast(part.rotation) *
                            glm::scale(glm::mat4(1.0f), part.scale);
        PartScratch s;
        s.first = static_cast<uint32_t>(viewPoints_.size());
        s.depth = -m[3].z;
        const glm::mat3 linear(m);
        // The largest scale of the three axes. A ball of radius 0.5 at 166 pixels per unit
        // measures 83 pixels and gets the finest mesh; at a quarter of that size it gets the
        // middle one.
        const float extent = std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
        s.pixels = extent * ShapeRadius(part.shape) * view.PixelsPerUnit(s.depth);
        s.detail = s.pixels >= DETAIL_0_PIXELS ? 0 : s.pixels >= DETAIL_1_PIXELS ? 1 : 2;
        const PrimitiveGeometry& g = UnitPrimitive(part.shape, s.detail);
        // Under uneven scaling a normal turned by the plain matrix would no longer stand upright
        // on its face; the inverse transpose keeps it so.
        s.normalMatrix = glm::inverseTranspose(linear);
        bool anyInFront = false;
        for (const glm::vec3& v : g.vertices) {
            const glm::vec3 p(m * glm::vec4(v, 1.0f));
            viewPoints_.push_back(p);
            const bool inFront = -p.z >= view.nearPlane;
            anyInFront = anyInFront || inFront;
            s.clipped = s.clipped || !inFront;
            // Points before the near plane get a placeholder so that both arrays stay in step.
            // Their part is marked as clipped, and its faces are then drawn from the view-space
            // points.
            screenPoints_.push_back(inFront ? view.Project(p) : glm::vec2(0.0f));
        }
        if (!anyInFront) s.depth = -1e9f;  // entirely behind the camera: skipped below
        parts_.push_back(s);
    }
    order_.clear();
    for (size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i].depth > -1e8f) order_.push_back(static_cast<int>(i));
    // Without a depth buffer the parts have to be painted from far to near. Parts are compared by
    // the depth of their centres.
    std::sort(order_.begin(), order_.end(), [&](int a, int b) {
        return parts_[static_cast<size_t>(a)].depth > parts_[static_cast<size_t>(b)].depth;
    });

    // Each part's silhouette (a convex part's hull), in drawing order: for the outline, and to
    // skip faces that a part drawn later paints over.
    hulls_.clear();
    hullEnds_.clear();
    hullLines_.clear();
    for (int i : order_) {
        const PartScratch& s = parts_[static_cast<size_t>(i)];
        const size_t begin = hulls_.size();
        // Clipped parts are left out because their screen points contain placeholders, and a lone
        // part without an outline needs no hull. The end is recorded in both cases, so position k
        // in order_ and in hullEnds_ means the same part.
        if (!s.clipped && (look.outline || order_.size() > 1))
            ConvexHull(
                &screenPoints_[s.first],
                static_cast<int>(UnitPrimitive(mesh.parts[static_cast<size_t>(i)].shape, s.detail).vertices.size()),
                hulls_);
        hullEnds_.push_back(hulls_.size());
        // Each edge as a line a·x + b·y + c, positive inside and measured in pixels.
        const size_t n = hulls_.size() - begin;
        for (size_t k = 0; k < n; ++k) {
            const glm::vec2 a = hulls_[begin + k], b = hulls_[begin + (k + 1) % n], c = hulls_[begin + (k + 2) % n];
            glm::vec2 normal(a.y - b.y, b.x - a.x);
            const float len = glm::length(normal);
            normal = len > 1e-6f ? normal / len : glm::vec2(0.0f);
            // The corner after the edge lies inside the hull, so it tells which way the normal has
            // to point; the winding doesn't matter.
            if (glm::dot(normal, c - a) < 0.0f) normal = -normal;
            hullLines_.push_back(glm::vec3(normal, -glm::dot(normal, a)));
        }
    }
    // Painted before the faces, which cover the inside and leave the band around them visible.
    if (look.outline) DrawOutlines(look, view);

    const Lighting& light = *view.light;
    const bool opaque = alpha >= 1.0f;
    std::array<glm::vec3, 16> faceView{};
    std::array<glm::vec2, 16> faceScreen{};
    for (size_t position = 0; position < order_.size(); ++position) {
        const int i = order_[position];
        const MeshPart& part = mesh.parts[static_cast<size_t>(i)];
        const PartScratch& s = parts_[static_cast<size_t>(i)];
        const PrimitiveGeometry& g = UnitPrimitive(part.shape, s.detail);
        const glm::vec4 base = look.color * part.color;
        const float a = alpha * part.color.a;
        for (const PrimitiveFace& face : g.faces) {
            glm::vec3 n = glm::normalize(s.normalMatrix * face.normal);
            const glm::vec3& p0 = viewPoints_[s.first + g.corners[face.first]];
            // In perspective a face is seen from the front when its normal points against the line
            // from the camera to it; in an orthographic view that line is the z axis for
            // everything.
            const bool front = view.ortho ? n.z > 0.0f : glm::dot(n, p0) < 0.0f;
            if (!front) {
                // The back of a closed shape is covered by its front and can be dropped. Two-sided
                // shapes are kept with the normal turned round, so they are lit on the side that
                // is seen.
                if (!g.doubleSided) continue;
                n = -n;
            }
            // The local arrays hold 16 corners, and a face with more is cut to that number.
            const int count = std::min<int>(face.count, 16);
            for (int k = 0; k < count; ++k) {
                const uint32_t idx = s.first + g.corners[static_cast<size_t>(face.first + k)];
                faceView[static_cast<size_t>(k)] = viewPoints_[idx];
                faceScreen[static_cast<size_t>(k)] = screenPoints_[idx];
            }
            if (!s.clipped && PolygonArea(faceScreen.data(), count) < MIN_FACE_AREA) continue;
            // With a translucent material the later part wouldn't fully cover this face, so the
            // test is made only for opaque ones.
            if (opaque && !s.clipped && HiddenByLaterPart(faceScreen.data(), count, position, mesh)) continue;
            const glm::vec3 shaded =
                look.lit ? light.Shade(glm::vec3(base), n, s.depth) : light.ApplyFog(glm::vec3(base), s.depth);
            const SDL_Color c = ToColor(Finish(look, shaded), a);
            if (s.clipped)
                EmitPolygon(faceView.data(), count, view, c, true);
            else
                EmitScreenPolygon(faceScreen.data(), count, view.output, c);
        }
    }
}

// Tells whether one part painted later covers the whole face. Later means a higher position in
// order_, the same index that hullEnds_ uses. Parts with a translucent colour of their own don't
// count, and a face hidden by two parts together is still drawn.
bool SdlRenderer::HiddenByLaterPart(const glm::vec2* face, int count, size_t position, const Mesh& mesh) const {
    for (size_t later = position + 1; later < order_.size(); ++later) {
        const size_t begin = hullEnds_[later - 1], end = hullEnds_[later];
        if (end - begin < 3 || mesh.parts[static_cast<size_t>(order_[later])].color.a < 1.0f) continue;
        // Half a pixel inside every edge, so rounding at the rim cannot leave a gap.
        bool inside = true;
        // hullLines_ has one line per hull corner, so the ranges of hulls_ fit it too. The hull is
        // convex: if the corners of the face are inside every line, the whole face is.
        for (size_t e = begin; e < end && inside; ++e) {
            const glm::vec3 line = hullLines_[e];
            for (int k = 0; k < count && inside; ++k) inside = line.x * face[k].x + line.y * face[k].y + line.z >= 0.5f;
        }
        if (inside) return true;
    }
    return false;
}

// Draws the mesh's indexed triangles, sorted from far to near and shaded flat. Triangles are
// sorted within this mesh alone; the mesh as a whole keeps its place in the list of drawables.
void SdlRenderer::DrawMeshTriangles(const Mesh& mesh, const glm::mat4& modelView, const MaterialLook& look,
                                    const View& view) {
    viewPoints_.clear();
    screenPoints_.clear();
    bool clipped = false;
    for (const glm::vec3& v : mesh.vertices) {
        const glm::vec3 p(modelView * glm::vec4(v, 1.0f));
        viewPoints_.push_back(p);
        const bool inFront = -p.z >= view.nearPlane;
        clipped = clipped || !inFront;
        screenPoints_.push_back(inFront ? view.Project(p) : glm::vec2(0.0f));
    }
    const size_t vertexCount = viewPoints_.size();
    const size_t triangles = mesh.indices.size() / 3;
    order_.clear();
    orderDepth_.clear();
    for (size_t t = 0; t < triangles; ++t) {
        float depth = 0.0f;
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            const uint32_t idx = mesh.indices[t * 3 + static_cast<size_t>(k)];
            // A triangle that names a missing vertex is left out, since the arrays below are read
            // with these indexes unchecked.
            if (idx >= vertexCount)
                valid = false;
            else
                depth -= viewPoints_[idx].z;
        }
        if (!valid) continue;
        order_.push_back(static_cast<int>(t));
        orderDepth_.push_back(depth);
    }
    // Back to front, so the far side of a closed shape is painted over by its near side. An
    // insertion sort keeps the paired arrays together and is quick on the few triangles meshes
    // carry.
    std::vector<int>& byDepth = order_;
    std::vector<float>& depths = orderDepth_;
    // The depths here are sums over three corners, which sorts the same as the mean; the division
    // by 3 comes later, where the fog needs the real distance.
    for (size_t i = 1; i < byDepth.size(); ++i) {
        const int t = byDepth[i];
        const float d = depths[i];
        size_t j = i;
        while (j > 0 && depths[j - 1] < d) {
            byDepth[j] = byDepth[j - 1];
            depths[j] = depths[j - 1];
            --j;
        }
        byDepth[j] = t;
        depths[j] = d;
    }
    // The outline follows the hull of the whole mesh, so hollows in its shape are not traced. With
    // a vertex before the near plane some screen points are placeholders, and the outline is left
    // out.
    if (look.outline && !clipped && vertexCount >= 3) {
        const float depth = -glm::vec3(modelView[3]).z;
        const float px =
            std::max(OUTLINE_MIN_PIXELS * view.pixelScale, look.outlineThickness * view.PixelsPerUnit(depth));
        modelHull_.clear();
        ConvexHull(screenPoints_.data(), static_cast<int>(vertexCount), modelHull_);
        DrawOutline(modelHull_, px, ToColor(look.outlineColor), 12, false);
    }
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(modelView));
    // Normals and colours are used only when there is one per vertex; otherwise the normal comes
    // from the triangle's edges and the colour from the material.
    const bool hasNormals = mesh.normals.size() == mesh.vertices.size();
    const bool hasColors = mesh.colors.size() == mesh.vertices.size();
    for (size_t k = 0; k < byDepth.size(); ++k) {
        const size_t t = static_cast<size_t>(byDepth[k]);
        const uint32_t i0 = mesh.indices[t * 3], i1 = mesh.indices[t * 3 + 1], i2 = mesh.indices[t * 3 + 2];
        const std::array<glm::vec3, 3> pts = {viewPoints_[i0], viewPoints_[i1], viewPoints_[i2]};
        glm::vec3 n = hasNormals ? normalMatrix * (mesh.normals[i0] + mesh.normals[i1] + mesh.normals[i2])
                                 : glm::cross(pts[1] - pts[0], pts[2] - pts[0]);
        // A triangle without area has no direction to normalise and would cover nothing.
        if (glm::length(n) < 1e-8f) continue;
        n = glm::normalize(n);
        if (view.ortho ? n.z < 0.0f : glm::dot(n, pts[0]) > 0.0f) n = -n;  // both sides are drawn
        glm::vec4 base = look.color;
        if (hasColors) base *= (mesh.colors[i0] + mesh.colors[i1] + mesh.colors[i2]) / 3.0f;
        const float depth = depths[k] / 3.0f;
        const glm::vec3 shaded =
            look.lit ? view.light->Shade(glm::vec3(base), n, depth) : view.light->ApplyFog(glm::vec3(base), depth);
        const SDL_Color c = ToColor(Finish(look, shaded), base.a);
        EmitPolygon(pts.data(), 3, view, c, clipped);
    }
}

// ---- sprites and particles ----

SDL_Texture* SdlRenderer::TextureFor(const Texture& texture) {
    // Returns the SDL copy of a texture, found by the texture's address and valid while its
    // version stays the same. After a change the old copy is destroyed and its entry is filled
    // again further down.
    for (auto& [t, upload] : uploaded_)
        if (t == &texture) {
            if (upload.second == texture.version()) return upload.first;
            SDL_DestroyTexture(upload.first);
            upload.first = nullptr;
        }
    // Texture rows run bottom-up; SDL wants them top-down.
    std::vector<uint32_t> argb(texture.pixels().size());
    const int w = texture.width(), h = texture.height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // For a height of 4, output row 0 takes source row 3.
            const glm::u8vec4 p = texture.pixels()[static_cast<size_t>((h - 1 - y) * w + x)];
            argb[static_cast<size_t>(y * w + x)] = static_cast<uint32_t>(p.a) << 24 | static_cast<uint32_t>(p.r) << 16 |
                                                   static_cast<uint32_t>(p.g) << 8 | p.b;
        }
    SDL_Texture* sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (sdl) {
        SDL_UpdateTexture(sdl, nullptr, argb.data(), w * 4);
        SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
    }
    // An existing entry is updated in place. A failed upload is stored as null under the current
    // version, so later calls return null without uploading again until the texture changes;
    // callers then skip the drawing.
    for (auto& [t, upload] : uploaded_)
        if (t == &texture) {
            upload = {sdl, texture.version()};
            return sdl;
        }
    uploaded_.push_back({&texture, {sdl, texture.version()}});
    return sdl;
}

void SdlRenderer::DrawSprite(const SpriteRenderer& sprite, const View& view) {
    const glm::mat4 modelView = view.worldToView * sprite.transform().localToWorldMatrix();
    const glm::vec2 half = sprite.size * 0.5f;
    const std::array<glm::vec3, 4> local = {glm::vec3(-half.x, -half.y, 0), glm::vec3(-half.x, half.y, 0),
                                            glm::vec3(half.x, half.y, 0), glm::vec3(half.x, -half.y, 0)};
    std::array<glm::vec2, 4> screen{};
    float depth = 0.0f;
    for (size_t i = 0; i < 4; ++i) {
        const glm::vec3 p(modelView * glm::vec4(local[i], 1.0f));
        // Sprites aren't clipped: one corner before the near plane drops the whole sprite.
        if (-p.z < view.nearPlane) return;
        screen[i] = view.Project(p);
        depth -= p.z * 0.25f;
    }
    ++stats_.sprites;
    glm::vec4 color = sprite.color;
    glm::vec4 materialColor;
    const ParamReader read{sprite.propertyBlock().properties(), sprite.sharedMaterial().get(),
                           RenderSystem::Get().globals()};
    // The material's _Color multiplies the sprite's own colour, and an unset one leaves it alone.
    if (read.Vector(Ids().color, materialColor)) color *= materialColor;
    color = glm::vec4(view.light->ApplyFog(glm::vec3(color), depth), color.a);

    SDL_Texture* texture = atlas_.texture();
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    const Texture* pixels = Texture::Find(sprite.sprite);
    // A texture with pixels under this name comes before the atlas picture, and a name known to
    // neither gets a coloured tile.
    if (pixels && pixels->hasPixels()) {
        texture = TextureFor(*pixels);
        if (!texture) return;
    } else if (const AtlasSprite* s = atlas_.Find(sprite.sprite)) {
        // The diagonal times 0.7071 is the side of a square: one of 100 × 100 pixels has a
        // diagonal of 141.4 and asks the atlas for 100.
        const float extent = std::max(glm::length(screen[2] - screen[0]), 1.0f) * 0.7071f;
        const AtlasRegion& r = s->ForSize(extent);
        u0 = r.u0, v0 = r.v0, u1 = r.u1, v1 = r.v1;
    } else {
        // Unknown: a rounded tile in the name's colour.
        const AtlasRegion& r = atlas_.disc().ForSize(64.0f);
        const float inset = 0.22f;
        u0 = r.u0 + (r.u1 - r.u0) * inset, u1 = r.u1 - (r.u1 - r.u0) * inset;
        v0 = r.v0 + (r.v1 - r.v0) * inset, v1 = r.v1 - (r.v1 - r.v0) * inset;
        // A sprite with a colour of its own keeps it; plain white takes the colour made from the
        // name, so different missing sprites can be told apart.
        if (glm::vec3(sprite.color) == glm::vec3(1.0f)) color = glm::vec4(NameColor(sprite.sprite), color.a);
    }
    const SDL_Color c = ToColor(color);
    // Facing the camera, the quad lands on screen as an upright rectangle: SDL copies those far
    // faster than it draws textured triangles.
    const bool upright = std::abs(screen[0].x - screen[1].x) < 0.5f && std::abs(screen[2].x - screen[3].x) < 0.5f &&
                         std::abs(screen[1].y - screen[2].y) < 0.5f && std::abs(screen[0].y - screen[3].y) < 0.5f;
    if (upright) {
        const float x0 = std::round(std::min(screen[0].x, screen[2].x)),
                    x1 = std::round(std::max(screen[0].x, screen[2].x));
        const float y0 = std::round(std::min(screen[0].y, screen[2].y)),
                    y1 = std::round(std::max(screen[0].y, screen[2].y));
        // A sprite that rounds to no width or height covers no pixel.
        if (x1 <= x0 || y1 <= y0) return;
        int tw = 1, th = 1;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        // SDL copies by pixel rectangles, so the texture coordinates are multiplied by the
        // texture's size. At least one pixel is taken, as an empty source would copy nothing.
        const SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                           static_cast<int>(std::lround(v0 * static_cast<float>(th))),
                           std::max(1, static_cast<int>(std::lround((u1 - u0) * static_cast<float>(tw)))),
                           std::max(1, static_cast<int>(std::lround((v1 - v0) * static_cast<float>(th))))};
        const SDL_Rect dst{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                           static_cast<int>(y1 - y0)};
        // A quad seen from behind, or flipped, shows mirrored.
        const bool mirrorX = sprite.flipX != (screen[2].x < screen[0].x);
        // Screen y runs down, so a top corner with the larger y means the quad is upside down.
        // Comparing with the flag lets a flip and a quad seen upside down cancel out.
        const bool mirrorY = sprite.flipY != (screen[1].y > screen[0].y);
        // The copy goes straight to SDL, so the queued triangles are sent first; otherwise things
        // painted earlier would land on top of the sprite.
        batch_.Flush();
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        const int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
        if (flip)
            SDL_RenderCopyEx(renderer_, texture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        else
            SDL_RenderCopy(renderer_, texture, &src, &dst);
        // The atlas texture is shared with the batch and other sprites, which would otherwise
        // inherit this tint.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        ++stats_.drawCalls;
        return;
    }
    // The triangle path mirrors by exchanging texture coordinates. A quad seen from behind needs
    // nothing more here, because its corners already lie mirrored on the screen.
    if (sprite.flipX) std::swap(u0, u1);
    if (sprite.flipY) std::swap(v0, v1);
    batch_.UseTexture(texture);
    // Screen corners run bottom-left, top-left, top-right, bottom-right; texture v runs down.
    const int a = batch_.Vertex(screen[0].x, screen[0].y, c, u0, v1);
    const int b = batch_.Vertex(screen[1].x, screen[1].y, c, u0, v0);
    const int d = batch_.Vertex(screen[2].x, screen[2].y, c, u1, v0);
    const int e = batch_.Vertex(screen[3].x, screen[3].y, c, u1, v1);
    // Starts at the top-left corner and goes round through top-right and bottom-right to
    // bottom-left.
    batch_.Quad(b, d, e, a);
}

void SdlRenderer::DrawParticles(const ParticleEffect& effect, const View& view) {
    // Two passes: particles too small to show a round edge are flat squares, which SDL fills as
    // rectangles far faster than it copies a tinted texture; the rest are soft discs.
    for (const bool discs : {false, true}) {
        if (discs) batch_.UseTexture(atlas_.texture());
        for (const Particle& p : effect.particles()) {
            const glm::vec3 v(view.worldToView * glm::vec4(effect.WorldPosition(p), 1.0f));
            const float depth = -v.z;
            if (depth < view.nearPlane) continue;
            // Fade and shrink over the last third of life, so bursts dissolve instead of popping.
            const float age = p.normalizedAge();
            // At an age of 0.83 the fade is 0.17 / 0.34 = 0.5, which halves the opacity and
            // shrinks the particle to 0.6 + 0.4 × 0.5 = 0.8 of its size.
            const float fade = age > 0.66f ? std::max(0.0f, (1.0f - age) / 0.34f) : 1.0f;
            const float halfPx = 0.5f * p.size * view.PixelsPerUnit(depth) * (0.6f + 0.4f * fade);
            // The comparison with discs sends a particle to exactly one of the passes: 4 pixels
            // across is a square in the first, 6 pixels a disc in the second. Those below 0.7
            // pixels across are dropped.
            if (halfPx < 0.35f || (2.0f * halfPx >= FLAT_PARTICLE_PIXELS) != discs) continue;
            const glm::vec2 c = view.Project(v);
            if (c.x + halfPx < 0 || c.y + halfPx < 0 || c.x - halfPx > static_cast<float>(view.output.x) ||
                c.y - halfPx > static_cast<float>(view.output.y))
                continue;
            glm::vec4 color = p.color;
            color.a *= fade;
            if (color.a <= 0.004f) continue;
            color = glm::vec4(view.light->ApplyFog(glm::vec3(color), depth), color.a);
            const SDL_Color sc = ToColor(color);
            // Rounding may bring both edges to the same pixel; the limit keeps such a particle one
            // pixel wide.
            const float x0 = std::round(c.x - halfPx), x1 = std::max(std::round(c.x + halfPx), x0 + 1.0f);
            const float y0 = std::round(c.y - halfPx), y1 = std::max(std::round(c.y + halfPx), y0 + 1.0f);
            AtlasRegion r;
            if (discs)
                r = atlas_.particle().ForSize(2.0f * halfPx);
            else
                batch_.Use(nullptr, sc.a < 255);
            const int a = batch_.Vertex(x0, y0, sc, r.u0, r.v0);
            const int b = batch_.Vertex(x1, y0, sc, r.u1, r.v0);
            const int d = batch_.Vertex(x1, y1, sc, r.u1, r.v1);
            const int e = batch_.Vertex(x0, y1, sc, r.u0, r.v1);
            batch_.Quad(a, b, d, e);
            ++stats_.particles;
        }
    }
}

// ---- interface ----

namespace {

// A rectangle of the image in normalised space with the texture coordinates at its corners.
struct Slice {
    glm::vec2 p0, p1;    // normalised corners (v up)
    glm::vec2 uv0, uv1;  // texture coordinates at p0 and p1
    int corner = -1;     // a rounded corner: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right
};

struct HalfPlane {
    float a, b, c;  // a·u + b·v + c ≥ 0 is kept
};

}  // namespace

SDL_Texture* SdlRenderer::CornerDisc(SDL_Color color, int radius) {
    // The radius takes the lowest eight bits of the key below, so a value over 255 would run into
    // the alpha. Callers fall back to the scaled atlas disc when they get null.
    if (radius <= 0 || radius > 255) return nullptr;
    const uint64_t key = static_cast<uint64_t>(color.r) << 32 | static_cast<uint64_t>(color.g) << 24 |
                         static_cast<uint64_t>(color.b) << 16 | static_cast<uint64_t>(color.a) << 8 |
                         static_cast<uint64_t>(radius);
    for (CornerEntry& e : corners_)
        if (e.key == key) {
            // Marks the disc as used in this frame, which keeps DrawFrame from clearing it out.
            e.lastUsed = frame_;
            return e.texture;
        }
    // Painted like the atlas disc, straight into this colour.
    ShapeCanvas canvas(2 * radius);
    // The function is the distance to a circle that fills the canvas, negative inside. Only the
    // resulting coverage is used; it scales the wanted alpha, while the colour goes in unchanged.
    canvas.Fill([](glm::vec2 p) { return glm::length(p) - 1.0f; }, glm::vec4(1.0f));
    std::vector<uint32_t> argb(canvas.pixels().size());
    for (size_t i = 0; i < argb.size(); ++i) {
        const auto a = static_cast<uint32_t>(std::lround(canvas.pixels()[i].a * static_cast<float>(color.a)));
        argb[i] = a << 24 | static_cast<uint32_t>(color.r) << 16 | static_cast<uint32_t>(color.g) << 8 | color.b;
    }
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 2 * radius, 2 * radius);
    if (!t) return nullptr;
    // The row length in bytes: 2 × radius pixels of 4 bytes.
    SDL_UpdateTexture(t, nullptr, argb.data(), 8 * radius);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    corners_.push_back(CornerEntry{key, t, frame_});
    return t;
}

// Splits the image into up to seven slices in a space running from 0 to 1 across the rectangle,
// cuts them by the fill amount and draws them. Upright images with a straight fill use SDL's
// rectangles; rotated ones and radial fills go through clipped triangles.
void SdlRenderer::DrawImage(const UiDrawItem& item, glm::ivec2 outputSize, float scale) {
    glm::vec4 color = item.color;
    const glm::vec2 c0 = item.corners[0], c1 = item.corners[1], c3 = item.corners[3];
    // Measured along the sides, not as a bounding box, so a rotated item keeps its true size.
    // Corners 0, 1 and 3 are bottom-left, top-left and bottom-right.
    const float w = glm::length(c3 - c0) * scale, h = glm::length(c1 - c0) * scale;
    if (w < 0.5f || h < 0.5f) return;

    SDL_Texture* texture = atlas_.texture();
    std::array<Slice, 7> slices{};
    size_t sliceCount = 0;
    const AtlasSprite* sprite = item.sprite.empty() ? nullptr : atlas_.Find(item.sprite);
    const Texture* pixels = (!sprite && !item.sprite.empty()) ? Texture::Find(item.sprite) : nullptr;
    if (pixels && !pixels->hasPixels()) pixels = nullptr;
    if (sprite || pixels) {
        glm::vec2 p0(0.0f), p1(1.0f);
        if (item.preserveAspect) {
            // Atlas pictures count as square. In a rectangle of 200 × 100, a square picture gets f
            // = 0.5 and takes the range 0.25 to 0.75 across, centred.
            const float aspect = pixels ? static_cast<float>(pixels->width()) / std::max(pixels->height(), 1) : 1.0f;
            if (w / h > aspect) {
                const float f = aspect * h / w;
                p0.x = 0.5f - f * 0.5f, p1.x = 0.5f + f * 0.5f;
            } else {
                const float f = w / (aspect * h);
                p0.y = 0.5f - f * 0.5f, p1.y = 0.5f + f * 0.5f;
            }
        }
        if (pixels) {
            texture = TextureFor(*pixels);
            if (!texture) return;
            // Slice v runs up and texture v runs down, so the bottom corner gets 1 and the top 0.
            slices[sliceCount++] = Slice{p0, p1, {0.0f, 1.0f}, {1.0f, 0.0f}};
        } else {
            const AtlasRegion& r = sprite->ForSize(std::max((p1.x - p0.x) * w, (p1.y - p0.y) * h));
            slices[sliceCount++] = Slice{p0, p1, {r.u0, r.v1}, {r.u1, r.v0}};
        }
    } else {
        if (!item.sprite.empty() && glm::vec3(color) == glm::vec3(1.0f))
            color = glm::vec4(NameColor(item.sprite), color.a);
        // A rounded rectangle from nine slices: disc quarters in the corners, flat colour between.
        const bool fullScreen = item.rect.width >= static_cast<float>(Screen::width()) - 1.0f &&
                                item.rect.height >= static_cast<float>(Screen::height()) - 1.0f;
        // A fifth of the shorter side, but at most 12 screen pixels: 200 × 40 at scale 1 gives 8.
        // The whole-pixel radius lets the corners be copied without scaling.
        const float radius = fullScreen ? 0.0f : std::floor(std::min({w * 0.2f, h * 0.2f, 12.0f * scale}));
        const glm::vec2 white(atlas_.whiteU(), atlas_.whiteV());
        if (radius < 1.0f) {
            slices[sliceCount++] = Slice{{0, 0}, {1, 1}, white, white};
        } else {
            // The radius as a share of the width and of the height; the two differ unless the item
            // is square.
            const float ru = radius / w, rv = radius / h;
            const AtlasRegion& d = atlas_.disc().ForSize(2.0f * radius);
            const glm::vec2 mid((d.u0 + d.u1) * 0.5f, (d.v0 + d.v1) * 0.5f);
            // A middle column of full height, two side strips and four corners. The slices touch
            // but don't overlap, so a translucent colour isn't blended twice along the seams.
            slices[sliceCount++] = Slice{{ru, 0}, {1 - ru, 1}, white, white};
            slices[sliceCount++] = Slice{{0, rv}, {ru, 1 - rv}, white, white};
            slices[sliceCount++] = Slice{{1 - ru, rv}, {1, 1 - rv}, white, white};
            slices[sliceCount++] = Slice{{0, 0}, {ru, rv}, {d.u0, d.v1}, mid, 0};
            slices[sliceCount++] = Slice{{0, 1 - rv}, {ru, 1}, {d.u0, mid.y}, {mid.x, d.v0}, 1};
            slices[sliceCount++] = Slice{{1 - ru, 1 - rv}, {1, 1}, mid, {d.u1, d.v0}, 2};
            slices[sliceCount++] = Slice{{1 - ru, 0}, {1, rv}, {mid.x, d.v1}, {d.u1, mid.y}, 3};
        }
    }

    // The fill amount as half-planes: one for a bar, a few convex wedges for a radial fill.
    std::array<std::array<HalfPlane, 2>, 4> regions{};
    std::array<int, 4> regionPlanes{};
    int regionCount = 1;
    const float fill = item.imageType == ImageType::Filled ? std::clamp(item.fillAmount, 0.0f, 1.0f) : 1.0f;
    if (fill <= 0.0f) return;
    if (fill < 1.0f) {
        switch (item.fillMethod) {
            case FillMethod::Horizontal:
                // Keeps one side of a straight cut. With a fill of 0.25, the normal origin keeps u
                // up to 0.25 and origin 1 keeps u from 0.75 on.
                regions[0][0] = item.fillOrigin == 1 ? HalfPlane{1, 0, -(1 - fill)} : HalfPlane{-1, 0, fill};
                regionPlanes[0] = 1;
                break;
            case FillMethod::Vertical:
                regions[0][0] = item.fillOrigin == 1 ? HalfPlane{0, 1, -(1 - fill)} : HalfPlane{0, -1, fill};
                regionPlanes[0] = 1;
                break;
            default: {
                // Limits the origin to the four entries of the tables below.
                const int origin = item.fillOrigin & 3;
                glm::vec2 centre(0.5f);
                float start = 0.0f, sweep = 0.0f;
                if (item.fillMethod == FillMethod::Radial360) {
                    // Angles are counter-clockwise from the right, so origin 0 starts at the
                    // bottom, 1 at the left, 2 at the top and 3 at the right.
                    start = -90.0f - 90.0f * static_cast<float>(origin);
                    sweep = 360.0f;
                } else if (item.fillMethod == FillMethod::Radial180) {
                    static constexpr std::array<glm::vec2, 4> edgeCentres = {
                        glm::vec2(0.5f, 0.0f), glm::vec2(0.0f, 0.5f), glm::vec2(0.5f, 1.0f), glm::vec2(1.0f, 0.5f)};
                    centre = edgeCentres[static_cast<size_t>(origin)];
                    // From the middle of the bottom edge the half circle starts at the left, 180°,
                    // and runs clockwise over the top to the right.
                    start = 180.0f - 90.0f * static_cast<float>(origin);
                    sweep = 180.0f;
                } else {
                    static constexpr std::array<glm::vec2, 4> cornersN = {glm::vec2(0.0f, 0.0f), glm::vec2(0.0f, 1.0f),
                                                                          glm::vec2(1.0f, 1.0f), glm::vec2(1.0f, 0.0f)};
                    centre = cornersN[static_cast<size_t>(origin)];
                    // From the bottom-left corner the quarter runs from straight up, 90°, to the
                    // right, 0°.
                    start = 90.0f - 90.0f * static_cast<float>(origin);
                    sweep = 90.0f;
                }
                // Clockwise runs towards smaller angles from `start`; counter-clockwise covers the
                // same span from its other end.
                float total = -sweep * fill;
                if (!item.fillClockwise) {
                    start -= sweep;
                    total = sweep * fill;
                }
                // Two half-planes describe a wedge only below 180°, so the sweep is cut into
                // pieces of at most 90°: three quarters of a full circle are 270° and give three.
                // The small amount taken off keeps a rounding error at exactly 90° from adding a
                // piece.
                regionCount = static_cast<int>(std::ceil(std::abs(total) / 90.0f - 1e-4f));
                regionCount = std::clamp(regionCount, 1, 4);
                for (int i = 0; i < regionCount; ++i) {
                    float a0 = glm::radians(start + total * static_cast<float>(i) / static_cast<float>(regionCount));
                    float a1 =
                        glm::radians(start + total * static_cast<float>(i + 1) / static_cast<float>(regionCount));
                    if (a1 < a0) std::swap(a0, a1);
                    const glm::vec2 d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
                    // The first plane keeps what lies counter-clockwise of the starting ray, the
                    // second what lies clockwise of the ending one, which is why the angles were
                    // put in order. Both pass through the centre.
                    regions[static_cast<size_t>(i)][0] = HalfPlane{-d0.y, d0.x, d0.y * centre.x - d0.x * centre.y};
                    regions[static_cast<size_t>(i)][1] = HalfPlane{d1.y, -d1.x, -centre.x * d1.y + centre.y * d1.x};
                    regionPlanes[static_cast<size_t>(i)] = 2;
                }
                break;
            }
        }
    }

    const SDL_Color sc = ToColor(color);
    const bool upright = std::abs(item.rotation) < 0.01f;
    const float outH = static_cast<float>(outputSize.y);
    // From the item's 0 to 1 space to output pixels, with y turned round. Upright items are
    // rounded to whole pixels, so two slices that share an edge land on the same pixel line
    // without a gap or an overlap.
    auto toOutput = [&](glm::vec2 n) {
        const glm::vec2 p = c0 + n.x * (c3 - c0) + n.y * (c1 - c0);
        glm::vec2 o(p.x * scale, outH - p.y * scale);
        if (upright) o = glm::round(o);
        return o;
    };
    ++stats_.uiItems;
    const bool axisFill =
        fill >= 1.0f || item.fillMethod == FillMethod::Horizontal || item.fillMethod == FillMethod::Vertical;
    if (upright && axisFill) {
        // Upright rectangles go to SDL's rectangle fill and copy: in the software renderer those
        // are many times cheaper per pixel than textured triangles.
        glm::vec2 lo(0.0f), hi(1.0f);
        // The bar becomes the range from lo to hi that the slices are trimmed to: a horizontal
        // fill of 0.3 keeps 0 to 0.3, or 0.7 to 1 from the far end.
        if (fill < 1.0f) {
            const bool fromEnd = item.fillOrigin == 1;
            const int axis = item.fillMethod == FillMethod::Horizontal ? 0 : 1;
            if (fromEnd)
                lo[axis] = 1.0f - fill;
            else
                hi[axis] = fill;
        }
        batch_.Flush();
        int tw = 1, th = 1;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        for (size_t s = 0; s < sliceCount; ++s) {
            const Slice& sl = slices[s];
            const glm::vec2 p0 = glm::max(sl.p0, lo), p1 = glm::min(sl.p1, hi);
            if (p1.x <= p0.x || p1.y <= p0.y) continue;
            const glm::vec2 span = glm::max(sl.p1 - sl.p0, glm::vec2(1e-6f));
            // A trimmed slice shows the matching part of its picture: cut at half its width, it
            // also ends at half its texture range. The picture is cut off, not squeezed.
            const glm::vec2 uv0 = sl.uv0 + (p0 - sl.p0) / span * (sl.uv1 - sl.uv0);
            const glm::vec2 uv1 = sl.uv0 + (p1 - sl.p0) / span * (sl.uv1 - sl.uv0);
            const glm::vec2 o0 = toOutput(p0), o1 = toOutput(p1);  // bottom-left and top-right
            const SDL_Rect dst{static_cast<int>(std::min(o0.x, o1.x)), static_cast<int>(std::min(o0.y, o1.y)),
                               static_cast<int>(std::abs(o1.x - o0.x)), static_cast<int>(std::abs(o0.y - o1.y))};
            if (dst.w <= 0 || dst.h <= 0) continue;
            ++stats_.drawCalls;
            // Equal texture coordinates mark a slice of flat colour, which needs no texture at
            // all.
            if (sl.uv0 == sl.uv1) {
                SDL_SetRenderDrawBlendMode(renderer_, sc.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, sc.r, sc.g, sc.b, sc.a);
                SDL_RenderFillRect(renderer_, &dst);
                continue;
            }
            // The ready-made disc fits a corner that the fill hasn't trimmed and that came out
            // square. Others take the scaled copy below.
            if (sl.corner >= 0 && dst.w == dst.h && p0 == sl.p0 && p1 == sl.p1) {
                // A whole corner: a quarter of a disc made in this colour at this size, copied
                // without scaling or modulation (the software renderer's fastest copy).
                if (SDL_Texture* disc = CornerDisc(sc, dst.w)) {
                    const int r = dst.w;
                    // The right half of the disc belongs to corners 2 and 3, the lower half to the
                    // bottom corners 0 and 3.
                    const SDL_Rect quarter{sl.corner >= 2 ? r : 0, (sl.corner == 0 || sl.corner == 3) ? r : 0, r, r};
                    SDL_RenderCopy(renderer_, disc, &quarter, &dst);
                    continue;
                }
            }
            const SDL_Rect src{
                static_cast<int>(std::lround(std::min(uv0.x, uv1.x) * static_cast<float>(tw))),
                static_cast<int>(std::lround(std::min(uv0.y, uv1.y) * static_cast<float>(th))),
                std::max(1, static_cast<int>(std::lround(std::abs(uv1.x - uv0.x) * static_cast<float>(tw)))),
                std::max(1, static_cast<int>(std::lround(std::abs(uv1.y - uv0.y) * static_cast<float>(th))))};
            SDL_SetTextureColorMod(texture, sc.r, sc.g, sc.b);
            SDL_SetTextureAlphaMod(texture, sc.a);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            // Texture v runs down while slice v runs up: a slice whose v grows upwards is mirrored.
            const int flip = (uv0.x > uv1.x ? SDL_FLIP_HORIZONTAL : 0) | (uv1.y > uv0.y ? SDL_FLIP_VERTICAL : 0);
            if (flip)
                SDL_RenderCopyEx(renderer_, texture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
            else
                SDL_RenderCopy(renderer_, texture, &src, &dst);
        }
        // The texture is shared, so the tint is taken off again for the next user.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        return;
    }
    for (size_t s = 0; s < sliceCount; ++s) {
        const Slice& sl = slices[s];
        // Flat slices skip the texture: SDL fills untextured triangles several times faster.
        const bool flat = sl.uv0 == sl.uv1;
        if (flat)
            batch_.Use(nullptr, sc.a < 255);
        else
            batch_.UseTexture(texture);
        // The pieces of a radial fill are drawn one after another. They meet only along their
        // rays, so a slice may appear in several of them without being painted twice.
        for (int r = 0; r < regionCount; ++r) {
            const auto lerpUv = [&](glm::vec2 p) {
                const glm::vec2 t = (p - sl.p0) / glm::max(sl.p1 - sl.p0, glm::vec2(1e-6f));
                return sl.uv0 + t * (sl.uv1 - sl.uv0);
            };
            uiPoly_.clear();
            uiPoly_.push_back({sl.p0, sl.uv0});
            // Corners run bottom-left, top-left, top-right, bottom-right; the clipping below keeps
            // them in order around the shape.
            uiPoly_.push_back({{sl.p0.x, sl.p1.y}, lerpUv({sl.p0.x, sl.p1.y})});
            uiPoly_.push_back({sl.p1, sl.uv1});
            uiPoly_.push_back({{sl.p1.x, sl.p0.y}, lerpUv({sl.p1.x, sl.p0.y})});
            for (int k = 0; k < regionPlanes[static_cast<size_t>(r)] && uiPoly_.size() >= 3; ++k) {
                const HalfPlane& hp = regions[static_cast<size_t>(r)][static_cast<size_t>(k)];
                uiPolyB_.clear();
                for (size_t i = 0; i < uiPoly_.size(); ++i) {
                    const UiVertex& a = uiPoly_[i];
                    const UiVertex& b = uiPoly_[(i + 1) % uiPoly_.size()];
                    const float da = hp.a * a.p.x + hp.b * a.p.y + hp.c;
                    const float db = hp.a * b.p.x + hp.b * b.p.y + hp.c;
                    if (da >= 0) uiPolyB_.push_back(a);
                    if ((da >= 0) != (db >= 0)) {
                        const float t = da / (da - db);
                        // Position and texture coordinate are interpolated by the same share, so
                        // the picture doesn't shift where it is cut.
                        uiPolyB_.push_back({a.p + (b.p - a.p) * t, a.uv + (b.uv - a.uv) * t});
                    }
                }
                uiPoly_.swap(uiPolyB_);
            }
            const size_t n = uiPoly_.size();
            // Nothing is left when a slice lies outside the piece. The upper limit matches the
            // index array: 32 corners need 30 triangles, or 90 of the 96 entries.
            if (n < 3 || n > 32) continue;
            const int base = batch_.vertexCount();
            for (const UiVertex& v : uiPoly_) {
                const glm::vec2 o = toOutput(v.p);
                batch_.Vertex(o.x, o.y, sc, v.uv.x, v.uv.y);
            }
            if (n == 4) {
                batch_.Quad(base, base + 1, base + 2, base + 3);
            } else {
                std::array<uint16_t, 96> tri{};
                const int count = TriangulateConvex(static_cast<int>(n), tri.data());
                for (int i = 0; i < count; i += 3)
                    batch_.Triangle(base + tri[static_cast<size_t>(i)], base + tri[static_cast<size_t>(i + 1)],
                                    base + tri[static_cast<size_t>(i + 2)]);
            }
        }
    }
}

void SdlRenderer::DrawText(const UiDrawItem& item, glm::ivec2 outputSize, float scale) {
    // The font size is scaled before the text is made, so glyphs are drawn at their final size and
    // not enlarged afterwards. A size that rounds to 0 draws nothing.
    const int pixelSize = static_cast<int>(std::lround(item.fontSize * scale));
    if (item.text.empty() || pixelSize <= 0) return;
    const glm::vec2 c0 = item.corners[0], c1 = item.corners[1], c3 = item.corners[3];
    const float w = glm::length(c3 - c0) * scale, h = glm::length(c1 - c0) * scale;
    const glm::vec2 align = AlignmentFromTop(item.alignment);
    // The same horizontal share that places the block in its box also decides how lines sit within
    // the block.
    const TextAlign lines = align.x < 0.25f ? TextAlign::Left : align.x > 0.75f ? TextAlign::Right : TextAlign::Center;
    const float outH = static_cast<float>(outputSize.y);
    const glm::vec2 topLeft(c1.x * scale, outH - c1.y * scale);
    const bool straight = std::abs(item.rotation) < 0.01f;

    // Draws the text in `color`, shifted by `shift` output pixels.
    const auto blit = [&](glm::vec4 color, glm::vec2 shift) {
        const SDL_Color c = ToColor(color);
        const TextCache::Entry* entry =
            texts_.Get(item.text, pixelSize, item.bold, static_cast<int>(std::floor(w)), lines, c);
        if (!entry) return;
        // As with sprites, queued triangles have to reach SDL before a direct copy, or they would
        // be painted over the text.
        batch_.Flush();
        ++stats_.texts;
        ++stats_.drawCalls;
        SDL_SetTextureAlphaMod(entry->texture, c.a);
        if (straight) {
            // The free space is shared out by the alignment: text 80 wide in a box of 200 starts
            // 60 in when centred. Text larger than its box gives a negative share and sticks out
            // on both sides.
            const SDL_Rect dst{
                static_cast<int>(std::lround(topLeft.x + shift.x + (w - static_cast<float>(entry->width)) * align.x)),
                static_cast<int>(std::lround(topLeft.y + shift.y + (h - static_cast<float>(entry->height)) * align.y)),
                entry->width, entry->height};
            SDL_RenderCopy(renderer_, entry->texture, nullptr, &dst);
            return;
        }
        const glm::vec2 centre = (item.corners[0] + item.corners[2]) * 0.5f;
        const glm::vec2 outCentre(centre.x * scale + shift.x, outH - centre.y * scale + shift.y);
        const glm::vec2 offset((w - static_cast<float>(entry->width)) * (align.x - 0.5f),
                               (h - static_cast<float>(entry->height)) * (align.y - 0.5f));
        const SDL_FRect dst{outCentre.x + offset.x - static_cast<float>(entry->width) * 0.5f,
                            outCentre.y + offset.y - static_cast<float>(entry->height) * 0.5f,
                            static_cast<float>(entry->width), static_cast<float>(entry->height)};
        // The turning point is given relative to the text's own rectangle but lies at the centre
        // of the box, so text aligned to one side moves round with its box.
        const SDL_FPoint pivot{outCentre.x - dst.x, outCentre.y - dst.y};
        // SDL turns clockwise for positive angles while the item's space, with y upwards, turns
        // the other way; hence the minus.
        SDL_RenderCopyExF(renderer_, entry->texture, nullptr, &dst, -item.rotation, &pivot, SDL_FLIP_NONE);
    };

    // The outline: the text in the outline colour at eight points around its place, under it.
    const float edge = item.outlineWidth * scale;
    // An outline thinner than half an output pixel would hardly show, and leaving it out saves
    // eight copies of the text.
    if (item.outlineColor.a > 0.0f && edge >= 0.5f) {
        constexpr float DIAGONAL = 0.7071f;
        const glm::vec2 around[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1},
                                     {DIAGONAL, DIAGONAL}, {-DIAGONAL, DIAGONAL}, {DIAGONAL, -DIAGONAL}, {-DIAGONAL, -DIAGONAL}};
        for (const glm::vec2& d : around) blit(item.outlineColor, d * edge);
    }
    // Drawn last, so the text itself covers the middle of the outline copies.
    blit(item.color, glm::vec2(0.0f));
}

// Paints the interface items in list order, later ones over earlier ones. The list is built here
// only when DrawFrame was called directly; DrawFrameIfChanged has already built it.
void SdlRenderer::DrawInterface(glm::ivec2 outputSize, float scale) {
    if (!uiItemsReady_) BuildUiDrawList(uiItems_);
    for (const UiDrawItem& item : uiItems_) {
        if (item.kind == UiDrawKind::Image)
            DrawImage(item, outputSize, scale);
        else
            DrawText(item, outputSize, scale);
    }
}

void SdlRenderer::DrawStatsOverlay(float scale) {
    // The entry before the next one to write. Adding FRAME_TIMES first keeps the value from going
    // negative at index 0.
    const size_t latest = static_cast<size_t>((frameTimeNext_ + FRAME_TIMES - 1) % FRAME_TIMES);
    float worst = 0.0f;
    for (float t : frameTimes_) worst = std::max(worst, t);
    char line[200];
    // The counts are those reached so far, so the overlay's own drawing isn't included in what it
    // shows.
    std::snprintf(line, sizeof line, "%.1f ms (max %.1f)  %d tris  %d calls  %d texts  %d meshes  %d particles",
                  frameTimes_[latest] * 1000.0f, worst * 1000.0f, stats_.triangles, stats_.drawCalls, stats_.texts,
                  stats_.meshes, stats_.particles);
    batch_.Flush();
    // The text is new whenever a number changes, and the background needs its measured size, so it
    // is fetched before anything is painted.
    const TextCache::Entry* entry = texts_.Get(line, static_cast<int>(std::lround(12.0f * scale)), false, 0,
                                               TextAlign::Left, SDL_Color{255, 255, 255, 255});
    if (!entry) return;
    // Under the text, the recent frame times as bars, one per frame, oldest on the left; the
    // line marks a 60 Hz frame.
    const int bar = std::max(1, static_cast<int>(std::lround(scale)));
    const int graphHeight = static_cast<int>(std::lround(24.0f * scale));
    const int graphWidth = FRAME_TIMES * bar;
    const int textBottom = entry->height + static_cast<int>(4 * scale);
    const SDL_Rect back{0, 0, std::max(entry->width + static_cast<int>(8 * scale), graphWidth + static_cast<int>(8 * scale)),
                        textBottom + graphHeight + static_cast<int>(4 * scale)};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 150);
    SDL_RenderFillRect(renderer_, &back);
    SDL_SetTextureAlphaMod(entry->texture, 255);
    const SDL_Rect dst{static_cast<int>(4 * scale), static_cast<int>(2 * scale), entry->width, entry->height};
    SDL_RenderCopy(renderer_, entry->texture, nullptr, &dst);
    const int left = static_cast<int>(4 * scale), bottom = textBottom + graphHeight;
    // At scale 1 the graph is 24 pixels high, so a frame of 1/60 s makes a bar of 12 pixels.
    // Longer frames than 1/30 s are cut at the top.
    const float pixelsPerSecond = static_cast<float>(graphHeight) * 30.0f;  // 1/30 s fills the graph
    for (int i = 0; i < FRAME_TIMES; ++i) {
        // Starting at the next slot to be written reads the ring from the oldest time to the
        // latest.
        const float t = frameTimes_[static_cast<size_t>((frameTimeNext_ + i) % FRAME_TIMES)];
        const int h = std::min(graphHeight, static_cast<int>(std::lround(t * pixelsPerSecond)));
        if (h <= 0) continue;
        if (t > 1.0f / 60.0f)
            SDL_SetRenderDrawColor(renderer_, 255, 110, 90, 230);
        else
            SDL_SetRenderDrawColor(renderer_, 120, 230, 140, 230);
        const SDL_Rect r{left + i * bar, bottom - h, bar, h};
        SDL_RenderFillRect(renderer_, &r);
    }
    SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 120);
    // Half the height stands for 1/60 s, the limit above which a bar changes its colour.
    const SDL_Rect mark{left, bottom - graphHeight / 2, graphWidth, std::max(1, bar / 2)};
    SDL_RenderFillRect(renderer_, &mark);
}

}  // namespace engine
