// The layer name registry.
#include "engine/LayerMask.h"

#include <array>
#include <cassert>

namespace engine {

namespace {
// Keeps one table of layer names, built with its defaults on first use and shared by lookups,
// renames and mask building. The table has no lock, so a rename must not overlap other calls on
// other threads.
std::array<std::string, LayerMask::LAYER_COUNT>& Names() {
    static std::array<std::string, LayerMask::LAYER_COUNT> names = [] {
        std::array<std::string, LayerMask::LAYER_COUNT> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this test an empty name would match layer 3
    // under the defaults.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < LAYER_COUNT; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= LAYER_COUNT) return none;
    return Names()[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    assert(layer >= 0 && layer < LAYER_COUNT && "layers are 0..31");
    if (layer < 0 || layer >= LAYER_COUNT) return;
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        // "Default" and "UI" give 1 | 32 = 33; the unsigned 1u keeps the shift for layer 31 well
        // defined.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

}  // namespace engine
