// The game's sound list: one clip per tag, named for the synthesiser, with the lengths the
// headless device times one-shots by.
#pragma once

#include <vector>

#include "interface/ClipConfig.h"

namespace game {

class ClipLibrary {
public:
    // Every tag except None, in tag order. Clip names are "sfx_" + the tag in lower case
    // ("sfx_ui_tap"); none loops, none ignores the pause. Scenes hand this to their
    // GlobalAudioManager unless a content file replaces it.
    static std::vector<ClipConfig> DefaultClipConfigs();
};

}  // namespace game
