// Background-loading priority setting.
#include "foundation/BackgroundLoading.h"

namespace game {

namespace {
// Keeps one priority for the whole process, Normal until SetPriority replaces it; setting it
// starts no work here.
LoadingPriority g_priority = LoadingPriority::Normal;
}

LoadingPriority BackgroundLoading::priority() { return g_priority; }
void BackgroundLoading::SetPriority(LoadingPriority priority) { g_priority = priority; }

}  // namespace game
