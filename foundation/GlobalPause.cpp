// Forwards to the engine's audio listener.
#include "foundation/GlobalPause.h"

#include "engine/audio/AudioListener.h"

namespace game {

void GlobalPause::SetAudioPaused(bool paused) { engine::AudioListener::SetPause(paused); }
bool GlobalPause::IsAudioPaused() { return engine::AudioListener::pause(); }

}  // namespace game
