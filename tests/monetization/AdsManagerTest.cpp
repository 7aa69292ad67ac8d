// The ads layer: one result per request on the main thread in a later frame, busy slots, refused
// requests, late results for requesters that are gone, re-requests from callbacks, and the
// hand-over from provider threads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Haptics.h"
#include "interface/GlobalAudioManager.h"
#include "monetization/AdsEventManager.h"
#include "monetization/AdsManager.h"
#include "tests/common/ScopedDataDirectory.h"
#include "tests/monetization/AdsTestSupport.h"

using namespace game;
using ads_test::AdsFixture;
using ads_test::FakeAdProvider;
using engine::HapticCallKind;

namespace {

// A scene object that asks for advertisements (a popup, in the game).
class Requester : public engine::Behaviour {
public:
    std::function<void()> onUpdate;  // run once, in the next update
    void OnUpdate() override {
        // The function is moved out before it runs. That makes it run once, keeps it alive while
        // it executes, and lets it set a new onUpdate for a later frame without that being wiped
        // afterwards.
        if (auto run = std::exchange(onUpdate, nullptr)) run();
    }
};

// Reduces the recorded haptic calls to their kinds, in call order, so a test can compare the whole
// sequence. Calls pile up until ClearCalls, so a test that wants only its own calls clears the
// record first.
std::vector<HapticCallKind> HapticKinds() {
    std::vector<HapticCallKind> kinds;
    for (const engine::HapticCall& call : engine::Haptics::calls()) kinds.push_back(call.kind);
    return kinds;
}

// Tests using this class start with a manager and a fake provider already built by SetUp. Those
// that need another scene, such as one without a provider, use plain TEST and build an AdsFixture
// themselves.
class AdsManagerTest : public ::testing::Test, public AdsFixture {
protected:
    void SetUp() override { Build(); }

    // Every AdResultConfirmedEvent as "placement:result".
    std::vector<std::string> confirmed;
    // Needs ads to be set, so it must follow Build. Each call adds one more subscription to the
    // same manager; calling it twice without clearing the event would record every result twice.
    void RecordConfirmed() {
        ads->AdResultConfirmedEvent.Subscribe([this](const AdRequest& request, AdResult result) {
            confirmed.push_back(request.rwItem + ":" + std::string(AdResultName(result)));
        });
    }
};

}  // namespace

TEST_F(AdsManagerTest, ASecondRequestOfTheSameKindFailsAtOnceAndTheFirstCompletes) {
    AdsManager::ShowAd(Rewarded("revive"), Callback());
    std::vector<AdResult> second;
    AdsManager::ShowAd(Rewarded("energy"), [&](AdResult r) { second.push_back(r); });

    // The refusal arrives inside ShowAd, before any frame is stepped, unlike a real answer.
    EXPECT_EQ(second, std::vector<AdResult>{AdResult::Fail});
    EXPECT_TRUE(harness.HasLog("Ad is already processing, can't show it yet: Rewarded"));
    ASSERT_EQ(provider->requests.size(), 1u);
    // The refused request must not replace the stored one, or the provider's answer to "revive"
    // would be reported as the answer to "energy".
    EXPECT_EQ(ads->rewardedHandler.lastRequest.rwItem, "revive");
    EXPECT_TRUE(harness.HasLog("Sent ad request to provider: Rewarded, revive"));

    // The other kind has a slot of its own.
    AdsManager::ShowAd(Interstitial(), Callback());
    EXPECT_EQ(provider->requests.size(), 2u);
    EXPECT_TRUE(ads->interstitialHandler.prepared);

    provider->Answer(AdType::Rewarded, AdResult::Success);
    harness.Step();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].result, AdResult::Success);
    // Still the single Fail from the refusal: the answer to the first request does not reach the
    // second requester.
    EXPECT_EQ(second.size(), 1u);
    EXPECT_FALSE(ads->rewardedHandler.prepared);
    EXPECT_TRUE(ads->interstitialHandler.prepared);
    EXPECT_TRUE(harness.HasLog("Ad result handled: Rewarded, Success"));
}

// A provider's report only marks the result as waiting; the manager's update in a later step calls
// the callback. Both cases raise the event on a background thread, one after ShowAd has returned
// and one while it is still running, and must end the same way.
TEST_F(AdsManagerTest, AResultIsDeliveredInALaterFrameOnTheMainThreadNeverInsideTheProviderCall) {
    const std::thread::id mainThread = std::this_thread::get_id();
    struct Case {
        const char* name;
        bool answerInsideShowAd;  // the provider reports before ShowAd returns
    };
    for (const Case c : {Case{"reported later from a background thread", false},
                         Case{"reported from a background thread inside ShowAd", true}}) {
        SCOPED_TRACE(c.name);
        delivered.clear();
        // Cleared for each case, so that an answer set up by one does not leak into another.
        provider->answerInsideShowAd = nullptr;
        if (c.answerInsideShowAd)
            provider->answerInsideShowAd = [this](const AdRequest& r) { provider->AnswerFromThread(r.adType, AdResult::Success); };

        AdsManager::ShowAd(Rewarded(), Callback());
        if (!c.answerInsideShowAd) provider->AnswerFromThread(AdType::Rewarded, AdResult::Success);
        EXPECT_TRUE(delivered.empty());
        // The report has been stored but not handled. The thread was joined before this line, so
        // the flag is certain to be visible here.
        EXPECT_TRUE(ads->rewardedHandler.shouldHandle.load());

        harness.Step();
        ASSERT_EQ(delivered.size(), 1u);
        EXPECT_EQ(delivered[0].thread, mainThread);
        // Further frames must not deliver the same result again.
        harness.Step(3);
        EXPECT_EQ(delivered.size(), 1u);
    }
}

TEST(AdsManagerFrames, AnAnswerInsideShowAdWaitsForTheNextFrameEvenWhenTheManagerUpdatesLater) {
    // The requester updates before the manager in the same frame; the provider answers at once.
    AdsFixture f;
    Requester* requester = nullptr;
    // The popup is created before the manager's object, which gives the update order this test
    // depends on.
    f.Build(true, [&](engine::Scene& scene) { requester = &scene.CreateObject("Popup").AddComponent<Requester>(); });
    f.provider->answerInsideShowAd = [&](const AdRequest& r) { f.provider->Answer(r.adType, AdResult::Success); };
    uint64_t requestFrame = 0;
    uint64_t deliveryFrame = 0;
    // The request is made from within an update, and the provider answers before ShowAd returns.
    // The manager's own update still follows in that frame, so without a rule against it the
    // result would arrive in the request's frame. Requested in frame 5, it must arrive in frame 6.
    requester->onUpdate = [&] {
        requestFrame = engine::Time::frameCount();
        AdsManager::ShowAd(AdsFixture::Rewarded(), [&](AdResult) { deliveryFrame = engine::Time::frameCount(); });
    };
    f.harness.Step(3);
    // Zero would mean that the popup's update never ran, and the comparison below would prove
    // nothing.
    ASSERT_NE(requestFrame, 0u);
    EXPECT_EQ(deliveryFrame, requestFrame + 1);
}

// Rewarded is both requested and answered first, so the reversed order seen here can only come
// from the manager's fixed handling order, not from the order of arrival.
TEST_F(AdsManagerTest, InterstitialIsDeliveredBeforeRewardedInTheSameFrame) {
    std::vector<std::string> order;
    AdsManager::ShowAd(Rewarded(), [&](AdResult) { order.push_back("Rewarded"); });
    AdsManager::ShowAd(Interstitial(), [&](AdResult) { order.push_back("Interstitial"); });
    provider->AnswerFromThread(AdType::Rewarded, AdResult::Success);
    provider->AnswerFromThread(AdType::Interstitial, AdResult::Fail);
    harness.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"Interstitial", "Rewarded"}));
}

TEST_F(AdsManagerTest, ALateResultForARequesterThatIsGoneSkipsOnlyTheCallback) {
    // The popup that asked lives in a battle scene; the manager survives the change to the menu.
    struct Case {
        const char* name;
        bool leaveScene;
        size_t callbacks;
    };
    for (const Case c : {Case{"requester still there", false, 1}, Case{"scene left before the result", true, 0}}) {
        SCOPED_TRACE(c.name);
        Requester* popup = nullptr;
        harness.BuildScene([&](engine::Scene& scene) { popup = &scene.CreateObject("RevivePopup").AddComponent<Requester>(); },
                           "Battle");
        confirmed.clear();
        RecordConfirmed();
        engine::Haptics::ClearCalls();
        int called = 0;
        // The popup is passed as the owner of the callback. The manager uses it to decide at
        // delivery whether the callback may still run.
        AdsManager::ShowAd(Rewarded("revive"), [&, popup](AdResult) {
            popup->onUpdate = nullptr;  // would be a use after free if called for a destroyed popup
            ++called;
        }, popup);
        // Changing the scene destroys the popup while its request is still open. The manager is
        // not part of that change and keeps the slot busy until the provider answers.
        if (c.leaveScene) harness.BuildScene([](engine::Scene&) {}, "Menu");
        harness.Step();

        provider->AnswerFromThread(AdType::Rewarded, AdResult::Success);
        harness.Step();
        EXPECT_EQ(static_cast<size_t>(called), c.callbacks);
        EXPECT_EQ(harness.HasLog("Ad result not delivered, its requester is gone: Rewarded"), c.leaveScene);
        EXPECT_EQ(AdsManager::Instance(), ads);
        // With or without the requester, the rest of the delivery must take place: the slot is
        // freed, the event is raised and haptics are started again. Skipping these along with the
        // callback would block later rewarded requests.
        EXPECT_FALSE(ads->rewardedHandler.prepared);
        EXPECT_EQ(confirmed, std::vector<std::string>{"revive:Success"});
        EXPECT_EQ(HapticKinds(), (std::vector<HapticCallKind>{HapticCallKind::Release, HapticCallKind::Init}));
        // The manager and its event outlive each case. Without this, the next RecordConfirmed
        // would add a second recorder and "revive:Success" would appear twice.
        ads->AdResultConfirmedEvent.Clear();
        harness.ClearLogs();
    }
    // The freed slot takes the next request.
    AdsManager::ShowAd(Rewarded(), Callback());
    // One request from each of the two cases, plus this one. A busy slot would have refused it and
    // left the count at 2.
    EXPECT_EQ(provider->requests.size(), 3u);
}

TEST_F(AdsManagerTest, ACallbackThatRequestsAgainKeepsItsNewCallback) {
    RecordConfirmed();
    std::vector<std::string> seen;
    // The callback asks again while its own result is being delivered. This works only if the
    // manager frees the slot and takes out the old callback before calling it; otherwise the
    // second request would be refused, or its callback cleared when the delivery ends.
    AdsManager::ShowAd(Rewarded("first"), [&](AdResult) {
        seen.push_back("first");
        AdsManager::ShowAd(Rewarded("second"), [&](AdResult r) { seen.push_back(std::string("second:") + std::string(AdResultName(r))); });
    });
    provider->Answer(AdType::Rewarded, AdResult::Success);
    harness.Step();
    EXPECT_EQ(seen, std::vector<std::string>{"first"});
    // By now the slot already holds "second", so the event has to carry the request that was
    // answered rather than whatever the slot holds last.
    EXPECT_EQ(confirmed, std::vector<std::string>{"first:Success"});  // reports the request it answered
    ASSERT_EQ(provider->requests.size(), 2u);
    // This is the second request's hold on the slot; the end of the first delivery must not
    // release it.
    EXPECT_TRUE(ads->rewardedHandler.prepared);

    provider->Answer(AdType::Rewarded, AdResult::Fail);
    harness.Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second:Fail"}));
    EXPECT_EQ(confirmed, (std::vector<std::string>{"first:Success", "second:Fail"}));
}

TEST_F(AdsManagerTest, StrayAndRepeatedResultsAreDeliveredWithoutACallback) {
    RecordConfirmed();
    // No request yet: delivered once, with the (empty) previous request.
    provider->Answer(AdType::Rewarded, AdResult::Success);
    harness.Step();
    // The placement is empty because nothing was requested before, so the recorded text starts
    // with the colon.
    EXPECT_EQ(confirmed, std::vector<std::string>{":Success"});
    EXPECT_TRUE(harness.HasLog("Ad result handled: Rewarded, Success"));

    // Two reports before a frame: one delivery, with the last result.
    AdsManager::ShowAd(Rewarded("revive"), Callback());
    provider->Answer(AdType::Rewarded, AdResult::Fail);
    provider->Answer(AdType::Rewarded, AdResult::Success);
    harness.Step();
    // Fail is overwritten by Success before the manager looks, so the slot keeps one waiting
    // result and not a queue.
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].result, AdResult::Success);

    // A report after the delivery: the callback is not called again.
    provider->Answer(AdType::Rewarded, AdResult::Fail);
    harness.Step(2);
    EXPECT_EQ(delivered.size(), 1u);
    // The late Fail still raises the event, under the last request's placement "revive", although
    // the callback was already used up by the first delivery.
    EXPECT_EQ(confirmed, (std::vector<std::string>{":Success", "revive:Success", "revive:Fail"}));
}

TEST_F(AdsManagerTest, AProviderThatNeverAnswersKeepsTheSlotBusy) {
    AdsManager::ShowAd(Rewarded(), Callback());
    // The manager sets no time limit of its own: after 600 frames the request is still open.
    harness.Step(600);
    EXPECT_TRUE(delivered.empty());
    EXPECT_TRUE(ads->rewardedHandler.prepared);
    AdsManager::ShowAd(Rewarded(), Callback());
    // The one delivered result is the immediate refusal of the second request; the first is still
    // waiting, and the provider has seen only that one.
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].result, AdResult::Fail);
    EXPECT_EQ(provider->requests.size(), 1u);
}

// Each case gets a fixture of its own, so slots and logs start fresh. A refused request reports
// Fail inside ShowAd, logs an error, and leaves no trace in the slots or the haptic record. The
// accepted interstitial is the counterexample: its slot is taken and no result comes, since the
// fake provider is never told to answer.
TEST(AdsManagerRefusal, RequestsThatCannotBeServedFailAtOnceAndLeaveTheSlotAndHapticsAlone) {
    struct Case {
        const char* name;
        AdRequest request;
        bool withProvider;
        const char* log;
        bool accepted;
    };
    const Case cases[] = {
        {"rewarded without a placement", {AdType::Rewarded, ""}, true, "Rewarded ad request without a placement", false},
        {"unknown kind", {static_cast<AdType>(7), "x"}, true, "Unknown ad type 7", false},
        {"no provider", {AdType::Rewarded, "revive"}, false, "No ads provider on Ads", false},
        {"interstitial needs no placement", {AdType::Interstitial, ""}, true, "Sent ad request to provider: Interstitial, ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsFixture f;
        f.Build(c.withProvider);
        std::vector<AdResult> results;
        AdsManager::ShowAd(c.request, [&](AdResult r) { results.push_back(r); });
        EXPECT_TRUE(f.harness.HasLog(c.log));
        EXPECT_EQ(results.empty(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(results, std::vector<AdResult>{AdResult::Fail});
            EXPECT_TRUE(f.harness.HasLog(engine::LogType::Error, c.log));
            EXPECT_TRUE(engine::Haptics::calls().empty());
        }
        // False in every case, because the only accepted request is an interstitial.
        EXPECT_EQ(f.ads->rewardedHandler.prepared, false);
        EXPECT_EQ(f.ads->interstitialHandler.prepared, c.accepted);
        // Null in the case built without a provider.
        if (f.provider) {
            EXPECT_EQ(f.provider->requests.size(), c.accepted ? 1u : 0u);
        }
        f.harness.Step(2);
        // Two more frames must neither repeat a refusal nor invent an answer for the accepted
        // request.
        EXPECT_EQ(results.size(), c.accepted ? 0u : 1u);
    }
}

TEST(AdsManagerWithoutInstance, RequestsSucceedAtOnceAndBannerCallsAreIgnored) {
    engine::Harness harness;
    harness.BuildScene([](engine::Scene&) {});
    std::vector<AdResult> results;
    AdsManager::ShowAd({AdType::Rewarded, "revive"}, [&](AdResult r) { results.push_back(r); });
    AdsManager::ShowAd({AdType::Rewarded, "revive"}, nullptr);  // an absent callback is fine
    // One result for two calls: the second has no callback to report to, yet its log line is
    // counted below.
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Success});
    EXPECT_EQ(harness.CountLogs("AdsManager instance is null, assuming success."), 2u);

    AdsManager::SetBanner(false);
    EXPECT_TRUE(harness.HasLog("AdsManager instance is null, ignoring banner request."));
    // With no manager there is nothing to subscribe to; both calls just have to return.
    AdsManager::SubscribeAdResultConfirmedCallback([](const AdRequest&, AdResult) {}, nullptr);
    AdsManager::UnsubscribeAdResultConfirmedCallback(nullptr);
}

TEST_F(AdsManagerTest, BannerRequestsGoToTheProvider) {
    AdsManager::SetBanner(false);
    AdsManager::SetBanner(true);
    EXPECT_EQ(provider->banners, (std::vector<bool>{false, true}));
}

TEST(AdsManagerDevices, HapticsAreReleasedForTheAdvertisementAndAudioIsRestoredAfterIt) {
    gk::test::ScopedDataDirectory dir;
    AdsFixture f;
    f.Build(true, [](engine::Scene& scene) { scene.CreateObject("Audio").AddComponent<GlobalAudioManager>(); });
    // Taken after the scene is built, as the state that has to come back once the advertisement is
    // over.
    const engine::AudioConfiguration captured = engine::AudioOutput::GetConfiguration();
    engine::Haptics::ClearCalls();

    AdsManager::ShowAd(AdsFixture::Rewarded(), f.Callback());
    EXPECT_FALSE(engine::Haptics::isInitialized());
    AdsManager::ShowAd(AdsFixture::Rewarded(), f.Callback());  // refused as busy: released all the same
    engine::AudioSystem::Get().SetDeviceConfiguration({44100, 1, 256});  // the advertisement took the device
    f.provider->AnswerFromThread(AdType::Rewarded, AdResult::Success);
    f.harness.Step();

    // One Release for each ShowAd, the refused one included, and a single Init for the single
    // delivered result. A busy refusal therefore differs from the other refusals, which do not
    // touch haptics.
    EXPECT_EQ(HapticKinds(),
              (std::vector<HapticCallKind>{HapticCallKind::Release, HapticCallKind::Release, HapticCallKind::Init}));
    EXPECT_TRUE(engine::Haptics::isInitialized());
    EXPECT_EQ(engine::AudioOutput::GetConfiguration(), captured);
}

TEST_F(AdsManagerTest, ConfirmedResultsReachStaticSubscribersAndTheEventManager) {
    engine::GameObject& object = ads->gameObject();
    // Added to the live manager object, it subscribes straight away. It accounts for one of the
    // two handlers counted further down.
    AdsEventManager& events = object.AddComponent<AdsEventManager>();
    EXPECT_TRUE(events.isSubscribed());

    Requester* listener = nullptr;
    harness.BuildScene([&](engine::Scene& scene) { listener = &scene.CreateObject("Listener").AddComponent<Requester>(); });
    std::vector<std::string> heard;
    AdsManager::SubscribeAdResultConfirmedCallback(
        [&](const AdRequest& request, AdResult result) { heard.push_back(request.rwItem + ":" + std::string(AdResultName(result))); },
        listener);
    EXPECT_EQ(ads->AdResultConfirmedEvent.HandlerCount(), 2u);

    AdsManager::ShowAd(Rewarded("shop"), nullptr);
    provider->Answer(AdType::Rewarded, AdResult::Fail);
    harness.Step();
    EXPECT_EQ(heard, std::vector<std::string>{"shop:Fail"});

    // Removal goes by the owner given at subscription, so only the listener's handler goes and the
    // event manager's stays.
    AdsManager::UnsubscribeAdResultConfirmedCallback(listener);
    EXPECT_EQ(ads->AdResultConfirmedEvent.HandlerCount(), 1u);
}

TEST(AdsManagerProvider, AProviderAddedAfterTheManagerIsFoundAtTheFirstRequest) {
    AdsFixture f;
    f.harness.BuildScene([](engine::Scene&) {});
    engine::GameObject& object = engine::CreateGameObject("Ads");
    f.ads = &object.AddComponent<AdsManager>();  // created at once, before its provider
    f.provider = &object.AddComponent<FakeAdProvider>();
    // The manager found no provider when it was created, so it has to look again on the first
    // request. It must also subscribe to the provider then, or the answer below would never be
    // delivered.
    AdsManager::ShowAd(AdsFixture::Rewarded(), f.Callback());
    EXPECT_EQ(f.provider->requests.size(), 1u);
    f.provider->Answer(AdType::Rewarded, AdResult::Success);
    f.harness.Step();
    EXPECT_EQ(f.delivered.size(), 1u);
}

// A thread raises results without pause while the manager is destroyed on the main thread. Only
// the manager component goes; the provider must stay alive until the thread is joined, because the
// thread keeps using it.
TEST_F(AdsManagerTest, AManagerDestroyedWhileAThreadKeepsReportingIsNeverCalledAgain) {
    std::atomic<bool> stop{false};
    std::atomic<int> raised{0};
    std::thread reporter([&] {
        while (!stop.load()) {
            provider->Answer(AdType::Rewarded, AdResult::Success);
            raised.fetch_add(1);
            std::this_thread::yield();
        }
    });
    while (raised.load() < 50) std::this_thread::yield();
    // The wait for 50 reports makes sure the thread is really running by now, so the removal
    // overlaps with its calls. From the next step on, ads points to a freed object and must not be
    // used.
    engine::Destroy(ads);
    harness.Step();  // the manager unsubscribes and is freed
    const int atDestruction = raised.load();
    while (raised.load() < atDestruction + 50) std::this_thread::yield();  // more reports into the void
    stop = true;
    reporter.join();
    // A handler left behind would point into the freed manager, so the count must be zero.
    EXPECT_EQ(provider->AdFinishedEvent_ThreadUnsafe.HandlerCount(), 0u);
    EXPECT_EQ(AdsManager::Instance(), nullptr);
}
