// The whole game against the local Beaconlytics backend over loopback HTTPS: a first launch, the
// tutorial and a level, with the backend healthy and with it failing in every way a network can,
// in which case the game still starts and plays, says once what failed, and leaks nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "content/scenes/BootstrapScene.h"
#include "engine/Json.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconBeaconlytics.h"
#include "tests/autoplay/GameFixture.h"
#include "tests/common/LoopbackHttps.h"

using namespace game;
using gk::test::GameFixture;
using gk::test::GameInstance;
using gk::test::LoopbackHttps;
using tools::Endpoint;
using tools::ServerFault;

namespace {

constexpr const char* REMOTE_KEY = "gridkeep_scenario_waves";
constexpr int REMOTE_VALUE = 42;
// Short, so that a server that never answers costs a test a second, not ten.
constexpr float REQUEST_TIMEOUT_SECONDS = 1.0f;

bool IsProblem(const engine::LogLine& line) {
    return line.type == engine::LogType::Warning || line.type == engine::LogType::Error ||
           line.type == engine::LogType::Exception;
}

// Every warning and error of the run (a healthy one has none).
std::vector<std::string> Problems(const engine::Harness& h) {
    std::vector<std::string> lines;
    for (const engine::LogLine& line : h.logs())
        if (IsProblem(line)) lines.push_back(line.text);
    return lines;
}

// Every line that contains one of `needles` (none may).
std::string LinesContaining(const engine::Harness& h, const std::vector<std::string>& needles) {
    std::string found;
    for (const engine::LogLine& line : h.logs())
        for (const std::string& needle : needles)
            if (!needle.empty() && line.text.find(needle) != std::string::npos) found += "[" + needle + "] " + line.text + "\n";
    return found;
}

// Steps frames at real time until the client has no request in flight (answers of the last events).
void SettleRequests(GameInstance& game, const beacon::BeaconBeaconlytics& client) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (client.api().requestsInFlight() > 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        game.h.Step(1, 0.01);
    }
}

class BeaconlyticsScenario : public GameFixture {
protected:
    // The content's SDK configuration pointed at `url` for both endpoints.
    void PointAt(const std::string& url, const std::string& caFile) {
        beacon::BeaconConfigObject& sdk = db.sdk();
        sdk.beaconlytics_isEnabled = true;
        sdk.beaconlytics_eventUrl = url;
        sdk.beaconlytics_apiUrl = url;
        sdk.beaconlytics_caFile = caFile;
        sdk.beaconlytics_requestTimeoutSeconds = REQUEST_TIMEOUT_SECONDS;
    }
    // The configuration's keys, tokens and other credentials: none may reach the log.
    std::vector<std::string> Secrets() const {
        const beacon::BeaconConfigObject& sdk = db.sdk();
        std::vector<std::string> secrets = {sdk.appsflyer_devKey,       sdk.gameanalytics_androidSecretKey,
                                            sdk.gameanalytics_androidGameKey, sdk.maxsdk_applovinSdkKey,
                                            sdk.facebook_clientToken,   sdk.facebook_appId,
                                            sdk.usercentrics_settingsId};
        for (const std::string& secret : secrets) EXPECT_FALSE(secret.empty()) << "the content should carry placeholder keys";
        return secrets;
    }
    // A launch played through the tutorial and the first level, the bootstrap at real time while the
    // backend is asked.
    autoplay::RunResult PlayTwoLevels(GameInstance& game) {
        game.startUpPacing = autoplay::StartUpPacing::WhileRequestsInFlight;
        autoplay::BotOptions bot;
        bot.playMeta = false;
        autoplay::RunResult run = game.Play(bot);
        EXPECT_TRUE(run.completed) << run.error << "\n" << game.ErrorLogs();
        EXPECT_EQ(run.report.levels.size(), 2u);
        for (const autoplay::LevelReport& level : run.report.levels) EXPECT_EQ(level.result, "won") << level.level;
        EXPECT_EQ(game.h.engine().activeScene().buildIndex(), MENU_SCENE);
        EXPECT_TRUE(beacon::Beacon::Exists() && beacon::Beacon::Instance().Initialized);
        return run;
    }
};

std::vector<std::string> EventNames(const std::vector<tools::StoredRow>& rows) {
    std::vector<std::string> names;
    for (const tools::StoredRow& row : rows) names.push_back(row.eventName);
    return names;
}

}  // namespace

TEST_F(BeaconlyticsScenario, AShortPlayIsStoredByTheBackendAndItsRemoteConfigurationApplied) {
    nlohmann::ordered_json remote = nlohmann::ordered_json::object();
    remote[REMOTE_KEY] = REMOTE_VALUE;
    LoopbackHttps backend(remote);
    PointAt(backend.baseUrl(), backend.caFile());
    GameInstance game(db);
    PlayTwoLevels(game);
    auto* client = game.h.engine().FindObjectOfType<beacon::BeaconBeaconlytics>();
    ASSERT_NE(client, nullptr);
    ASSERT_TRUE(client->ShouldExecute()) << gk::test::JoinedLines(Problems(game.h));
    SettleRequests(game, *client);

    // One first-open session; everything after it carries its identifiers.
    const auto sessions = backend.server().Rows(Endpoint::NewSession);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].appStatus, "first_open");
    const std::string seid = sessions[0].seid;
    EXPECT_FALSE(seid.empty());
    const auto remoteRequests = backend.server().Rows(Endpoint::HandleRemoteConfig);
    ASSERT_EQ(remoteRequests.size(), 1u);
    EXPECT_EQ(remoteRequests[0].seid, seid);
    const auto attributions = backend.server().Rows(Endpoint::HandleAttribution);
    ASSERT_EQ(attributions.size(), 1u);
    EXPECT_EQ(attributions[0].seid, seid);
    EXPECT_EQ(attributions[0].eventName, "Beacon_UA:Attribution");

    // The game's events: the tutorial and both levels started and completed, each labelled.
    const auto events = backend.server().Rows(Endpoint::CustomEvent);
    const std::vector<std::string> names = EventNames(events);
    for (const char* expected : {"Beacon_Progression:Tutorial_Start", "Beacon_Progression:Tutorial_Complete",
                                 "Beacon_Progression:Level_Start", "Beacon_Progression:Level_Complete"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected << "\n" << gk::test::JoinedLines(names);
    EXPECT_GE(std::count(names.begin(), names.end(), "Beacon_Progression:Level_Complete"), 2);
    for (const tools::StoredRow& event : events) {
        SCOPED_TRACE(event.body);
        EXPECT_EQ(event.seid, seid);
        EXPECT_TRUE(event.eventName.starts_with("Beacon_"));
        engine::JsonValue data;
        std::string error;
        ASSERT_TRUE(engine::ParseJson(event.eventData, data, error)) << error;
        EXPECT_TRUE(data.contains("beaconLifetime"));
    }

    // Every request the server saw was well formed and stored.
    EXPECT_EQ(backend.server().receivedCount(), sessions.size() + remoteRequests.size() + attributions.size() + events.size());

    // The served value reaches the game through the facade.
    EXPECT_EQ(beacon::Beacon::Instance().REMOTECONFIG_Get<int>(REMOTE_KEY, -1), REMOTE_VALUE);
    EXPECT_EQ(beacon::Beacon::Instance().REMOTECONFIG_Get<int>("not_served", -1), -1);

    // Nothing failed, and neither the keys nor the session's or the device's identifiers were logged.
    EXPECT_EQ(gk::test::JoinedLines(Problems(game.h)), "");
    std::vector<std::string> leaks = Secrets();
    leaks.insert(leaks.end(), {sessions[0].gaid, seid, client->session().BuID, client->session().DeID,
                               client->session().GeID, client->deviceFacts().deviceUniqueIdentifier});
    EXPECT_EQ(LinesContaining(game.h, leaks), "");
    EXPECT_TRUE(game.h.HasLog("NewSession GaID: (hidden)"));
}

// ---- Faults ----------------------------------------------------------------------------------------

namespace {

// Where the game is pointed: the loopback server, a port nobody listens on, or the server's port
// over plain http.
enum class Target { Server, RefusedPort, PlainHttp };
// What the server presents, and what the game trusts.
enum class Certificate { Trusted, FromAnUntrustedAuthority, ForAnotherHost };
// Which endpoints misbehave: all of them, or only those used once the session is open.
enum class FaultOn { EveryEndpoint, RemoteConfig, Events };

struct FaultCase {
    const char* name;
    Target target;
    Certificate certificate;
    ServerFault fault;
    FaultOn on;
    const char* logged;  // a fragment of the one warning that says what failed; null: nothing fails
};

std::ostream& operator<<(std::ostream& out, const FaultCase& c) { return out << c.name; }

using Kind = ServerFault::Kind;
const FaultCase FAULTS[] = {
    {"ConnectionRefused", Target::RefusedPort, Certificate::Trusted, {}, FaultOn::EveryEndpoint, "Failed to connect"},
    {"ServerNeverAnswers", Target::Server, Certificate::Trusted, {Kind::Hang}, FaultOn::EveryEndpoint, "timed out"},
    {"Http500", Target::Server, Certificate::Trusted, {Kind::ServerError}, FaultOn::EveryEndpoint, "HTTP 500"},
    {"BodyNotJson", Target::Server, Certificate::Trusted, {Kind::InvalidBody}, FaultOn::EveryEndpoint, "not JSON"},
    {"UntrustedCertificateAuthority", Target::Server, Certificate::FromAnUntrustedAuthority, {}, FaultOn::EveryEndpoint,
     "certificate"},
    {"CertificateForAnotherHost", Target::Server, Certificate::ForAnotherHost, {}, FaultOn::EveryEndpoint,
     "subject name"},
    {"SlowServerWithinTheTimeOut", Target::Server, Certificate::Trusted, {Kind::Delay, 300}, FaultOn::EveryEndpoint, nullptr},
    {"PlainHttpBaseUrl", Target::PlainHttp, Certificate::Trusted, {}, FaultOn::EveryEndpoint, "must be https"},
    {"RemoteConfigurationFails", Target::Server, Certificate::Trusted, {Kind::ServerError}, FaultOn::RemoteConfig,
     "RefreshRemoteConfigs error"},
    {"EventsFailAfterTheSession", Target::Server, Certificate::Trusted, {Kind::ServerError}, FaultOn::Events, "HTTP 500"},
    {"EventsNeverAnsweredAfterTheSession", Target::Server, Certificate::Trusted, {Kind::Hang}, FaultOn::Events,
     "timed out"},
};

class BeaconlyticsFault : public BeaconlyticsScenario, public ::testing::WithParamInterface<FaultCase> {};

}  // namespace

TEST_P(BeaconlyticsFault, TheGameStartsAndPlaysAndTheFailureIsLoggedOnceWithoutSecrets) {
    const FaultCase& c = GetParam();
    LoopbackHttps backend(nlohmann::ordered_json::object(), c.certificate == Certificate::ForAnotherHost
                                                                 ? gk::test::ServedCertificate::ForOtherHost
                                                                 : gk::test::ServedCertificate::ForThisHost);
    const std::vector<Endpoint> faulty = c.on == FaultOn::EveryEndpoint
                                             ? std::vector<Endpoint>{Endpoint::NewSession, Endpoint::HandleRemoteConfig,
                                                                     Endpoint::HandleAttribution, Endpoint::CustomEvent}
                                         : c.on == FaultOn::RemoteConfig ? std::vector<Endpoint>{Endpoint::HandleRemoteConfig}
                                                                         : std::vector<Endpoint>{Endpoint::HandleAttribution,
                                                                                                 Endpoint::CustomEvent};
    for (Endpoint endpoint : faulty) backend.server().SetFault(endpoint, c.fault);
    const std::string& caFile =
        c.certificate == Certificate::FromAnUntrustedAuthority ? backend.untrustedCaFile() : backend.caFile();
    switch (c.target) {
        case Target::Server: PointAt(backend.baseUrl(), caFile); break;
        case Target::RefusedPort: PointAt(fmt::format("https://127.0.0.1:{}", gk::test::UnusedLoopbackPort()), caFile); break;
        case Target::PlainHttp: PointAt(fmt::format("http://127.0.0.1:{}", backend.port()), caFile); break;
    }
    GameInstance game(db);
    PlayTwoLevels(game);
    EXPECT_FALSE(game.h.HasLog("did not finish within")) << "no start-up step should need its bound";
    if (auto* client = game.h.engine().FindObjectOfType<beacon::BeaconBeaconlytics>()) SettleRequests(game, *client);

    // One line in the whole run, naming the backend and what failed, however many events followed.
    const std::vector<std::string> problems = Problems(game.h);
    if (c.logged) {
        ASSERT_EQ(problems.size(), 1u) << gk::test::JoinedLines(problems);
        EXPECT_NE(problems[0].find("Beaconlytics"), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(c.logged), std::string::npos) << problems[0];
    } else {
        EXPECT_EQ(gk::test::JoinedLines(problems), "");
    }
    const bool sessionOpens = c.target == Target::Server && c.certificate == Certificate::Trusted &&
                              (c.on != FaultOn::EveryEndpoint || c.fault.kind == Kind::Delay);
    EXPECT_EQ(backend.server().RowCount(Endpoint::NewSession), sessionOpens ? 1u : 0u);
    if (!sessionOpens || c.on == FaultOn::Events) {
        EXPECT_EQ(backend.server().RowCount(Endpoint::CustomEvent), 0u);
    }
    if (c.target == Target::PlainHttp) {
        EXPECT_EQ(backend.server().receivedCount(), 0u) << "nothing goes out in the clear";
    }
    // A remote value the game asks for falls back to its default.
    EXPECT_EQ(beacon::Beacon::Instance().REMOTECONFIG_Get<int>(REMOTE_KEY, -1), -1);

    std::vector<std::string> leaks = Secrets();
    if (auto* client = game.h.engine().FindObjectOfType<beacon::BeaconBeaconlytics>()) {
        leaks.push_back(client->deviceFacts().deviceUniqueIdentifier);
        leaks.insert(leaks.end(), {client->session().GaID, client->session().SeID, client->session().DeID});
    }
    EXPECT_EQ(LinesContaining(game.h, leaks), "");
}

INSTANTIATE_TEST_SUITE_P(Backend, BeaconlyticsFault, ::testing::ValuesIn(FAULTS),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });
