// The lifecycle and purchase hooks under the facade: background and foreground into the app-focus
// lists on the main thread, purchase reports into analytics with the first purchase counted once.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "platform/AppLifecycleTracker.h"
#include "platform/BeaconAndroidWrapperIap.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconAppController.h"
#include "sdk/BeaconCache.h"
#include "sdk/BeaconPurchaseListener.h"
#include "tests/sdk/SdkTestSupport.h"

using beacon::Beacon;

namespace {

// Records what the hooks pass on to the facade, so the tests can compare plain lists. The handlers
// capture this fixture, and the lists they are added to are static.
class BeaconHooks : public sdk_test::SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        // The tracker and the purchase wrapper keep static state, so both are reset before and
        // after a test; otherwise a background state or an available plug-in would carry over into
        // the next one.
        platform::AppLifecycleTracker::Reset();
        platform::BeaconAndroidWrapperIap::Reset();
        Beacon::ActionsAppEnteredBackground.Subscribe([this] { focus.push_back("background"); });
        Beacon::ActionsAppBecameActive.Subscribe([this](bool wasInBackground) {
            // Stores the flag as text, so a single list shows both the order of the events and
            // whether the return followed a background.
            focus.push_back(wasInBackground ? "active after background" : "active");
            focusThreads.push_back(std::this_thread::get_id());
        });
        Beacon::ActionsAnalyticsPurchase.Subscribe([this](const std::string& key) { purchaseKeys.push_back(key); });
        Beacon::ActionsAnalyticsFirstPurchase.Subscribe([this](const std::string& id) { firstPurchases.push_back(id); });
        Beacon::Beaconlytics.ActionPurchase = [this](const std::string& key, const beacon::Parameters& p) {
            monetization.push_back(key + " " + p.dump());
        };
    }
    void TearDown() override {
        platform::AppLifecycleTracker::Reset();
        platform::BeaconAndroidWrapperIap::Reset();
        SdkFixture::TearDown();
    }

    // The three hooks as the bootstrap places them, after their first run.
    void BuildHooks() {
        // May be called more than once in a test, to stand for a restart or to let the hooks start
        // under changed conditions.
        h.BuildScene([](engine::Scene& s) {
            engine::GameObject& o = s.CreateObject("Hooks");
            o.AddComponent<beacon::BeaconCache>();
            o.AddComponent<beacon::BeaconAppController>();
            o.AddComponent<beacon::BeaconPurchaseListener>();
        });
        // The components have their first run in this step; before it the hooks are not yet
        // connected.
        h.Step();
        // Looked up again on every build, so that a test which builds twice does not go on using
        // the listener of the earlier scene.
        listener = h.engine().FindObjectOfType<beacon::BeaconPurchaseListener>();
    }

    std::vector<std::string> focus;
    // Filled by the became-active handler alone, so one trip to the background and back leaves one
    // entry here but two in focus.
    std::vector<std::thread::id> focusThreads;
    std::vector<std::string> purchaseKeys;
    std::vector<std::string> firstPurchases;
    std::vector<std::string> monetization;
    // Null until BuildHooks has run, so a test must build the hooks before it reports a purchase
    // through it.
    beacon::BeaconPurchaseListener* listener = nullptr;
};

TEST_F(BeaconHooks, BackgroundAndBackReachTheFocusListsOnceEach) {
    BuildHooks();
    h.SetBackground(true);
    h.SetBackground(true);  // no change: nothing new
    h.Step();
    h.SetBackground(false);
    h.Step();
    EXPECT_EQ(focus, (std::vector<std::string>{"background", "active after background"}));
    EXPECT_TRUE(h.HasLog("BeaconAppController : the app went to the background"));
    EXPECT_TRUE(h.HasLog("BeaconAppController : the app returned to the foreground"));
}

TEST_F(BeaconHooks, ANotificationFromAnotherThreadRunsOnTheMainThread) {
    BuildHooks();
    // Both changes arrive before the main thread runs a frame. join() makes sure they have been
    // handed over before the checks, and the single Step must then deliver them in their original
    // order.
    std::thread([] {
        platform::AppLifecycleTracker::OnApplicationPause(true);
        platform::AppLifecycleTracker::OnApplicationPause(false);
    }).join();
    EXPECT_TRUE(focus.empty()) << "handed to the main thread, not run on the plug-in's";
    h.Step();
    EXPECT_EQ(focus, (std::vector<std::string>{"background", "active after background"}));
    ASSERT_EQ(focusThreads.size(), 1u);
    EXPECT_EQ(focusThreads[0], std::this_thread::get_id());
}

TEST_F(BeaconHooks, TheFirstPurchaseIsCountedOnceAcrossRestarts) {
    BuildHooks();
    // The extra fields are there for the log checks below: the product id may appear in the log,
    // the token and the signature may not.
    listener->OnPurchaseSuccess(R"({"productId":"gems_100","purchaseToken":"tok-secret","signature":"sig-secret"})");
    listener->OnPurchaseSuccess(R"({"productId":"gems_500"})");
    // Two successes but one first purchase, and it carries the id of the earlier product.
    EXPECT_EQ(firstPurchases, std::vector<std::string>{"gems_100"});
    EXPECT_EQ(purchaseKeys, (std::vector<std::string>{"Beacon_Custom:Beacon:PurchaseSuccess:gems_100",
                                                      "Beacon_Custom:Beacon:PurchaseSuccess:gems_500"}));
    ASSERT_EQ(monetization.size(), 2u);
    EXPECT_EQ(monetization[1], R"(Beacon_Monetization:PurchaseSuccess {"productId":"gems_500"})");
    EXPECT_TRUE(h.HasLog(R"(BeaconPurchaseListener : Purchase Success: {"productId":"gems_100"})"));
    // One search covers both values, as "tok-secret" and "sig-secret" share the word.
    EXPECT_FALSE(h.HasLog("secret")) << "tokens and signatures never reach the log";

    // Stands for a restart of the app: the data directory is opened again and the hooks are built
    // anew, so the mark of the first purchase has to come from stored data and not from memory.
    dir.Reopen();
    BuildHooks();
    listener->OnPurchaseSuccess(R"({"productId":"gems_100"})");
    // The list is not cleared after the restart, so a lost mark would show as a size of 2.
    EXPECT_EQ(firstPurchases.size(), 1u);
}

TEST_F(BeaconHooks, DevelopmentBuildsLogTheReportWithoutItsSecrets) {
    beacon::BeaconEnvironment::SetDevelopmentBuild(true);
    // "Signature" is written with a capital here and in lower case in the test above, so the
    // filter must drop both spellings. The order id is no secret and stays.
    EXPECT_EQ(beacon::BeaconPurchaseListener::LoggableReport(
                  R"({"orderId":"GPA.1","productId":"p","purchaseToken":"t","Signature":"s"})"),
              R"({"orderId":"GPA.1","productId":"p"})");
}

TEST_F(BeaconHooks, FailuresAndUnreadableReports) {
    BuildHooks();
    // The product id is the last part of the key. A failure without one puts "-" there, while a
    // success that cannot be read leaves it empty, so its key ends in a colon.
    const struct {
        const char* what;
        bool success;
        const char* report;
        const char* key;
    } cases[] = {
        {"failure with a product", false, R"({"productId":"gems_100","code":7})",
         "Beacon_Custom:Beacon:PurchaseFailure:gems_100"},
        {"failure without a product", false, R"({"code":7})", "Beacon_Custom:Beacon:PurchaseFailure:-"},
        {"failure that is not JSON", false, "store unavailable", "Beacon_Custom:Beacon:PurchaseFailure:-"},
        {"success that is not JSON", true, "{broken", "Beacon_Custom:Beacon:PurchaseSuccess:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case to compare one report at a time. firstPurchases is left alone on
        // purpose: its check after the loop covers all four cases, of which one is a success.
        purchaseKeys.clear();
        monetization.clear();
        if (c.success) listener->OnPurchaseSuccess(c.report);
        else listener->OnPurchaseFailure(c.report);
        EXPECT_EQ(purchaseKeys, std::vector<std::string>{c.key});
        // Even an unreadable report must reach the monetization slot, once.
        ASSERT_EQ(monetization.size(), 1u);
    }
    EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "the report is not a JSON object"));
    EXPECT_EQ(firstPurchases, std::vector<std::string>{""}) << "a success without a product still counts as the first";
}

TEST_F(BeaconHooks, ThePurchasePluginIsUsedOnlyWhereItExists) {
    BuildHooks();
    platform::BeaconAndroidWrapperIap::ReportPurchaseSuccess(R"({"productId":"a"})");
    h.Step();
    EXPECT_TRUE(purchaseKeys.empty()) << "no plug-in on this platform";

    platform::BeaconAndroidWrapperIap::SetAvailable(true);
    // The hooks are built again because the listener takes up the plug-in when it starts; making
    // it available afterwards would not change a listener that already runs.
    BuildHooks();
    EXPECT_TRUE(h.HasLog("BeaconPurchaseListener : the purchase plug-in was initialised"));
    std::thread([] { platform::BeaconAndroidWrapperIap::ReportPurchaseFailure(R"({"productId":"b"})"); }).join();
    // The report came from another thread and waits for the next frame, like the lifecycle
    // notifications.
    EXPECT_TRUE(purchaseKeys.empty());
    h.Step();
    // Only "b" arrives: the report made while there was no plug-in is not delivered late.
    EXPECT_EQ(purchaseKeys, std::vector<std::string>{"Beacon_Custom:Beacon:PurchaseFailure:b"});
}

}  // namespace
