// Materials: a shader plus this material's own parameter values, queue, keywords and tags.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Object.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderProperties.h"

namespace engine {

class Texture;

// Shared between renderers through std::shared_ptr; a renderer's `material()` gives it a copy of
// its own. A parameter the material has not set reads as the shader's default, else as 0,
// transparent black or no texture. Colours and vectors are one kind (RGBA = xyzw), ints are floats.
class Material : public Object {
public:
    explicit Material(const Shader& shader, std::string name = {});
    // An unknown shader name is a programming error: asserts, and falls back to "Unlit" with an error log.
    explicit Material(std::string_view shaderName, std::string name = {});
    // An independent copy: shader, values, queue, keywords, tags and name.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;
    // Takes over another material's values, queue, keywords and tags (not its shader or name).
    void CopyPropertiesFrom(const Material& other);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const Shader& shader() const { return *shader_; }
    // Keeps the values, keywords and tags; a queue taken from the shader follows the new shader.
    void SetShader(const Shader& shader);

    // The queue in effect: this material's own, or its shader's.
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue(); }
    // A negative queue means "the shader's".
    void SetRenderQueue(int queue);
    int rawRenderQueue() const { return renderQueue_; }
    bool isTransparent() const { return RenderQueue::IsTransparent(renderQueue()); }

    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    void SetInt(int id, int value) { SetFloat(id, static_cast<float>(value)); }
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    void SetColor(int id, const glm::vec4& value) { SetVector(id, value); }
    void SetColor(std::string_view name, const glm::vec4& value) { SetVector(Shader::PropertyToID(name), value); }
    void SetVector(int id, const glm::vec4& value);
    void SetVector(std::string_view name, const glm::vec4& value) { SetVector(Shader::PropertyToID(name), value); }
    // nullptr stores "none" (a drawer shows white).
    void SetTexture(int id, const Texture* texture);
    void SetTexture(std::string_view name, const Texture* texture) { SetTexture(Shader::PropertyToID(name), texture); }

    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    int GetInt(int id) const { return static_cast<int>(GetFloat(id)); }
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    glm::vec4 GetColor(int id) const { return GetVector(id); }
    glm::vec4 GetColor(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    glm::vec4 GetVector(int id) const;
    glm::vec4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    const Texture* GetTexture(int id) const;
    const Texture* GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }

    // Set on the material or defaulted by its shader.
    bool HasFloat(int id) const { return properties_.HasFloat(id) || shader_->defaults().HasFloat(id); }
    bool HasVector(int id) const { return properties_.HasVector(id) || shader_->defaults().HasVector(id); }
    bool HasTexture(int id) const { return properties_.HasTexture(id) || shader_->defaults().HasTexture(id); }
    // Only the values set on this material (the shader's defaults are not copied in).
    const ShaderProperties& properties() const { return properties_; }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    // Sorted, without duplicates.
    const std::vector<std::string>& keywords() const { return keywords_; }

    // An empty value removes the override, so the shader's tag shows through again.
    void SetOverrideTag(std::string_view key, std::string_view value);
    // The override, else the shader's tag, else `fallback`.
    std::string GetTag(std::string_view key, std::string_view fallback = {}) const;
    const std::map<std::string, std::string, std::less<>>& overrideTags() const { return tags_; }

    // Counts every change, so a drawer can cache what it derived from the material.
    uint32_t version() const { return version_; }

private:
    const Shader* shader_;
    std::string name_;
    int renderQueue_ = -1;
    ShaderProperties properties_;
    std::vector<std::string> keywords_;
    std::map<std::string, std::string, std::less<>> tags_;
    uint32_t version_ = 0;
};

}  // namespace engine
