// Layer masks and the registry of the 32 layer names, filled by the game at start-up.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A set of layers as a bit field (bit i = layer i). Converts to and from the raw bits, so a mask
// can be passed wherever a uint32_t mask is expected.
struct LayerMask {
    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t bits) : value(bits) {}
    constexpr operator uint32_t() const { return value; }

    static constexpr int LAYER_COUNT = 32;

    // The layer index of `name`, or -1 when no layer has that name (or the name is empty).
    static int NameToLayer(std::string_view name);
    // The name of `layer`, or an empty string for an unnamed layer or an index outside 0..31.
    static const std::string& LayerToName(int layer);
    // Names a layer; an empty name clears it. The defaults are "Default" = 0, "TransparentFX" = 1,
    // "Ignore Raycast" = 2 and "UI" = 5; the game names its own layers once at start-up.
    static void SetLayerName(int layer, std::string name);
    // The mask of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static uint32_t GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
};

}  // namespace engine
