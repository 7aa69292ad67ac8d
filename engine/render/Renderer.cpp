// Material slots, instancing on first use and parameter resolution.
#include "engine/render/Renderer.h"

#include "engine/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// Manages a renderer's material slots and looks up the shader parameter values that apply to it.
// slots_ and owned_ run in parallel, so whatever resizes one must resize the other. Setting shared
// materials clears the owned flags, while material() and materials() pass through MakeOwn, which
// sets them. The Resolve functions stop at the first source that has an entry.
const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::shared_ptr<Material> none;
    return slots_.empty() ? none : slots_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (slots_.empty()) {
        slots_.push_back(std::move(material));
        owned_.push_back(false);
        return;
    }
    slots_[0] = std::move(material);
    owned_[0] = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    slots_ = std::move(materials);
    owned_.assign(slots_.size(), false);
}

// The index must be below slots_.size(). A slot already owned is left alone, so repeated calls
// return the same copy and keep the edits made to it.
void Renderer::MakeOwn(size_t index) {
    if (owned_[index]) return;
    std::shared_ptr<Material>& slot = slots_[index];
    if (slot) {
        auto copy = std::make_shared<Material>(*slot);
        copy->SetName(slot->name() + " (Instance)");
        slot = std::move(copy);
    } else {
        slot = std::make_shared<Material>(std::string_view(defaultShaderName()), "Default");
    }
    owned_[index] = true;
}

const std::shared_ptr<Material>& Renderer::material() {
    if (slots_.empty()) {
        // An empty slot is enough here, since MakeOwn fills it with a default material.
        slots_.emplace_back();
        owned_.push_back(false);
    }
    MakeOwn(0);
    return slots_.front();
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(std::move(material));
    // Set after SetSharedMaterial, which clears the flag. A null material stays unowned, so the
    // next material() call creates a default one.
    owned_[0] = slots_[0] != nullptr;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    // With no slots this returns an empty list, whereas material() would add one.
    for (size_t i = 0; i < slots_.size(); ++i) MakeOwn(i);
    return slots_;
}

float Renderer::ResolveFloat(int id, size_t materialIndex) const {
    if (const float* v = block_.properties().FindFloat(id)) return *v;
    if (const Material* m = SlotMaterial(materialIndex)) {
        if (const float* v = m->properties().FindFloat(id)) return *v;
        if (const float* v = m->shader().defaults().FindFloat(id)) return *v;
    }
    const float* v = RenderSystem::Get().globals().FindFloat(id);
    return v ? *v : 0.0f;
}

glm::vec4 Renderer::ResolveVector(int id, size_t materialIndex) const {
    if (const glm::vec4* v = block_.properties().FindVector(id)) return *v;
    if (const Material* m = SlotMaterial(materialIndex)) {
        if (const glm::vec4* v = m->properties().FindVector(id)) return *v;
        if (const glm::vec4* v = m->shader().defaults().FindVector(id)) return *v;
    }
    const glm::vec4* v = RenderSystem::Get().globals().FindVector(id);
    return v ? *v : glm::vec4(0.0f);
}

const Texture* Renderer::ResolveTexture(int id, size_t materialIndex) const {
    const Texture* t = nullptr;
    // The returned flag ends the search, not the pointer, so an entry found with a null texture
    // still hides the sources below it.
    if (block_.properties().FindTexture(id, t)) return t;
    if (const Material* m = SlotMaterial(materialIndex)) {
        if (m->properties().FindTexture(id, t)) return t;
        if (m->shader().defaults().FindTexture(id, t)) return t;
    }
    RenderSystem::Get().globals().FindTexture(id, t);
    return t;
}

Bounds Renderer::bounds() const { return localBounds().Transformed(transform().localToWorldMatrix()); }

}  // namespace engine
