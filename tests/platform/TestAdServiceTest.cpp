// The local test mediation service: the on-screen panel, its real-time countdown, how closing it
// decides the answer, the failure modes, answers from the worker thread, and teardown with answers
// still pending.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/backend/headless/Harness.h"
#include "engine/backend/headless/TouchScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInputDispatcher.h"
#include "platform/TestAdPanel.h"
#include "platform/TestAdService.h"

using platform::AdKind;
using platform::TestAdMode;
using platform::TestAdPanel;
using platform::TestAdService;
using platform::TestAdSettings;

namespace {

// One call of the answer callback: its result and the thread it ran on.
struct Answer {
    bool success;
    std::thread::id thread;
};

// Answers arrive on the worker thread; the test reads them on the main thread.
class AnswerLog {
public:
    // The callback holds a pointer to this log, so the log must outlive the service whose worker
    // calls it.
    TestAdService::AnswerCallback Recorder() {
        return [this](bool success) {
            std::lock_guard lock(mutex_);
            answers_.push_back({success, std::this_thread::get_id()});
        };
    }
    // Hands out a copy, so the caller can index it after the lock is released while the worker
    // goes on adding.
    std::vector<Answer> Get() const {
        std::lock_guard lock(mutex_);
        return answers_;
    }

private:
    // Mutable so that the const Get() can lock it.
    mutable std::mutex mutex_;
    std::vector<Answer> answers_;
};

class TestAdServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixes the screen size that the literal touch positions and the rectangle check in the
        // tests count on.
        engine::Screen::SetSize(1080, 1920);
        harness.BuildScene([](engine::Scene&) {}, "Game");
    }

    // Members in lifetime order: the service (and its worker) goes first.
    engine::Harness harness;
    engine::TouchScript fingers{harness};
    AnswerLog answers;
    std::unique_ptr<TestAdService> service;

    // Replaces any service made before. The new one is constructed first and the old one destroyed
    // by the assignment, so for a moment both exist.
    TestAdService& MakeService(TestAdSettings settings) {
        service = std::make_unique<TestAdService>(settings);
        return *service;
    }
    // An answer delay of 0 makes answers due in the next frame; the countdown of 3 s is what the
    // closing tests measure against.
    static TestAdSettings Quick(TestAdMode mode = TestAdMode::Fill, float countdown = 3.0f) {
        return {mode, countdown, 0};
    }

    // Steps frames (and lets the worker run) until `count` answers came, for at most a few seconds.
    bool WaitForAnswers(size_t count) {
        // The limit uses the real clock, so an answer that never comes fails the test instead of
        // hanging it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (answers.Get().size() < count) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // Stepping is necessary, not just waiting: answers fall due by the engine's time,
            // which moves only with frames.
            harness.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void TapClose() {
        engine::Rect rect;
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // and fails at its later checks.
        ASSERT_TRUE(TestAdPanel::FindCloseButtonRect(rect));
        fingers.Tap(rect.center());
    }
    // Searches the persistent scene by name and gives null once the panel's object is gone.
    engine::GameObject* PanelObject() {
        return harness.engine().persistentScene().FindObject(TestAdPanel::OBJECT_NAME);
    }
};

}  // namespace

TEST_F(TestAdServiceTest, ShowsAFullScreenPanelInFrontOfTheGameThatSurvivesSceneLoads) {
    MakeService({TestAdMode::Fill, 5.0f, 0}).Show(AdKind::Rewarded, "revive", answers.Recorder());
    TestAdPanel* panel = TestAdPanel::Current();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(service->panel(), panel);
    EXPECT_TRUE(service->isShowing());

    engine::GameObject* root = PanelObject();
    ASSERT_EQ(root, &panel->gameObject());
    EXPECT_EQ(root->GetComponent<engine::Canvas>()->sortingOrder(), TestAdPanel::SORTING_ORDER);
    EXPECT_EQ(panel->titleText->text(), "Test advertisement");
    EXPECT_EQ(panel->placementText->text(), "revive");
    // No frame has run since Show, so the panel must have its texts and the full countdown from
    // the start.
    EXPECT_EQ(panel->countdownText->text(), "Reward in 5");
    engine::GameObject* close = harness.engine().persistentScene().FindObject(TestAdPanel::CLOSE_BUTTON_NAME);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetComponent<engine::Button>(), panel->closeButton);
    EXPECT_EQ(close->GetComponentInChildren<engine::Text>()->text(), "Close");

    // Inside the screen and on it.
    const engine::Rect rect = panel->CloseButtonScreenRect();
    // A layout that had not been worked out could give an empty rectangle, whose centre might
    // still lie on the screen.
    EXPECT_GT(rect.width, 0.0f);
    EXPECT_TRUE((engine::Rect{0, 0, 1080, 1920}.Contains(rect.center())));

    // Building another scene replaces the game's scene; the panel must stay the same object, not a
    // new copy.
    harness.BuildScene([](engine::Scene&) {}, "Menu");
    harness.Step();
    EXPECT_EQ(TestAdPanel::Current(), panel);
    // The close button must still work after the scene change and lead to an answer.
    TapClose();
    ASSERT_TRUE(WaitForAnswers(1));
}

TEST_F(TestAdServiceTest, TheCountdownRunsOnRealTimeAlsoWhileTheGameIsPaused) {
    MakeService({TestAdMode::Fill, 5.0f, 0}).Show(AdKind::Rewarded, "energy", answers.Recorder());
    // At time scale 0 the scaled game time stands still, so only real time can move the countdown.
    harness.SetTimeScale(0.0f);
    TestAdPanel* panel = TestAdPanel::Current();
    ASSERT_NE(panel, nullptr);
    // The seconds left are rounded up. In total 0.5 s leaves 4.5 and shows 5, 1.0 s leaves 4 and
    // shows 4, 3.5 s leaves 1.5 and shows 2, and 5.0 s leaves nothing and shows the reward.
    const std::pair<double, const char*> steps[] = {
        {0.5, "Reward in 5"}, {0.5, "Reward in 4"}, {2.5, "Reward in 2"}, {1.5, "Reward earned"}};
    for (const auto& [seconds, text] : steps) {
        harness.StepSeconds(seconds);
        EXPECT_EQ(panel->countdownText->text(), text);
    }
    EXPECT_TRUE(panel->rewardEarned());
}

TEST_F(TestAdServiceTest, ClosingDecidesTheAnswerWhichComesFromTheWorkerThread) {
    struct Case {
        const char* name;
        AdKind kind;
        double secondsBeforeClose;  // countdown is 3 s
        bool success;
    };
    // A rewarded advertisement needs the full 3 s: 2.5 s is too short and exactly 3.0 s is enough.
    // An interstitial succeeds however early it is closed.
    const Case cases[] = {
        {"rewarded closed at once", AdKind::Rewarded, 0.0, false},
        {"rewarded closed before the countdown ended", AdKind::Rewarded, 2.5, false},
        {"rewarded closed after the countdown", AdKind::Rewarded, 3.0, true},
        {"interstitial closed at once", AdKind::Interstitial, 0.0, true},
    };
    // One service runs through all cases, so each case also shows that a new Show works after the
    // previous close.
    MakeService(Quick());
    const std::thread::id mainThread = std::this_thread::get_id();
    size_t expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service->Show(c.kind, "placement", answers.Recorder());
        ASSERT_TRUE(service->isShowing());
        harness.StepSeconds(c.secondsBeforeClose);
        TapClose();
        // The service is free again as soon as the button is tapped, before the answer has been
        // given.
        EXPECT_FALSE(service->isShowing());
        // The log is never cleared, so the number to wait for grows by one with each case.
        ASSERT_TRUE(WaitForAnswers(++expected));
        const Answer answer = answers.Get().back();
        EXPECT_EQ(answer.success, c.success);
        EXPECT_NE(answer.thread, mainThread);
        EXPECT_EQ(answer.thread, service->workerThreadId());
        harness.Step();
        EXPECT_EQ(PanelObject(), nullptr);
        EXPECT_EQ(TestAdPanel::Current(), nullptr);
    }
    // Extra frames ran after each answer, so a second answer to the same Show would show up here.
    EXPECT_EQ(answers.Get().size(), expected);
}

TEST_F(TestAdServiceTest, ThePanelTakesEveryTouchWhileItIsUp) {
    int gameClicks = 0;
    harness.BuildScene([&](engine::Scene& scene) {
        // The game's button needs a dispatcher in its own scene; the other tests have an empty
        // scene, and the close button works there too.
        scene.CreateObject("EventSystem").AddComponent<engine::UiInputDispatcher>();
        engine::GameObject& canvas = engine::CreateUiObject(scene, "GameCanvas");
        canvas.AddComponent<engine::Canvas>().SetSortingOrder(10);
        engine::GameObject& button = engine::CreateUiObject("FullScreenButton", &canvas.transform());
        // The button fills the screen, so a tap anywhere would count as a click if the panel let
        // it through.
        engine::GetRectTransform(button)->Stretch();
        button.AddComponent<engine::Image>();
        button.AddComponent<engine::Button>().onClick.Subscribe([&] { ++gameClicks; });
    });
    MakeService(Quick()).Show(AdKind::Interstitial, "menu", answers.Recorder());
    fingers.Tap({100, 100});   // on the backdrop
    fingers.Tap({540, 1360});  // on the card's title
    EXPECT_TRUE(service->isShowing());
    TapClose();
    // Covers the tap on the close button as well, which must not reach the game beneath it.
    EXPECT_EQ(gameClicks, 0);
    harness.Step();
    // The same point as the first tap now clicks the game's button. This proves that the button
    // did work and that the panel was what kept the earlier taps away.
    fingers.Tap({100, 100});
    EXPECT_EQ(gameClicks, 1);
    ASSERT_TRUE(WaitForAnswers(1));
}

TEST_F(TestAdServiceTest, FailAndNoFillAnswerFailWithoutAPanel) {
    struct Case {
        TestAdMode mode;
        const char* log;
    };
    const Case cases[] = {{TestAdMode::NoFill, "TestAdService | no fill for Rewarded 'revive'"},
                          {TestAdMode::Fail, "TestAdService | display failed for Rewarded 'revive'"}};
    MakeService(Quick());
    size_t expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::TestAdModeName(c.mode));
        // New settings apply to the next Show of the same service; it need not be made again.
        service->SetSettings(Quick(c.mode));
        service->Show(AdKind::Rewarded, "revive", answers.Recorder());
        EXPECT_FALSE(service->isShowing());
        EXPECT_EQ(PanelObject(), nullptr);
        EXPECT_TRUE(harness.HasLog(c.log));
        ASSERT_TRUE(WaitForAnswers(++expected));
        // The caller gets false in both modes; only the log tells the two reasons apart.
        EXPECT_FALSE(answers.Get().back().success);
        EXPECT_NE(answers.Get().back().thread, std::this_thread::get_id());
    }
}

TEST_F(TestAdServiceTest, AShowWhileAnAdvertisementIsUpFailsAndLeavesItUp) {
    MakeService(Quick()).Show(AdKind::Rewarded, "revive", answers.Recorder());
    // The second Show is refused but still gets its own answer, so no caller is left waiting.
    service->Show(AdKind::Interstitial, "menu", answers.Recorder());
    ASSERT_TRUE(WaitForAnswers(1));
    // This must be the refused interstitial's answer, since the rewarded one cannot be answered
    // before its panel closes.
    EXPECT_FALSE(answers.Get()[0].success);
    EXPECT_TRUE(harness.HasLog("Interstitial 'menu' refused: Rewarded 'revive' is showing"));
    EXPECT_TRUE(service->isShowing());
    // The refusal must not have disturbed the first advertisement: its countdown still runs out
    // and earns the reward.
    harness.StepSeconds(3.0);
    TapClose();
    ASSERT_TRUE(WaitForAnswers(2));
    EXPECT_TRUE(answers.Get()[1].success);
}

TEST_F(TestAdServiceTest, TheAnswerComesInTheFrameItsDelayOfEngineTimeEndsHoweverSlowTheWorker) {
    // The frame that sees the answer depends on the frames' times only: a paused game, uneven
    // frames or a worker that takes its time do not move it.
    struct Case {
        const char* name;
        int delayMs;
        std::vector<double> frames;  // seconds of each frame after the Show
        size_t answeredInFrame;      // 1 for the first frame after the Show
        float timeScale;
        int workerMs;  // how long the worker takes to give the answer
    };
    // Sixtieths of a second: frame 5 stands at 0.083 s and frame 6 reaches 0.1 s. Uneven frames:
    // the sums are 0.10, 0.11, 0.14 and 0.15 s, so 150 ms ends in frame 4. A delay of 0 still
    // waits for frame 1.
    const Case cases[] = {
        {"no delay: the next frame", 0, {1.0 / 60, 1.0 / 60}, 1, 1.0f, 0},
        {"no delay and a slow worker", 0, {1.0 / 60, 1.0 / 60}, 1, 1.0f, 30},
        {"100 ms in sixtieths", 100, std::vector<double>(8, 1.0 / 60), 6, 1.0f, 0},
        {"100 ms in sixtieths, game paused, slow worker", 100, std::vector<double>(8, 1.0 / 60), 6, 0.0f, 20},
        {"150 ms in uneven frames", 150, {0.1, 0.01, 0.03, 0.01, 0.2}, 4, 1.0f, 0},
        {"a frame far longer than the delay", 100, {2.0, 0.01}, 1, 1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.SetTimeScale(c.timeScale);
        // Lives for one case only, while the service lives on into the next and its callback
        // refers to this counter. The answer must therefore have been given before the case ends.
        std::atomic<int> given{0};
        MakeService({TestAdMode::NoFill, 0.0f, c.delayMs}).Show(AdKind::Rewarded, "revive", [&, c](bool) {
            // Sleeps before counting, so if the frame did not wait for the worker, the check right
            // after Step would still see 0.
            std::this_thread::sleep_for(std::chrono::milliseconds(c.workerMs));
            ++given;
        });
        EXPECT_EQ(given.load(), 0);
        for (size_t frame = 1; frame <= c.frames.size(); ++frame) {
            harness.Step(1, c.frames[frame - 1]);
            // Checked after every frame, so an answer that is early, late or given twice fails at
            // the frame concerned.
            EXPECT_EQ(given.load(), frame >= c.answeredInFrame ? 1 : 0) << "frame " << frame;
        }
        EXPECT_EQ(service->pendingAnswerCount(), 0u);
    }
    harness.SetTimeScale(1.0f);
}

TEST_F(TestAdServiceTest, AnswersDueInTheSameFrameComeInTheOrderTheyFellDue) {
    // Both shows would answer false in NoFill mode, so the callbacks ignore the result and log
    // marks of their own: true for the first Show, false for the second.
    MakeService({TestAdMode::NoFill, 0.0f, 200}).Show(AdKind::Rewarded, "first", [&](bool) {
        // Gives the other answer time to overtake this one if the two did not run one after the
        // other.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        answers.Recorder()(true);
    });
    // The shorter delay holds for the next Show only; the answer already pending keeps its 200 ms.
    service->SetSettings({TestAdMode::NoFill, 0.0f, 50});
    service->Show(AdKind::Interstitial, "second", [&](bool) { answers.Recorder()(false); });
    // A single frame of 0.5 s passes both due times, and the answers are read right after it
    // without further waiting.
    harness.Step(1, 0.5);
    ASSERT_EQ(answers.Get().size(), 2u);
    EXPECT_FALSE(answers.Get()[0].success);  // due after 50 ms
    EXPECT_TRUE(answers.Get()[1].success);   // due after 200 ms
}

TEST_F(TestAdServiceTest, DestroyingTheServiceDropsAnswersStillPendingAndTakesThePanelAway) {
    // An answer queued on the worker, far in the future.
    MakeService({TestAdMode::NoFill, 0.0f, 60000}).Show(AdKind::Rewarded, "revive", answers.Recorder());
    EXPECT_EQ(service->pendingAnswerCount(), 1u);
    // Must return at once and not wait out the 60 s.
    service.reset();
    EXPECT_TRUE(harness.HasLog("destroyed with 1 answer(s) pending: dropped"));

    // A panel on screen.
    MakeService(Quick()).Show(AdKind::Rewarded, "revive", answers.Recorder());
    ASSERT_NE(PanelObject(), nullptr);
    service.reset();
    // The panel's object is gone only after a frame has run.
    harness.Step();
    EXPECT_EQ(PanelObject(), nullptr);
    EXPECT_EQ(TestAdPanel::Current(), nullptr);
    // With no delay, an answer that had not been dropped would arrive within these frames.
    harness.Step(5);
    EXPECT_TRUE(answers.Get().empty());
}

TEST_F(TestAdServiceTest, APanelTakenAwayBeforeItWasClosedStillAnswersFail) {
    MakeService(Quick()).Show(AdKind::Rewarded, "revive", answers.Recorder());
    // Removes the panel behind the service's back, without a tap on its close button. The service
    // must notice, stop counting as showing and still answer its caller.
    engine::Destroy(PanelObject());
    harness.Step();
    EXPECT_FALSE(service->isShowing());
    ASSERT_TRUE(WaitForAnswers(1));
    EXPECT_FALSE(answers.Get()[0].success);
}
