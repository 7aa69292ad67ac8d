// The mediation adapter on the local mediation service: its slots, the initialisation with the
// privacy choices, rewarded and interstitial answers (reward time, the hidden failsafe, showing
// without a ready advertisement, display failures), revenue and display reports, the banner, the
// main-thread hand-over at a frame fixed by the frames' times, and the development host.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/backend/headless/Harness.h"
#include "engine/backend/headless/TouchScript.h"
#include "platform/TestAdPanel.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconEnvironment.h"
#include "sdk/BeaconMaxSdk.h"
#include "tests/common/MediationRig.h"

using beacon::Beacon;
using beacon::BeaconMaxSdk;
using gk::test::MediationRig;
using platform::TestMediationDisplay;
using platform::TestMediationLoad;

namespace {

// What one request's pair of callbacks received: each answer with its frame and thread.
struct Answers {
    // The frame and thread are read inside the callback, so they tell when and where the answer
    // was delivered, not when it was asked for. A success leaves the error empty.
    struct Answer {
        bool success;
        std::string error;
        uint64_t frame;
        std::thread::id thread;
    };
    // Both callbacks of a request push into this one list, so a size of 1 proves two things at
    // once: the request was answered, and it was not answered twice, for example by a success
    // followed by a failure.
    std::vector<Answer> got;

    // The returned callback holds a pointer to this object. The object must stay at the same
    // address for as long as an answer can still arrive, so keep it as a plain local variable and
    // do not copy or move it after handing the callbacks out.
    beacon::SuccessCallback OnSuccess() {
        return [this] { got.push_back({true, "", engine::Time::frameCount(), std::this_thread::get_id()}); };
    }
    beacon::FailCallback OnFail() {
        return [this](const std::string& error) {
            got.push_back({false, error, engine::Time::frameCount(), std::this_thread::get_id()});
        };
    }
};

class BeaconMaxSdkTest : public ::testing::Test {
protected:
    // Declared before the touch script, which takes the harness in its initialiser. Members are
    // built in this order and destroyed in the reverse one, so the script never outlives the
    // harness it refers to.
    engine::Harness harness;
    engine::TouchScript fingers{harness};
    MediationRig rig;
    BeaconMaxSdk* adapter = nullptr;
    // Taken while the fixture is built, which googletest does on the thread that also runs the
    // test body. An answer whose thread equals this one was therefore delivered on the thread that
    // steps the frames.
    std::thread::id mainThread = std::this_thread::get_id();

    // These lists are filled by the listeners that Build installs. Googletest makes a new fixture
    // for each test, so they start empty there, but a test that loops over several cases has to
    // clear them itself between rounds.
    std::vector<std::string> displayKeys;
    std::vector<beacon::AdRevenueReport> revenues;
    std::vector<beacon::AdRevenueReport> displaySuccesses;
    std::vector<beacon::AdDisplayFailReport> displayFailures;
    struct Attribution {
        std::string network;
        double revenue;
        std::string adType, adUnitId, country, placement, currency;
    };
    std::vector<Attribution> attributions;

    // The adapter already exists when a test body starts, but it is not initialised. Tests that
    // need other settings replace them on the service and then call rig.Initialize, in that order.
    void SetUp() override {
        engine::Screen::SetSize(1080, 1920);
        Build(MediationRig::QuickSettings());
    }
    // The flag is static and would otherwise stay set for whichever test runs after the
    // development host one, where the adapter would then answer without touching the service.
    void TearDown() override { beacon::BeaconEnvironment::SetDevelopmentHost(false); }

    // The adapter pointer is borrowed from what the rig creates on the "Sdk" object, so it may be
    // used only as long as that object lives. The last test destroys the object and goes through
    // the static slots afterwards, not through this pointer.
    void Build(const platform::TestMediationSettings& settings) {
        harness.BuildScene([&](engine::Scene& scene) { adapter = &rig.Create(scene.CreateObject("Sdk"), settings); });
        // Display keys go to a list of listeners, so this one is added to it. The slots below hold
        // a single function each, and assigning one replaces what was there.
        Beacon::ActionsAnalyticsAdDisplay.Subscribe([this](const std::string& key) { displayKeys.push_back(key); });
        Beacon::Beaconlytics.ActionAdRevenueEarned = [this](const beacon::AdRevenueReport& r) { revenues.push_back(r); };
        Beacon::Beaconlytics.ActionAdDisplaySuccess = [this](const beacon::AdRevenueReport& r) {
            displaySuccesses.push_back(r);
        };
        Beacon::Beaconlytics.ActionAdDisplayFail = [this](const beacon::AdDisplayFailReport& r) {
            displayFailures.push_back(r);
        };
        Beacon::ActionAttributionAdRevenueEventMaxSdk = [this](const std::string& network, double revenue,
                                                               const std::string& adType, const std::string& unit,
                                                               const std::string& country, const std::string& placement,
                                                               const std::string& currency) {
            attributions.push_back({network, revenue, adType, unit, country, placement, currency});
        };
    }

    // Stops as soon as the wanted number of answers is there, and takes no step if they have
    // already come. Running out of frames is not reported here, so callers check the size
    // themselves before they read an element.
    void StepUntil(const Answers& answers, size_t count, int maxFrames = 120) {
        for (int i = 0; i < maxFrames && answers.got.size() < count; ++i) harness.Step();
    }
    // HasRewarded answered with success (the advertisement is loaded).
    void LoadRewarded() {
        // A failed ASSERT leaves this helper but not the test that called it. The test then goes
        // on to show an advertisement that is not loaded, so look at the first failure in the
        // output and not at the ones that follow.
        Answers loaded;
        adapter->HasRewarded(loaded.OnSuccess(), loaded.OnFail());
        StepUntil(loaded, 1);
        ASSERT_EQ(loaded.got.size(), 1u);
        ASSERT_TRUE(loaded.got[0].success) << loaded.got[0].error;
    }
    // Closes the panel the way a player would, through a scripted touch on the middle of the
    // button. Callers step frames afterwards, because the hidden event still has to travel back to
    // the adapter.
    void TapClose() {
        engine::Rect rect;
        ASSERT_TRUE(platform::TestAdPanel::FindCloseButtonRect(rect));
        fingers.Tap(rect.center());
    }
};

}  // namespace

TEST_F(BeaconMaxSdkTest, CreationFillsEveryMediationSlotAndInitialisationWaitsForTheService) {
    EXPECT_TRUE(Beacon::ActionMediationInitAsync);
    EXPECT_TRUE(Beacon::ActionMediationShowBanner);
    EXPECT_TRUE(Beacon::ActionMediationDestroyBanner);
    EXPECT_TRUE(Beacon::ActionMediationHasInterstitial);
    EXPECT_TRUE(Beacon::ActionMediationShowInterstitial);
    EXPECT_TRUE(Beacon::ActionMediationHasRewarded);
    EXPECT_TRUE(Beacon::ActionMediationShowRewarded);
    // Of the two initialisation slots the adapter fills just the asynchronous one. The other has
    // to stay empty.
    EXPECT_FALSE(Beacon::ActionMediationInit);
    EXPECT_EQ(adapter->DpsTemplateIdOrName(), "fHczTMzX8");

    // Consent for the adapter's identifier passes the user id; the do-not-sell flag goes as it is.
    Beacon::FuncPrivacyGetConsentByDpsTemplateIdOrName = [](const std::string& id) { return id == "fHczTMzX8"; };
    Beacon::FuncPrivacyGetUserId = [] { return std::string("user-42"); };
    Beacon::FuncPrivacyGetCcpaFlag = [] { return true; };
    ASSERT_TRUE(rig.Initialize(harness));
    EXPECT_TRUE(adapter->_initialized);
    // The stub above says yes to exactly one identifier and no to any other text. Consent can
    // therefore be true here only if the adapter asked with its own template identifier.
    EXPECT_TRUE(adapter->_hasConsent);
    EXPECT_EQ(adapter->_countryCode, "DE");
    EXPECT_EQ(adapter->_adUnitIdRewarded, MediationRig::REWARDED_UNIT);
    platform::TestMediationService& service = adapter->service();
    EXPECT_EQ(service.sdkKey(), MediationRig::SDK_KEY);
    EXPECT_EQ(service.userId(), "user-42");
    EXPECT_EQ(service.hasUserConsent(), true);
    EXPECT_EQ(service.doNotSell(), true);
    EXPECT_TRUE(harness.HasLog("BeaconMaxSdk.Initialize start"));
    EXPECT_TRUE(harness.HasLog("BeaconMaxSdk.OnSdkInitializedEvent"));
    EXPECT_TRUE(harness.HasLog("BeaconMaxSdk.Initialize end"));
    // The start and end lines must be in the log, but the key and the user id were both handed to
    // the service during this run and must not appear in it.
    EXPECT_FALSE(harness.HasLog(MediationRig::SDK_KEY));
    EXPECT_FALSE(harness.HasLog("user-42"));
}

TEST_F(BeaconMaxSdkTest, WithoutConsentNoUserIdIsPassedAndAnInitialisationThatNeverEndsHoldsTheRoutine) {
    platform::TestMediationSettings never = MediationRig::QuickSettings();
    // With -1 the service never reports that it is ready. The setting has to be in place before
    // rig.Initialize, which then gives up at its limit of 300 and returns false.
    never.initializeDelayMs = -1;
    adapter->service().SetSettings(never);
    Beacon::FuncPrivacyGetUserId = [] { return std::string("user-42"); };
    EXPECT_FALSE(rig.Initialize(harness, 300));
    EXPECT_FALSE(adapter->_initialized);
    EXPECT_FALSE(adapter->_hasConsent);
    // The user id slot does offer "user-42" in this test, so the empty id comes from the missing
    // consent and not from a missing id.
    EXPECT_EQ(adapter->service().userId(), "");
    EXPECT_EQ(adapter->service().hasUserConsent(), false);
    // The end line is written after the wait for the service. Its absence shows that the routine
    // is still held there and did not run past the wait.
    EXPECT_FALSE(harness.HasLog("BeaconMaxSdk.Initialize end"));
}

TEST_F(BeaconMaxSdkTest, ARewardedAdvertisementWatchedSucceedsAtTheRewardAndTheLaterHiddenReportsNothing) {
    ASSERT_TRUE(rig.Initialize(harness));
    LoadRewarded();
    Answers shown;
    adapter->ShowRewarded("revive", shown.OnSuccess(), shown.OnFail());
    ASSERT_NE(platform::TestAdPanel::Current(), nullptr);
    // 1.1 s is beyond the reward time, so the reward event comes before the close button is
    // tapped. The next test closes after 0.3 s, which is too early for it.
    harness.StepSeconds(1.1);
    TapClose();
    harness.Step(5);
    // The reward gives the success and the close that follows raises the hidden event. One single
    // answer shows that the second event did not add a failure to the success.
    ASSERT_EQ(shown.got.size(), 1u);
    EXPECT_TRUE(shown.got[0].success);
    EXPECT_EQ(shown.got[0].thread, mainThread);
    // Both callbacks are given up once the answer is out. The hidden event that comes later finds
    // nothing to call, which is what keeps a watched advertisement from also being reported as
    // failed.
    EXPECT_FALSE(adapter->_rewardedOnShowSuccess);
    EXPECT_FALSE(adapter->_rewardedOnShowFail);
    EXPECT_TRUE(harness.HasLog("BeaconMaxSdk.ShowRewarded start, placement: revive"));
    EXPECT_TRUE(harness.HasLog("BeaconMaxSdk.ShowRewarded end showing"));
    EXPECT_TRUE(harness.HasLog("BeaconMaxSdk.OnAdReceivedRewardEventRewarded, amount = 1 name = Reward"));
    EXPECT_TRUE(harness.HasLog("BeaconMaxSdk.OnAdHiddenEventRewarded"));
    EXPECT_FALSE(harness.HasLog("Manually failing as a failsafe"));
}

TEST_F(BeaconMaxSdkTest, ARewardedAdvertisementClosedEarlyFailsWithTheFailsafeText) {
    ASSERT_TRUE(rig.Initialize(harness));
    LoadRewarded();
    Answers shown;
    adapter->ShowRewarded("revive", shown.OnSuccess(), shown.OnFail());
    harness.StepSeconds(0.3);
    TapClose();
    harness.Step(5);
    ASSERT_EQ(shown.got.size(), 1u);
    EXPECT_FALSE(shown.got[0].success);
    // When the advertisement is hidden and no reward came before, the hidden handler itself has to
    // answer. Without that the caller would wait forever, since no other event follows a close.
    EXPECT_EQ(shown.got[0].error, BeaconMaxSdk::REWARDED_FAILSAFE_TEXT);
    EXPECT_EQ(shown.got[0].thread, mainThread);
    EXPECT_FALSE(harness.HasLog("OnAdReceivedRewardEventRewarded"));
    // Displayed before it was closed: counted as a successful display all the same.
    EXPECT_EQ(displayKeys, std::vector<std::string>{"Beacon_Custom:MAX:AdDisplay:Rewarded:revive:Success"});
}

TEST_F(BeaconMaxSdkTest, ShowingWithoutAReadyAdvertisementFailsAtOnce) {
    ASSERT_TRUE(rig.Initialize(harness));
    const struct {
        const char* kind;
        bool rewarded;
        const char* error;
    } cases[] = {
        {"rewarded", true, "BeaconMaxSdk.ShowRewarded end error: you must invoke HasRewarded first!"},
        {"interstitial", false, "BeaconMaxSdk.ShowInterstitial end error: you must invoke HasInterstitial first!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Answers shown;
        if (c.rewarded) adapter->ShowRewarded("revive", shown.OnSuccess(), shown.OnFail());
        else adapter->ShowInterstitial(shown.OnSuccess(), shown.OnFail());
        ASSERT_EQ(shown.got.size(), 1u);  // within the call
        EXPECT_FALSE(shown.got[0].success);
        // The full text is compared, as it tells the caller which call has to come first. The same
        // text has to reach both the callback and the error log.
        EXPECT_EQ(shown.got[0].error, c.error);
        EXPECT_TRUE(harness.HasLog(engine::LogType::Error, c.error));
        EXPECT_EQ(platform::TestAdPanel::Current(), nullptr);
    }
}

TEST_F(BeaconMaxSdkTest, ARewardedDisplayFailureReportsItsPlacementOrADashWithoutTheAdvertisement) {
    ASSERT_TRUE(rig.Initialize(harness));
    const struct {
        TestMediationDisplay display;
        // The placement expected in the reports, not the one passed in. ShowRewarded gets "revive"
        // in both rounds, and the second expects a dash because that failure arrives without the
        // advertisement's details.
        const char* placement;
        const char* unit;
        const char* network;
    } cases[] = {
        {TestMediationDisplay::Fail, "revive", MediationRig::REWARDED_UNIT, "TestNetwork"},
        {TestMediationDisplay::FailWithoutInfo, "-", "-", "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placement);
        platform::TestMediationUnitScript script;
        script.loadDelayMs = 0;
        script.display = c.display;
        // Scripted before LoadRewarded, so that the advertisement loaded in this round is the one
        // that fails to display. Each round replaces the script of the round before.
        adapter->service().ScriptUnit(MediationRig::REWARDED_UNIT, script);
        // Both rounds share the fixture's lists, and the checks below expect exactly one entry.
        // Without clearing, the second round would still see the "revive" failure of the first.
        displayKeys.clear();
        displayFailures.clear();
        LoadRewarded();
        Answers shown;
        adapter->ShowRewarded("revive", shown.OnSuccess(), shown.OnFail());
        StepUntil(shown, 1);
        ASSERT_EQ(shown.got.size(), 1u);
        EXPECT_FALSE(shown.got[0].success);
        EXPECT_EQ(shown.got[0].error, "AdDisplayFailed : The advertisement could not be displayed");
        EXPECT_TRUE(harness.HasLog(
            "BeaconMaxSdk.OnAdDisplayFailedEventRewarded, code :  AdDisplayFailed, description : The advertisement"));
        // The key is built from the placement, so the two rounds give
        // "Beacon_Custom:MAX:AdDisplay:Rewarded:revive:Fail" and
        // "Beacon_Custom:MAX:AdDisplay:Rewarded:-:Fail".
        EXPECT_EQ(displayKeys, std::vector<std::string>{std::string("Beacon_Custom:MAX:AdDisplay:Rewarded:") +
                                                        c.placement + ":Fail"});
        ASSERT_EQ(displayFailures.size(), 1u);
        const beacon::AdDisplayFailReport& report = displayFailures[0];
        EXPECT_EQ(report.platform, "MAX");
        EXPECT_EQ(report.placement, c.placement);
        EXPECT_EQ(report.adUnitId, c.unit);
        EXPECT_EQ(report.network, c.network);
        EXPECT_EQ(report.errorCode, "AdDisplayFailed");
        // Expected in both rounds, also in the one where unit, network and placement are dashes.
        // The waterfall name must therefore not depend on the advertisement's details.
        EXPECT_EQ(report.waterfallName, "Default Waterfall");
        EXPECT_TRUE(revenues.empty());
    }
}

TEST_F(BeaconMaxSdkTest, RevenueAndTheDisplayReachBeaconlyticsTheDisplayListAndAttribution) {
    ASSERT_TRUE(rig.Initialize(harness));
    LoadRewarded();
    Answers shown;
    adapter->ShowRewarded("double_reward", shown.OnSuccess(), shown.OnFail());
    // Three frames are enough for the display and revenue events to come back through the worker,
    // yet too short for the reward. That is why the last check of this test still finds no answer.
    harness.Step(3);

    EXPECT_EQ(displayKeys, std::vector<std::string>{"Beacon_Custom:MAX:AdDisplay:Rewarded:double_reward:Success"});
    ASSERT_EQ(displaySuccesses.size(), 1u);
    ASSERT_EQ(revenues.size(), 1u);
    // The display report and the revenue report have the same type and must carry the same values,
    // so one set of checks runs over both.
    for (const beacon::AdRevenueReport* report : {&displaySuccesses[0], &revenues[0]}) {
        EXPECT_EQ(report->platform, "MAX");
        EXPECT_EQ(report->adType, "REWARDED");
        EXPECT_EQ(report->adUnitId, MediationRig::REWARDED_UNIT);
        EXPECT_EQ(report->placement, "double_reward");
        EXPECT_EQ(report->network, "TestNetwork");
        EXPECT_EQ(report->precision, "exact");
        EXPECT_DOUBLE_EQ(report->revenue, 0.012);
        EXPECT_EQ(report->waterfallName, "Default Waterfall");
        EXPECT_EQ(report->testName, "Control");
        // Only the network that loaded is in the latency map.
        ASSERT_EQ(report->latencyNetwork.size(), 1u);
        EXPECT_EQ(report->latencyNetwork[0].first, "TestNetwork");
    }
    ASSERT_EQ(attributions.size(), 1u);
    EXPECT_EQ(attributions[0].network, "TestNetwork");
    EXPECT_DOUBLE_EQ(attributions[0].revenue, 0.012);
    EXPECT_EQ(attributions[0].adType, "REWARDED");
    EXPECT_EQ(attributions[0].adUnitId, MediationRig::REWARDED_UNIT);
    // The country comes from the service at initialisation, where the first test reads it from the
    // adapter as "DE". It is handed to attribution as an argument of its own, next to the
    // currency.
    EXPECT_EQ(attributions[0].country, "DE");
    EXPECT_EQ(attributions[0].placement, "double_reward");
    EXPECT_EQ(attributions[0].currency, "USD");
    EXPECT_TRUE(harness.HasLog("BeaconMaxSdk.OnAdRevenuePaidEventRewarded adInfo:[adUnitId: rewarded-test-unit"));
    EXPECT_TRUE(shown.got.empty());  // still on screen
}

TEST_F(BeaconMaxSdkTest, ServiceCallbacksArriveOnTheMainThreadInAFrameFixedByTheFramesTimes) {
    platform::TestMediationSettings settings = MediationRig::QuickSettings();
    // Half a second is long enough to span several frames of 0.1 s, so an answer given too early
    // or too late shows up as a different frame number.
    settings.defaultUnit.loadDelayMs = 500;
    adapter->service().SetSettings(settings);
    ASSERT_TRUE(rig.Initialize(harness));
    // Due 0.5 s after the request: given by the worker in the 5th frame of 0.1 s, handled on the
    // main thread when the queue is drained at the start of the next one, however slow the worker.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        Answers loaded;
        const uint64_t requested = engine::Time::frameCount();
        adapter->HasRewarded(loaded.OnSuccess(), loaded.OnFail());
        // The two literals join into "BeaconMaxSdkHasRewarded end loading", with no dot after the
        // class name. The readiness calls log in this form, while the show calls and the events
        // have the dot.
        EXPECT_TRUE(harness.HasLog("BeaconMaxSdk" "HasRewarded end loading"));
        for (int i = 0; i < 10 && loaded.got.empty(); ++i) {
            harness.Step(1, 0.1);
            // The second attempt gives the worker 5 ms more of real time after each frame. The
            // answer has to land in the same frame as in the first attempt, which shows that
            // simulated time decides and not the speed of the machine.
            if (attempt == 1) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(loaded.got.size(), 1u);
        EXPECT_TRUE(loaded.got[0].success);
        // If the request is made in frame 20, frames 21 to 25 add up to 0.5 s and the worker
        // answers in frame 25. The queue is next drained at the start of frame 26, which is 20 +
        // 6.
        EXPECT_EQ(loaded.got[0].frame, requested + 6);
        EXPECT_EQ(loaded.got[0].thread, mainThread);
        // The service really does work on another thread, so the check above proves a hand-over
        // and not just a callback that never left the main thread.
        EXPECT_NE(adapter->service().workerThreadId(), mainThread);
        // Shown and answered, so that the next load is a fresh one.
        Answers shown;
        adapter->ShowRewarded("revive", shown.OnSuccess(), shown.OnFail());
        // Closed straight away, without waiting for the reward time. Whether the answer is a
        // success or a failure does not matter here, so only its arrival is checked.
        TapClose();
        StepUntil(shown, 1);
        ASSERT_EQ(shown.got.size(), 1u);
    }
}

TEST_F(BeaconMaxSdkTest, AnEmptyOrUnknownAdUnitFailsTheLoad) {
    const struct {
        const char* what;
        const char* unit;
        const char* error;
    } cases[] = {
        {"empty", "", "InvalidAdUnitId : The ad unit id is empty"},
        {"unknown", "not-on-the-dashboard", "InvalidAdUnitId : Unknown ad unit id 'not-on-the-dashboard'"},
    };
    platform::TestMediationSettings strict = MediationRig::QuickSettings();
    // With this off, an id the service has no script for is refused instead of being served with
    // the default unit. The unknown id of the second case needs that to fail.
    strict.serveUnscriptedUnits = false;
    adapter->service().SetSettings(strict);
    ASSERT_TRUE(rig.Initialize(harness));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Changed after the initialisation on purpose. The second error text quotes the new id, so
        // the adapter uses the field as it stands when HasRewarded is called.
        adapter->_adUnitIdRewarded = c.unit;
        Answers loaded;
        adapter->HasRewarded(loaded.OnSuccess(), loaded.OnFail());
        StepUntil(loaded, 1);
        ASSERT_EQ(loaded.got.size(), 1u);
        EXPECT_FALSE(loaded.got[0].success);
        // The adapter joins code and description with a colon between spaces, as in
        // "InvalidAdUnitId : The ad unit id is empty". The load and display failures in the other
        // tests have the same form.
        EXPECT_EQ(loaded.got[0].error, c.error);
        EXPECT_EQ(loaded.got[0].thread, mainThread);
        EXPECT_TRUE(harness.HasLog("BeaconMaxSdk.OnAdLoadFailedEventRewarded, code: InvalidAdUnitId, description: "));
    }
}

TEST_F(BeaconMaxSdkTest, NoFillAndAFailedRequestReachTheLoadFailureCallback) {
    const struct {
        TestMediationLoad load;
        const char* error;
    } cases[] = {
        {TestMediationLoad::NoFill, "NoFill : No advertisement is available"},
        {TestMediationLoad::Error, "NetworkError : The ad request failed"},
    };
    ASSERT_TRUE(rig.Initialize(harness));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        platform::TestMediationUnitScript script;
        script.load = c.load;
        script.loadDelayMs = 0;
        adapter->service().ScriptUnit(MediationRig::INTERSTITIAL_UNIT, script);
        Answers loaded;
        adapter->HasInterstitial(loaded.OnSuccess(), loaded.OnFail());
        StepUntil(loaded, 1);
        ASSERT_EQ(loaded.got.size(), 1u);
        EXPECT_FALSE(loaded.got[0].success);
        EXPECT_EQ(loaded.got[0].error, c.error);
        // A failure has to release both callbacks just as a success does. The next round then
        // starts with its own pair and cannot reach the answers of this one, which go out of scope
        // here.
        EXPECT_FALSE(adapter->_interstitialOnLoadSuccess);
        EXPECT_FALSE(adapter->_interstitialOnLoadFail);
    }
}

TEST_F(BeaconMaxSdkTest, AnInterstitialSucceedsWhenItIsClosedAndAReadyOneAnswersAtOnce) {
    ASSERT_TRUE(rig.Initialize(harness));
    Answers loaded;
    adapter->HasInterstitial(loaded.OnSuccess(), loaded.OnFail());
    EXPECT_TRUE(harness.HasLog("BeaconMaxSdkHasInterstitial start"));
    EXPECT_TRUE(harness.HasLog("BeaconMaxSdkHasInterstitial end loading"));
    StepUntil(loaded, 1);
    ASSERT_EQ(loaded.got.size(), 1u);
    EXPECT_TRUE(harness.HasLog("BeaconMaxSdk.OnAdLoadedEventInterstitial"));
    // Asked again while loaded: answered within the call.
    Answers again;
    adapter->HasInterstitial(again.OnSuccess(), again.OnFail());
    // No frame is stepped between the request and this check, so the answer cannot have come
    // through the worker and the queue.
    ASSERT_EQ(again.got.size(), 1u);
    EXPECT_TRUE(again.got[0].success);
    EXPECT_TRUE(harness.HasLog("BeaconMaxSdkHasInterstitial end was ready"));

    Answers shown;
    adapter->ShowInterstitial(shown.OnSuccess(), shown.OnFail());
    ASSERT_NE(platform::TestAdPanel::Current(), nullptr);
    // Closed at once, with no time spent watching. A rewarded advertisement would fail here, but
    // an interstitial has no reward to wait for, so the hidden event itself is its success.
    TapClose();
    StepUntil(shown, 1);
    ASSERT_EQ(shown.got.size(), 1u);
    EXPECT_TRUE(shown.got[0].success);
    EXPECT_TRUE(harness.HasLog("BeaconMaxSdk.OnAdHiddenEventInterstitial"));
    EXPECT_TRUE(harness.HasLog("BeaconMaxSdk.OnAdRevenuePaidEventInterstitial adInfo:"));
    EXPECT_TRUE(displayKeys.empty());  // display reports are for rewarded advertisements
}

TEST_F(BeaconMaxSdkTest, TheBannerIsCreatedAtTheBottomShownWhenLoadedAndDestroyed) {
    ASSERT_TRUE(rig.Initialize(harness));
    adapter->ShowBanner();
    EXPECT_TRUE(harness.HasLog("BeaconMaxSdk.ShowBanner"));
    harness.Step(3);
    // This is a copy of the banner's state at this moment, empty if the unit has no banner.
    // Changes made later do not show in it, so the check after DestroyBanner asks the service
    // again.
    std::optional<platform::TestBannerState> banner = adapter->service().banner(MediationRig::BANNER_UNIT);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->position, platform::BannerPosition::BottomCenter);
    // The parameter is passed as text, not as a flag. If the adapter stopped setting it, at()
    // would throw and the test would fail here.
    EXPECT_EQ(banner->extraParameters.at("adaptive_banner"), "false");
    EXPECT_EQ(banner->backgroundColor, glm::vec4(1.0f));
    EXPECT_TRUE(banner->loaded);
    EXPECT_TRUE(banner->visible);
    EXPECT_TRUE(harness.HasLog("BeaconMaxSdk.OnAdLoadedEventBanner"));
    harness.Step(2);
    ASSERT_EQ(revenues.size(), 1u);
    EXPECT_EQ(revenues[0].adType, "BANNER");
    EXPECT_TRUE(harness.HasLog("BeaconMaxSdk.OnAdRevenuePaidEventBanner adInfo:"));

    adapter->DestroyBanner();
    EXPECT_TRUE(harness.HasLog("BeaconMaxSdk.DestroyBanner"));
    // Checked without another frame, so the banner has to be gone from the service by the time
    // DestroyBanner returns.
    EXPECT_FALSE(adapter->service().banner(MediationRig::BANNER_UNIT));
}

TEST_F(BeaconMaxSdkTest, OnADevelopmentHostOnlyTheReadinessAndShowCallsAnswerAndTheyAnswerSuccessAtOnce) {
    beacon::BeaconEnvironment::SetDevelopmentHost(true);
    // A limit of 1 is enough because the routine has nothing to wait for on such a host: the
    // service is not even asked to initialise, as the next check shows.
    ASSERT_TRUE(rig.Initialize(harness, 1));
    EXPECT_FALSE(adapter->service().initializeCalled());
    Answers answers;
    adapter->HasRewarded(answers.OnSuccess(), answers.OnFail());
    adapter->ShowRewarded("revive", answers.OnSuccess(), answers.OnFail());
    adapter->HasInterstitial(answers.OnSuccess(), answers.OnFail());
    adapter->ShowInterstitial(answers.OnSuccess(), answers.OnFail());
    adapter->ShowBanner();
    // Five calls but four answers, since ShowBanner takes no callbacks. No frame has passed, so
    // the answers came within the calls.
    ASSERT_EQ(answers.got.size(), 4u);
    for (const Answers::Answer& answer : answers.got) EXPECT_TRUE(answer.success);
    // A panel or banner started by mistake could take a few frames to appear, so time is given for
    // it before checking that there is none.
    harness.Step(3);
    EXPECT_EQ(platform::TestAdPanel::Current(), nullptr);
    EXPECT_FALSE(adapter->service().banner(MediationRig::BANNER_UNIT));
    EXPECT_FALSE(harness.HasLog("BeaconMaxSdk."));
}

TEST_F(BeaconMaxSdkTest, CallbacksStillQueuedWhenTheAdapterGoesAreDropped) {
    ASSERT_TRUE(rig.Initialize(harness));
    Answers loaded;
    adapter->HasRewarded(loaded.OnSuccess(), loaded.OnFail());
    // Gone at the end of the frame in which the worker answers; the hand-over waits for the next.
    engine::Destroy(&adapter->gameObject());
    harness.Step(3);
    // An empty queue shows that the hand-over was taken out and not left waiting. The check after
    // it shows that neither the success nor the failure callback was called on the way.
    EXPECT_EQ(engine::MainThreadQueue::PendingCount(), 0u);
    EXPECT_TRUE(loaded.got.empty());
    // The slots outlive the adapter and do nothing now.
    Answers late;
    // Called through the static slot, as other code would do after the adapter has gone. The slot
    // must still be filled, or this call itself would throw, and it must not reach into the
    // destroyed adapter.
    Beacon::ActionMediationHasRewarded(late.OnSuccess(), late.OnFail());
    EXPECT_TRUE(late.got.empty());
}
