// Base of everything drawn in the world: materials, per-renderer overrides, drawing order, extents.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

class Texture;

// Material slots hold shared materials until the renderer asks for its own copy: `material()` and
// `materials()` copy a shared slot on first use, and from then on that slot belongs to this
// renderer alone (the shared material is untouched). A drawer reads a parameter through the
// Resolve… functions: property block, then material, then shader default, then global, then zero.
class Renderer : public Behaviour {
public:
    const std::shared_ptr<Material>& sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return slots_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    size_t materialCount() const { return slots_.size(); }

    // This renderer's own material in slot 0, copied from the shared one on first use (named
    // "<shared name> (Instance)"); a renderer without materials gets a new one of its default shader.
    const std::shared_ptr<Material>& material();
    // Puts `material` in slot 0 as this renderer's own: it is used as it is, never copied.
    void SetMaterial(std::shared_ptr<Material> material);
    // Every slot as this renderer's own copy.
    const std::vector<std::shared_ptr<Material>>& materials();
    bool HasOwnMaterial(size_t index = 0) const { return index < owned_.size() && owned_[index]; }

    // The block is copied in and out; an empty block removes the overrides.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    bool HasPropertyBlock() const { return !block_.isEmpty(); }
    const MaterialPropertyBlock& propertyBlock() const { return block_; }

    float ResolveFloat(int id, size_t materialIndex = 0) const;
    glm::vec4 ResolveVector(int id, size_t materialIndex = 0) const;
    glm::vec4 ResolveColor(int id, size_t materialIndex = 0) const { return ResolveVector(id, materialIndex); }
    // nullptr means "none" (drawn as white).
    const Texture* ResolveTexture(int id, size_t materialIndex = 0) const;

    // The world-space box around what is drawn (an estimate for culling and picking).
    Bounds bounds() const;
    virtual Bounds localBounds() const { return {}; }

    // Within a queue, lower orders draw first (behind).
    int sortingOrder = 0;

protected:
    virtual const char* defaultShaderName() const { return "Unlit"; }

private:
    const Material* SlotMaterial(size_t index) const {
        return index < slots_.size() ? slots_[index].get() : nullptr;
    }
    void MakeOwn(size_t index);

    std::vector<std::shared_ptr<Material>> slots_;
    std::vector<bool> owned_;
    MaterialPropertyBlock block_;
};

}  // namespace engine
