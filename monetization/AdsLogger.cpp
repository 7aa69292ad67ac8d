// AdsLogger: prefixes the ads layer's lines.
#include "monetization/AdsLogger.h"

#include <string>

#include "engine/Log.h"

namespace game {

namespace {
// Joins prefix and message into one line for the engine log.
std::string Compose(std::string_view msg) {
    std::string line;
    // The prefix has 17 characters, so a 10-character message reserves 27 up front.
    line.reserve(AdsLogger::PREFIX.size() + msg.size());
    line.append(AdsLogger::PREFIX).append(msg);
    return line;
}
}  // namespace

void AdsLogger::Log(std::string_view msg) { engine::Log::Info(Compose(msg)); }

void AdsLogger::LogError(std::string_view msg) { engine::Log::Error(Compose(msg)); }

}  // namespace game
