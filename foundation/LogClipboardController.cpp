// Log overlay copy button.
#include "foundation/LogClipboardController.h"

#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "foundation/Clipboard.h"

namespace game {

void LogClipboardController::OnCreate() {
    engine::Button* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Warning("LogClipboardController on '" + gameObject().name() + "' has no Button");
        // Without a button nothing is subscribed, and CopyToClipboard runs only if other code
        // calls it.
        return;
    }
    button->onClick.Subscribe<&LogClipboardController::CopyToClipboard>(this);
}

void LogClipboardController::CopyToClipboard() {
    // The label is read at click time. An empty reference leaves the clipboard as it was.
    if (engine::Text* label = labelToCopy.Get()) Clipboard::Set(label->text());
}

}  // namespace game
