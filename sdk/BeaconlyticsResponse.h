// The Beaconlytics backend's answers as records, read from JSON with keys matched without regard
// to case.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Json.h"

namespace beacon {

// Error is filled by the client itself when a request fails (transport error, HTTP error status,
// or a body that is not a JSON object).
struct BeaconlyticsResponse {
    std::string Error;
};

// The identifiers the backend assigns to a new session.
struct BeaconlyticsResponseNewSession : BeaconlyticsResponse {
    std::string GaID;
    std::string BuID;
    std::string DeID;
    std::string GeID;
    std::string SeID;
    int32_t SeNo = 0;
};

struct BeaconlyticsResponseHandleRemoteConfig : BeaconlyticsResponse {
    bool T = false;
    std::string ExID;
    std::string ExIDX;
    nlohmann::json Rc = nlohmann::json::object();  // string -> any JSON value
};

struct BeaconlyticsResponseCustomEvent : BeaconlyticsResponse {};
struct BeaconlyticsResponseHandleAttribution : BeaconlyticsResponse {};

// Fill a record from a parsed body. A body that is not a JSON object fails (false, with `error`).
// A member of the wrong type keeps the field's default: a string field also takes an integer as
// its decimal text, SeNo also takes a string of digits; nothing here throws.
[[nodiscard]] bool ReadBeaconlyticsResponse(const engine::JsonValue& body, BeaconlyticsResponseNewSession& out, std::string& error);
[[nodiscard]] bool ReadBeaconlyticsResponse(const engine::JsonValue& body, BeaconlyticsResponseHandleRemoteConfig& out, std::string& error);
// The content of these two answers is ignored; they must still be JSON objects.
[[nodiscard]] bool ReadBeaconlyticsResponse(const engine::JsonValue& body, BeaconlyticsResponseCustomEvent& out, std::string& error);
[[nodiscard]] bool ReadBeaconlyticsResponse(const engine::JsonValue& body, BeaconlyticsResponseHandleAttribution& out, std::string& error);

}  // namespace beacon
