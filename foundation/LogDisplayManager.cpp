// Development log overlay: queueing from any thread, rows on the main thread.
#include "foundation/LogDisplayManager.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "foundation/CanvasVisibilityController.h"
#include "foundation/LogElementController.h"

namespace game {

namespace {
size_t TypeIndex(engine::LogType type) { return static_cast<size_t>(type); }
}  // namespace

const char* LogDisplayManager::SeverityName(engine::LogType type) {
    switch (type) {
        case engine::LogType::Error: return "Error";
        case engine::LogType::Assert: return "Assert";
        case engine::LogType::Warning: return "Warning";
        case engine::LogType::Log: return "Log";
        case engine::LogType::Exception: return "Exception";
    }
    return "Log";
}

std::string LogDisplayManager::RowText(const LogEntry& entry) {
    std::string text;
    // The 16 covers the fixed characters: brackets, separator and line break take 6, and the
    // longest name, "Exception", takes 9, 15 in all.
    text.reserve(entry.logString.size() + entry.stackTrace.size() + 16);
    text += '[';
    text += SeverityName(entry.type);
    text += "] : ";
    text += entry.logString;
    text += '\n';
    text += entry.stackTrace;
    return text;
}

size_t LogDisplayManager::QueueCapacity(int maxElementCount) {
    const size_t rows = maxElementCount > 0 ? static_cast<size_t>(maxElementCount) : 0;
    // With 100 rows the queue holds 400 messages; with 10 rows, 4 × 10 = 40 is below the minimum,
    // so 256 applies. A negative setting counts as 0 rows.
    return std::max(MIN_QUEUE_CAPACITY, 4 * rows);
}

size_t LogDisplayManager::QueuedCount() const {
    std::lock_guard lock(lockingObject);
    return entryQueue.size();
}

bool LogDisplayManager::IsBlocked(engine::LogType type) const {
    switch (type) {
        case engine::LogType::Error:
        case engine::LogType::Exception: return blockError;
        case engine::LogType::Warning: return blockWarning;
        case engine::LogType::Log: return blockLog;
        // Asserts have no filter, so their rows always start visible.
        case engine::LogType::Assert: return false;
    }
    return false;
}

void LogDisplayManager::OnCreate() {
    MonoSingleton::OnCreate();
    // Returning here leaves listenerToken at 0, so OnDestroy has no listener to remove.
    if (!engine::Application::isDevelopmentBuild() || IsStray()) {
        gameObject().SetActive(false);
        return;
    }
    transform().SetParent(nullptr);
    engine::DontDestroyOnLoad(gameObject());
    if (!elementsParentRect && elementsParent) elementsParentRect = engine::GetRectTransform(*elementsParent);
    {
        // The capacity is set before the listener is added, so the first messages already meet the
        // configured limit.
        std::lock_guard lock(lockingObject);
        queueCapacity = QueueCapacity(maxElementCount);
    }
    // The callback holds a bare `this`, so it must be removed before this object goes away;
    // OnDestroy does that with the token.
    listenerToken = engine::Log::AddListener(
        [this](engine::LogType type, std::string_view message, bool) { OnLogMessageReceived(type, message); });
    SetButtons(false);
}

void LogDisplayManager::OnDestroy() {
    if (listenerToken != 0) engine::Log::RemoveListener(listenerToken);
    listenerToken = 0;
}

void LogDisplayManager::OnLogMessageReceived(engine::LogType type, std::string_view message) {
    std::lock_guard lock(lockingObject);
    const size_t index = TypeIndex(type);
    // Counted before the queue is trimmed, so messages dropped later still show up in
    // LogsReceivedEvent. The bounds check keeps an unexpected severity value from writing outside
    // the array.
    if (index < receivedCounts.size()) ++receivedCounts[index];
    while (entryQueue.size() >= queueCapacity) entryQueue.pop_front();
    // The message is copied because the entry is read in a later frame update, when the caller's
    // view may no longer be valid. Trimming first keeps the queue at or below its capacity even
    // after this push.
    entryQueue.push_back(LogEntry{std::string(message), std::string(), type});
}

void LogDisplayManager::OnUpdate() {
    // Taken out under the lock and shown outside it: showing creates rows, which may log, and the
    // log calls back into the lock. Messages logged while showing wait for the next frame.
    std::deque<LogEntry> batch;
    // Zeroed because the swap below hands these values to receivedCounts, which restarts the count
    // for the next frame.
    std::array<int, 5> counts{};
    {
        std::lock_guard lock(lockingObject);
        batch.swap(entryQueue);
        counts.swap(receivedCounts);
        // Taken again each frame so that a changed maxElementCount takes effect; the listener
        // reads only this guarded copy, never the setting itself.
        queueCapacity = QueueCapacity(maxElementCount);
    }
    for (size_t i = 0; i < counts.size(); ++i)
        if (counts[i] > 0) LogsReceivedEvent.Raise(static_cast<engine::LogType>(i), counts[i]);
    for (const LogEntry& entry : batch) ShowEntry(entry);
}

void LogDisplayManager::PruneDeadRows() {
    std::erase_if(logStringElements, [](const engine::Ref<LogElementController>& row) { return !row; });
}

void LogDisplayManager::ShowEntry(const LogEntry& entry) {
    // Has to run first: the loop below dereferences each row without a check, and a row destroyed
    // elsewhere leaves an empty reference in the list.
    PruneDeadRows();
    const std::string text = RowText(entry);
    for (const engine::Ref<LogElementController>& row : logStringElements) {
        // The key holds severity, message and stack trace, so the same message logged as a warning
        // and as an error gets two rows. A repeat raises the count and leaves the row at its place
        // in the list, even if it is hidden.
        if (row->fullLog == text) {
            row->IncrementStackCount();
            return;
        }
    }

    if (!logElementTemplate) {
        // This error is itself a log message and comes back through the queue in a later frame.
        // Without the flag it would report itself again every frame.
        if (!reportedBadTemplate) engine::Log::Error("LogDisplayManager | No row template: log messages are not shown");
        reportedBadTemplate = true;
        return;
    }
    engine::GameObject* parent = elementsParent.Get();
    engine::GameObject& object = engine::Instantiate(*logElementTemplate, parent ? &parent->transform() : nullptr);
    LogElementController* row = object.GetComponentInChildren<LogElementController>(true);
    if (!row) {
        if (!reportedBadTemplate)
            engine::Log::Error("LogDisplayManager | The row template '" + logElementTemplate->name +
                               "' has no LogElementController: log messages are not shown");
        reportedBadTemplate = true;
        // The instance is not in the list yet, so nothing else would remove it.
        engine::Destroy(&object);
        return;
    }
    logStringElements.emplace_back(row);
    row->Initialize(text, entry.type);

    const size_t maxRows = maxElementCount > 0 ? static_cast<size_t>(maxElementCount) : 0;
    // With a limit of 100, the 101st row pushes out the first. With a limit of 0 or less, the row
    // just added is removed again at once.
    while (logStringElements.size() > maxRows) {
        // The reference is copied out because erasing the front element destroys the one in the
        // list.
        engine::Ref<LogElementController> oldest = logStringElements.front();
        logStringElements.erase(logStringElements.begin());
        if (oldest) oldest->DestroySelf();
    }

    // Reached only when a new row was made: the list's vertical offset goes back to 0 and the
    // horizontal one stays. A folded repeat does not move the list.
    if (engine::RectTransform* content = elementsParentRect.Get())
        content->SetAnchoredPosition({content->anchoredPosition().x, 0.0f});
}

void LogDisplayManager::ClearButtonClicked() {
    std::vector<engine::Ref<LogElementController>> rows;
    // The list is emptied before the rows are destroyed and the event is raised, so subscribers
    // already find it empty.
    rows.swap(logStringElements);
    for (const engine::Ref<LogElementController>& row : rows)
        if (row) row->DestroySelf();
    ClearButtonClickedEvent.Raise();
}

void LogDisplayManager::WarningButtonClicked(const engine::Toggle& toggle) {
    // Listed rows flip their own visibility on this event and do not read the flag, which only
    // decides how rows created later start. Subscribers still see the old flag value during the
    // event.
    LogTypeDisplayToggledEvent.Raise(engine::LogType::Warning);
    blockWarning = !toggle.isOn();
}

void LogDisplayManager::ErrorButtonClicked(const engine::Toggle& toggle) {
    // Exception rows react to the Error event as well, matching blockError, which covers both
    // severities.
    LogTypeDisplayToggledEvent.Raise(engine::LogType::Error);
    blockError = !toggle.isOn();
}

void LogDisplayManager::LogButtonClicked(const engine::Toggle& toggle) {
    LogTypeDisplayToggledEvent.Raise(engine::LogType::Log);
    blockLog = !toggle.isOn();
}

void LogDisplayManager::ShowButtonClicked() {
    if (CanvasVisibilityController* list = scrollViewVisibility.Get()) list->Show();
    SetButtons(true);
}

void LogDisplayManager::HideButtonClicked() {
    if (CanvasVisibilityController* list = scrollViewVisibility.Get()) list->Hide();
    // The detail view is closed along with the list, but ShowButtonClicked does not bring it back.
    if (CanvasVisibilityController* detail = popUpCanvas.Get()) detail->Hide();
    SetButtons(false);
}

void LogDisplayManager::SetButtons(bool listShown) {
    // The two buttons get opposite states, so the overlay offers either opening or closing the
    // list.
    if (engine::GameObject* show = showButton.Get()) show->SetActive(!listShown);
    if (engine::GameObject* hide = hideButton.Get()) hide->SetActive(listShown);
}

}  // namespace game
