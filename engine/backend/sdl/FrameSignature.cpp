// The frame and renderer fingerprints of FrameSignature.h.
#include "engine/backend/sdl/FrameSignature.h"

#include <cstring>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderProperties.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace engine {

// Boils down what would be painted to one 64-bit number, so that pictures can be compared without
// drawing them. FrameSignature feeds in the output size, the global shader properties and the
// active cameras, then walks every scene through AddObjects, which takes each renderer's value
// from RendererState, and ends with the interface items. The hash depends on order, so the same
// things visited in another order give another value. Whatever newly affects the picture has to be
// added here, or a change to it would go unnoticed.
void SignatureHash::Add(float f) {
    uint32_t bits;
    // Hashes the bit pattern; converting the number itself to an integer would make 0.25 and 0.5
    // both 0.
    std::memcpy(&bits, &f, sizeof bits);
    Add(static_cast<uint64_t>(bits));
}

void SignatureHash::Add(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c) Add(m[c]);
}

void SignatureHash::Add(std::string_view text) {
    // The length goes first so that neighbouring texts cannot run together: "ab" then "c" differs
    // from "a" then "bc".
    Add(static_cast<uint64_t>(text.size()));
    for (char c : text) Add(static_cast<uint64_t>(static_cast<uint8_t>(c)));
}

void SignatureHash::Add(const ShaderProperties& properties) {
    for (const auto& [id, v] : properties.floats()) Add(static_cast<uint64_t>(id)), Add(v);
    for (const auto& [id, v] : properties.vectors()) Add(static_cast<uint64_t>(id)), Add(v);
    for (const auto& [id, t] : properties.textures()) Add(static_cast<uint64_t>(id)), Add(t);
}

namespace {

// A sprite's name and, when it names a texture with pixels, which version of them.
void AddSprite(SignatureHash& h, std::string_view name) {
    h.Add(name);
    if (const Texture* texture = name.empty() ? nullptr : Texture::Find(name))
        h.Add(static_cast<uint64_t>(texture->version()));
}

}  // namespace

uint64_t RendererState(const Renderer& renderer) {
    SignatureHash h;
    h.Add(&renderer);
    h.Add(static_cast<uint64_t>(renderer.enabled()));
    h.Add(static_cast<uint64_t>(renderer.transform().version()));
    // Widened with its sign first, so negative orders keep distinct values.
    h.Add(static_cast<uint64_t>(static_cast<int64_t>(renderer.sortingOrder)));
    for (const auto& material : renderer.sharedMaterials()) {
        // An empty slot is hashed as a null pointer, so clearing a material or moving it to
        // another slot changes the value.
        h.Add(material.get());
        if (material) h.Add(static_cast<uint64_t>(material->version()));
    }
    h.Add(renderer.propertyBlock().properties());
    if (const auto* mesh = dynamic_cast<const MeshRenderer*>(&renderer)) {
        const MeshFilter* filter = mesh->filter();
        const Mesh* m = filter ? filter->mesh.get() : nullptr;
        h.Add(m);
        if (m) {
            // Parts are hashed by value, because editing one in place leaves the mesh pointer the
            // same.
            for (const MeshPart& part : m->parts) {
                h.Add(static_cast<uint64_t>(part.shape));
                h.Add(part.position), h.Add(glm::vec4(part.rotation.x, part.rotation.y, part.rotation.z, part.rotation.w));
                h.Add(part.scale), h.Add(part.color);
            }
            h.Add(static_cast<uint64_t>(m->vertices.size()));
            h.Add(static_cast<uint64_t>(m->indices.size()));
        }
    } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(&renderer)) {
        AddSprite(h, sprite->sprite);
        h.Add(sprite->color);
        h.Add(sprite->size);
        // Two flags in two bits: flipX alone gives 2, flipY alone 1, both 3.
        h.Add(static_cast<uint64_t>(sprite->flipX) << 1 | static_cast<uint64_t>(sprite->flipY));
    }
    return h.value;
}

namespace {

// Goes depth first, an object before its children. An inactive object ends the walk for its whole
// subtree.
void AddObjects(SignatureHash& h, const Transform& t) {
    const GameObject& object = t.gameObject();
    if (!object.activeInHierarchy()) return;
    const auto& components = object.components();
    // Starts at 1, so a renderer or effect in the first slot would be left out.
    for (size_t i = 1; i < components.size(); ++i) {
        const Component* c = components[i].get();
        if (const auto* renderer = dynamic_cast<const Renderer*>(c)) {
            // A disabled renderer adds nothing, so changes to it while it is hidden do not alter
            // the frame's value.
            if (!renderer->enabled()) continue;
            // Not part of RendererState, yet it matters here: a camera's culling mask, hashed in
            // FrameSignature, selects by layer.
            h.Add(static_cast<uint64_t>(static_cast<uint32_t>(object.layer())));
            h.Add(RendererState(*renderer));
        } else if (const auto* effect = dynamic_cast<const ParticleEffect*>(c)) {
            // An effect with no live particles adds nothing, so an idle one does not make frames
            // differ.
            if (!effect->enabled() || effect->particles().empty()) continue;
            h.Add(effect);
            h.Add(static_cast<uint64_t>(object.layer()));
            for (const Particle& p : effect->particles()) {
                // World positions cover movement of the effect itself, whose transform is not
                // hashed separately.
                h.Add(effect->WorldPosition(p));
                h.Add(p.size), h.Add(p.age), h.Add(p.color);
            }
        }
    }
    for (const Transform* child : t.children()) AddObjects(h, *child);
}

}  // namespace

uint64_t FrameSignature(glm::ivec2 outputSize, float scale, const std::vector<UiDrawItem>& ui) {
    SignatureHash h;
    // Width in the upper half, height in the lower; the 32-bit cast keeps a height's sign from
    // spilling into the width.
    h.Add(static_cast<uint64_t>(outputSize.x) << 32 | static_cast<uint32_t>(outputSize.y));
    h.Add(scale);
    h.Add(RenderSystem::Get().globals());
    for (const Camera* c : RenderSystem::Get().cameras()) {
        if (!c->IsActiveAndEnabled()) continue;
        h.Add(c);
        h.Add(c->worldToCameraMatrix());
        h.Add(static_cast<uint64_t>(c->orthographic)), h.Add(c->fieldOfView), h.Add(c->orthographicSize);
        h.Add(c->nearClipPlane), h.Add(c->farClipPlane), h.Add(c->depth);
        h.Add(static_cast<uint64_t>(c->clearFlags)), h.Add(c->backgroundColor);
        h.Add(static_cast<uint64_t>(c->cullingMask));
    }
    Engine::Current().ForEachScene([&h](Scene& scene) {
        for (const Transform* root : scene.rootObjects()) AddObjects(h, *root);
    });
    const float width = static_cast<float>(Screen::width()), height = static_cast<float>(Screen::height());
    for (const UiDrawItem& item : ui) {
        // Off the screen (a menu's other pages, a panel slid away) it paints nothing.
        const float margin = item.outlineWidth + 2.0f;
        // Skipped only when wholly past one edge by more than the margin: with an outline of 3, an
        // item must be over 5 units out.
        if (item.rect.x > width + margin || item.rect.y > height + margin || item.rect.x + item.rect.width < -margin ||
            item.rect.y + item.rect.height < -margin)
            continue;
        h.Add(static_cast<uint64_t>(item.kind));
        h.Add(item.graphic);
        for (const glm::vec2& corner : item.corners) h.Add(corner);
        h.Add(item.rotation), h.Add(item.color);
        h.Add(static_cast<uint64_t>(static_cast<int64_t>(item.sortingOrder)));
        // Only the fields of the item's own kind are hashed, so a leftover text on an image has no
        // effect on the value.
        if (item.kind == UiDrawKind::Image) {
            AddSprite(h, item.sprite);
            h.Add(static_cast<uint64_t>(item.imageType)), h.Add(static_cast<uint64_t>(item.fillMethod));
            h.Add(static_cast<uint64_t>(static_cast<int64_t>(item.fillOrigin)));
            h.Add(static_cast<uint64_t>(item.fillClockwise)), h.Add(item.fillAmount);
            h.Add(static_cast<uint64_t>(item.preserveAspect));
        } else {
            h.Add(item.text);
            h.Add(item.fontSize), h.Add(static_cast<uint64_t>(item.alignment)), h.Add(static_cast<uint64_t>(item.bold));
            h.Add(item.outlineColor), h.Add(item.outlineWidth);
        }
    }
    return h.value;
}

}  // namespace engine
