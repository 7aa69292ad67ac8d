// The local mediation service on its own: the order of the callbacks of a shown advertisement, the
// per-unit scripts of loads and displays, loads before initialisation, and teardown with callbacks
// still due. Every callback comes from the worker thread.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Screen.h"
#include "engine/backend/headless/Harness.h"
#include "engine/backend/headless/TouchScript.h"
#include "platform/TestAdPanel.h"
#include "platform/TestMediationService.h"

using platform::MediationAdFormat;
using platform::MediationAdInfo;
using platform::MediationErrorInfo;
using platform::TestMediationDisplay;
using platform::TestMediationLoad;
using platform::TestMediationService;
using platform::TestMediationSettings;

namespace {

// Records each callback as "name[:detail]" with the thread it came on.
class Recorder : public platform::IMediationListener {
public:
    struct Entry {
        std::string what;
        std::thread::id thread;
    };
    // Returns a copy made under the lock, so a test can walk the entries while the worker thread
    // may still be adding more.
    std::vector<Entry> Get() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Entry& entry : Get()) names.push_back(entry.what);
        return names;
    }
    // Written on the callback's thread without the mutex. Add takes the lock right after the
    // write, so a test that first finds the displayFailed entry through Names or Get then reads a
    // finished value. Empty means either that no display failed or that the failure came without
    // an advertisement.
    std::optional<MediationAdInfo> lastDisplayFailInfo;

    void OnSdkInitialized(const std::string& country) override { Add("initialized:" + country); }
    void OnAdLoaded(MediationAdFormat f, const MediationAdInfo&) override { Add(Name("loaded", f)); }
    void OnAdLoadFailed(MediationAdFormat f, const std::string&, const MediationErrorInfo& e) override {
        Add(Name("loadFailed", f) + ":" + e.codeName);
    }
    // The placement goes into the entry, so "displayed/REWARDED:revive" also proves that the name
    // given to ShowRewarded reached the callback.
    void OnAdDisplayed(MediationAdFormat f, const MediationAdInfo& info) override {
        Add(Name("displayed", f) + ":" + info.placement);
    }
    void OnAdDisplayFailed(MediationAdFormat f, const MediationErrorInfo& e,
                           const std::optional<MediationAdInfo>& info) override {
        // Must stay ahead of Add: once the entry is visible, a test may read the info.
        lastDisplayFailInfo = info;
        Add(Name("displayFailed", f) + ":" + e.codeName);
    }
    void OnAdClicked(MediationAdFormat f, const MediationAdInfo&) override { Add(Name("clicked", f)); }
    void OnAdRevenuePaid(MediationAdFormat f, const MediationAdInfo&) override { Add(Name("revenue", f)); }
    void OnAdReviewCreativeIdGenerated(MediationAdFormat f, const std::string&, const MediationAdInfo&) override {
        Add(Name("review", f));
    }
    void OnAdHidden(MediationAdFormat f, const MediationAdInfo&) override { Add(Name("hidden", f)); }
    // Label and amount are joined with an x, so label "Reward" and amount 1 become
    // "reward:Rewardx1".
    void OnAdReceivedReward(const std::string& label, int amount, const MediationAdInfo&) override {
        Add("reward:" + label + "x" + std::to_string(amount));
    }
    void OnAdExpanded(const MediationAdInfo&) override { Add("expanded"); }
    void OnAdCollapsed(const MediationAdInfo&) override { Add("collapsed"); }

private:
    static std::string Name(const char* what, MediationAdFormat format) {
        return std::string(what) + "/" + platform::MediationAdFormatName(format);
    }
    // Runs inside the callback, so the id stored is that of the thread that delivered it, not of
    // the test.
    void Add(std::string what) {
        std::lock_guard lock(mutex_);
        entries_.push_back({std::move(what), std::this_thread::get_id()});
    }
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

// The recorder is declared before the service, which holds a listener registration on it, so the
// service is destroyed first. Tests with their own Recorder must unregister it before it goes out
// of scope.
class TestMediationServiceTest : public ::testing::Test {
protected:
    engine::Harness harness;
    engine::TouchScript fingers{harness};
    Recorder recorder;
    std::unique_ptr<TestMediationService> service;

    void SetUp() override {
        engine::Screen::SetSize(1080, 1920);
        harness.BuildScene([](engine::Scene&) {}, "Game");
        TestMediationSettings settings;
        // With the delays at zero, two frames are enough for an answer; tests about timing script
        // a slower unit instead.
        settings.defaultUnit.loadDelayMs = 0;
        settings.initializeDelayMs = 0;
        settings.countdownSeconds = 1.0f;
        settings.answerDelayMs = 0;
        service = std::make_unique<TestMediationService>(settings);
        service->AddListener(recorder);
    }
    // Ends the service while the harness and recorder still exist. A test that has already reset
    // it leaves a null pointer, on which reset does nothing.
    void TearDown() override { service.reset(); }

    // The load is requested with no frame after Initialize, so it also relies on a load being
    // accepted before the initialized callback has been seen.
    void InitializeAndLoad(const std::string& unit) {
        service->Initialize("key");
        service->LoadRewarded(unit);
        harness.Step(2);
    }
};

}  // namespace

TEST_F(TestMediationServiceTest, AShownRewardedAdvertisementReportsInOrderFromTheWorker) {
    // Closing after 1.1 s is past the 1 s countdown and earns the reward entry; closing after 0.2
    // s leaves out only that entry, while revenue is reported in both cases.
    const struct {
        const char* what;
        double secondsBeforeClose;  // the countdown is 1 s
        std::vector<std::string> after;
    } cases[] = {
        {"watched", 1.1, {"displayed/REWARDED:revive", "revenue/REWARDED", "reward:Rewardx1", "hidden/REWARDED"}},
        {"closed early", 0.2, {"displayed/REWARDED:revive", "revenue/REWARDED", "hidden/REWARDED"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case listens with a fresh Recorder, so its list starts empty. The service itself is
        // kept, and Initialize in the second pass is expected to report "initialized:DE" again.
        service->RemoveListener(recorder);
        Recorder local;
        service->AddListener(local);
        InitializeAndLoad("unit");
        ASSERT_TRUE(service->IsRewardedReady("unit"));
        service->ShowRewarded("unit", "revive");
        EXPECT_FALSE(service->IsRewardedReady("unit"));  // a shown advertisement is used up
        harness.StepSeconds(c.secondsBeforeClose);
        engine::Rect close;
        // The close button has to be there even at 0.2 s, or the early close could not be tapped.
        ASSERT_TRUE(platform::TestAdPanel::FindCloseButtonRect(close));
        fingers.Tap(close.center());
        harness.Step(2);
        std::vector<std::string> expected = {"initialized:DE", "loaded/REWARDED"};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(local.Names(), expected);
        for (const Recorder::Entry& entry : local.Get()) {
            EXPECT_NE(entry.thread, std::this_thread::get_id()) << entry.what;
            EXPECT_EQ(entry.thread, service->workerThreadId()) << entry.what;
        }
        service->RemoveListener(local);
    }
}

TEST_F(TestMediationServiceTest, EachUnitLoadsAndDisplaysAsItsScriptSays) {
    const struct {
        const char* what;
        platform::TestMediationUnitScript script;
        std::vector<std::string> expected;
    } cases[] = {
        {"no fill", {TestMediationLoad::NoFill, 0, TestMediationDisplay::Show, 0.01}, {"loadFailed/INTERSTITIAL:NoFill"}},
        {"request error", {TestMediationLoad::Error, 0, TestMediationDisplay::Show, 0.01},
         {"loadFailed/INTERSTITIAL:NetworkError"}},
        {"display failure", {TestMediationLoad::Fill, 0, TestMediationDisplay::Fail, 0.01},
         {"loaded/INTERSTITIAL", "displayFailed/INTERSTITIAL:AdDisplayFailed"}},
        {"display failure without the advertisement",
         {TestMediationLoad::Fill, 0, TestMediationDisplay::FailWithoutInfo, 0.01},
         {"loaded/INTERSTITIAL", "displayFailed/INTERSTITIAL:AdDisplayFailed"}},
    };
    // Initialised once, while the fixture's recorder listens, so "initialized:DE" does not appear
    // in the lists of the cases.
    service->Initialize("key");
    harness.Step(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        service->RemoveListener(recorder);
        Recorder local;
        service->AddListener(local);
        service->ScriptUnit("scripted", c.script);
        service->LoadInterstitial("scripted");
        harness.Step(2);
        // Showing a unit that did not load would add a displayFailed entry with AdNotReady, so the
        // no fill and request error cases stop after the load.
        if (service->IsInterstitialReady("scripted")) service->ShowInterstitial("scripted");
        harness.Step(2);
        EXPECT_EQ(local.Names(), c.expected);
        EXPECT_EQ(platform::TestAdPanel::Current(), nullptr);
        if (c.script.display == TestMediationDisplay::FailWithoutInfo) {
            EXPECT_FALSE(local.lastDisplayFailInfo);
        }
        if (c.script.display == TestMediationDisplay::Fail) {
            // An assertion that stops the test, because the next line dereferences the optional.
            ASSERT_TRUE(local.lastDisplayFailInfo);
            EXPECT_EQ(local.lastDisplayFailInfo->adUnitId, "scripted");
        }
        service->RemoveListener(local);
    }
}

TEST_F(TestMediationServiceTest, LoadsFailBeforeInitialisationForAnEmptyUnitAndForAnUnreadyShow) {
    // Requested before Initialize, so it fails and leaves "unit" without an advertisement; the
    // ShowRewarded below depends on that to be refused as AdNotReady.
    service->LoadRewarded("unit");
    harness.Step(2);
    service->Initialize("key");
    service->LoadRewarded("");
    service->ShowRewarded("unit", "revive");
    harness.Step(2);
    EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"loadFailed/REWARDED:SdkNotInitialized", "initialized:DE",
                                                           "loadFailed/REWARDED:InvalidAdUnitId",
                                                           "displayFailed/REWARDED:AdNotReady"}));
    // Nothing was loaded, so the failure has no advertisement to describe.
    EXPECT_FALSE(recorder.lastDisplayFailInfo);
}

TEST_F(TestMediationServiceTest, ALoadIsAnsweredOnlyOnceItsDelayOfFrameTimeHasPassed) {
    platform::TestMediationUnitScript slow;
    slow.loadDelayMs = 400;
    service->ScriptUnit("slow", slow);
    service->Initialize("key");
    // Initialisation is finished first, so the frames counted below belong to the load alone.
    harness.Step(2);
    service->LoadRewarded("slow");
    service->LoadRewarded("slow");  // already loading: no second answer
    // Three frames of 0.1 s make 300 ms, short of the 400 ms delay; the fourth frame below reaches
    // it.
    harness.Step(3, 0.1);
    EXPECT_FALSE(service->IsRewardedReady("slow"));
    harness.Step(1, 0.1);
    EXPECT_TRUE(service->IsRewardedReady("slow"));
    EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"initialized:DE", "loaded/REWARDED"}));
}

TEST_F(TestMediationServiceTest, ExpiringForgetsLoadedAdvertisementsAndRestartsLoadsUnderTheNewScript) {
    service->Initialize("key");
    service->LoadRewarded("loaded");
    harness.Step(2);
    platform::TestMediationUnitScript slow;
    slow.loadDelayMs = 300;
    service->ScriptUnit("in flight", slow);
    service->LoadRewarded("in flight");
    // Uses up 100 ms of the 300 ms delay, so the load is still in flight when the advertisements
    // expire.
    harness.Step(1, 0.1);
    slow.load = TestMediationLoad::NoFill;
    // The new script must be set before ExpireLoadedAds, which restarts the load under the script
    // then in force.
    service->ScriptUnit("in flight", slow);
    service->ExpireLoadedAds();
    EXPECT_FALSE(service->IsRewardedReady("loaded"));
    // 500 ms covers the full 300 ms of the restarted load and also the 200 ms the first one had
    // left, so a second answer would show up in the list.
    harness.Step(5, 0.1);
    EXPECT_FALSE(service->IsRewardedReady("in flight"));
    // One answer for the load in flight, under the script it was restarted with.
    EXPECT_EQ(recorder.Names(),
              (std::vector<std::string>{"initialized:DE", "loaded/REWARDED", "loadFailed/REWARDED:NoFill"}));
}

TEST_F(TestMediationServiceTest, GoingAwayDropsCallbacksNotYetGivenAndTakesThePanelAway) {
    InitializeAndLoad("unit");
    service->ShowRewarded("unit", "revive");
    ASSERT_NE(platform::TestAdPanel::Current(), nullptr);
    // No frame runs between these requests and the reset, so the callbacks of the shown
    // advertisement and the answer to this load are still due.
    service->LoadInterstitial("other");
    service.reset();
    // Gives a callback that outlived the service the chance to arrive; the list must still end
    // with the first load.
    harness.Step(2);
    EXPECT_EQ(platform::TestAdPanel::Current(), nullptr);
    EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"initialized:DE", "loaded/REWARDED"}));
}

TEST(TestMediationSettings, FollowTheTestAdvertisementSettings) {
    const platform::TestAdSettings noFill{platform::TestAdMode::NoFill, 3.0f, 40};
    const TestMediationSettings fromNoFill = platform::MediationSettingsFor(noFill);
    EXPECT_EQ(fromNoFill.defaultUnit.load, TestMediationLoad::NoFill);
    EXPECT_FLOAT_EQ(fromNoFill.countdownSeconds, 3.0f);
    EXPECT_EQ(fromNoFill.answerDelayMs, 40);
    // Fail concerns the display only: the unit still fills, so the failure comes when the
    // advertisement is shown.
    const TestMediationSettings fromFail = platform::MediationSettingsFor({platform::TestAdMode::Fail, 5.0f, 100});
    EXPECT_EQ(fromFail.defaultUnit.load, TestMediationLoad::Fill);
    EXPECT_EQ(fromFail.defaultUnit.display, TestMediationDisplay::Fail);
}
