// Fingerprints of what the drawer would paint: one for a whole frame, so that a window shows an
// unchanged frame without drawing it again, and one per renderer, so that the drawer can tell
// which of the things under everything else stayed put since the cached layer was painted.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UiDrawList.h"

namespace engine {

class Renderer;
class ShaderProperties;

// FNV-1a style accumulation; the same inputs give the same value in every run.
struct SignatureHash {
    uint64_t value = 1469598103934665603ull;

    void Add(uint64_t v) { value = (value ^ v) * 1099511628211ull; }
    void Add(float f);
    void Add(const glm::vec2& v) { Add(v.x), Add(v.y); }
    void Add(const glm::vec3& v) { Add(v.x), Add(v.y), Add(v.z); }
    void Add(const glm::vec4& v) { Add(v.x), Add(v.y), Add(v.z), Add(v.w); }
    void Add(const glm::mat4& m);
    void Add(std::string_view text);
    void Add(const void* pointer) { Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer))); }
    void Add(const ShaderProperties& properties);
};

// Everything of a mesh or sprite renderer that its picture depends on, apart from the view: its
// transform, materials and their versions, property block, mesh or sprite.
uint64_t RendererState(const Renderer& renderer);

// What the current engine's cameras, world and interface would draw at `outputSize`; `ui` is the
// interface draw list of this frame (BuildUiDrawList). Two frames with the same signature draw the
// same pixels.
uint64_t FrameSignature(glm::ivec2 outputSize, float scale, const std::vector<UiDrawItem>& ui);

}  // namespace engine
