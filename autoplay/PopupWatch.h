// How long the popup or screen the bot looks at has been shown, so its taps wait for the pop-in
// or the slide to end.
#pragma once

#include "engine/Object.h"

namespace game::autoplay {

// Frames between two looks of the bot at the game while nothing is being done.
inline constexpr int THINK_INTERVAL = 4;
// Frames a popup gets to fade and scale in before the bot reads and taps it.
inline constexpr int POPUP_SETTLE_FRAMES = 40;

struct PopupWatch {
    // Held as a handle, not an address: a popup of a scene loaded since may sit at the address of
    // a gone one, and must not inherit its looks.
    engine::Ref<const engine::Object> popup;
    int looks = 0;
    // Called once per look: true once `shown` has been the one looked at for long enough.
    bool Settled(const engine::Object* shown) {
        if (popup.Get() != shown) {
            popup = shown;
            looks = 0;
        }
        return ++looks * THINK_INTERVAL > POPUP_SETTLE_FRAMES;
    }
};

}  // namespace game::autoplay
