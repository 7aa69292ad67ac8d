// Textures as named handles: the art is procedural, so a texture is a name plus an optional pixel
// buffer generated at start-up. The registry owns every texture for the whole run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/type_precision.hpp>

namespace engine {

class Texture {
public:
    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // RGBA, 8 bits per channel, row by row from the bottom row up; empty for a texture the
    // drawer generates itself from its name.
    const std::vector<glm::u8vec4>& pixels() const { return pixels_; }
    bool hasPixels() const { return !pixels_.empty(); }
    // Counts replacements of the pixels, so a drawer knows when to upload again.
    uint32_t version() const { return version_; }

    // The plain white 1×1 texture that stands in for "no texture".
    static const Texture& white();
    static const Texture* Find(std::string_view name);
    // Registers a texture, or replaces the pixels of the one with that name: handles stay valid
    // for the whole run. `pixels` must be empty or hold width × height entries.
    static const Texture& Create(std::string_view name, int width = 0, int height = 0,
                                 std::vector<glm::u8vec4> pixels = {});

private:
    Texture() = default;
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::vector<glm::u8vec4> pixels_;
    uint32_t version_ = 0;
};

}  // namespace engine
