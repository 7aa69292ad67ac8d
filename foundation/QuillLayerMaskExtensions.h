// Layer-mask tests by layer index, layer name, lists of layers and other masks.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "engine/LayerMask.h"

namespace game {

class QuillLayerMaskExtensions {
public:
    // Whether bit `layerIndex` is set; false for an index outside 0..31.
    static bool HasLayer(engine::LayerMask mask, int layerIndex);
    // The same for the named layer; an unknown name is reported through Logger and gives false.
    static bool HasLayer(engine::LayerMask mask, std::string_view layerName);
    // Whether any / every listed layer index is set (indices outside 0..31 count as not set).
    static bool HasAnyLayer(engine::LayerMask mask, std::span<const int> layers);
    static bool HasAllLayers(engine::LayerMask mask, std::span<const int> layers);
    static bool HasAnyLayer(engine::LayerMask mask, std::initializer_list<int> layers) {
        return HasAnyLayer(mask, std::span<const int>(layers.begin(), layers.size()));
    }
    static bool HasAllLayers(engine::LayerMask mask, std::initializer_list<int> layers) {
        return HasAllLayers(mask, std::span<const int>(layers.begin(), layers.size()));
    }
    // Whether the masks share a bit / every bit of `other` is set in `mask`.
    static bool HasAnyLayer(engine::LayerMask mask, engine::LayerMask other) { return (mask.value & other.value) != 0; }
    static bool HasAllLayers(engine::LayerMask mask, engine::LayerMask other) {
        return (mask.value & other.value) == other.value;
    }
};

}  // namespace game
