// The local Beaconlytics backend's database: every received session, remote-configuration request,
// attribution and custom event, each as one row with its key columns and the raw body verbatim.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace tools {

// The identifiers a new session is given; stable per game, build and device, the session id and
// number new every time.
struct SessionIds {
    std::string gaid, buid, deid, geid, seid;
    int32_t seno = 0;
};

// One stored row of a table, its key columns as stored (empty for a column the table lacks).
struct StoredRow {
    std::string gaid, seid;
    std::string eventName;  // attributions and custom events
    std::string eventData;  // the "event_data" text as received
    std::string appStatus;  // sessions: "first_open" or "re_open"
    std::string body;       // the request body, verbatim
};

struct StoreCounts {
    int64_t sessions = 0;
    int64_t remoteConfigRequests = 0;
    int64_t attributions = 0;
    int64_t customEvents = 0;
};

// Not thread-safe: the server serialises its calls. Every Add is one transaction with parameterised
// statements only; a failed Add stores nothing and returns false with the reason in `error`.
class BeaconlyticsStore {
public:
    enum class OpenMode { Create, ExistingReadOnly };

    // Null with the reason in `error` when the file cannot be opened (or, read-only, does not exist).
    static std::unique_ptr<BeaconlyticsStore> Open(const std::string& path, OpenMode mode, std::string& error);
    ~BeaconlyticsStore();
    BeaconlyticsStore(const BeaconlyticsStore&) = delete;
    BeaconlyticsStore& operator=(const BeaconlyticsStore&) = delete;

    // `body` is the parsed form of `raw`; its members are strings or null.
    [[nodiscard]] bool AddSession(const nlohmann::json& body, const std::string& raw, SessionIds& ids, std::string& error);
    [[nodiscard]] bool AddRemoteConfigRequest(const nlohmann::json& body, const std::string& raw, std::string& error);
    [[nodiscard]] bool AddAttribution(const nlohmann::json& body, const std::string& raw, std::string& error);
    [[nodiscard]] bool AddCustomEvent(const nlohmann::json& body, const std::string& raw, std::string& error);

    [[nodiscard]] StoreCounts Counts() const;
    // Every row of a table in the order received: "sessions", "remote_config_requests",
    // "attributions" or "custom_events" (any other name reads nothing).
    [[nodiscard]] std::vector<StoredRow> Rows(const std::string& table) const;
    // What the database holds, for people: counts per table, the sessions, the event names with
    // their counts.
    [[nodiscard]] std::string Summary() const;

private:
    explicit BeaconlyticsStore(sqlite3* db) : db_(db) {}
    [[nodiscard]] bool AddEventRow(const char* table, const nlohmann::json& body, const std::string& raw, std::string& error);

    sqlite3* db_ = nullptr;
};

}  // namespace tools
