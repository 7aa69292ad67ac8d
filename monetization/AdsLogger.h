// The ads layer's log: every line starts with "AdsIntegration | ". Safe from any thread.
#pragma once

#include <string_view>

namespace game {

class AdsLogger {
public:
    static constexpr std::string_view PREFIX = "AdsIntegration | ";

    static void Log(std::string_view msg);
    // The same prefix at error severity, for refused requests.
    static void LogError(std::string_view msg);
};

}  // namespace game
