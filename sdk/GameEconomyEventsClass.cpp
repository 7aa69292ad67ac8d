// Economy fan-out.
#include "sdk/GameEconomyEventsClass.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconEnvironment.h"

namespace beacon {

// Passes a currency change to the subscribers of the facade's economy list, between a start and an
// end log line. The four public methods differ only in the operation name they give to Raise,
// which returns before logging or raising anything on a development host.
void GameEconomyEventsClass::Raise(const char* operation, int amount, const std::string& type,
                                   const std::string& where) {
    if (BeaconEnvironment::IsDevelopmentHost()) return;
    engine::Log::Info(fmt::format("{}.ANALYTICS_{} start where: {}", debugName_, operation, where));
    // The key is the operation with a leading colon, such as ":Spent_Soft_Currency".
    Beacon::ActionsAnalyticsGameEconomy.Raise(std::string(":") + operation, amount, type, where);
    engine::Log::Info(fmt::format("{}.ANALYTICS_{} end", debugName_, operation));
}

void GameEconomyEventsClass::Earned_Soft_Currency(int amount, const std::string& type, const std::string& where) {
    Raise("Earned_Soft_Currency", amount, type, where);
}

// The amount is forwarded with its sign unchanged, so only the key tells spending from earning.
void GameEconomyEventsClass::Spent_Soft_Currency(int amount, const std::string& type, const std::string& where) {
    Raise("Spent_Soft_Currency", amount, type, where);
}

void GameEconomyEventsClass::Earned_Hard_Currency(int amount, const std::string& type, const std::string& where) {
    Raise("Earned_Hard_Currency", amount, type, where);
}

void GameEconomyEventsClass::Spent_Hard_Currency(int amount, const std::string& type, const std::string& where) {
    Raise("Spent_Hard_Currency", amount, type, where);
}

}  // namespace beacon
