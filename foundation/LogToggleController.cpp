// Log overlay filter toggle counter.
#include "foundation/LogToggleController.h"

#include <climits>

#include "foundation/LogDisplayManager.h"
#include "foundation/LogElementController.h"

namespace game {

// Keeps a running total of log messages of one severity and writes it, with a letter prefix, to a
// text. The toggle subscribes to the manager's log event when enabled, or at start if no manager
// existed yet, and leaves it when disabled. The manager it is subscribed to is held in
// countingFrom.
std::string LogToggleController::CapitalLetterFor(engine::LogType type) {
    switch (type) {
        case engine::LogType::Error: return "E: ";
        case engine::LogType::Warning: return "W: ";
        case engine::LogType::Log: return "I: ";
        case engine::LogType::Exception: return "E: ";
        case engine::LogType::Assert: return "";
    }
    return "";
}

bool LogToggleController::Counts(engine::LogType type) const {
    return type == buttonLogType || (buttonLogType == engine::LogType::Error && type == engine::LogType::Exception);
}

void LogToggleController::OnEnable() { SubscribeToMessages(); }

void LogToggleController::OnDisable() {
    // Unsubscribes from the remembered manager, because Instance() may return a different one by
    // now.
    if (LogDisplayManager* m = countingFrom.Get()) m->LogsReceivedEvent.Unsubscribe<&LogToggleController::OnLogsReceived>(this);
    countingFrom.Reset();
}

void LogToggleController::OnStart() {
    if (LogDisplayManager* m = LogDisplayManager::Instance())
        m->ClearButtonClickedEvent.Subscribe<&LogToggleController::OnClearButtonClicked>(this);
    capitalLetter = CapitalLetterFor(buttonLogType);
    // Enabled before the manager existed (a toggle created on its own).
    SubscribeToMessages();
}

void LogToggleController::SubscribeToMessages() {
    // Both OnEnable and OnStart come here; without this check each message would be counted twice.
    if (countingFrom) return;
    LogDisplayManager* m = LogDisplayManager::Instance();
    if (!m) return;
    m->LogsReceivedEvent.Subscribe<&LogToggleController::OnLogsReceived>(this);
    countingFrom = m;
}

void LogToggleController::OnLogsReceived(engine::LogType type, int count) {
    if (!Counts(type)) return;
    // Compares with the room left, so the sum cannot overflow: at INT_MAX - 2, a count of 5
    // exceeds 2 and the total stays at INT_MAX.
    stackCount = count > INT_MAX - stackCount ? INT_MAX : stackCount + count;
    if (engine::Text* text = stackTxt.Get()) text->SetText(capitalLetter + LogElementController::CountText(stackCount));
}

void LogToggleController::OnClearButtonClicked() {
    stackCount = 0;
    if (engine::Text* text = stackTxt.Get()) text->SetText("0");
}

}  // namespace game
