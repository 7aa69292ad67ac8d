// Easing curves.
#include "engine/Easing.h"

namespace engine {

float EvaluateEase(Ease ease, float t, float overshoot) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            // At t = 0.75, u is 0.5 and the result 1 - 0.125 * 0.5 = 0.9375.
            const float u = 2.0f - 2.0f * t;
            return 1.0f - u * u * u * 0.5f;
        }
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (overshoot + 1.0f) * u * u * u + overshoot * u * u;
        }
    }
    return t;
}

}  // namespace engine
