// Switching toon materials between opaque and transparent drawing, and opacity fades.
#pragma once

#include <functional>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "foundation/QuillShaderUtilities.h"

namespace game {

class QuillShaderExtensions {
public:
    static void SetQuillShader(engine::Material& material, QuillShaderType shaderType);
    // Fades the renderer's own material copy's "_alpha" to `to` over `duration` seconds of game
    // time, then calls `callback`. Runs on the registered routine host; without one the final
    // value is applied at once. A renderer destroyed meanwhile ends the fade silently.
    static void Fade(engine::Renderer& renderer, float to, float duration,
                     std::function<void(engine::Renderer*)> callback = {});
    // Fades to 0, then destroys the renderer's object (and with it its material copy).
    static void FadeOutAndDestroy(engine::Renderer& renderer, float duration);
};

}  // namespace game
