// Shaders by name, shader property ids and the global shader parameters every material sees.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/RenderQueue.h"
#include "engine/render/ShaderProperties.h"

namespace engine {

class Texture;

// A shader is a named description the drawer maps to its own program: the queue and tags that
// materials inherit and the default values of the parameters materials do not set. Shaders are
// registered once and live for the whole run, so `const Shader*` handles never dangle.
// Built in: "Unlit" and "Toon/Opaque" (Geometry queue, RenderType "Opaque"), "Sprite" and
// "Toon/Transparent" (Transparent queue, RenderType "Transparent"); "Unlit" and "Sprite" default
// "_Color" to white and "_MainTex" to the white texture.
class Shader {
public:
    const std::string& name() const { return name_; }
    int renderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    // Values a material reads for parameters it has not set itself. Declare defaults only for
    // per-material parameters: a default hides the global parameter of the same id.
    ShaderProperties& defaults() { return defaults_; }
    const ShaderProperties& defaults() const { return defaults_; }

    void SetTag(std::string_view key, std::string_view value) { tags_[std::string(key)] = std::string(value); }
    // Empty when the shader has no such tag.
    std::string_view GetTag(std::string_view key) const;

    // nullptr for an unknown name.
    static const Shader* Find(std::string_view name);
    // Registers a shader, or returns the one already registered under `name` unchanged.
    static Shader& Define(std::string_view name, int renderQueue = RenderQueue::Geometry);

    // Stable small integers for parameter names, the same for the whole run. Safe to call from
    // static initialisers and from any thread.
    static int PropertyToID(std::string_view name);
    // The name behind an id (empty for an id never handed out).
    static const std::string& PropertyName(int id);

    // Global parameters of the current engine: what a material falls back to for a parameter
    // neither it nor its shader defines. Unset globals read as 0, transparent black, none.
    static void SetGlobalFloat(int id, float value);
    static void SetGlobalFloat(std::string_view name, float value) { SetGlobalFloat(PropertyToID(name), value); }
    static void SetGlobalInt(std::string_view name, int value) { SetGlobalFloat(name, static_cast<float>(value)); }
    static void SetGlobalColor(int id, const glm::vec4& value) { SetGlobalVector(id, value); }
    static void SetGlobalColor(std::string_view name, const glm::vec4& value) {
        SetGlobalVector(PropertyToID(name), value);
    }
    static void SetGlobalVector(int id, const glm::vec4& value);
    static void SetGlobalVector(std::string_view name, const glm::vec4& value) {
        SetGlobalVector(PropertyToID(name), value);
    }
    static void SetGlobalTexture(int id, const Texture* texture);
    static void SetGlobalTexture(std::string_view name, const Texture* texture) {
        SetGlobalTexture(PropertyToID(name), texture);
    }

    static float GetGlobalFloat(int id);
    static float GetGlobalFloat(std::string_view name) { return GetGlobalFloat(PropertyToID(name)); }
    static int GetGlobalInt(std::string_view name) { return static_cast<int>(GetGlobalFloat(name)); }
    static glm::vec4 GetGlobalColor(int id) { return GetGlobalVector(id); }
    static glm::vec4 GetGlobalColor(std::string_view name) { return GetGlobalVector(PropertyToID(name)); }
    static glm::vec4 GetGlobalVector(int id);
    static glm::vec4 GetGlobalVector(std::string_view name) { return GetGlobalVector(PropertyToID(name)); }
    static const Texture* GetGlobalTexture(int id);
    static const Texture* GetGlobalTexture(std::string_view name) { return GetGlobalTexture(PropertyToID(name)); }
    // The whole global set, for drawers.
    static const ShaderProperties& globals();

private:
    friend struct ShaderRegistry;
    Shader() = default;
    std::string name_;
    int renderQueue_ = RenderQueue::Geometry;
    ShaderProperties defaults_;
    std::map<std::string, std::string, std::less<>> tags_;
};

}  // namespace engine
