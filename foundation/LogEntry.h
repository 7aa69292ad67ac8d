// One platform log message waiting to be shown by the log overlay.
#pragma once

#include <string>

#include "engine/Log.h"

namespace game {

struct LogEntry {
    std::string logString;
    std::string stackTrace;  // the platform log gives none; kept for the row text's layout
    engine::LogType type = engine::LogType::Log;
};

}  // namespace game
