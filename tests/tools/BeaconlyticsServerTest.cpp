// The local Beaconlytics backend on its own: answers, stored rows, refused requests, faults, two
// clients at once, and the --dump summary of the executable.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/common/LoopbackHttps.h"
#include "tools/beaconlytics-server/BeaconlyticsServer.h"

using gk::test::LoopbackHttps;
using nlohmann::json;
using tools::Endpoint;

namespace {

// The client trusts the backend's own CA file and keeps certificate checks on, so each request
// also proves the TLS set-up. The read time-out bounds how long a silent server can hold a test;
// the fault test shortens it.
std::unique_ptr<httplib::SSLClient> Client(const LoopbackHttps& backend, time_t readTimeoutSeconds = 5) {
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", backend.port());
    client->set_ca_cert_path(backend.caFile());
    client->enable_server_certificate_verification(true);
    client->set_read_timeout(readTimeoutSeconds, 0);
    return client;
}

std::string EventBody(const std::string& name, const json& data = json::object()) {
    // The event data is JSON text inside JSON, hence the two dumps: {"value":1.5} travels as the
    // string "{\"value\":1.5}". Plain json sorts its keys, so building the same event twice gives
    // identical bytes, which the stored-body comparisons rely on.
    return json{{"gaid", "ga-1"}, {"seid", "se-1"}, {"event_name", name}, {"event_data", data.dump()}}.dump();
}

std::string SessionBody(const std::string& device, const std::string& status = "first_open") {
    // ordered_json keeps the members as written here instead of sorting them, and the null
    // advertising id is part of a body the server has to accept.
    nlohmann::ordered_json body = {{"event_name", "Beacon_App:New_Session"},
                                   {"event_data", json{{"appStatus", status}}.dump()},
                                   {"game_id", "game-7"},
                                   {"platform", "Linux"},
                                   {"build_version", "1.2.0"},
                                   {"build_guid", "guid-1"},
                                   {"device_unique_identifier", device},
                                   {"advertising_id", nullptr}};
    return body.dump();
}

// Every member is a string, even seno, although newSession answers SeNo as a number.
const std::string REMOTE_CONFIG_BODY =
    json{{"gaid", "ga-1"}, {"buid", "bu-1"}, {"deid", "de-1"}, {"geid", "ge-1"}, {"seid", "se-1"}, {"seno", "1"},
         {"platform", "Linux"}, {"build_version", "1.2.0"}}
        .dump();

// The raw bodies stored in one table, in arrival order, read straight from the database file.
std::vector<std::string> StoredBodies(const std::string& dbPath, const std::string& table) {
    std::vector<std::string> bodies;
    sqlite3* db = nullptr;
    // Read-only mode fails on a missing file instead of creating one. Any failure here ends in an
    // empty list, which the callers notice because they expect at least one row.
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        // SQLite cannot bind a table name as a parameter, so it is joined into the text; the
        // callers pass fixed names.
        const std::string sql = "SELECT body FROM " + table + " ORDER BY id";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                // SQLite owns this text only until the next step or finalize, so it is copied into
                // a string at once.
                bodies.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            }
        }
        // Finalized before the close, because sqlite3_close refuses to close a connection with an
        // open statement. A statement that was never prepared is null, which finalize ignores.
        sqlite3_finalize(statement);
    }
    // Also reached when opening failed, since SQLite usually hands out a handle even then and it
    // has to be released.
    sqlite3_close(db);
    return bodies;
}

// Lets a test claim that nothing at all was stored. A new endpoint must be added to this sum, or
// such checks would overlook its rows.
size_t TotalRows(tools::BeaconlyticsServer& server) {
    return server.RowCount(Endpoint::NewSession) + server.RowCount(Endpoint::HandleRemoteConfig) +
           server.RowCount(Endpoint::HandleAttribution) + server.RowCount(Endpoint::CustomEvent);
}

}  // namespace

TEST(BeaconlyticsServer, EveryEndpointAnswersAsTheProtocolSaysAndStoresTheBodyVerbatim) {
    // These values are the remote config the backend serves; they are expected back under "Rc"
    // below.
    LoopbackHttps backend(nlohmann::ordered_json{{"difficulty", 2}, {"banner", "on"}});
    auto client = Client(backend);

    auto session = client->Post("/v1/newSession", SessionBody("device-a"), "application/json");
    // A result is empty when no response arrived at all, so this has to hold before status or body
    // is read.
    ASSERT_TRUE(session) << httplib::to_string(session.error());
    EXPECT_EQ(session->status, 200);
    const json ids = json::parse(session->body);
    for (const char* key : {"GaID", "BuID", "DeID", "GeID", "SeID"}) EXPECT_TRUE(ids[key].is_string()) << key;
    EXPECT_EQ(ids["SeNo"], 1);

    auto config = client->Post("/v1/handleRemoteConfig", REMOTE_CONFIG_BODY, "application/json");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->status, 200);
    const json answer = json::parse(config->body);
    EXPECT_TRUE(answer["T"].is_boolean());
    EXPECT_TRUE(answer["ExID"].is_string());
    EXPECT_TRUE(answer["ExIDX"].is_string());
    // Both sides are plain json, so member order plays no part. The extra parentheses keep the
    // commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(answer["Rc"], (json{{"difficulty", 2}, {"banner", "on"}}));

    const std::string attribution = EventBody("Beacon_UA:Attribution", {{"value", {{"media_source", "organic"}}}, {"type", "success"}});
    const std::string event = EventBody("Beacon_Custom:daily_claimed", {{"value", 1.5}, {"beaconLifetime", 42}});
    for (const auto& [path, body] : {std::pair{"/v1/handleAttribution", attribution}, std::pair{"/v1/customEvent", event}}) {
        auto result = client->Post(path, body, "application/json");
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 200) << path;
        EXPECT_EQ(json::parse(result->body), json::object()) << path;
    }

    // Comparing whole lists proves one row per table and the exact bytes: a body parsed and dumped
    // again with sorted keys would start with advertising_id, not event_name. The server is still
    // running, so the rows must already be visible to a second connection.
    EXPECT_EQ(StoredBodies(backend.dbPath(), "sessions"), std::vector<std::string>{SessionBody("device-a")});
    EXPECT_EQ(StoredBodies(backend.dbPath(), "remote_config_requests"), std::vector<std::string>{REMOTE_CONFIG_BODY});
    EXPECT_EQ(StoredBodies(backend.dbPath(), "attributions"), std::vector<std::string>{attribution});
    EXPECT_EQ(StoredBodies(backend.dbPath(), "custom_events"), std::vector<std::string>{event});
}

TEST(BeaconlyticsServer, IdentifiersStayPerDeviceWhileTheSessionIdAndNumberMoveOn) {
    LoopbackHttps backend;
    auto client = Client(backend);
    // The lambda returns a value, so it uses EXPECT and hands back a null json when no answer
    // came.
    auto post = [&](const std::string& device, const std::string& status) {
        auto result = client->Post("/v1/newSession", SessionBody(device, status), "application/json");
        EXPECT_TRUE(result && result->status == 200);
        return result ? json::parse(result->body) : json();
    };
    const json first = post("device-a", "first_open");
    const json again = post("device-a", "re_open");
    // Posted third on purpose: a counter shared by all devices would give this one 3 instead of
    // the 1 expected below.
    const json other = post("device-b", "first_open");

    EXPECT_EQ(again["GaID"], first["GaID"]);
    EXPECT_EQ(again["DeID"], first["DeID"]);
    EXPECT_EQ(again["GeID"], first["GeID"]);
    // Only the session's own values move on: the second start of device-a gets a new SeID and SeNo
    // 2, while the identifiers above stay.
    EXPECT_NE(again["SeID"], first["SeID"]);
    EXPECT_EQ(again["SeNo"], 2);
    EXPECT_NE(other["DeID"], first["DeID"]);
    EXPECT_EQ(other["SeNo"], 1);
}

TEST(BeaconlyticsServer, BadRequestsGetA4xxJsonErrorAndStoreNothing) {
    LoopbackHttps backend;
    auto client = Client(backend);
    // The blob alone is 71,680 characters. The body is otherwise well formed, so its size is the
    // only ground for refusal and the answer must be 413, not 400.
    const std::string oversized = EventBody("Beacon_Custom:big", {{"blob", std::string(70 * 1024, 'x')}});
    struct Case {
        const char* name;
        const char* method;
        const char* path;
        std::string body;
        int status;
    };
    // The PUT and unknown-path rows carry a valid event, so the 405 and 404 can only come from the
    // method or the path. The "[]" row is valid JSON text, but not the object that event_data must
    // hold.
    const std::vector<Case> cases = {
        {"not JSON", "POST", "/v1/customEvent", "{\"gaid\": ", 400},
        {"not an object", "POST", "/v1/customEvent", "[1, 2]", 400},
        {"a number member", "POST", "/v1/customEvent", R"({"gaid":"g","seid":"s","event_name":"e","event_data":"{}","n":3})", 400},
        {"a missing member", "POST", "/v1/customEvent", R"({"gaid":"g","event_name":"e","event_data":"{}"})", 400},
        {"event_data not an object", "POST", "/v1/customEvent", R"({"gaid":"g","seid":"s","event_name":"e","event_data":"[]"})", 400},
        {"session without a device", "POST", "/v1/newSession", R"({"event_name":"e","event_data":"{}","game_id":"g"})", 400},
        {"invalid UTF-8", "POST", "/v1/customEvent", "{\"gaid\":\"\xff\xfe\",\"seid\":\"s\",\"event_name\":\"e\",\"event_data\":\"{}\"}", 400},
        {"oversized body", "POST", "/v1/customEvent", oversized, 413},
        {"GET", "GET", "/v1/newSession", "", 405},
        {"PUT", "PUT", "/v1/customEvent", EventBody("Beacon_Custom:x"), 405},
        {"DELETE", "DELETE", "/v1/customEvent", "", 405},
        {"unknown path", "POST", "/v1/deleteEverything", EventBody("Beacon_Custom:x"), 404},
        {"no version", "POST", "/customEvent", EventBody("Beacon_Custom:x"), 404},
    };
    for (const Case& c : cases) {
        // Adds the row's name to any failure below, which would otherwise not tell which case it
        // came from.
        SCOPED_TRACE(c.name);
        // Made a std::string so that == compares the text; on two char pointers it would compare
        // addresses.
        const std::string method = c.method;
        httplib::Result result = method == "POST"  ? client->Post(c.path, c.body, "application/json")
                                 : method == "PUT" ? client->Put(c.path, c.body, "application/json")
                                 : method == "GET" ? client->Get(c.path)
                                                   : client->Delete(c.path);
        ASSERT_TRUE(result) << httplib::to_string(result.error());
        EXPECT_EQ(result->status, c.status);
        // With exceptions switched off, a body that is not JSON becomes a discarded value, so the
        // next check fails and prints it instead of the parser throwing.
        const json error = json::parse(result->body, nullptr, false);
        ASSERT_TRUE(error.is_object()) << result->body;
        EXPECT_TRUE(error["error"].is_string()) << result->body;
    }
    // Checked once after the whole table, so a single stored row from any case fails the test.
    EXPECT_EQ(TotalRows(backend.server()), 0u);
}

TEST(BeaconlyticsServer, SqlLookingTextIsStoredVerbatimAndHarmless) {
    LoopbackHttps backend;
    auto client = Client(backend);
    // Pasted unescaped into an INSERT, this name would end the quoted value and drop the table;
    // bound as a value it is only text.
    const std::string name = "Beacon_Custom:x'); DROP TABLE custom_events; --";
    const std::string body = EventBody(name, {{"note", "\"; DELETE FROM sessions; SELECT '"}, {"emoji", "\u00e9\u4e2d"}});
    // Gives the sessions table a row, so the DELETE text in the note would have something to
    // remove; the count of 1 below shows it is still there.
    ASSERT_TRUE(client->Post("/v1/newSession", SessionBody("device-a"), "application/json"));
    auto result = client->Post("/v1/customEvent", body, "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    // A second event after the odd one shows that its table still exists and takes rows.
    auto second = client->Post("/v1/customEvent", EventBody("Beacon_Custom:after"), "application/json");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->status, 200);

    EXPECT_EQ(StoredBodies(backend.dbPath(), "custom_events"), (std::vector<std::string>{body, EventBody("Beacon_Custom:after")}));
    EXPECT_EQ(backend.server().RowCount(Endpoint::NewSession), 1u);
    // The summary lists each event name with its count, so the whole name must come back
    // unchanged, quotes and all.
    EXPECT_NE(backend.server().Summary().find(name + ": 1"), std::string::npos);
}

TEST(BeaconlyticsServer, TwoClientsAtOnceAreBothServedAndStored) {
    LoopbackHttps backend;
    constexpr int EACH = 15;
    // Each thread counts in its own element, so the counters need no lock.
    std::array<int, 2> answered{};
    std::vector<std::thread> clients;
    for (int c = 0; c < 2; ++c) {
        // The index is captured by value because the loop goes on changing it; the rest is
        // captured by reference and outlives the threads, which are joined below.
        clients.emplace_back([&, c] {
            // One client per thread keeps two separate connections open, which is what makes the
            // server handle them side by side.
            auto client = Client(backend);
            for (int i = 0; i < EACH; ++i) {
                auto result = client->Post("/v1/customEvent", EventBody("Beacon_Custom:c" + std::to_string(c)), "application/json");
                if (result && result->status == 200) ++answered[static_cast<size_t>(c)];
            }
        });
    }
    // The counters may be read only after both joins, which also make the threads' writes visible
    // here.
    for (std::thread& client : clients) client.join();
    EXPECT_EQ(answered, (std::array<int, 2>{EACH, EACH}));
    // Two clients with 15 events each must leave 30 rows; fewer would mean that an answered event
    // was lost.
    EXPECT_EQ(backend.server().RowCount(Endpoint::CustomEvent), static_cast<size_t>(2 * EACH));
}

TEST(BeaconlyticsServer, ScriptedFaultsAnswerAsToldAndOnlyTheDelayStores) {
    LoopbackHttps backend;
    tools::BeaconlyticsServer& server = backend.server();
    // One second keeps the hanging request short while leaving ample time for the 150 ms delay.
    auto client = Client(backend, 1);

    // Faults are set per endpoint and stay until replaced, so each step scripts another endpoint;
    // this one is overwritten by the delay further down.
    server.SetFault(Endpoint::CustomEvent, *tools::ParseServerFault("500"));
    auto failed = client->Post("/v1/customEvent", EventBody("Beacon_Custom:a"), "application/json");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 500);

    server.SetFault(Endpoint::NewSession, *tools::ParseServerFault("invalid-json"));
    auto garbled = client->Post("/v1/newSession", SessionBody("device-a"), "application/json");
    ASSERT_TRUE(garbled);
    EXPECT_EQ(garbled->status, 200);
    // The fault spoils only the body: the transport works and the status is 200, so a client has
    // to notice the bad JSON by itself.
    EXPECT_TRUE(json::parse(garbled->body, nullptr, false).is_discarded());

    server.SetFault(Endpoint::HandleAttribution, *tools::ParseServerFault("hang"));
    auto hung = client->Post("/v1/handleAttribution", EventBody("Beacon_UA:Attribution"), "application/json");
    EXPECT_FALSE(hung);  // the client's 1 s read time-out ends it
    // Covers the three faults so far: the 500, the garbled answer and the hang each leave no row.
    EXPECT_EQ(TotalRows(server), 0u);

    // Replaces the 500 on this endpoint. The request above is still held by the server, so a good
    // answer here also shows that one hanging request does not block the others.
    server.SetFault(Endpoint::CustomEvent, *tools::ParseServerFault("delay:150"));
    auto delayed = client->Post("/v1/customEvent", EventBody("Beacon_Custom:b"), "application/json");
    ASSERT_TRUE(delayed);
    EXPECT_EQ(delayed->status, 200);
    EXPECT_EQ(server.RowCount(Endpoint::CustomEvent), 1u);

    // The request still hanging is released when the server stops (the fixture's destructor).
}

TEST(BeaconlyticsServer, FaultTextsParse) {
    using Kind = tools::ServerFault::Kind;
    EXPECT_EQ(tools::ParseServerFault("500")->kind, Kind::ServerError);
    EXPECT_EQ(tools::ParseServerFault("invalid-json")->kind, Kind::InvalidBody);
    EXPECT_EQ(tools::ParseServerFault("hang")->kind, Kind::Hang);
    EXPECT_EQ(tools::ParseServerFault("delay:250")->delayMs, 250);
    // The text must match in full: an unknown code, a missing, negative or trailing-letter delay
    // and a wrong capital are all refused.
    for (const char* bad : {"", "404", "delay:", "delay:-5", "delay:2x", "Hang"}) EXPECT_FALSE(tools::ParseServerFault(bad)) << bad;
    EXPECT_EQ(tools::EndpointFromName("handleRemoteConfig"), Endpoint::HandleRemoteConfig);
    // Endpoint names come without the version prefix that the request paths carry.
    EXPECT_FALSE(tools::EndpointFromName("v1/customEvent"));
}

TEST(BeaconlyticsServer, DumpPrintsCountsSessionsAndEventNames) {
    // Declared outside the block so that the path outlives the backend and can be tried again once
    // its directory is gone.
    std::string dbPath;
    {
        LoopbackHttps backend;
        dbPath = backend.dbPath();
        auto client = Client(backend);
        ASSERT_TRUE(client->Post("/v1/newSession", SessionBody("device-a"), "application/json"));
        for (const char* name : {"Beacon_Custom:daily_claimed", "Beacon_Progression:Level_Start", "Beacon_Custom:daily_claimed"}) {
            ASSERT_TRUE(client->Post("/v1/customEvent", EventBody(name), "application/json"));
        }
        // Stopped but not yet destroyed: the server is done with the database, while the file
        // still exists for the other process to read.
        backend.server().Stop();

        // The single quotes keep the path one shell word, and 2>&1 brings error messages into the
        // output that a failure prints.
        FILE* pipe = popen((std::string(GK_BEACONLYTICS_SERVER) + " --dump --db '" + dbPath + "' 2>&1").c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        std::array<char, 512> buffer{};
        while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
        // The pipe is read to its end first, since a child blocked on a full pipe would never
        // exit; pclose then waits for it and returns its exit status.
        EXPECT_EQ(pclose(pipe), 0) << output;
        // Three events with one name sent twice give a total of 3 and counts of 2 and 1. The
        // session line stops at "se-" because the rest of the id is made by the server.
        for (const char* expected : {"sessions: 1\n", "remote_config_requests: 0\n", "custom_events: 3\n",
                                     "Beacon_Custom:daily_claimed: 2\n", "Beacon_Progression:Level_Start: 1\n",
                                     "game-7 Linux 1.2.0 first_open se-"}) {
            EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
        }
    }
    // The temporary directory is gone now: --dump refuses a missing database instead of creating one.
    const int status = std::system((std::string(GK_BEACONLYTICS_SERVER) + " --dump --db '" + dbPath + "' > /dev/null 2>&1").c_str());
    // The same command returned 0 above, so a failure now comes from the missing database and not
    // from the executable.
    EXPECT_NE(status, 0);
}
