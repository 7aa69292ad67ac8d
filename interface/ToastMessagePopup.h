// The popup that shows a short message for a number of seconds of real time.
#pragma once

#include <string_view>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Wiring.h"
#include "engine/ui/Text.h"
#include "interface/BasePopup.h"

namespace game {

class ToastMessagePopup : public BasePopup<ToastMessagePopup> {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        BasePopup<ToastMessagePopup>::DeclareWiring(w);
        w.Required("messageLabel", messageLabel);
    }
    engine::Ref<engine::Text> messageLabel;
    engine::RoutineHandle routine;  // the running display routine, if any

    // Shows `text` for `duration` seconds of real time (also while the game is paused), replacing
    // any message on display: only the latest message and its duration count. A duration of 0
    // hides the toast on the next frame (how a standing prompt is taken away).
    void ShowMessage(std::string_view text, float duration);

    // ShowMessage on the scene's toast; logs an error and does nothing in a scene without one.
    static void ShowMessageIfPresent(std::string_view text, float duration);

private:
    engine::Routine DisplayRoutine(float duration);
};

}  // namespace game
