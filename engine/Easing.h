// Easing curves: map a tween's linear progress 0..1 to the eased progress applied to its value.
#pragma once

#include <cstdint>

namespace engine {

enum class Ease : uint8_t { Linear, InCubic, OutCubic, InOutCubic, OutBack };

// How far OutBack swings past its end before settling (the classic 10 % overshoot).
inline constexpr float DEFAULT_OVERSHOOT = 1.70158f;

// Every curve maps 0 to 0 and 1 to 1 exactly; OutBack leaves 0..1 in between, by more for a larger
// overshoot. `overshoot` is read by OutBack only.
float EvaluateEase(Ease ease, float t, float overshoot = DEFAULT_OVERSHOOT);

}  // namespace engine
