// Material values, keywords and tags.
#include "engine/render/Material.h"

#include <algorithm>
#include <cassert>

#include "engine/Log.h"

namespace engine {

namespace {
// Holds a material's own values and falls back to its shader for what is not set. Changes go to
// the property set, the sorted keyword list or the tag map and raise version_, so that results
// derived earlier can be recognised as stale. Getters ask the material first, then the shader,
// then return a neutral value. The shader is held by plain pointer and not owned, so it must
// outlive the material.
const Shader& ShaderOrFallback(std::string_view name) {
    if (const Shader* s = Shader::Find(name)) return *s;
    Log::Error("Material: no shader named '" + std::string(name) + "', using Unlit");
    // Stops builds with asserts enabled, after the log line has named the shader; with NDEBUG the
    // fallback below is used.
    assert(false && "Material: unknown shader name (define it with Shader::Define first)");
    return *Shader::Find("Unlit");
}
}  // namespace

Material::Material(const Shader& shader, std::string name) : shader_(&shader), name_(std::move(name)) {}

Material::Material(std::string_view shaderName, std::string name)
    : shader_(&ShaderOrFallback(shaderName)), name_(std::move(name)) {}

// The Object base is default-constructed instead of copied, and version_ is left out, so the copy
// counts its own changes from 0.
Material::Material(const Material& other)
    : Object(),
      shader_(other.shader_),
      name_(other.name_),
      renderQueue_(other.renderQueue_),
      properties_(other.properties_),
      keywords_(other.keywords_),
      tags_(other.tags_) {}

void Material::CopyPropertiesFrom(const Material& other) {
    if (&other == this) return;
    renderQueue_ = other.renderQueue_;
    properties_ = other.properties_;
    keywords_ = other.keywords_;
    tags_ = other.tags_;
    // Counts on from this material's own version instead of taking the other's, which could repeat
    // a number a drawer has already seen here.
    ++version_;
}

void Material::SetShader(const Shader& shader) {
    shader_ = &shader;
    ++version_;
}

void Material::SetRenderQueue(int queue) {
    // All negative values become -1, so a queue of -5 reads back as -1 from rawRenderQueue().
    renderQueue_ = queue < 0 ? -1 : queue;
    ++version_;
}

void Material::SetFloat(int id, float value) {
    properties_.SetFloat(id, value);
    ++version_;
}

void Material::SetVector(int id, const glm::vec4& value) {
    properties_.SetVector(id, value);
    ++version_;
}

void Material::SetTexture(int id, const Texture* texture) {
    properties_.SetTexture(id, texture);
    ++version_;
}

float Material::GetFloat(int id) const {
    // The lookup gives a pointer, so a value set to 0 still wins over the shader's default.
    if (const float* v = properties_.FindFloat(id)) return *v;
    if (const float* v = shader_->defaults().FindFloat(id)) return *v;
    return 0.0f;
}

glm::vec4 Material::GetVector(int id) const {
    if (const glm::vec4* v = properties_.FindVector(id)) return *v;
    if (const glm::vec4* v = shader_->defaults().FindVector(id)) return *v;
    return glm::vec4(0.0f);
}

const Texture* Material::GetTexture(int id) const {
    const Texture* t = nullptr;
    // Whether a texture was set is reported apart from the pointer: a stored nullptr means "none"
    // and must not fall through to the shader's default.
    if (properties_.FindTexture(id, t)) return t;
    shader_->defaults().FindTexture(id, t);
    return t;
}

void Material::EnableKeyword(std::string_view keyword) {
    // Finds either the keyword or the place where inserting it keeps the list sorted, which the
    // binary search in IsKeywordEnabled relies on.
    auto it = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
    if (it != keywords_.end() && *it == keyword) return;
    keywords_.insert(it, std::string(keyword));
    ++version_;
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
    // Disabling a keyword that is not enabled leaves the version alone, so nothing derived from
    // the material needs rebuilding.
    if (it == keywords_.end() || *it != keyword) return;
    keywords_.erase(it);
    ++version_;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::binary_search(keywords_.begin(), keywords_.end(), keyword);
}

void Material::SetOverrideTag(std::string_view key, std::string_view value) {
    if (value.empty()) {
        auto it = tags_.find(key);
        if (it != tags_.end()) tags_.erase(it);
    } else {
        tags_[std::string(key)] = std::string(value);
    }
    ++version_;
}

std::string Material::GetTag(std::string_view key, std::string_view fallback) const {
    if (auto it = tags_.find(key); it != tags_.end()) return it->second;
    const std::string_view fromShader = shader_->GetTag(key);
    // An empty tag from the shader counts as no tag, so the fallback is returned for it.
    return std::string(fromShader.empty() ? fallback : fromShader);
}

}  // namespace engine
