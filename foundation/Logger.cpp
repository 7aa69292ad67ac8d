// NamedLogger: prefixes its owner's name.
#include "foundation/Logger.h"

#include "engine/Log.h"

namespace game {

// Builds one line from the owner's name and the message, then sends it to the engine log at the
// chosen level.
std::string NamedLogger::Compose(std::string_view message) const {
    std::string line;
    // The 3 is the separator's length: a name of 4 and a message of 5 reserve 12.
    line.reserve(name.size() + 3 + message.size());
    line.append(name).append(" | ").append(message);
    return line;
}

void NamedLogger::Log(std::string_view message) const { engine::Log::Info(Compose(message)); }
void NamedLogger::LogWarning(std::string_view message) const { engine::Log::Warning(Compose(message)); }
void NamedLogger::LogError(std::string_view message) const { engine::Log::Error(Compose(message)); }

}  // namespace game
