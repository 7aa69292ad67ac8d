// Collects triangles in drawing order and hands each run that shares a texture and blend mode
// to SDL_RenderGeometry in one call.
#pragma once

#include <vector>

#include <SDL.h>

namespace engine {

// What one frame cost the drawer; reset at the start of every frame.
struct DrawStats {
    int triangles = 0;  // handed to SDL
    int drawCalls = 0;  // SDL_RenderGeometry and texture copies
    int texts = 0;      // text items drawn
    int textTexturesCreated = 0;
    int meshes = 0;     // mesh renderers drawn (after culling)
    int sprites = 0;    // sprite renderers drawn
    int particles = 0;  // particles drawn
    int uiItems = 0;    // interface graphics drawn
    bool backgroundRedrawn = false;
};

// Three kinds of run: flat opaque colour without a texture (the renderer's fast fill), and
// blended triangles sampling a texture (the sprite atlas, whose white patch also carries flat
// translucent colour, or a text or image texture).
class DrawBatch {
public:
    explicit DrawBatch(DrawStats& stats) : stats_(stats) {}

    void Begin(SDL_Renderer* renderer);
    // Opaque flat colour: no texture, no blending.
    void UseSolid() { Use(nullptr, false); }
    void UseTexture(SDL_Texture* texture) { Use(texture, true); }
    void Use(SDL_Texture* texture, bool blended);

    // Adds a vertex to the current run and returns its index within the run.
    int Vertex(float x, float y, SDL_Color color, float u = 0.0f, float v = 0.0f) {
        vertices_.push_back(SDL_Vertex{SDL_FPoint{x, y}, color, SDL_FPoint{u, v}});
        return static_cast<int>(vertices_.size()) - 1;
    }
    void Triangle(int a, int b, int c) {
        indices_.push_back(a);
        indices_.push_back(b);
        indices_.push_back(c);
    }
    // Corners in order around the rectangle; split along the first-to-third diagonal, the layout
    // SDL's software renderer recognises as a rectangle (and then fills or copies directly).
    void Quad(int a, int b, int c, int d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    void Flush();

private:
    DrawStats& stats_;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool blended_ = false;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
