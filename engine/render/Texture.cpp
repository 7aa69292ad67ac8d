// The texture registry.
#include "engine/render/Texture.h"

#include <cassert>
#include <map>
#include <memory>

namespace engine {

namespace {
// Ordered by name with transparent lookup; entries are never removed, so pointers stay valid.
std::map<std::string, std::unique_ptr<Texture>, std::less<>>& registry() {
    static std::map<std::string, std::unique_ptr<Texture>, std::less<>> table;
    return table;
}
}  // namespace

const Texture* Texture::Find(std::string_view name) {
    auto& table = registry();
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second.get();
}

const Texture& Texture::Create(std::string_view name, int width, int height, std::vector<glm::u8vec4> pixels) {
    // Each factor is widened before multiplying, so the product is formed in size_t; a 4 × 2
    // texture needs 8 entries.
    assert((pixels.empty() || pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height)) &&
           "Texture::Create: the pixel buffer must hold width × height entries");
    auto& table = registry();
    auto it = table.find(name);
    // Only an unknown name allocates. A known one is rewritten in place below, so pointers handed
    // out earlier see the new size and pixels.
    if (it == table.end()) {
        auto texture = std::unique_ptr<Texture>(new Texture());
        texture->name_ = std::string(name);
        it = table.emplace(texture->name_, std::move(texture)).first;
    }
    Texture& t = *it->second;
    // A negative size is stored as 0.
    t.width_ = width > 0 ? width : 0;
    t.height_ = height > 0 ? height : 0;
    t.pixels_ = std::move(pixels);
    // A new texture starts at 0 and so leaves its first Create with version 1; every further
    // Create on that name adds one, even if the pixels are identical.
    ++t.version_;
    return t;
}

const Texture& Texture::white() {
    // The static runs Create once, so repeated calls neither rewrite the pixels nor raise the
    // version.
    static const Texture& texture = Create("white", 1, 1, {glm::u8vec4(255, 255, 255, 255)});
    return texture;
}

}  // namespace engine
