// The one switch that pauses all audio players at once (players marked to ignore it go on).
#pragma once

namespace game {

class GlobalPause {
public:
    static void SetAudioPaused(bool paused);
    static bool IsAudioPaused();
};

}  // namespace game
