// Toast messages.
#include "interface/ToastMessagePopup.h"

#include <string>

#include "engine/Log.h"

namespace game {

void ToastMessagePopup::ShowMessage(std::string_view text, float duration) {
    if (engine::Text* label = messageLabel.Get()) label->SetText(text);
    // The toast stays shown: the new routine shows it again at once.
    if (routine.IsRunning()) StopRoutine(routine);
    routine = StartRoutine(DisplayRoutine(duration));
}

void ToastMessagePopup::ShowMessageIfPresent(std::string_view text, float duration) {
    if (ToastMessagePopup* toast = Instance()) toast->ShowMessage(text, duration);
    else engine::Log::Error("No ToastMessagePopup in the scene for: " + std::string(text));
}

engine::Routine ToastMessagePopup::DisplayRoutine(float duration) {
    Show();
    co_await engine::WaitRealSeconds(duration);
    Hide();
    routine = {};
}

}  // namespace game
