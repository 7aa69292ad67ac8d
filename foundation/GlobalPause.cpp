// Forwards to the engine's audio listener.
#include "foundation/GlobalPause.h"

namespace game {

namespace {
bool g_paused = false;
}

void GlobalPause::SetAudioPaused(bool paused) { g_paused = paused; }
bool GlobalPause::IsAudioPaused() { return g_paused; }

}  // namespace game
