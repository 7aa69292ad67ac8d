// The shapes the SDK facade and its service adapters exchange: the privacy bundle, parameter maps,
// callbacks and the advertisement reports of the mediation adapter.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Routine.h"

namespace engine {
class Transform;
}

namespace beacon {

// "map string -> object": members keep their insertion order and their JSON types.
using Parameters = nlohmann::ordered_json;

using SuccessCallback = std::function<void()>;
using FailCallback = std::function<void(const std::string& error)>;

// The six privacy arguments every adapter's initialiser receives, read from the facade's privacy
// slots at the moment a step calls out (Beacon::MakePrivacyBundle). Every function is set: an
// empty slot is replaced by its default (consent false, user id "-1", every flag false).
struct PrivacyBundle {
    std::function<std::string()> getUserId;
    std::function<bool(const std::string& dpsTemplateIdOrName)> getConsentByDpsTemplateIdOrName;
    std::function<bool()> getCcpaFlag;
    std::function<bool()> getCoppaFlag;
    std::function<bool()> getAttFlag;
    engine::Transform* transform = nullptr;  // the facade's own scene object, valid during the call
};

// A routine that an asynchronous initialiser hands to the pipeline, which runs it to its end.
// Takes the bundle by value: a routine outlives the call that started it.
using PrivacyRoutine = std::function<engine::Routine(PrivacyBundle)>;

// Per mediated network that answered a load: its name and latency.
using LatencyMap = std::vector<std::pair<std::string, int64_t>>;

// What the mediation adapter reports to Beaconlytics for a revenue or a successful display.
struct AdRevenueReport {
    std::string platform;  // "MAX"
    std::string adType;
    std::string adUnitId;
    std::string placement;
    std::string precision;
    std::string network;
    std::string networkPlacement;
    double revenue = 0;
    std::string dspName;
    std::string creativeId;
    std::string waterfallName;
    std::string testName;
    int64_t latency = 0;  // milliseconds
    LatencyMap latencyNetwork;
};

// What the mediation adapter reports to Beaconlytics for a failed display of a rewarded advertisement.
struct AdDisplayFailReport {
    std::string platform;  // "MAX"
    std::string adType;
    std::string adUnitId;
    std::string placement;
    std::string network;
    std::string networkPlacement;
    std::string dspName;
    std::string creativeId;
    std::string waterfallName;
    std::string testName;
    int64_t latency = 0;
    std::string errorCode;
    std::string errorDescription;
};

// The service adapters' common interface.
class IBeaconThirdPartySdk {
public:
    virtual ~IBeaconThirdPartySdk() = default;
    // The consent-service identifier under which this adapter's consent is looked up.
    virtual std::string DpsTemplateIdOrName() const = 0;
    virtual void Initialize(const PrivacyBundle& privacy) = 0;
};

class IBeaconThirdPartySdkAsyncInitialization : public IBeaconThirdPartySdk {
public:
    virtual engine::Routine InitializeAsync(PrivacyBundle privacy) = 0;
};

}  // namespace beacon
