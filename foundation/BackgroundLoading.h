// The priority given to background scene loads; the scene loader raises it only while it loads.
#pragma once

#include <cstdint>

namespace game {

enum class LoadingPriority : uint8_t { Low, BelowNormal, Normal, High };

// Main thread only. The headless backend loads scenes in a fixed number of frames whatever the
// priority; a threaded loader reads it to share time between loading and the running scene.
class BackgroundLoading {
public:
    static LoadingPriority priority();
    static void SetPriority(LoadingPriority priority);
};

}  // namespace game
