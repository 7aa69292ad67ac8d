// The Beaconlytics wire protocol: the four bodies member by member, numbers and non-finite values,
// the answers read into their records, failures, and the cap of requests in flight.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/backend/headless/Harness.h"
#include "sdk/BeaconlyticsApi.h"
#include "tests/sdk/FakeHttpClient.h"

using beacon::BeaconDeviceFacts;
using beacon::BeaconlyticsApi;
using beacon::BeaconlyticsApiSettings;
using beacon::BeaconlyticsResponse;
using beacon::BeaconlyticsResponseCustomEvent;
using beacon::BeaconlyticsResponseHandleRemoteConfig;
using beacon::BeaconlyticsResponseNewSession;
using beacon::Parameters;
using gk::test::FakeHttpClient;

namespace {

// Returns the keys in the order in which the object is iterated. The callers compare this with
// lists that are not alphabetical, so it checks the order on the wire only as long as JsonValue
// keeps members in the order of the text.
std::vector<std::string> MemberNames(const engine::JsonValue& object) {
    std::vector<std::string> names;
    for (auto it = object.begin(); it != object.end(); ++it) names.push_back(it.key());
    return names;
}

// A text that cannot be parsed is reported together with its error but does not stop the test; the
// checks that follow then see whatever value was left.
engine::JsonValue Parse(const std::string& text) {
    engine::JsonValue value;
    std::string error;
    EXPECT_TRUE(engine::ParseJson(text, value, error)) << error << " in " << text;
    return value;
}

// The rule for the outer body: numbers and booleans travel as text and an absent value as null.
// Typed values occur only inside event_data, which is itself a string.
void ExpectOnlyStringsOrNull(const engine::JsonValue& body) {
    for (auto it = body.begin(); it != body.end(); ++it)
        EXPECT_TRUE(it.value().is_string() || it.value().is_null()) << it.key() << " = " << it.value().dump();
}

// Leaves the advertising id unset, so that the body has something to write as null, and uses zero
// and false for some graphics facts to show that those are sent as text and not taken as absent.
BeaconDeviceFacts SampleFacts() {
    BeaconDeviceFacts f;
    f.platform = "Linux";
    f.buildVersion = "0.1.0";
    f.companyName = "Gridkeep";
    f.productName = "Gridkeep";
    f.identifier = "org.gridkeep.game";
    f.buildGuid = "0c1d2e3f-0000-4000-8000-000000000001";
    f.korvoVersion = "0.1.0";
    f.deviceUniqueIdentifier = "ab12";
    f.advertisingTrackingEnabled = false;
    f.systemLanguage = "English";
    f.deviceModel = "Test Model";
    f.deviceName = "testhost";
    f.operatingSystem = "Debian GNU/Linux 12 (bookworm)";
    f.systemMemorySize = 16000;
    f.processorCount = 8;
    f.processorFrequency = 3200;
    f.processorType = "Test CPU";
    f.graphicsDeviceName = "Unknown";
    f.graphicsDeviceType = "Null";
    f.graphicsDeviceVendor = "Unknown";
    f.graphicsDeviceVersion = "Unknown";
    f.graphicsMemorySize = 0;
    f.graphicsMultiThreaded = false;
    f.graphicsShaderLevel = 0;
    return f;
}

// Every identifier has a different value, so two swapped members would be noticed.
BeaconlyticsResponseNewSession SampleSession() {
    BeaconlyticsResponseNewSession s;
    s.GaID = "ga";
    s.BuID = "bu";
    s.DeID = "de";
    s.GeID = "ge";
    s.SeID = "se";
    s.SeNo = 42;
    return s;
}

}  // namespace

TEST(BeaconlyticsApi, NewSessionBodyCarriesTheFactsInOrderAsStrings) {
    const BeaconDeviceFacts facts = SampleFacts();
    const engine::JsonValue body = Parse(BeaconlyticsApi::NewSessionBody("game-7", true, facts));
    const std::vector<std::string> expected{
        "event_name", "event_data", "game_id", "platform", "build_version", "company_name", "product_name", "identifier",
        "build_guid", "korvo_version", "device_unique_identifier", "advertising_tracking_enabled", "advertising_id",
        "installer_name", "system_language", "device_model", "device_name", "operating_system", "system_memory_size",
        "processor_count", "processor_frequency", "processor_type", "graphics_device_name", "graphics_device_type",
        "graphics_device_vendor", "graphics_device_version", "graphics_memory_size", "graphics_multi_threaded",
        "graphics_shader_level"};
    EXPECT_EQ(MemberNames(body), expected);
    ExpectOnlyStringsOrNull(body);
    EXPECT_EQ(body["event_name"], "Beacon_App:New_Session");
    // event_data is a JSON document inside a string member and needs a second parse. Comparing
    // parsed values keeps the check independent of spacing.
    EXPECT_EQ(Parse(body["event_data"].get<std::string>()), Parse(R"({"appStatus":"first_open"})"));
    EXPECT_EQ(body["game_id"], "game-7");
    EXPECT_EQ(body["system_memory_size"], "16000");
    EXPECT_EQ(body["processor_count"], "8");
    EXPECT_EQ(body["graphics_shader_level"], "0");
    // Booleans are written as the words "true" and "false", so a check for a JSON boolean would
    // not match.
    EXPECT_EQ(body["advertising_tracking_enabled"], "false");
    EXPECT_EQ(body["graphics_multi_threaded"], "false");
    EXPECT_TRUE(body["advertising_id"].is_null());
    EXPECT_TRUE(body["installer_name"].is_null());
    EXPECT_EQ(body["device_unique_identifier"], "ab12");

    BeaconDeviceFacts withId = facts;
    withId.advertisingTrackingEnabled = true;
    withId.advertisingId = "ad-id";
    // A cleared text must give null, not an empty string; the first half of the test shows the
    // same member filled.
    withId.deviceUniqueIdentifier.clear();
    // Only the first-launch argument decides the status: true gives "first_open" above, false
    // gives "re_open" here.
    const engine::JsonValue reopen = Parse(BeaconlyticsApi::NewSessionBody("game-7", false, withId));
    EXPECT_EQ(Parse(reopen["event_data"].get<std::string>())["appStatus"], "re_open");
    EXPECT_EQ(reopen["advertising_tracking_enabled"], "true");
    EXPECT_EQ(reopen["advertising_id"], "ad-id");
    EXPECT_TRUE(reopen["device_unique_identifier"].is_null());
}

TEST(BeaconlyticsApi, OtherBodiesHaveTheirMembersInOrder) {
    const BeaconlyticsResponseNewSession session = SampleSession();
    // The value is an object within an object, so that the comparison below would show if an inner
    // level were flattened or turned into text.
    Parameters attribution = Parameters::object();
    attribution["value"] = Parse(R"({"af_status":"Organic"})");
    attribution["type"] = "onConversionDataSuccess";
    Parameters event = Parameters::object();
    event["level"] = 3;

    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> members;
    };
    // The checks after the loop pick the bodies by position (0 remote config, 1 attribution, 2
    // custom event), so a new case belongs at the end.
    const std::vector<Case> cases{
        {"remote config", BeaconlyticsApi::RemoteConfigBody(session, "Linux", "0.1.0"),
         {"gaid", "buid", "deid", "geid", "seid", "seno", "platform", "build_version"}},
        {"attribution", BeaconlyticsApi::AttributionBody(session, attribution), {"gaid", "buid", "deid", "seid", "event_name", "event_data"}},
        {"custom event", BeaconlyticsApi::CustomEventBody("ga", "se", "Beacon_Progression:Level_Start", event),
         {"gaid", "seid", "event_name", "event_data"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::JsonValue body = Parse(c.body);
        EXPECT_EQ(MemberNames(body), c.members);
        ExpectOnlyStringsOrNull(body);
    }
    const engine::JsonValue remote = Parse(cases[0].body);
    // The session number is the integer 42 in the record and becomes text like every other outer
    // member.
    EXPECT_EQ(remote["seno"], "42");
    EXPECT_EQ(remote["geid"], "ge");
    const engine::JsonValue attributed = Parse(cases[1].body);
    EXPECT_EQ(attributed["event_name"], "Beacon_UA:Attribution");
    EXPECT_EQ(Parse(attributed["event_data"].get<std::string>()), attribution);  // nested types kept
    // Compared as exact text: the level stays the number 3 inside the string, and no member is
    // added when the body is built from data that lacks one.
    EXPECT_EQ(Parse(cases[2].body)["event_data"], R"({"level":3})");
}

TEST(BeaconlyticsApi, EventDataKeepsTypesAddsTheLifetimeToACopyAndDropsNonFiniteNumbers) {
    Parameters caller = Parameters::object();
    // JSON has no way to write NaN or infinity. In what is sent, the NaN under "value" is missing
    // altogether, while the infinities under "revenue" and in the nested object arrive as null.
    caller["value"] = std::numeric_limits<double>::quiet_NaN();
    caller["revenue"] = std::numeric_limits<double>::infinity();
    // Too large for 32 bits, so it shows that integers keep their full 64-bit value and are not
    // turned into floating point.
    caller["latency"] = int64_t{1234567890123};
    caller["ratio"] = 0.25;
    caller["nested"] = Parse(R"({"list":[1,2]})");
    caller["nested"]["bad"] = -std::numeric_limits<double>::infinity();
    const Parameters before = caller;

    const Parameters data = BeaconlyticsApi::CustomEventData(caller, 75);
    // Compared as text because NaN is unequal to itself: comparing the maps directly would fail
    // even if nothing had changed.
    EXPECT_EQ(caller.dump(), before.dump()) << "the caller's map is left as it was";
    EXPECT_EQ(data["beaconLifetime"], 75);

    // Unpacked from the inside out: the body is parsed, its event_data is taken as a string, and
    // that string is parsed again.
    const engine::JsonValue sent = Parse(Parse(BeaconlyticsApi::CustomEventBody("g", "s", "k", data))["event_data"].get<std::string>());
    EXPECT_FALSE(sent.contains("value"));
    EXPECT_TRUE(sent["revenue"].is_null());
    EXPECT_TRUE(sent["nested"]["bad"].is_null());
    EXPECT_TRUE(sent["latency"].is_number_integer());
    EXPECT_EQ(sent["latency"].get<int64_t>(), 1234567890123);
    EXPECT_TRUE(sent["ratio"].is_number_float());
    EXPECT_EQ(sent["nested"]["list"], Parse("[1,2]"));
    EXPECT_EQ(sent["beaconLifetime"], 75);

    // A lifetime supplied by the caller wins: the 75 is added only where the key is absent, and
    // the text "kept" is not replaced.
    Parameters own = Parameters::object();
    own["beaconLifetime"] = "kept";
    EXPECT_EQ(BeaconlyticsApi::CustomEventData(own, 75)["beaconLifetime"], "kept");
}

TEST(BeaconlyticsApi, FloatsTravelAsTheirShortestText) {
    // Widened to double, 0.1f is 0.10000000149011612, which would be sent with all its digits. The
    // number is made from the float's shortest text instead, and 100.0 keeps its fraction so that
    // it still reads as a floating-point number.
    EXPECT_EQ(BeaconlyticsApi::FloatNumber(0.1f).dump(), "0.1");
    EXPECT_EQ(BeaconlyticsApi::FloatNumber(-2.5f).dump(), "-2.5");
    EXPECT_EQ(BeaconlyticsApi::FloatNumber(100.0f).dump(), "100.0");
}

// Sends through a fake transport that keeps each request until the test answers it, so the number
// in flight and the order of completion are entirely in the test's hands.
class BeaconlyticsApiSendTest : public ::testing::Test {
protected:
    engine::Harness harness;  // captures the log
    FakeHttpClient http;
    // The settings are the base address for events, the one for the other requests, the time-out
    // in seconds and the cap of two requests in flight. One address ends in a slash and the other
    // does not; both must give a single slash before the path. The client is declared first
    // because the api keeps its address.
    BeaconlyticsApi api{&http, {"https://events.test:8443/", "https://api.test:8443", 1.5f, 2}};

    std::vector<std::string> failures;
    int successes = 0;
    BeaconlyticsApi::OnFailure Failure() {
        return [this](const BeaconlyticsResponse& r) { failures.push_back(r.Error); };
    }
    // Returns whether the request was taken over. Only then will one of the two callbacks be
    // called; after false neither is.
    bool Event(const std::string& key) {
        return api.CustomEvent("ga", "se", key, Parameters::object(), 0, [this](const BeaconlyticsResponseCustomEvent&) { ++successes; },
                               Failure());
    }
};

TEST_F(BeaconlyticsApiSendTest, PostsJsonToTheEndpointWithTheConfiguredTimeout) {
    ASSERT_TRUE(Event("Beacon_Custom:x"));
    BeaconlyticsResponseNewSession got;
    // Answered before the earlier event request further down, which shows that answers reach the
    // right callback whatever order they complete in.
    ASSERT_TRUE(api.NewSession("g", true, SampleFacts(), [&](const BeaconlyticsResponseNewSession& s) { got = s; }, Failure()));
    ASSERT_EQ(http.sent.size(), 2u);
    EXPECT_EQ(http.sent[0].request.url, "https://events.test:8443/v1/customEvent");
    EXPECT_EQ(http.sent[1].request.url, "https://api.test:8443/v1/newSession");
    EXPECT_FLOAT_EQ(http.sent[0].request.timeoutSeconds, 1.5f);
    const std::vector<std::pair<std::string, std::string>> headers{{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    EXPECT_EQ(http.sent[0].request.headers, headers);

    // Keys are matched without regard to case; SeNo may come as text.
    http.RespondOk(1, R"({"gaid":"G1","BUID":"B1","DeId":"D1","GeID":"E1","seID":"S1","seno":"7","extra":true})");
    EXPECT_EQ(got.GaID, "G1");
    EXPECT_EQ(got.BuID, "B1");
    EXPECT_EQ(got.DeID, "D1");
    EXPECT_EQ(got.GeID, "E1");
    EXPECT_EQ(got.SeID, "S1");
    EXPECT_EQ(got.SeNo, 7);
    // Completing the second request frees exactly one place; the event sent first is still open.
    EXPECT_EQ(api.requestsInFlight(), 1u);
    http.RespondOk(0);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(api.requestsInFlight(), 0u);
}

TEST_F(BeaconlyticsApiSendTest, EveryKindOfFaultEndsInTheFailureCallbackWithItsReason) {
    struct Case {
        const char* name;
        long status;  // 0: the transfer did not complete
        const char* bodyOrError;
        const char* expected;  // part of the error text
    };
    const std::vector<Case> cases{
        {"server error", 500, "{}", "HTTP 500"},
        {"connection refused", 0, "Couldn't connect to server", "Couldn't connect to server"},
        {"not JSON", 200, "<html>oops</html>", "not JSON"},
        {"empty body", 200, "", "not JSON"},
        {"JSON but not an object", 200, "[1,2]", "not a JSON object"},
    };
    // Every round completes its own request before the next is sent, so the cap of two is not
    // reached. The count of i + 1 failures shows that each fault calls the callback once, neither
    // skipping nor repeating it.
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Event("k"));
        // Status 0 goes through Fail, a transfer without any HTTP answer, and the others through
        // Respond. Both address the last entry of sent, the request made in this round.
        if (c.status == 0) {
            http.Fail(http.sent.size() - 1, c.bodyOrError);
        } else {
            http.Respond(http.sent.size() - 1, c.status, c.bodyOrError);
        }
        ASSERT_EQ(failures.size(), i + 1);
        EXPECT_NE(failures.back().find(c.expected), std::string::npos) << failures.back();
    }
    // A status of 200 alone is not a success: the three cases with an unusable body must not have
    // reached the success callback either.
    EXPECT_EQ(successes, 0);
}

TEST_F(BeaconlyticsApiSendTest, RequestsBeyondTheCapAreDroppedAndLoggedOncePerEpisode) {
    ASSERT_TRUE(Event("a"));
    ASSERT_TRUE(Event("b"));
    // Requests a and b fill the cap of two, so these five are refused. They share one warning,
    // which keeps a long outage from flooding the log.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Event("dropped"));
    EXPECT_EQ(http.sent.size(), 2u);
    EXPECT_EQ(harness.CountLogs(engine::LogType::Warning, "dropped"), 1u);

    // One place becomes free and c takes it, which ends the episode; the next refusal therefore
    // starts a new one, and the total rises to two warnings.
    http.RespondOk(0);
    EXPECT_TRUE(Event("c")) << "room again once one completed";
    EXPECT_FALSE(Event("dropped"));
    EXPECT_EQ(harness.CountLogs(engine::LogType::Warning, "dropped"), 2u) << "a new episode is logged again";
    EXPECT_TRUE(failures.empty()) << "a dropped request calls no callback";
}

TEST_F(BeaconlyticsApiSendTest, AMissingOrRefusingTransportDropsTheRequest) {
    // The transport itself turns the request down. It must not stay counted as in flight, or a few
    // refusals would use up the cap for good.
    http.refuseAll = true;
    EXPECT_FALSE(Event("a"));
    EXPECT_EQ(api.requestsInFlight(), 0u);
    api.SetHttpClient(nullptr);
    EXPECT_FALSE(Event("b"));
    // Nothing was sent between the refusal and the missing client, so both drops belong to one
    // episode and share its warning.
    EXPECT_EQ(harness.CountLogs(engine::LogType::Warning, "dropped"), 1u);
    EXPECT_TRUE(failures.empty());
}

TEST(BeaconlyticsResponse, RecordsTakeSensibleValuesFromOddAnswers) {
    std::string error;
    BeaconlyticsResponseNewSession session;
    // The reader is called without its namespace and is found through the types of its arguments.
    // A number becomes text ("12"), null becomes an empty string, and 99999999999 is above the
    // 32-bit maximum of 2147483647, so the default stays.
    ASSERT_TRUE(ReadBeaconlyticsResponse(Parse(R"({"GaID":12,"SeID":null,"SeNo":99999999999})"), session, error));
    EXPECT_EQ(session.GaID, "12");
    EXPECT_EQ(session.SeID, "");
    EXPECT_EQ(session.SeNo, 0) << "out of 32-bit range keeps the default";

    BeaconlyticsResponseHandleRemoteConfig config;
    // The keys differ from the record's names only in case, and the free-form values under rc are
    // taken over with their types.
    ASSERT_TRUE(ReadBeaconlyticsResponse(Parse(R"({"t":true,"exid":"A","EXIDX":"B","rc":{"speed":1.5,"name":"x"}})"), config, error));
    EXPECT_TRUE(config.T);
    EXPECT_EQ(config.ExID, "A");
    EXPECT_EQ(config.ExIDX, "B");
    EXPECT_EQ(config.Rc["speed"], 1.5);

    BeaconlyticsResponseHandleRemoteConfig odd;
    // Members of the wrong type do not fail the whole answer: "yes" is not a boolean and leaves
    // false, and an array in place of an object leaves Rc an empty object, so readers can look up
    // keys in it without checking its type.
    ASSERT_TRUE(ReadBeaconlyticsResponse(Parse(R"({"T":"yes","Rc":[1]})"), odd, error));
    EXPECT_FALSE(odd.T);
    EXPECT_TRUE(odd.Rc.is_object() && odd.Rc.empty());

    // Only a root that is not an object makes the read fail, and the reason is then returned
    // through error.
    EXPECT_FALSE(ReadBeaconlyticsResponse(Parse(R"("text")"), session, error));
    EXPECT_NE(error.find("not a JSON object"), std::string::npos);
}
