// Save-layout version check at start-up.
#include "foundation/GameVersionHandler.h"

#include <string>

#include "engine/Log.h"
#include "engine/Preferences.h"

namespace game {

GameVersionHandler::GameVersionHandler() {
    converterDict[0] = [] {};
    converterDict[1] = [] {};
}

void GameVersionHandler::OnCreate() {
    MonoSingleton::OnCreate();
    if (IsStray()) return;
    engine::DontDestroyOnLoad(gameObject());

    const int loaded = engine::Preferences::GetInt(VERSION_KEY, CURRENT_VERSION);
    versionInfo = Info{loaded < CURRENT_VERSION, !engine::Preferences::HasKey(INSTALL_DATE_KEY), loaded,
                       CURRENT_VERSION};
    if (versionInfo.wasUpdated) {
        logger.LogWarning("Update detected, we'll try to convert saves...");
        // Only registered steps in [loaded, CURRENT) are visited: walking every version from a
        // corrupted INT_MIN would take billions of iterations at start-up.
        for (auto it = converterDict.lower_bound(loaded); it != converterDict.end() && it->first < CURRENT_VERSION;
             ++it) {
            logger.LogWarning("Running converter for version " + std::to_string(it->first) + "...");
            if (it->second) it->second();
        }
        logger.LogWarning("Saves converted from " + std::to_string(loaded) + " to " +
                          std::to_string(CURRENT_VERSION) + ".");
    }
    // Written once: the value already stored, or now in a fixed format that parses back anywhere.
    if (!engine::Preferences::HasKey(INSTALL_DATE_KEY))
        engine::Preferences::SetString(INSTALL_DATE_KEY, engine::Clock::FormatDate(engine::Clock::Now()));
    engine::Preferences::SetInt(VERSION_KEY, CURRENT_VERSION);
}

GameVersionHandler::Info GameVersionHandler::GetVersionInfo() {
    GameVersionHandler* handler = Instance();
    return handler ? handler->versionInfo : Info{};
}

engine::DateTime GameVersionHandler::GetInstallDate() {
    if (!engine::Preferences::HasKey(INSTALL_DATE_KEY)) return engine::Clock::Now();
    const std::string stored = engine::Preferences::GetString(INSTALL_DATE_KEY);
    if (auto parsed = engine::Clock::ParseDate(stored)) return *parsed;
    engine::Log::Warning("GameVersionHandler | Stored install date '" + stored + "' cannot be read; using now");
    return engine::Clock::Now();
}

}  // namespace game
