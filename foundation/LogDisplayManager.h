// The development log overlay: every platform log message becomes a row of a scrolling list, with
// repeats folded into one row, filters per severity and a detail view.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Template.h"
#include "engine/Wiring.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "foundation/LogEntry.h"
#include "foundation/MonoSingleton.h"

namespace game {

class CanvasVisibilityController;
class LogElementController;

// Kept across scene loads; in a build that is not a development build it deactivates its object
// at creation and never listens to the log. Messages may arrive on any thread: they are only
// queued there, under a lock, and turned into rows on the main thread in the next frame update.
class LogDisplayManager : public MonoSingleton<LogDisplayManager> {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("logElementTemplate", logElementTemplate);
        w.Required("elementsParent", elementsParent);
        w.RequiredFound("elementsParentRect", elementsParentRect);
        w.Required("scrollViewVisibility", scrollViewVisibility);
        w.Required("popUpCanvas", popUpCanvas);
        w.Required("showButton", showButton);
        w.Required("hideButton", hideButton);
    }
    static constexpr size_t MIN_QUEUE_CAPACITY = 256;

    // Content settings.
    int maxElementCount = 100;                              // most rows kept
    const engine::Template* logElementTemplate = nullptr;  // one row; its root carries a LogElementController
    engine::Ref<engine::GameObject> elementsParent;        // the list's content area
    engine::Ref<engine::RectTransform> elementsParentRect;  // taken from elementsParent when empty
    engine::Ref<CanvasVisibilityController> scrollViewVisibility;  // the list
    engine::Ref<CanvasVisibilityController> popUpCanvas;           // the detail view
    engine::Ref<engine::GameObject> showButton;
    engine::Ref<engine::GameObject> hideButton;

    // Rows of that severity are created hidden (blockError also covers exceptions).
    bool blockLog = false;
    bool blockWarning = false;
    bool blockError = false;

    // Rows, oldest first.
    std::vector<engine::Ref<LogElementController>> logStringElements;

    // A filter toggle changed: the severity it filters. Rows subscribe while they are listed.
    engine::Event<engine::LogType> LogTypeDisplayToggledEvent;
    engine::Event<> ClearButtonClickedEvent;
    // Once per frame and severity, on the main thread: how many messages of that severity arrived
    // since the previous frame, counting those a full queue dropped. The filter counters use it.
    engine::Event<engine::LogType, int> LogsReceivedEvent;

    // Bound to the overlay's buttons and toggles.
    void ClearButtonClicked();
    void WarningButtonClicked(const engine::Toggle& toggle);
    void ErrorButtonClicked(const engine::Toggle& toggle);
    void LogButtonClicked(const engine::Toggle& toggle);
    void ShowButtonClicked();
    void HideButtonClicked();

    bool IsBlocked(engine::LogType type) const;
    // "[Severity] : message\nstack trace", the text of a row and the key of folding.
    static std::string RowText(const LogEntry& entry);
    static const char* SeverityName(engine::LogType type);
    // Messages queued beyond max(256, 4 × maxElementCount) push out the oldest.
    static size_t QueueCapacity(int maxElementCount);
    size_t QueuedCount() const;

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    // Any thread, under the platform log's lock: must neither log nor touch the scene.
    void OnLogMessageReceived(engine::LogType type, std::string_view message);
    void ShowEntry(const LogEntry& entry);
    void PruneDeadRows();
    void SetButtons(bool listShown);

    mutable std::mutex lockingObject;  // guards entryQueue, receivedCounts and queueCapacity
    std::deque<LogEntry> entryQueue;
    std::array<int, 5> receivedCounts{};
    size_t queueCapacity = MIN_QUEUE_CAPACITY;

    uint64_t listenerToken = 0;
    bool reportedBadTemplate = false;
};

}  // namespace game
