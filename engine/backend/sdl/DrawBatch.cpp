// Triangle runs handed to SDL.
#include "engine/backend/sdl/DrawBatch.h"

namespace engine {

// Buffers one run of triangles and submits it when the texture or blend mode changes. Begin
// discards whatever is still queued, so a frame has to end with Flush.
void DrawBatch::Begin(SDL_Renderer* renderer) {
    renderer_ = renderer;
    texture_ = nullptr;
    blended_ = false;
    vertices_.clear();
    indices_.clear();
}

// Call this before adding vertices: a change flushes, and vertex indices then start again at 0.
void DrawBatch::Use(SDL_Texture* texture, bool blended) {
    if (texture == texture_ && blended == blended_) return;
    Flush();
    texture_ = texture;
    blended_ = blended;
}

void DrawBatch::Flush() {
    // Vertices that no triangle refers to are dropped without a draw call.
    if (indices_.empty()) {
        vertices_.clear();
        return;
    }
    const SDL_BlendMode mode = blended_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    if (texture_)
        SDL_SetTextureBlendMode(texture_, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    stats_.triangles += static_cast<int>(indices_.size() / 3);
    ++stats_.drawCalls;
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine
