// The development log overlay: rows from any thread, folding, filters, counters, limits and copying.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/backend/headless/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/CanvasVisibilityController.h"
#include "foundation/Clipboard.h"
#include "foundation/LogClipboardController.h"
#include "foundation/LogDisplayManager.h"
#include "foundation/LogElementController.h"
#include "foundation/LogPopupCanvasController.h"
#include "foundation/LogToggleController.h"

using namespace engine;
using namespace game;

namespace {

// The tests assemble a whole overlay by hand, write log entries, and read back rows, counters and
// visibility. A log call only queues its entry, whatever thread it comes from; the next frame
// drains the queue on the main thread, updates the counters, and adds a row or folds the entry
// into an existing one. A test therefore steps the harness between logging and looking. Rows are
// made from a template passed to Build, which lets one test use a row that logs during its own
// creation.
GameObject& BuildRow(Transform* parent) {
    GameObject& row = CreateUiObject("LogRow", parent);
    LogElementController& c = row.AddComponent<LogElementController>();
    c.logText = &CreateUiObject("Text", &row.transform()).AddComponent<Text>();
    c.stackText = &CreateUiObject("Count", &row.transform()).AddComponent<Text>();
    c.maxCharCount = 300;
    return row;
}

// Templates live at namespace scope because the manager keeps a pointer to the one it is given.
const Template ROW{"LogRow", [](Transform* parent) -> GameObject& { return BuildRow(parent); }};
// A row whose creation writes to the log, as interface code may while the overlay shows entries.
const Template LOGGING_ROW{"LoggingRow", [](Transform* parent) -> GameObject& {
                               // Logged from inside the template, so the message arrives while the
                               // manager is still busy showing another entry.
                               Log::Info("row built");
                               return BuildRow(parent);
                           }};

class LogDisplayManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        wasDevelopmentBuild = Application::isDevelopmentBuild();
        // Has to happen before Build, because in a release build the overlay switches itself off.
        // The flag is shared by the whole process, hence the saved value that TearDown puts back.
        Application::SetDevelopmentBuild(true);
    }
    void TearDown() override { Application::SetDevelopmentBuild(wasDevelopmentBuild); }

    // Call it once per test: toggles and counters are appended to, and a second call would shift
    // what their indexes mean. The template must outlive the manager, since only its address is
    // stored.
    LogDisplayManager& Build(int maxElementCount, const Template& row = ROW) {
        h.BuildScene([&](Scene& s) {
            // A parent for the overlay to leave: a later test checks that it ends up at the top
            // level.
            GameObject& holder = s.CreateObject("Tools");
            GameObject& root = CreateUiObject("LogOverlay", &holder.transform());
            root.AddComponent<Canvas>();
            manager = &root.AddComponent<LogDisplayManager>();
            manager->maxElementCount = maxElementCount;
            manager->logElementTemplate = &row;

            GameObject& list = CreateUiObject("List", &root.transform());
            list.AddComponent<CanvasGroup>();
            CanvasVisibilityController& listVisibility = list.AddComponent<CanvasVisibilityController>();
            listVisibility.startHidden = true;
            listVisibility.alpha.useUnscaledTime = true;
            manager->scrollViewVisibility = &listVisibility;
            manager->elementsParent = &CreateUiObject("Content", &list.transform());

            GameObject& detail = CreateUiObject("Detail", &root.transform());
            detail.AddComponent<CanvasGroup>();
            CanvasVisibilityController& detailVisibility = detail.AddComponent<CanvasVisibilityController>();
            detailVisibility.startHidden = true;
            manager->popUpCanvas = &detailVisibility;
            LogPopupCanvasController& popup = detail.AddComponent<LogPopupCanvasController>();
            popup.logText = &CreateUiObject("FullText", &detail.transform()).AddComponent<Text>();
            GameObject& copy = CreateUiObject("Copy", &detail.transform());
            copy.AddComponent<Button>();
            // Shares the popup's text component, so copying yields what the detail view shows and
            // not the shortened row text.
            copy.AddComponent<LogClipboardController>().labelToCopy = popup.logText;

            manager->showButton = &CreateUiObject("Show", &root.transform());
            manager->hideButton = &CreateUiObject("Hide", &root.transform());
            for (LogType type : {LogType::Log, LogType::Warning, LogType::Error}) {
                GameObject& t = CreateUiObject("Filter", &root.transform());
                toggles.push_back(&t.AddComponent<Toggle>());
                // Filters start switched on, which means their rows are shown. Switching one off
                // is what blocks a type.
                toggles.back()->SetIsOnWithoutNotify(true);
                LogToggleController& counter = t.AddComponent<LogToggleController>();
                counter.buttonLogType = type;
                counter.stackTxt = &CreateUiObject("Count", &t.transform()).AddComponent<Text>();
                counters.push_back(&counter);
            }
        });
        return *manager;
    }

    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        // Reads the full text, with type prefix and line break, and not the label, which may be
        // shortened.
        for (const auto& row : manager->logStringElements) rows.push_back(row->fullLog);
        return rows;
    }
    // at throws for a missing row, so a wrong index fails the test instead of reading past the
    // end.
    LogElementController& Row(size_t i) const { return *manager->logStringElements.at(i); }
    std::string CounterText(LogType type) const {
        for (const LogToggleController* c : counters)
            if (c->buttonLogType == type) return c->stackTxt->text();
        // Matches none of the expected texts, so a counter that was not built shows up as a
        // failure.
        return "?";
    }

    Harness h;
    LogDisplayManager* manager = nullptr;
    std::vector<Toggle*> toggles;  // Log, Warning, Error
    // Filled in the same loop as toggles, so index 1 is the warning entry in both.
    std::vector<LogToggleController*> counters;
    bool wasDevelopmentBuild = false;
};

}  // namespace

TEST_F(LogDisplayManagerTest, ReleaseBuildSwitchesTheOverlayOffWithoutListening) {
    Application::SetDevelopmentBuild(false);
    LogDisplayManager& m = Build(10);
    EXPECT_FALSE(m.gameObject().activeSelf());
    Log::Warning("not for the overlay");
    // An empty queue shows that the overlay is not listening at all, rather than merely hidden.
    EXPECT_EQ(m.QueuedCount(), 0u);
    h.Step(2);
    EXPECT_TRUE(Rows().empty());
}

TEST_F(LogDisplayManagerTest, MessageFromAnotherThreadShowsAfterTheNextFrame) {
    LogDisplayManager& m = Build(10);
    EXPECT_TRUE(m.gameObject().scene().isPersistent()) << "moved to the top level and kept across loads";
    EXPECT_EQ(m.transform().parent(), nullptr);
    EXPECT_TRUE(m.showButton->activeSelf());
    EXPECT_FALSE(m.hideButton->activeSelf());

    std::thread worker([] { Log::Warning("from worker"); });
    // After the join the entry is certain to be queued, so the counts below do not depend on
    // thread timing.
    worker.join();
    EXPECT_EQ(m.QueuedCount(), 1u);
    EXPECT_TRUE(Rows().empty()) << "nothing happens on the notifying call";
    EXPECT_EQ(counters[1]->stackCount, 0) << "counted on the main thread";

    h.Step();
    EXPECT_EQ(Rows(), std::vector<std::string>{"[Warning] : from worker\n"});
    EXPECT_EQ(Row(0).logText->color(), glm::vec4(1.0f, 0.92156863f, 0.015686275f, 1.0f));
    EXPECT_EQ(CounterText(LogType::Warning), "W: 1");
    EXPECT_EQ(m.QueuedCount(), 0u);
}

TEST_F(LogDisplayManagerTest, RepeatsFoldIntoOneRowWithACount) {
    Build(10);
    for (int i = 0; i < 5; ++i) Log::Warning("same");
    h.Step();
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Row(0).stackCount, 5);
    EXPECT_EQ(Row(0).stackText->text(), "5");
    EXPECT_EQ(CounterText(LogType::Warning), "W: 5");

    // These arrive a frame later and still join the first row: 5 + 95 = 100. The count stays
    // exact, and only the displayed text is capped.
    for (int i = 0; i < 95; ++i) Log::Warning("same");
    h.Step();
    EXPECT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Row(0).stackCount, 100);
    EXPECT_EQ(Row(0).stackText->text(), "99+");
    EXPECT_EQ(CounterText(LogType::Warning), "W: 99+");
}

TEST_F(LogDisplayManagerTest, OldestRowGoesBeyondMaxElementCountAlsoWhilePaused) {
    Build(3);
    for (const char* text : {"a", "b", "c"}) Log::Info(text);
    h.Step();
    // A Ref turns false once its object is destroyed, where a plain pointer would dangle. It is
    // taken before the fourth entry pushes this row out.
    Ref<GameObject> oldest = &Row(0).gameObject();
    // With game time stopped, the removal below can only complete if its delay runs on real time.
    h.SetTimeScale(0);
    Log::Info("d");
    h.Step();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"[Log] : b\n", "[Log] : c\n", "[Log] : d\n"}));
    ASSERT_TRUE(oldest);
    EXPECT_FALSE(oldest->activeSelf()) << "hidden at once";
    h.StepSeconds(0.1);
    EXPECT_FALSE(oldest) << "destroyed 0.1 s of real time later";
}

TEST_F(LogDisplayManagerTest, LoggingWhileShowingDoesNotDeadlockAndWaitsForTheNextFrame) {
    LogDisplayManager& m = Build(10, LOGGING_ROW);
    Log::Info("first");
    h.Step();  // would hang if showing held the queue's lock
    EXPECT_EQ(Rows(), std::vector<std::string>{"[Log] : first\n"});
    EXPECT_EQ(m.QueuedCount(), 1u) << "the row's own message is not drained in the same frame";
    // The first of these frames shows the queued message in a new row, whose creation queues it
    // again. The second folds that repeat, and since folding creates no row, the third finds
    // nothing to do.
    h.Step(3);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"[Log] : first\n", "[Log] : row built\n"}));
    EXPECT_EQ(Row(1).stackCount, 2);  // the second row's creation logged once more, then it folds
}

TEST_F(LogDisplayManagerTest, FullQueueDropsTheOldestButCountsEverything) {
    struct Case {
        int maxElementCount;
        size_t capacity;
    };
    // The queue holds four entries per row but at least 256: 64 rows give exactly 256, 65 give
    // 260, and zero or negative limits fall back to the minimum.
    for (const Case& c : {Case{-3, 256}, Case{0, 256}, Case{64, 256}, Case{65, 260}, Case{100, 400}})
        EXPECT_EQ(LogDisplayManager::QueueCapacity(c.maxElementCount), c.capacity) << c.maxElementCount;

    LogDisplayManager& m = Build(10);
    // Ten rows mean a capacity of 256, so these 257 entries overflow it by one and "first" is
    // lost. The row then counts the 256 that survived, while the type counter includes the dropped
    // one.
    Log::Info("first");
    for (int i = 0; i < 256; ++i) Log::Info("filler");
    EXPECT_EQ(m.QueuedCount(), 256u);
    h.Step();
    EXPECT_EQ(Rows(), std::vector<std::string>{"[Log] : filler\n"}) << "the oldest message was dropped";
    EXPECT_EQ(Row(0).stackCount, 256);
    EXPECT_EQ(counters[0]->stackCount, 257);
}

TEST_F(LogDisplayManagerTest, ErrorFilterCoversErrorsAndExceptions) {
    LogDisplayManager& m = Build(10);
    // Rows 0, 1 and 2 become the error, the exception and the warning; the checks below rely on
    // this order.
    Log::Error("e1");
    Log::Exception("x1");
    Log::Warning("w1");
    h.Step();
    ASSERT_EQ(Rows().size(), 3u);
    EXPECT_EQ(Row(1).logText->color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(Row(0).logText->color(), Row(0).errorTextColor);

    // Changed without notifying, so the handler runs just once, through the direct call below.
    toggles[2]->SetIsOnWithoutNotify(false);
    m.ErrorButtonClicked(*toggles[2]);
    EXPECT_TRUE(m.blockError);
    EXPECT_FALSE(Row(0).gameObject().activeSelf());
    EXPECT_FALSE(Row(1).gameObject().activeSelf());
    EXPECT_TRUE(Row(2).gameObject().activeSelf());
    // A blocked type still gets rows and is still counted: two errors and two exceptions make the
    // 4 below.
    Log::Error("e2");
    Log::Exception("x2");
    h.Step();
    EXPECT_FALSE(Row(3).gameObject().activeSelf()) << "created hidden";
    EXPECT_FALSE(Row(4).gameObject().activeSelf());
    EXPECT_EQ(CounterText(LogType::Error), "E: 4");

    toggles[2]->SetIsOnWithoutNotify(true);
    m.ErrorButtonClicked(*toggles[2]);
    EXPECT_FALSE(m.blockError);
    // Row 2, the warning, is left out because this filter never hid it.
    for (size_t i : {0u, 1u, 3u, 4u}) EXPECT_TRUE(Row(i).gameObject().activeSelf()) << i;
}

TEST_F(LogDisplayManagerTest, ClearRemovesRowsAndResetsCounters) {
    LogDisplayManager& m = Build(10);
    Log::Warning("w");
    Log::Info("i");
    h.Step();
    Ref<GameObject> row = &Row(0).gameObject();
    m.ClearButtonClicked();
    EXPECT_TRUE(Rows().empty());
    // A cleared counter shows a bare 0, without the letter prefix it has after counting.
    EXPECT_EQ(CounterText(LogType::Warning), "0");
    EXPECT_EQ(counters[1]->stackCount, 0);
    // The row leaves the list at once, but its object is given 0.2 s to be destroyed.
    h.StepSeconds(0.2);
    EXPECT_FALSE(row);
}

TEST_F(LogDisplayManagerTest, DetailViewShowsTheFullTextAndCopiesIt) {
    LogDisplayManager& m = Build(10);
    m.ShowButtonClicked();
    EXPECT_EQ(m.scrollViewVisibility->alpha.targetValue, 1.0f);
    EXPECT_FALSE(m.showButton->activeSelf());
    EXPECT_TRUE(m.hideButton->activeSelf());

    // With the ten-character prefix and the line break the full text has 411 characters, well over
    // the 300 set in BuildRow.
    const std::string longText(400, 'x');
    Log::Error(longText);
    h.Step();
    LogElementController& row = Row(0);
    EXPECT_EQ(row.logText->text().size(), 303u);  // 300 characters and the suffix
    row.ShowFullLogButtonClicked();
    EXPECT_EQ(m.popUpCanvas->alpha.targetValue, 1.0f);
    LogPopupCanvasController& popup = *LogPopupCanvasController::Instance();
    EXPECT_EQ(popup.logText->text(), "[Error] : " + longText + "\n");

    // Overwrites whatever an earlier test left, so the comparison below can only pass through the
    // button.
    Clipboard::Set("");
    // Raises the button's own event, so the test also covers the link between button and clipboard
    // controller.
    popup.gameObject().transform().Find("Copy")->gameObject().GetComponent<Button>()->onClick.Raise();
    EXPECT_EQ(Clipboard::Get(), "[Error] : " + longText + "\n");

    // Hiding the list closes the detail view as well. Targets are checked because the fades
    // themselves need frames.
    m.HideButtonClicked();
    EXPECT_EQ(m.scrollViewVisibility->alpha.targetValue, 0.0f);
    EXPECT_EQ(m.popUpCanvas->alpha.targetValue, 0.0f);
    EXPECT_TRUE(m.showButton->activeSelf());
    EXPECT_FALSE(m.hideButton->activeSelf());
}

TEST(LogElementControllerTest, ShortensAtCodePointBoundaries) {
    struct Case {
        const char* text;
        int maxCharCount;
        const char* shown;
    };
    // The limit counts code points, not bytes: two characters take three bytes in the é case and
    // five in the emoji case. Shortening starts when the length reaches the limit, not only beyond
    // it. The emoji literal is split before "b" because a hex escape would otherwise take the b as
    // another digit.
    const Case cases[] = {
        {"abcdef", 3, "abc..."},
        {"abc", 3, "abc..."},  // exactly maxCharCount characters is shortened too
        {"ab", 3, "ab"},
        {"h\xC3\xA9llo", 2, "h\xC3\xA9..."},                            // two-byte é kept whole
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 2, "\xE6\x97\xA5\xE6\x9C\xAC..."},  // three-byte characters
        {"a\xF0\x9F\x98\x80" "b", 2, "a\xF0\x9F\x98\x80..."},              // a four-byte emoji
        {"abc", -4, "..."},                                             // negative counts as 0
    };
    for (const Case& c : cases) EXPECT_EQ(LogElementController::Shorten(c.text, c.maxCharCount), c.shown) << c.text;
}
