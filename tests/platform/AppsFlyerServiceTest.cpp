// The AppsFlyer stand-in: after start its scripted attribution callbacks reach the receiver from
// the worker, each in the frame its delay falls due; nothing without a receiver or an outcome.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/headless/Harness.h"
#include "platform/AppsFlyerService.h"

using platform::AppsFlyerOutcome;
using platform::AppsFlyerService;
using platform::AppsFlyerSettings;

namespace {

// The service calls the four callbacks on its worker while the test reads on the main thread, so
// writing and reading both go through mutex_.
class RecordingReceiver : public platform::IAppsFlyerConversionData {
public:
    struct Call {
        std::string callback, text;
        std::thread::id thread;
    };
    void onConversionDataSuccess(const std::string& t) override { Add("onConversionDataSuccess", t); }
    void onConversionDataFail(const std::string& t) override { Add("onConversionDataFail", t); }
    void onAppOpenAttribution(const std::string& t) override { Add("onAppOpenAttribution", t); }
    void onAppOpenAttributionFailure(const std::string& t) override { Add("onAppOpenAttributionFailure", t); }
    // Returns a copy made under the lock, so the test can loop over it without holding the mutex
    // the worker may need.
    std::vector<Call> Calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    // Runs on whichever thread made the callback, so the id stored here is that of the delivering
    // thread.
    void Add(const char* callback, const std::string& text) {
        std::lock_guard lock(mutex_);
        calls_.push_back({callback, text, std::this_thread::get_id()});
    }
    std::mutex mutex_;
    std::vector<Call> calls_;
};

// Data and error text are both filled in whatever the outcome, so the text that arrives shows
// which of the two the service chose. The conversion falls due first (100 ms), the app-open answer
// second (200 ms).
AppsFlyerSettings Script(AppsFlyerOutcome conversion, AppsFlyerOutcome appOpen) {
    AppsFlyerSettings s;
    s.conversion = conversion;
    s.conversionData = "{\"af_status\":\"Organic\"}";
    s.conversionError = "timeout";
    s.conversionDelayMs = 100;
    s.appOpen = appOpen;
    s.appOpenData = "{\"link\":\"x\"}";
    s.appOpenError = "no link";
    s.appOpenDelayMs = 200;
    return s;
}

}  // namespace

TEST(AppsFlyerService, ScriptedCallbacksComeFromTheWorkerAfterStart) {
    struct Case {
        AppsFlyerOutcome conversion, appOpen;
        std::vector<std::string> expected;  // "callback text"
    };
    const Case cases[] = {
        {AppsFlyerOutcome::Success, AppsFlyerOutcome::Failure,
         {"onConversionDataSuccess {\"af_status\":\"Organic\"}", "onAppOpenAttributionFailure no link"}},
        {AppsFlyerOutcome::Failure, AppsFlyerOutcome::Success,
         {"onConversionDataFail timeout", "onAppOpenAttribution {\"link\":\"x\"}"}},
        {AppsFlyerOutcome::None, AppsFlyerOutcome::None, {}},
    };
    for (const Case& c : cases) {
        engine::Harness harness;
        harness.BuildScene([](engine::Scene&) {});
        // Declared before the service, which gets its raw address, and so destroyed after it.
        RecordingReceiver receiver;
        AppsFlyerService service(Script(c.conversion, c.appOpen));
        service.InitSDK("key", "", &receiver);
        // 0.5 s is longer than both delays: if they ran from InitSDK instead of StartSDK, calls
        // would already be here.
        harness.Step(5, 0.1);
        EXPECT_TRUE(receiver.Calls().empty()) << "nothing before start";
        service.StartSDK();
        harness.Step(1, 0.05);
        EXPECT_TRUE(receiver.Calls().empty()) << "the conversion is due 0.1 s after start";
        // Now 0.30 s after the start: the conversion fell due at 0.10 s and the app-open answer at
        // 0.20 s.
        harness.Step(5, 0.05);
        std::vector<std::string> got;
        for (const auto& call : receiver.Calls()) {
            got.push_back(call.callback + " " + call.text);
            EXPECT_NE(call.thread, std::this_thread::get_id());
        }
        // Comparing whole vectors also checks the order and the number of calls; for None both are
        // empty.
        EXPECT_EQ(got, c.expected);
    }
}

TEST(AppsFlyerService, KeepsAttributionToItselfWithoutAReceiver) {
    engine::Harness harness;
    harness.BuildScene([](engine::Scene&) {});
    AppsFlyerService service(Script(AppsFlyerOutcome::Success, AppsFlyerOutcome::Success));
    service.InitSDK("secret-dev-key", "", nullptr);
    service.StartSDK();
    // One second passes both delays, so both Success outcomes come due with a null receiver.
    harness.Step(10, 0.1);
    const auto init = service.recorder().RecordsOf("initSDK").at(0);
    EXPECT_EQ(init["conversionReceiver"], false);
    // The whole record is searched as text, so the key would be found under any field name.
    EXPECT_EQ(init.dump().find("secret-dev-key"), std::string::npos) << "the dev key is never recorded";
}
