// Where content sits inside a rectangle: text alignment and the child alignment of layout groups.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

enum class TextAnchor : uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// 0, 0.5 or 1 along x (left to right) and along y measured from the top (upper to lower).
inline glm::vec2 AlignmentFromTop(TextAnchor anchor) {
    const int i = static_cast<int>(anchor);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

}  // namespace engine
