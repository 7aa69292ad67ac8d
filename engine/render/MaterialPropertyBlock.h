// Per-renderer parameter overrides: values that win over the renderer's materials without
// making material copies (one block per renderer, copied in and out).
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/Shader.h"
#include "engine/render/ShaderProperties.h"

namespace engine {

// Typed access to one ShaderProperties store. Calls that take a name turn it into an id with
// Shader::PropertyToID and forward to the id versions, so both forms reach the same entry.
// Renderer keeps a block by value and searches it through properties() before it looks at the
// material.
class Texture;

class MaterialPropertyBlock {
public:
    void SetFloat(int id, float value) { properties_.SetFloat(id, value); }
    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    // Ints have no storage of their own: SetInt with 3 is read back by GetFloat as 3.0f, and
    // magnitudes above 2^24 can lose precision in the conversion.
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    void SetColor(int id, const glm::vec4& value) { properties_.SetVector(id, value); }
    void SetColor(std::string_view name, const glm::vec4& value) { SetColor(Shader::PropertyToID(name), value); }
    void SetVector(int id, const glm::vec4& value) { properties_.SetVector(id, value); }
    void SetVector(std::string_view name, const glm::vec4& value) { SetVector(Shader::PropertyToID(name), value); }
    void SetTexture(int id, const Texture* texture) { properties_.SetTexture(id, texture); }
    void SetTexture(std::string_view name, const Texture* texture) { SetTexture(Shader::PropertyToID(name), texture); }

    // Unset values read as 0, transparent black, none.
    float GetFloat(int id) const {
        // A stored 0 and an unset value give the same result here. Renderer::ResolveFloat does
        // tell them apart, because it tests the pointer, so a stored 0 still overrides the
        // material.
        const float* v = properties_.FindFloat(id);
        return v ? *v : 0.0f;
    }
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    // Colours and vectors share one storage, so under the same id the later of SetColor and
    // SetVector wins.
    glm::vec4 GetColor(int id) const { return GetVector(id); }
    glm::vec4 GetColor(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    glm::vec4 GetVector(int id) const {
        const glm::vec4* v = properties_.FindVector(id);
        return v ? *v : glm::vec4(0.0f);
    }
    glm::vec4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    const Texture* GetTexture(int id) const {
        const Texture* t = nullptr;
        properties_.FindTexture(id, t);
        return t;
    }

    bool HasFloat(int id) const { return properties_.HasFloat(id); }
    bool HasVector(int id) const { return properties_.HasVector(id); }
    bool HasTexture(int id) const { return properties_.HasTexture(id); }
    bool isEmpty() const { return properties_.isEmpty(); }
    void Clear() { properties_.Clear(); }
    const ShaderProperties& properties() const { return properties_; }

private:
    ShaderProperties properties_;
};

}  // namespace engine
