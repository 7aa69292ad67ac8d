// A local stand-in for the platform's advertising-identifier service, which tells whether the user
// limited ad tracking and, if not, the advertising identifier.
//
// Implements: the two answers, and a failing service (the query throws), chosen by configuration.
// Deliberately not: identifier resets or the asynchronous connection a real service needs.
// Main thread; the configuration is process-wide so that tests and the launch options set it once.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

enum class AdvertisingIdMode {
    Available,  // tracking allowed; the configured identifier is returned
    Limited,    // the user limited ad tracking; the identifier reads as zeros
    Throws,     // the service is unavailable: every query throws AdvertisingIdError
};

struct AdvertisingIdSettings {
    AdvertisingIdMode mode = AdvertisingIdMode::Available;
    std::string id = "38400000-8cf0-11bd-b23e-10b96e40000d";
};

class AdvertisingIdError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AdvertisingIdClient {
public:
    struct Info {
        std::string id;
        bool limitAdTrackingEnabled = false;
        const std::string& getId() const { return id; }
        bool isLimitAdTrackingEnabled() const { return limitAdTrackingEnabled; }
    };

    // Throws AdvertisingIdError when the service is configured to fail.
    static Info GetAdvertisingIdInfo();

    static void Configure(AdvertisingIdSettings settings);
    static const AdvertisingIdSettings& settings();
    // Queries answered or failed since the last Configure (tests check who asks).
    static int queryCount();
};

}  // namespace platform
