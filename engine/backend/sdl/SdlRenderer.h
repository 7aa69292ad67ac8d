// Draws the current engine's world and interface with an SDL_Renderer: low-poly meshes shaded on
// the CPU, procedural sprites, particles and the interface draw list, back to front.
//
// What it implements:
//   - cameras in depth order, their clear flags, culling masks, perspective and orthographic views;
//   - MeshRenderer: primitive parts and explicit triangles, flat-shaded per face (Lambert with a
//     toon band, sky/ground ambient, fog), outlines, opacity, exposure, tint, pulse highlight;
//   - SpriteRenderer: sprites from the procedural registry (SpriteShapes.h), textures with pixels,
//     anything else as a rounded rectangle in a colour of its name;
//   - ParticleEffect particles as camera-facing soft discs (flat squares when a few pixels small),
//     fading over the last third of their life;
//   - the interface draw list: images (plain rounded rectangles or sprites, filled horizontally,
//     vertically or radially), texts with SDL_ttf, canvas-group alpha.
// What it does not: depth buffering. Objects are sorted instead: flat wide ones (ground, tiles,
// paths, decals) first, lowest first, then far to near by their far edge; then everything else
// back to front by its centre. Each convex part draws its front faces. Nor mesh textures (the art
// is flat colour), nor sliced sprites (drawn as simple ones).
//
// Meshes whose material uses the "Unlit" shader show their colour unshaded (fog still applies).
// Round parts are tessellated more coarsely when small on screen.
//
// Material parameters read (property block, material, shader default, global):
//   _Color or _BaseColor (rgba, default white), _tint (rgba multiply, white), _exposure (1),
//   _alpha (opacity, 1), _alphaOverride (rgba: blends the colour towards rgb by a),
//   _pulse (0..1) with _pulseColor (white): the highlight, _outlineThickness (world units; 0 = no
//   outline, never thinner than OUTLINE_MIN_PIXELS on screen), _outlineColor (black),
//   _outlineAlpha (1). Opacity below 1 blends. Queues below Geometry draw first and from Overlay on
//   last; everything between, opaque or not, is sorted back to front together.
//
// Global parameters of the look (names in AmbianceNames, all optional):
//   _SkyColor, _HorizonColor, _GroundColor (rgb): the backdrop gradient and the ambient light
//   from above and below; _FogColor (rgb) with _FogStart, _FogDepth (distance along the view, world
//   units) and _FogBlend (0..1): linear fog; _ShadowColor (rgb, a = strength): tints the unlit
//   side; _LightDirection (xyz): where the sunlight travels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/backend/sdl/DrawBatch.h"
#include "engine/backend/sdl/SpriteAtlas.h"
#include "engine/backend/sdl/TextCache.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Camera;
class Component;
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
class ParticleEffect;
class Renderer;
class SpriteRenderer;
class Texture;
class Transform;
struct MaterialLook;

// The names of the global parameters the drawer reads. A game whose ambiance uses other names
// sets them here; `linearSkyColors` says that sky, horizon and fog colours arrive in linear space
// (they are converted back to display colours).
struct AmbianceNames {
    std::string sky = "_SkyColor";
    std::string horizon = "_HorizonColor";
    std::string ground = "_GroundColor";
    std::string shadow = "_ShadowColor";
    std::string fog = "_FogColor";
    std::string fogStart = "_FogStart";
    std::string fogDepth = "_FogDepth";
    std::string fogBlend = "_FogBlend";
    std::string lightDirection = "_LightDirection";
    bool linearSkyColors = false;

    bool operator==(const AmbianceNames&) const = default;
};

class SdlRenderer {
public:
    static constexpr float OUTLINE_MIN_PIXELS = 1.5f;

    SdlRenderer();
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Builds the sprite atlas and opens the fonts; false with `error` set when something is missing.
    // `renderer` must outlive this drawer (or Release must be called first).
    bool Init(SDL_Renderer* renderer, const std::string& fontDirectory, std::string* error = nullptr);
    void Release();

    // Draws the current engine's cameras and interface into the renderer's current target of
    // `outputSize` pixels. `scale` is output pixels per screen pixel (Screen::width() × scale is
    // the output width). Steady-state frames allocate nothing.
    void DrawFrame(glm::ivec2 outputSize, float scale);
    // Draws the frame only when it would differ from the one drawn last (FrameSignature.h), or
    // after InvalidateBackground; false when the target still shows that frame and nothing was
    // drawn. For a window, whose surface keeps its pixels between presents.
    bool DrawFrameIfChanged(glm::ivec2 outputSize, float scale);
    const DrawStats& stats() const { return stats_; }

    // Layers (one bit each) whose meshes never move and that nothing goes behind (the ground):
    // painted once with the backdrop into a cached texture, redrawn only when the camera, the
    // look or one of them changes. Everything else draws over them.
    uint32_t staticLayers = 0;
    // Without staticLayers: the first camera's backdrop and the flat meshes and sprites that come
    // first in the drawing order (ground, paths, grid tiles, decals) are painted into a cached texture once they stayed
    // unchanged for a frame, and reused while they stay so (the camera, the look, the output size
    // and each of them unchanged); the rest draws over it. The pixels are those of drawing it all.
    // Off, every frame draws everything.
    bool cacheLayers = true;
    AmbianceNames ambiance;
    // Draws the frame's statistics in a corner with the frame time and a graph of the recent
    // ones (development builds; its text changes every frame, so those frames do allocate).
    bool showStats = false;
    // Feeds the statistics' frame-time graph: the wall time one frame took to step and draw.
    void RecordFrameTime(double seconds);

    // The next DrawFrameIfChanged draws (the window lost what it showed).
    void RedrawNextFrame() { lastSignature_ = 0; }
    // The backdrop is drawn again on the next frame (after content edited a static object in a
    // way the drawer cannot see, such as a mesh's parts, or the window lost its pixels).
    void InvalidateBackground() {
        backgroundKey_ = 0;
        bakedLead_.clear();
        lastSignature_ = 0;
    }

    SpriteAtlas& atlas() { return atlas_; }
    TextCache& texts() { return texts_; }

private:
    struct Lighting;
    struct View;
    struct Drawable;
    struct PartScratch;

    void ResolveLighting();
    // `useCache`: this camera's backdrop and static layers come from the cached background.
    void DrawCamera(const Camera& camera, glm::ivec2 outputSize, bool useCache);
    // Fills drawables_ (and staticDrawables_ when `separateStatic`) with what the view sees.
    void CollectDrawables(const View& view, uint32_t cullingMask, bool separateStatic);
    void CollectFrom(const Transform& transform);
    static bool DrawableOrder(const Drawable& a, const Drawable& b);
    // Draws drawables_[first, end) in their order.
    void DrawDrawables(const View& view, size_t first = 0, size_t end = SIZE_MAX);
    void DrawBackdrop(const Camera& camera, const View& view);
    void DrawMesh(const MeshRenderer& renderer, const Mesh& mesh, const View& view);
    void DrawMeshTriangles(const Mesh& mesh, const glm::mat4& modelView, const MaterialLook& look, const View& view);
    void DrawSprite(const SpriteRenderer& renderer, const View& view);
    void DrawParticles(const ParticleEffect& effect, const View& view);
    // Appends the convex hull of `points` to `out` (nothing for fewer than three corners).
    void ConvexHull(const glm::vec2* points, int count, std::vector<glm::vec2>& out);
    // Fills `hull`, simplified to at most `maxCorners` and grown by `pixels`. `exact`: the hull is
    // the silhouette of one part, so a large one may be drawn as a rim only.
    void DrawOutline(std::vector<glm::vec2>& hull, float pixels, SDL_Color color, int maxCorners, bool exact);
    void DrawOutlines(const MaterialLook& look, const View& view);
    // Whether a face of the part at `position` in the drawing order lies wholly inside the
    // silhouette of an opaque part drawn after it.
    bool HiddenByLaterPart(const glm::vec2* face, int count, size_t position, const Mesh& mesh) const;
    void EmitPolygon(const glm::vec3* viewPoints, int count, const View& view, SDL_Color color, bool needsClip);
    void EmitScreenPolygon(const glm::vec2* points, int count, glm::ivec2 outputSize, SDL_Color color);
    void UseColor(SDL_Color color);
    int ColorVertex(float x, float y, SDL_Color color);

    void DrawInterface(glm::ivec2 outputSize, float scale);
    void DrawImage(const UiDrawItem& item, glm::ivec2 outputSize, float scale);
    void DrawText(const UiDrawItem& item, glm::ivec2 outputSize, float scale);
    void DrawStatsOverlay(float scale);
    // The first camera's own cached layer (cacheLayers): `lead` of drawables_ (sorted) are flat
    // meshes and sprites under everything else; returns how many of them the cached texture already holds,
    // painting it again first when what it shows changed.
    size_t DrawCachedLead(const Camera& camera, const View& view, uint64_t viewKey, size_t lead);
    SDL_Texture* TextureFor(const Texture& texture);
    // A disc of `radius` pixels in `color`, for rounded corners; kept while in use.
    SDL_Texture* CornerDisc(SDL_Color color, int radius);

    SDL_Renderer* renderer_ = nullptr;
    DrawStats stats_;
    DrawBatch batch_;
    SpriteAtlas atlas_;
    TextCache texts_;

    std::unique_ptr<Lighting> lighting_;
    AmbianceNames resolvedAmbiance_;  // the names whose ids ambianceIds_ holds
    std::array<int, 9> ambianceIds_{};
    bool ambianceResolved_ = false;
    SDL_Texture* background_ = nullptr;
    glm::ivec2 backgroundSize_{0};
    uint64_t backgroundKey_ = 0;

    // Per-frame scratch, reused so that steady frames do not allocate.
    std::vector<Drawable> drawables_;
    std::vector<Drawable> staticDrawables_;
    std::vector<PartScratch> parts_;
    const View* collectView_ = nullptr;
    uint32_t collectMask_ = 0;
    bool collectStatic_ = false;
    glm::ivec2 lastOutput_{1};
    std::vector<glm::vec3> viewPoints_;
    std::vector<glm::vec2> screenPoints_;
    std::vector<glm::vec2> hull_;
    std::vector<glm::vec2> hulls_;      // the parts' hulls, one after another
    std::vector<size_t> hullEnds_;      // where each part's hull ends in hulls_
    std::vector<glm::vec3> hullLines_;  // the hulls' edges as lines, parallel to hulls_
    std::vector<glm::vec2> modelHull_;
    std::vector<glm::vec3> clipA_, clipB_;
    std::vector<glm::vec2> clip2A_, clip2B_;
    std::vector<int> order_;
    std::vector<float> orderDepth_;
    std::vector<UiDrawItem> uiItems_;
    bool uiItemsReady_ = false;  // uiItems_ already holds this frame's list
    uint64_t lastSignature_ = 0;
    // The cached layer's contents (cacheLayers): a key of the view and look, then one state per
    // flat mesh or sprite, for the layer as painted, and for this frame's and the last frame's lead.
    std::vector<uint64_t> bakedLead_, lead_, previousLead_;
    static constexpr int FRAME_TIMES = 120;
    std::array<float, FRAME_TIMES> frameTimes_{};
    int frameTimeNext_ = 0;
    struct UiVertex {
        glm::vec2 p;   // normalised rectangle space
        glm::vec2 uv;  // atlas
    };
    std::vector<UiVertex> uiPoly_, uiPolyB_;
    std::vector<std::pair<const Texture*, std::pair<SDL_Texture*, uint32_t>>> uploaded_;
    struct CornerEntry {
        uint64_t key;
        SDL_Texture* texture;
        uint64_t lastUsed;
    };
    std::vector<CornerEntry> corners_;
    uint64_t frame_ = 0;
    uint32_t sequence_ = 0;
};

}  // namespace engine
