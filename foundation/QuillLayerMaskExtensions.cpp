// Layer-mask tests.
#include "foundation/QuillLayerMaskExtensions.h"

#include <string>

#include "foundation/Logger.h"

namespace game {

// Tests which layer bits are set in a mask. The name and list forms end in this index form, so its
// range check covers them too.
bool QuillLayerMaskExtensions::HasLayer(engine::LayerMask mask, int layerIndex) {
    // Must precede the shift, which is undefined for negative or too large counts. A mask of 10
    // (binary 1010) holds layers 1 and 3.
    if (layerIndex < 0 || layerIndex >= engine::LayerMask::LAYER_COUNT) return false;
    return (mask.value >> layerIndex) & 1u;
}

bool QuillLayerMaskExtensions::HasLayer(engine::LayerMask mask, std::string_view layerName) {
    const int layer = engine::LayerMask::NameToLayer(layerName);
    if (layer < 0) {
        Logger::Log("Layer does not exist: " + std::string(layerName), Logger::LogLevel::Error);
        return false;
    }
    return HasLayer(mask, layer);
}

bool QuillLayerMaskExtensions::HasAnyLayer(engine::LayerMask mask, std::span<const int> layers) {
    for (int layer : layers)
        if (HasLayer(mask, layer)) return true;
    return false;
}

// Stops at the first layer not set. An empty list gives true here, but false in HasAnyLayer.
bool QuillLayerMaskExtensions::HasAllLayers(engine::LayerMask mask, std::span<const int> layers) {
    for (int layer : layers)
        if (!HasLayer(mask, layer)) return false;
    return true;
}

}  // namespace game
