// The Beaconlytics client in a headless world with a transport that answers when the test says:
// registration, the start-up routine and its session, remote configuration, events and their
// labels, focus changes, session restarts, attribution, and what a failed session silences.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Scene.h"
#include "engine/backend/headless/Harness.h"
#include "platform/AdvertisingIdClient.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconBeaconlytics.h"
#include "sdk/BeaconEnvironment.h"
#include "tests/sdk/FakeHttpClient.h"

using beacon::AdDisplayFailReport;
using beacon::AdRevenueReport;
using beacon::Beacon;
using beacon::BeaconBeaconlytics;
using beacon::BeaconEnvironment;
using beacon::Parameters;
using beacon::PrivacyBundle;
using gk::test::FakeHttpClient;

namespace {

// The answer to a session request. Tests look for these values in later requests and in the log;
// SeNo is a number here but is sent back as the text "1".
constexpr const char* SESSION_ANSWER = R"({"GaID":"ga-1","BuID":"bu-1","DeID":"de-1","GeID":"ge-1","SeID":"se-1","SeNo":1})";
constexpr const char* NEW_SESSION = "/v1/newSession";
constexpr const char* REMOTE_CONFIG = "/v1/handleRemoteConfig";
constexpr const char* ATTRIBUTION = "/v1/handleAttribution";
constexpr const char* CUSTOM_EVENT = "/v1/customEvent";

// Runs routines the way the facade's pipeline does: on an object of its own.
class RoutineHost : public engine::Behaviour {};

// A text that does not parse fails the test but does not end it, and the value is returned all the
// same.
engine::JsonValue Json(const std::string& text) {
    engine::JsonValue value;
    std::string error;
    EXPECT_TRUE(engine::ParseJson(text, value, error)) << error;
    return value;
}

// Gives the names in stored order, so comparing the list checks which members a request has and
// also their order.
std::vector<std::string> MemberNames(const engine::JsonValue& object) {
    std::vector<std::string> names;
    for (auto it = object.begin(); it != object.end(); ++it) names.push_back(it.key());
    return names;
}

// The transport is declared before the harness and so is destroyed after it, because clients in
// the scene hold its address. Requests stay in http.sent until the test answers them by index;
// nothing is answered by itself.
class BeaconBeaconlyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Beacon::ResetRegistry();
        config.beaconlytics_isEnabled = true;
        config.beaconlytics_gameId = "game-1";
        config.beaconlytics_eventUrl = "https://events.test:8443";
        config.beaconlytics_apiUrl = "https://api.test:8443";
        Beacon::BeaconConfigObject = &config;
        BeaconEnvironment::SetDevelopmentHost(false);
        BeaconEnvironment::SetDevelopmentBuild(false);
        // Default settings, so that an identifier or a failure configured by an earlier test does
        // not carry over.
        platform::AdvertisingIdClient::Configure({});
        // The client and the object that runs its routines are kept apart, so a test can destroy
        // the client while the host lives on.
        harness.BuildScene([this](engine::Scene& scene) {
            parent = &scene.CreateObject("BeaconInitializer");
            host = &scene.CreateObject("Beacon (singleton)").AddComponent<RoutineHost>();
        });
    }
    void TearDown() override {
        Beacon::ResetRegistry();
        BeaconEnvironment::SetDevelopmentHost(false);
        BeaconEnvironment::SetDevelopmentBuild(false);
        platform::AdvertisingIdClient::Configure({});
    }

    // May be called several times in a test. The client member then points at the newest one,
    // while the earlier ones stay on the parent object.
    BeaconBeaconlytics& Create() {
        client = &beacon::AddBeaconBeaconlytics(*parent, &http);
        return *client;
    }
    PrivacyBundle Bundle(bool consent) {
        PrivacyBundle bundle;
        bundle.getUserId = [] { return std::string("-1"); };
        // Notes each identifier asked for, so a test can check what was asked and how often. It
        // writes into the fixture, so the bundle must not outlive it.
        bundle.getConsentByDpsTemplateIdOrName = [this, consent](const std::string& id) {
            consentAskedFor.push_back(id);
            return consent;
        };
        bundle.getCcpaFlag = bundle.getCoppaFlag = bundle.getAttFlag = [] { return false; };
        return bundle;
    }
    // Starts the client's start-up routine through its slot, as the Beaconlytics step does.
    void StartUp(bool consent = true) {
        // The slot is filled only when the client has registered, so Create must come first, with
        // a configuration that allows it.
        ASSERT_TRUE(Beacon::Beaconlytics.ActionAnalyticsInitBeaconlyticsAsync);
        startUp = host->StartRoutine(Beacon::Beaconlytics.ActionAnalyticsInitBeaconlyticsAsync(Bundle(consent)));
    }
    // A client whose first session is open.
    void OpenSession() {
        // Leaves the session request at index 0 of http.sent. In tests that begin with this call,
        // the first event is therefore at index 1.
        Create();
        StartUp();
        ASSERT_EQ(http.sent.size(), 1u);
        http.RespondOk(0, SESSION_ANSWER);
        // The answer alone does not finish the start-up routine; it needs further frames to notice
        // it.
        harness.StepSeconds(0.2);
        ASSERT_TRUE(client->ShouldExecute());
    }
    engine::RoutineHandle StartRefresh() { return host->StartRoutine(Beacon::Beaconlytics.FunctionRemoteConfigsRefresh()); }
    // Needs at least one request: with none, 0 - 1 wraps round to the largest size_t.
    size_t LastIndex() const { return http.sent.size() - 1; }

    FakeHttpClient http;
    engine::Harness harness;
    beacon::BeaconConfigObject config;
    engine::GameObject* parent = nullptr;
    RoutineHost* host = nullptr;
    BeaconBeaconlytics* client = nullptr;
    engine::RoutineHandle startUp;
    std::vector<std::string> consentAskedFor;
};

}  // namespace

TEST_F(BeaconBeaconlyticsTest, RegistersOnlyOnADeviceWhenEnabledWithHttpsBaseUrls) {
    struct Case {
        const char* name;
        bool developmentHost;
        bool enabled;
        const char* eventUrl;
        const char* apiUrl;
        bool registers;
        const char* log;  // expected once, or nullptr
    };
    // Each row after the first breaks a single condition, so a failing row names the check that is
    // gone. An http scheme is refused even for one of the two addresses.
    const std::vector<Case> cases{
        {"device, enabled", false, true, "https://e.test:8443", "https://a.test:8443", true, nullptr},
        {"development host", true, true, "https://e.test:8443", "https://a.test:8443", false, nullptr},
        {"disabled", false, false, "https://e.test:8443", "https://a.test:8443", false, nullptr},
        {"no event URL", false, true, "", "https://a.test:8443", false, "no Beaconlytics base URLs"},
        {"no API URL", false, true, "https://e.test:8443", "", false, "no Beaconlytics base URLs"},
        {"plain http", false, true, "http://e.test:8443", "https://a.test:8443", false, "must be https"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the handlers of the previous row's client; otherwise the counts of one below
        // would grow from row to row.
        Beacon::ResetRegistry();
        harness.ClearLogs();
        config.beaconlytics_isEnabled = c.enabled;
        config.beaconlytics_eventUrl = c.eventUrl;
        config.beaconlytics_apiUrl = c.apiUrl;
        Beacon::BeaconConfigObject = &config;
        BeaconEnvironment::SetDevelopmentHost(c.developmentHost);
        BeaconBeaconlytics& created = Create();
        EXPECT_EQ(created.isRegistered(), c.registers);
        // Registration is all or nothing: the slots and the event lists are filled together or not
        // at all.
        EXPECT_EQ(static_cast<bool>(Beacon::Beaconlytics.ActionAnalyticsInitBeaconlyticsAsync), c.registers);
        EXPECT_EQ(static_cast<bool>(Beacon::Beaconlytics.FunctionRemoteConfigsRefresh), c.registers);
        EXPECT_EQ(static_cast<bool>(Beacon::Beaconlytics.ActionSessionTimeout), c.registers);
        EXPECT_EQ(Beacon::ActionsAnalyticsLevelStart.HandlerCount(), c.registers ? 1u : 0u);
        EXPECT_EQ(Beacon::ActionsAppBecameActive.HandlerCount(), c.registers ? 1u : 0u);
        if (c.log) {
            // Rows without a text are not checked for silence; they merely expect no particular
            // line.
            EXPECT_EQ(harness.CountLogs(c.log), 1u);
        }
        // Answered by clients that did not register as well.
        EXPECT_EQ(created.DpsTemplateIdOrName(), "Beaconlytics");
    }
}

TEST_F(BeaconBeaconlyticsTest, StartUpOpensTheFirstSessionAndEndsOnlyAfterItsAnswer) {
    Create();
    StartUp();
    // Compares the whole list, so consent is asked for once and for nothing else.
    EXPECT_EQ(consentAskedFor, std::vector<std::string>{"Beaconlytics"});
    ASSERT_EQ(http.SentTo(NEW_SESSION).size(), 1u);
    const engine::JsonValue body = http.Body(0);
    EXPECT_EQ(body["game_id"], "game-1");
    EXPECT_EQ(body["event_name"], "Beacon_App:New_Session");
    // Tells the first session of a run from a later one, which is sent as "re_open" after a
    // timeout.
    EXPECT_EQ(http.EventData(0)["appStatus"], "first_open");
    EXPECT_EQ(body["platform"], "Linux");
    // Sent as text, although the device facts hold a number.
    EXPECT_EQ(body["processor_count"].get<std::string>(), std::to_string(client->deviceFacts().processorCount));
    EXPECT_TRUE(harness.HasLog("BeaconBeaconlytics.InitializeAsync start"));

    // A full second without an answer: the routine must neither give up nor let events through in
    // that time.
    harness.StepSeconds(1.0);
    EXPECT_TRUE(startUp.IsRunning()) << "the routine waits for the answer";
    EXPECT_FALSE(client->ShouldExecute());

    http.RespondOk(0, SESSION_ANSWER);
    harness.StepSeconds(0.2);
    EXPECT_FALSE(startUp.IsRunning());
    EXPECT_TRUE(harness.HasLog("BeaconBeaconlytics.InitializeAsync end"));
    EXPECT_TRUE(client->ShouldExecute());
    EXPECT_EQ(client->session().SeID, "se-1");
    EXPECT_EQ(client->session().SeNo, 1);
    // A release build keeps the identifiers out of the log.
    EXPECT_TRUE(harness.HasLog(
        "BeaconBeaconlytics.InitializeAsync NewSession GaID: (hidden) , BuID: (hidden) , DeID: (hidden) , GeID: (hidden) , SeID: (hidden) , SeNo: 1"));
    // The session itself still holds the real identifiers; only the logged text replaces them, and
    // that goes for every line logged so far.
    for (const engine::LogLine& line : harness.logs()) EXPECT_EQ(line.text.find("ga-1"), std::string::npos) << line.text;
}

TEST_F(BeaconBeaconlyticsTest, DevelopmentBuildsLogTheSessionIdentifiers) {
    // Set before the session is opened, because the line with the identifiers is written while the
    // answer is handled.
    BeaconEnvironment::SetDevelopmentBuild(true);
    OpenSession();
    EXPECT_TRUE(harness.HasLog(
        "BeaconBeaconlytics.InitializeAsync NewSession GaID: ga-1 , BuID: bu-1 , DeID: de-1 , GeID: ge-1 , SeID: se-1 , SeNo: 1"));
}

TEST_F(BeaconBeaconlyticsTest, RemoteConfigurationIsFetchedAppliedAndRead) {
    OpenSession();
    // Reads a value with the caller's default, which comes back for a key that the last good
    // answer did not bring.
    const auto get = [](const char* key, nlohmann::json fallback) { return Beacon::Beaconlytics.FunctionRemoteConfigsGet(key, fallback); };
    EXPECT_EQ(get("speed", 1), 1) << "the default before any answer";

    engine::RoutineHandle refresh = StartRefresh();
    ASSERT_EQ(http.SentTo(REMOTE_CONFIG).size(), 1u);
    const engine::JsonValue body = http.Body(LastIndex());
    // The request carries the identifiers of the open session, so it can be built only after the
    // session's answer.
    EXPECT_EQ(MemberNames(body), (std::vector<std::string>{"gaid", "buid", "deid", "geid", "seid", "seno", "platform", "build_version"}));
    EXPECT_EQ(body["seid"], "se-1");
    EXPECT_EQ(body["seno"], "1");
    harness.StepSeconds(0.5);
    EXPECT_TRUE(refresh.IsRunning()) << "the step waits for the answer";

    http.RespondOk(LastIndex(), R"({"T":true,"ExID":"exp","ExIDX":"b","Rc":{"speed":2,"title":"fast"}})");
    // The refresh is a routine too and sees the answer only when the engine steps.
    harness.Step(2);
    EXPECT_FALSE(refresh.IsRunning());
    // The default is still 1, so the 2 can only come from the answer.
    EXPECT_EQ(get("speed", 1), 2);
    EXPECT_EQ(get("title", "slow"), "fast");
    EXPECT_EQ(get("missing", 5), 5);
    EXPECT_TRUE(client->remoteFlagT());
    EXPECT_TRUE(harness.HasLog(R"(BeaconBeaconlytics.RefreshRemoteConfigs success T: True , ExID: exp , ExIDX: b , Rc: {"speed":2,"title":"fast"})"));

    // A failed refresh keeps what the last one brought.
    refresh = StartRefresh();
    // The body is valid JSON but the status is 500, so the status alone must make the refresh
    // fail. The speed then stays 2 and does not fall back to the default 1.
    http.Respond(LastIndex(), 500, "{}");
    harness.Step(2);
    EXPECT_FALSE(refresh.IsRunning());
    EXPECT_EQ(get("speed", 1), 2);
    EXPECT_TRUE(harness.HasLog("BeaconBeaconlytics.RefreshRemoteConfigs error error: HTTP 500"));
}

TEST_F(BeaconBeaconlyticsTest, EventsBeforeTheFirstSessionAreDroppedNotQueued) {
    Create();
    // Without a session there is no identifier to send the event with, so it is dropped here and
    // is not sent later either.
    Beacon::ActionsAnalyticsLevelStart.Raise(1);  // before the start-up routine
    StartUp();
    Beacon::ActionsAnalyticsLevelStart.Raise(2);  // session requested, not answered
    Beacon::ActionsAnalyticsCustomEvent.Raise("early", 1.0f);
    // The single request is the one that opens the session; neither of the two events has added
    // another.
    EXPECT_EQ(http.sent.size(), 1u);

    http.RespondOk(0, SESSION_ANSWER);
    harness.StepSeconds(0.2);
    EXPECT_EQ(http.sent.size(), 1u) << "nothing was queued";
    // This slot supplies beaconLifetime, which the client adds to the event's data: 95 here
    // appears as "beaconLifetime":95 below.
    Beacon::Beaconlytics.FunctionTotalPlaytime = [] { return int64_t{95}; };
    Beacon::ActionsAnalyticsLevelStart.Raise(3);
    ASSERT_EQ(http.SentTo(CUSTOM_EVENT).size(), 1u);
    const engine::JsonValue body = http.Body(1);
    EXPECT_EQ(MemberNames(body), (std::vector<std::string>{"gaid", "seid", "event_name", "event_data"}));
    EXPECT_EQ(body["gaid"], "ga-1");
    EXPECT_EQ(body["seid"], "se-1");
    EXPECT_EQ(body["event_name"], "Beacon_Progression:Level_Start");
    EXPECT_EQ(http.EventData(1), Json(R"({"level":3,"beaconLifetime":95})"));
    // Events go to the event address and not to the API address, which has another host in this
    // configuration.
    EXPECT_EQ(http.sent[1].request.url, "https://events.test:8443/v1/customEvent");
}

// JSON has no notation for NaN or infinity, so both leave the value member out. The event itself
// is still sent with its lifetime, and only the 2.5 shows up as a value.
TEST_F(BeaconBeaconlyticsTest, FloatEventsCarryTheirValueUnlessNaN) {
    OpenSession();
    Beacon::Beaconlytics.FunctionTotalPlaytime = [] { return int64_t{321}; };
    Beacon::ActionsAnalyticsCustomEvent.Raise("daily_claimed", std::numeric_limits<float>::quiet_NaN());
    Beacon::ActionsAnalyticsCustomEvent.Raise("daily_index", 2.5f);
    Beacon::ActionsAnalyticsCustomEvent.Raise("too_far", std::numeric_limits<float>::infinity());
    ASSERT_EQ(http.SentTo(CUSTOM_EVENT).size(), 3u);
    EXPECT_EQ(http.Body(1)["event_name"], "Beacon_Custom:daily_claimed");
    EXPECT_EQ(http.EventData(1), Json(R"({"beaconLifetime":321})"));
    EXPECT_EQ(http.EventData(2), Json(R"({"value":2.5,"beaconLifetime":321})"));
    EXPECT_EQ(http.EventData(3), Json(R"({"beaconLifetime":321})"));
}

// A key that starts with a known label stays as it is; any other gets "Beacon_Custom:" in front.
// The test is for the bare prefix: "Beacon_Appendix" starts with "Beacon_App" and is kept even
// though no colon follows. Case matters, and a label further inside the key does not count.
TEST_F(BeaconBeaconlyticsTest, KeysAreLabelledByAPlainPrefixTest) {
    OpenSession();
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Beacon_Monetization:Rewarded_Display:Success", "Beacon_Monetization:Rewarded_Display:Success"},
        {"Beacon_Custom:already", "Beacon_Custom:already"},
        {"Ads:Gameplay:Revive:Rewarded", "Beacon_Custom:Ads:Gameplay:Revive:Rewarded"},
        {"Ads:Beacon_App:later", "Beacon_Custom:Ads:Beacon_App:later"},
        {"beacon_app:lower case", "Beacon_Custom:beacon_app:lower case"},
        {"Beacon_Appendix", "Beacon_Appendix"},
    };
    for (const auto& [key, expected] : cases) {
        SCOPED_TRACE(key);
        // An empty map is still sent by this client, unlike in the Firebase adapter, so each key
        // gives one request.
        Beacon::ActionsAnalyticsCustomEventDictionary.Raise(key, Parameters::object());
        EXPECT_EQ(http.Body(LastIndex())["event_name"], expected);
    }
}

TEST_F(BeaconBeaconlyticsTest, TheCallersMapIsNeitherChangedNorStaleAcrossEvents) {
    OpenSession();
    int64_t playtime = 10;
    // Captured by reference, so raising playtime to 20 below changes what the client reads for the
    // second event.
    Beacon::Beaconlytics.FunctionTotalPlaytime = [&playtime] { return playtime; };
    Parameters shared = Parameters::object();
    shared["items"] = Json("[1,\"two\",{\"three\":3}]");
    shared["ratio"] = 0.5;
    const std::string before = shared.dump();

    // The lifetime has to go into a copy. Written into the caller's map, it would change the
    // dumped text, and the second event could carry the old 10.
    Beacon::ActionsAnalyticsCustomEventDictionary.Raise("shop_viewed", shared);
    playtime = 20;
    Beacon::ActionsAnalyticsCustomEventDictionary.Raise("shop_viewed", shared);
    EXPECT_EQ(shared.dump(), before);
    EXPECT_EQ(http.EventData(1), Json(R"({"items":[1,"two",{"three":3}],"ratio":0.5,"beaconLifetime":10})"));
    EXPECT_EQ(http.EventData(2)["beaconLifetime"], 20);
}

TEST_F(BeaconBeaconlyticsTest, FocusChangesHoldAndResumeTheSessionOnlyFromTheBackground) {
    OpenSession();
    // The app has not been in the background, so no session is on hold and there is nothing to
    // resume.
    Beacon::ActionsAppBecameActive.Raise(false);
    EXPECT_EQ(http.sent.size(), 1u) << "a focus gain without background sends nothing";
    Beacon::ActionsAppEnteredBackground.Raise();
    Beacon::ActionsAppBecameActive.Raise(true);
    // The session request plus one hold and one resume. The gain of focus before the background
    // added none.
    ASSERT_EQ(http.sent.size(), 3u);
    EXPECT_EQ(http.Body(1)["event_name"], "Beacon_App:Session_Hold");
    EXPECT_EQ(http.Body(2)["event_name"], "Beacon_App:Session_Resume");
    EXPECT_EQ(http.EventData(2)["sessionId"], "se-1");
    // The session id stays out of a release build's log.
    EXPECT_TRUE(harness.HasLog(R"x(.CustomEvent key: Beacon_App:Session_Hold , value: {"sessionId":"(hidden)"})x"));
}

// A restart differs from the first start: the old session stays usable until the new one is
// answered, so events in between are not lost.
TEST_F(BeaconBeaconlyticsTest, ASessionTimeoutReopensAfterAFifthOfASecondAndRaisesTheRestartList) {
    OpenSession();
    int restarts = 0;
    Beacon::Beaconlytics.ActionOnSessionRestart.Subscribe([&restarts] { ++restarts; });

    Beacon::Beaconlytics.ActionSessionTimeout();
    // Steps of 0.05 s come to 0.15 s here and to 0.25 s with the next call, so the 0.2 s delay is
    // passed between the two checks.
    harness.StepSeconds(0.15, 0.05);
    EXPECT_EQ(http.SentTo(NEW_SESSION).size(), 1u) << "not before 0.2 s";
    harness.StepSeconds(0.1, 0.05);
    const std::vector<size_t> sessions = http.SentTo(NEW_SESSION);
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(http.EventData(sessions[1])["appStatus"], "re_open");

    Beacon::ActionsAnalyticsLevelStart.Raise(4);
    EXPECT_EQ(http.Body(LastIndex())["seid"], "se-1") << "the old session id until the answer";
    // The list is raised by the answer, not by the request, so its handlers find the new session
    // in place.
    EXPECT_EQ(restarts, 0);

    http.RespondOk(sessions[1], R"({"GaID":"ga-1","BuID":"bu-1","DeID":"de-1","GeID":"ge-1","SeID":"se-2","SeNo":2})");
    // No step is needed: the answer is handled within RespondOk, unlike in start-up, where a
    // routine waits for it.
    EXPECT_EQ(restarts, 1);
    Beacon::ActionsAnalyticsLevelStart.Raise(5);
    EXPECT_EQ(http.Body(LastIndex())["seid"], "se-2");
}

// Covers four ways for the first session to fail: no connection, an error status, an unreadable
// body and a request that never left. Each must end the start-up routine, so that whatever waits
// for it goes on, and leave the client mute afterwards.
TEST_F(BeaconBeaconlyticsTest, AFailedSessionSilencesTheClientForTheRest) {
    struct Case {
        const char* name;
        std::function<void(FakeHttpClient&)> answer;
        const char* logged;
    };
    const std::vector<Case> cases{
        {"connection refused", [](FakeHttpClient& h) { h.Fail(0, "Couldn't connect to server"); }, "Couldn't connect to server"},
        {"HTTP 500", [](FakeHttpClient& h) { h.Respond(0, 500, R"({"error":"boom"})"); }, "HTTP 500"},
        {"not JSON", [](FakeHttpClient& h) { h.RespondOk(0, "<html>gateway</html>"); }, "not JSON"},
        {"refused by the transport", nullptr, "could not be sent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Beacon::ResetRegistry();
        Beacon::BeaconConfigObject = &config;
        http.sent.clear();
        harness.ClearLogs();
        // An empty answer marks the row where the transport refuses. This has to be set before
        // StartUp, because the request is made while the routine starts.
        http.refuseAll = !c.answer;
        Create();
        StartUp();
        if (c.answer) c.answer(http);
        // The transport accepts requests again from here on, so the silence checked below must
        // come from the client itself.
        http.refuseAll = false;
        harness.StepSeconds(0.2);
        EXPECT_FALSE(startUp.IsRunning()) << "the start-up routine ends";
        EXPECT_TRUE(client->initialized());
        // Both flags are true after a failure: start-up counts as done, and the second flag says
        // that it went wrong.
        EXPECT_TRUE(client->initializedWithErrors());
        EXPECT_FALSE(client->ShouldExecute());
        EXPECT_EQ(harness.CountLogs(std::string("BeaconBeaconlytics.InitializeAsync NewSession GaID: Error: ")), 1u);
        EXPECT_TRUE(harness.HasLog(c.logged));

        // Nothing of any kind goes out afterwards.
        engine::RoutineHandle refresh = StartRefresh();
        // Ends at once without a frame being stepped, so a pipeline that waits for the refresh is
        // not held up.
        EXPECT_FALSE(refresh.IsRunning());
        Beacon::ActionsAnalyticsLevelStart.Raise(1);
        Beacon::ActionsAnalyticsCustomEvent.Raise("x", 1.0f);
        Beacon::ActionsAppEnteredBackground.Raise();
        Beacon::ActionsAppBecameActive.Raise(true);
        Beacon::Beaconlytics.ActionAttributionChanged("k", "{}", "onConversionDataSuccess");
        Beacon::Beaconlytics.ActionAdRevenueEarned(AdRevenueReport{});
        Beacon::Beaconlytics.ActionPurchase("Purchase", Parameters::object());
        Beacon::Beaconlytics.ActionSessionTimeout();
        // Well past the 0.2 s after which a timeout would otherwise reopen the session.
        harness.StepSeconds(1.0);
        // A refused request is not listed as sent, hence 0 in that row; in the others only the
        // failed session request remains.
        EXPECT_EQ(http.sent.size(), c.answer ? 1u : 0u);
    }
}

// A text that parses as JSON is put into the event as a structure, so the backend gets an object
// and not a quoted string. Error texts do not parse and are sent as plain text.
TEST_F(BeaconBeaconlyticsTest, AttributionIsSentAsJsonOrAsPlainErrorText) {
    OpenSession();
    Beacon::Beaconlytics.ActionAttributionChanged("conversion", R"({"af_status":"Organic","is_first_launch":true})", "onConversionDataSuccess");
    Beacon::Beaconlytics.ActionAttributionChanged("conversion", "Network error: timed out", "onConversionDataFail");
    const std::vector<size_t> sent = http.SentTo(ATTRIBUTION);
    ASSERT_EQ(sent.size(), 2u);
    const engine::JsonValue body = http.Body(sent[0]);
    EXPECT_EQ(MemberNames(body), (std::vector<std::string>{"gaid", "buid", "deid", "seid", "event_name", "event_data"}));
    EXPECT_EQ(body["event_name"], "Beacon_UA:Attribution");
    EXPECT_EQ(http.EventData(sent[0]), Json(R"({"value":{"af_status":"Organic","is_first_launch":true},"type":"onConversionDataSuccess"})"));
    EXPECT_EQ(http.EventData(sent[1]), Json(R"({"value":"Network error: timed out","type":"onConversionDataFail"})"));
    EXPECT_TRUE(harness.HasLog("BeaconBeaconlytics.HandleAttribution value: (hidden)"));
    // The word comes from the conversion data only, so it would show up if any line had logged
    // them.
    EXPECT_FALSE(harness.HasLog("Organic")) << "conversion data stay out of a release build's log";

    // A failed request logs the reason but still hides the value that was to be sent.
    http.Fail(sent[1], "Operation timed out");
    EXPECT_TRUE(harness.HasLog("BeaconBeaconlytics.HandleAttribution error value: (hidden) , error: Operation timed out"));
}

TEST_F(BeaconBeaconlyticsTest, AdvertisementPerformanceAndPurchaseEventsCarryTheirParametersInOrder) {
    OpenSession();
    // Fields not set here, such as precision and dspName, still have to appear in the event; the
    // member lists below name them all.
    AdRevenueReport revenue;
    revenue.platform = "MAX";
    revenue.adType = "Rewarded";
    revenue.adUnitId = "unit-r";
    revenue.placement = "revive";
    revenue.revenue = 0.0125;
    revenue.network = "TestNetwork";
    revenue.latency = 250;
    revenue.latencyNetwork = {{"TestNetwork", 120}, {"Other", 80}};
    AdDisplayFailReport fail;
    fail.platform = "MAX";
    fail.adType = "Rewarded";
    fail.errorCode = "-5601";
    fail.errorDescription = "display failed";

    // The five calls give the requests 1 to 5 in this order, which is how they are looked up
    // below.
    Beacon::Beaconlytics.ActionAdRevenueEarned(revenue);
    Beacon::Beaconlytics.ActionAdDisplaySuccess(revenue);
    Beacon::Beaconlytics.ActionAdDisplayFail(fail);
    Beacon::Beaconlytics.ActionPerformanceMetrics("Fps", "LifetimeFps", Json(R"([{"AverageFPS":59.5,"CreatedAt":"2027-01-01 00:00:10"}])"));
    Parameters purchase = Parameters::object();
    purchase["productId"] = "gems_100";
    purchase["purchaseToken"] = "tok-secret-123";
    Beacon::Beaconlytics.ActionPurchase("Purchase:Success:gems_100", purchase);

    ASSERT_EQ(http.SentTo(CUSTOM_EVENT).size(), 5u);
    const std::vector<std::string> revenueMembers{"platform", "adType", "adUnitId", "placement", "revenue", "precision", "network",
                                                  "networkPlacement", "dspName", "creativeId", "waterfallName", "testName", "latency",
                                                  "latencyNetwork", "beaconLifetime"};
    EXPECT_EQ(http.Body(1)["event_name"], "Beacon_Monetization:ad_revenue_max");
    EXPECT_EQ(MemberNames(http.EventData(1)), revenueMembers);
    // Types count as well as names: the revenue must stay a decimal number and the latency a whole
    // one.
    EXPECT_TRUE(http.EventData(1)["revenue"].is_number_float());
    EXPECT_TRUE(http.EventData(1)["latency"].is_number_integer());
    EXPECT_EQ(http.EventData(1)["latencyNetwork"], Json(R"({"TestNetwork":120,"Other":80})"));
    EXPECT_EQ(http.Body(2)["event_name"], "Beacon_Monetization:Rewarded_Display:Success");
    EXPECT_EQ(MemberNames(http.EventData(2)), revenueMembers);
    EXPECT_EQ(http.Body(3)["event_name"], "Beacon_Monetization:Rewarded_Display:Failed");
    // A failed display earns nothing, so revenue, precision and latencyNetwork are missing, and
    // the two error members take their place just before the lifetime.
    EXPECT_EQ(MemberNames(http.EventData(3)),
              (std::vector<std::string>{"platform", "adType", "adUnitId", "placement", "network", "networkPlacement", "dspName",
                                        "creativeId", "waterfallName", "testName", "latency", "errorCode", "errorDescription",
                                        "beaconLifetime"}));
    EXPECT_EQ(http.Body(4)["event_name"], "Beacon_Performance:Fps");
    EXPECT_EQ(http.EventData(4)["TrackerName"], "LifetimeFps");
    EXPECT_EQ(http.EventData(4)["Values"][0]["AverageFPS"], 59.5);
    // The purchase key carries none of the client's labels, so it is treated like a custom event
    // and gets that prefix.
    EXPECT_EQ(http.Body(5)["event_name"], "Beacon_Custom:Purchase:Success:gems_100");
    EXPECT_EQ(http.EventData(5)["purchaseToken"], "tok-secret-123") << "the backend gets the report";
    EXPECT_FALSE(harness.HasLog("tok-secret-123")) << "the log never does";
}

// Each row gives the full event name and the data without the lifetime, which is the same for all
// of them and is added in the loop.
TEST_F(BeaconBeaconlyticsTest, ProgressionAndEconomyHandlersSendTheTablesNamesAndParameters) {
    OpenSession();
    struct Case {
        std::function<void()> raise;
        const char* name;
        const char* data;  // without beaconLifetime
    };
    const std::vector<Case> cases{
        {[] { Beacon::ActionsAnalyticsLevelComplete.Raise(7); }, "Beacon_Progression:Level_Complete", R"({"level":7})"},
        {[] { Beacon::ActionsAnalyticsLevelFail.Raise(12); }, "Beacon_Progression:Level_Fail", R"({"level":12})"},
        {[] { Beacon::ActionsAnalyticsMinutePlayed.Raise(3); }, "Beacon_Progression:3_Min_Played", R"({"minutes":3})"},
        {[] { Beacon::ActionsAnalyticsTutorialStart.Raise("first"); }, "Beacon_Progression:Tutorial_Start", R"({"tutorialName":"first"})"},
        {[] { Beacon::ActionsAnalyticsTutorialComplete.Raise("first"); }, "Beacon_Progression:Tutorial_Complete", R"({"tutorialName":"first"})"},
        {[] { Beacon::ActionsAnalyticsFirstInterstitial.Raise(); }, "Beacon_Progression:First_Inter", "{}"},
        {[] { Beacon::ActionsAnalyticsFirstBanner.Raise(); }, "Beacon_Progression:First_Banner", "{}"},
        {[] { Beacon::ActionsAnalyticsFirstRewarded.Raise("revive"); }, "Beacon_Progression:First_Rewarded", R"({"placement":"revive"})"},
        {[] { Beacon::ActionsAnalyticsFirstPurchase.Raise("gems"); }, "Beacon_Progression:First_Purchase", R"({"productId":"gems"})"},
        {[] { Beacon::ActionsAnalyticsAreaUnlocked.Raise("north"); }, "Beacon_Progression:Area_Unlocked", R"({"areaName":"north"})"},
        {[] { Beacon::ActionsAnalyticsFeatureUnlocked.Raise("shop"); }, "Beacon_Progression:Feature_Unlocked", R"({"featureName":"shop"})"},
        {[] { Beacon::ActionsAnalyticsCharacterUnlocked.Raise("Mage"); }, "Beacon_Progression:Character_Unlocked", R"({"characterName":"Mage"})"},
        {[] { Beacon::ActionsAnalyticsGameEconomy.Raise(":Earned_Soft_Currency", 50, "gold", "daily"); },
         "Beacon_GameEconomy:Earned_Soft_Currency", R"({"amount":50,"type":"gold","where":"daily"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The requests are not cleared between rows, so each row is checked against the count
        // before it and must add exactly one.
        const size_t before = http.sent.size();
        c.raise();
        ASSERT_EQ(http.sent.size(), before + 1);
        EXPECT_EQ(http.Body(LastIndex())["event_name"], c.name);
        engine::JsonValue expected = Json(c.data);
        // No test code has filled the total playtime slot here, and the client then sends 0.
        expected["beaconLifetime"] = 0;
        EXPECT_EQ(http.EventData(LastIndex()), expected);
    }
}

// Without consent the platform service must not be touched at all, so its number of queries is
// checked and not just the result. Limited tracking ends after one query. When the service throws,
// both queries are still made, the identifier is null and tracking is reported as "true".
TEST_F(BeaconBeaconlyticsTest, TheAdvertisingIdentifierIsAskedForOnlyWithConsent) {
    struct Case {
        const char* name;
        bool consent;
        platform::AdvertisingIdMode mode;
        int queries;
        const char* trackingEnabled;
        const char* id;  // nullptr: null
    };
    const std::vector<Case> cases{
        {"no consent", false, platform::AdvertisingIdMode::Available, 0, "true", nullptr},
        {"consent", true, platform::AdvertisingIdMode::Available, 2, "true", "ad-123"},
        {"limited", true, platform::AdvertisingIdMode::Limited, 1, "false", nullptr},
        {"service fails", true, platform::AdvertisingIdMode::Throws, 2, "true", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Beacon::ResetRegistry();
        Beacon::BeaconConfigObject = &config;
        http.sent.clear();
        // Set before the client starts, because the queries are made during start-up. The count
        // begins anew for each row.
        platform::AdvertisingIdClient::Configure({c.mode, "ad-123"});
        Create();
        StartUp(c.consent);
        ASSERT_EQ(http.sent.size(), 1u);
        EXPECT_EQ(platform::AdvertisingIdClient::queryCount(), c.queries);
        EXPECT_EQ(client->hasConsent(), c.consent);
        const engine::JsonValue body = http.Body(0);
        EXPECT_EQ(body["advertising_tracking_enabled"], c.trackingEnabled);
        // A missing identifier is sent as an explicit null; the member itself stays in the
        // request.
        if (c.id) {
            EXPECT_EQ(body["advertising_id"], c.id);
        } else {
            EXPECT_TRUE(body["advertising_id"].is_null());
        }
        http.RespondOk(0, SESSION_ANSWER);
    }
}

// With a cap of 2, levels 1 and 2 go out and stay unanswered, while 3, 4 and 5 are dropped. The
// three drops give one warning together. The session request no longer counts, as it has been
// answered.
TEST_F(BeaconBeaconlyticsTest, RequestsBeyondTheConfiguredCapAreDroppedWithOneLogLine) {
    config.beaconlytics_maxRequestsInFlight = 2;
    config.beaconlytics_requestTimeoutSeconds = 1.0f;
    OpenSession();
    for (int level = 1; level <= 5; ++level) Beacon::ActionsAnalyticsLevelStart.Raise(level);
    EXPECT_EQ(http.SentTo(CUSTOM_EVENT).size(), 2u);
    EXPECT_EQ(harness.CountLogs(engine::LogType::Warning, "dropped"), 1u);
    // The timeout is taken from the configuration for each request; the last one sent is an event.
    EXPECT_FLOAT_EQ(http.sent.back().request.timeoutSeconds, 1.0f);
}

TEST_F(BeaconBeaconlyticsTest, FailedEventsAreLoggedOnceUntilOneGetsThrough) {
    OpenSession();
    // Matches the failure lines of events only; a failed attribution is worded "error value: " and
    // is counted separately below.
    const auto failureLines = [&] { return harness.CountLogs(engine::LogType::Warning, "error key: "); };
    for (int level = 1; level <= 4; ++level) Beacon::ActionsAnalyticsLevelStart.Raise(level);
    // Attribution shares the failure count with the events, although it goes to another path.
    Beacon::Beaconlytics.ActionAttributionChanged("conversion", "{}", "onConversionDataSuccess");
    const std::vector<size_t> events = http.SentTo(CUSTOM_EVENT);
    ASSERT_EQ(events.size(), 4u);
    http.Respond(events[0], 500, "{}");
    http.Fail(events[1], "Operation timed out");
    http.Respond(http.SentTo(ATTRIBUTION).at(0), 503, "{}");
    harness.Step();
    // Three requests have failed by now: the first is logged, while the second event and the
    // attribution are only counted.
    EXPECT_EQ(failureLines(), 1u);
    EXPECT_EQ(harness.CountLogs(engine::LogType::Warning, "HandleAttribution error"), 0u);
    EXPECT_TRUE(harness.HasLog("key: Beacon_Progression:Level_Start , value: {\"level\":1} , error: HTTP 500"));

    // One that gets through says how many went unlogged; the next failure is logged again.
    http.RespondOk(events[2]);
    harness.Step();
    // The 2 stands for the failures that were not logged; the first one is left out because it has
    // a line of its own.
    EXPECT_TRUE(harness.HasLog("requests get through again; 2 more failed meanwhile"));
    http.Respond(events[3], 500, "{}");
    harness.Step();
    // The success has ended the quiet period, so this failure is logged like a first one.
    EXPECT_EQ(failureLines(), 2u);
}

// The event is still unanswered when its client goes away. The transport keeps the callback and
// the facade keeps its slots, so both can still be called and must then do nothing.
TEST_F(BeaconBeaconlyticsTest, AnAnswerForADestroyedClientIsIgnored) {
    OpenSession();
    Beacon::ActionsAnalyticsLevelStart.Raise(1);
    engine::Destroy(&client->gameObject());
    // Destroy only marks the object; flushing makes it really go before the answer arrives.
    harness.engine().FlushDestroyed();
    http.RespondOk(LastIndex());  // must not touch the destroyed client
    Beacon::Beaconlytics.ActionSessionTimeout();
    Beacon::ActionsAnalyticsLevelStart.Raise(2);
    // The slot can still be called and falls back to the caller's default.
    EXPECT_EQ(Beacon::Beaconlytics.FunctionRemoteConfigsGet("k", 3), 3);
    // The session request and the first event; neither the timeout nor the second event has added
    // a request.
    EXPECT_EQ(http.sent.size(), 2u);
}

TEST_F(BeaconBeaconlyticsTest, TheSynchronousInitializeIsRefused) {
    // Opening a session means waiting for an answer, which only the routine can do, so the direct
    // call logs an error and sends nothing.
    Create().Initialize(Bundle(true));
    EXPECT_TRUE(harness.HasLog(engine::LogType::Error, "BeaconBeaconlytics.Initialize is not supported"));
    EXPECT_TRUE(http.sent.empty());
}
