// Log overlay row.
#include "foundation/LogElementController.h"

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "foundation/LogDisplayManager.h"
#include "foundation/LogPopupCanvasController.h"

namespace game {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx. In "é" (C3 A9), C3 starts the code point and A9
// & C0 gives 80, so only the first byte is counted.
bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

// The target is passed as a reference and looked up again after the wait, since the object may
// have been destroyed in the meantime.
engine::Routine DestroyAfterRealSeconds(engine::Ref<engine::GameObject> target, float seconds) {
    co_await engine::WaitRealSeconds(seconds);
    if (engine::GameObject* object = target.Get()) engine::Destroy(object);
}

}  // namespace

std::string LogElementController::Shorten(std::string_view text, int maxCharCount) {
    const size_t limit = maxCharCount > 0 ? static_cast<size_t>(maxCharCount) : 0;
    // Byte offset where code point number `limit` starts, or the end when the text is shorter.
    size_t codePoints = 0;
    size_t cut = text.size();
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsContinuationByte(static_cast<unsigned char>(text[i]))) continue;
        if (codePoints == limit) {
            cut = i;
            break;
        }
        ++codePoints;
    }
    // With a limit of 3, "ab" ends with 2 code points counted and is returned unchanged. "abc"
    // counts 3, so it gets the suffix although nothing was cut, and "abcd" is cut at byte 3; both
    // give "abc...".
    if (cut == text.size() && codePoints < limit) return std::string(text);
    std::string shown(text.substr(0, cut));
    shown += suffix;
    return shown;
}

std::string LogElementController::CountText(int count) { return count >= 100 ? "99+" : std::to_string(count); }

glm::vec4 LogElementController::ColorFor(engine::LogType type) const {
    switch (type) {
        case engine::LogType::Error: return errorTextColor;
        case engine::LogType::Assert: return {0.0f, 1.0f, 1.0f, 1.0f};
        case engine::LogType::Warning: return {1.0f, 0.92156863f, 0.015686275f, 1.0f};
        case engine::LogType::Exception: return {1.0f, 0.0f, 0.0f, 1.0f};
        case engine::LogType::Log: return {1.0f, 1.0f, 1.0f, 1.0f};
    }
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

void LogElementController::Initialize(std::string_view logString, engine::LogType type) {
    stackCount = 1;
    manager = LogDisplayManager::Instance();
    if (LogDisplayManager* m = manager.Get()) m->LogTypeDisplayToggledEvent.Subscribe<&LogElementController::OnLogTypeDisplayToggled>(this);
    logType = type;
    SetLogText(logString, type);
    // The starting state has to match the filter, because later toggles flip the row instead of
    // setting it: a row started wrongly would stay opposite to its filter.
    if (LogDisplayManager* m = manager.Get(); m && m->IsBlocked(type)) gameObject().SetActive(false);
}

void LogElementController::SetLogText(std::string_view logString, engine::LogType type) {
    // The full text is kept even when there is no label: the manager compares it to fold repeats,
    // and the detail view shows it.
    fullLog.assign(logString);
    engine::Text* text = logText.Get();
    if (!text) return;
    text->SetText(Shorten(logString, maxCharCount));
    text->SetColor(ColorFor(type));
}

void LogElementController::IncrementStackCount() {
    ++stackCount;
    if (engine::Text* text = stackText.Get()) text->SetText(CountText(stackCount));
}

void LogElementController::ShowFullLogButtonClicked() {
    if (LogPopupCanvasController* popup = LogPopupCanvasController::Instance()) popup->ShowFullLog(fullLog);
}

void LogElementController::OnLogTypeDisplayToggled(engine::LogType type) {
    // Exceptions have no toggle of their own and follow the Error one.
    if (type == logType || (type == engine::LogType::Error && logType == engine::LogType::Exception))
        gameObject().SetActive(!gameObject().activeSelf());
}

void LogElementController::DestroySelf() {
    // Unsubscribed before hiding, or a filter toggle during the delay would flip the dying row
    // back to visible.
    if (LogDisplayManager* m = manager.Get()) m->LogTypeDisplayToggledEvent.Unsubscribe<&LogElementController::OnLogTypeDisplayToggled>(this);
    manager.Reset();
    // Hidden now; the object goes on real time, so rows removed while the game is paused still go.
    gameObject().SetActive(false);
    // The delay runs on the manager, not on this row, whose object has just been deactivated. With
    // no active manager to run it, the object is destroyed without the delay.
    LogDisplayManager* host = LogDisplayManager::Instance();
    if (host && host->IsActiveAndEnabled()) host->StartRoutine(DestroyAfterRealSeconds(&gameObject(), DESTROY_DELAY_SECONDS));
    else engine::Destroy(&gameObject());
}

}  // namespace game
