// The advertising-identifier stand-in's configured answers.
#include "platform/AdvertisingIdClient.h"

#include <utility>

namespace platform {

namespace {
// Answers identifier queries from two shared variables: Configure replaces the settings and
// restarts the count, and GetAdvertisingIdInfo turns the current mode into a result or an
// exception.
AdvertisingIdSettings g_settings;
int g_queries = 0;
}  // namespace

AdvertisingIdClient::Info AdvertisingIdClient::GetAdvertisingIdInfo() {
    // Counted before the switch, so a query that ends in the exception is included.
    ++g_queries;
    switch (g_settings.mode) {
        case AdvertisingIdMode::Available: return {g_settings.id, false};
        case AdvertisingIdMode::Limited: return {"00000000-0000-0000-0000-000000000000", true};
        // Leaves the switch for the throw below, which also ends the function for a value outside
        // the enumerators.
        case AdvertisingIdMode::Throws: break;
    }
    throw AdvertisingIdError("advertising identifier service unavailable");
}

void AdvertisingIdClient::Configure(AdvertisingIdSettings settings) {
    g_settings = std::move(settings);
    g_queries = 0;
}

const AdvertisingIdSettings& AdvertisingIdClient::settings() { return g_settings; }

int AdvertisingIdClient::queryCount() { return g_queries; }

}  // namespace platform
