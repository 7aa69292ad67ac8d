// Records the save-layout version and the install date, and runs conversion steps after an update.
#pragma once

#include <functional>
#include <map>

#include "engine/Clock.h"
#include "foundation/Logger.h"
#include "foundation/MonoSingleton.h"

namespace game {

class GameVersionHandler : public MonoSingleton<GameVersionHandler> {
public:
    static constexpr int CURRENT_VERSION = 0;
    static constexpr const char* VERSION_KEY = "quill_game_version";
    static constexpr const char* INSTALL_DATE_KEY = "quill_install_date";

    struct Info {
        bool wasUpdated = false;
        bool firstInstall = false;
        int loadedVersion = 0;
        int currentVersion = 0;
    };
    using SaveConverterDelegate = std::function<void()>;

    GameVersionHandler();
    void OnCreate() override;

    // The live handler's result; all false and 0 when there is none.
    static Info GetVersionInfo();
    // The stored install date, or now when none is stored (or it cannot be read).
    static engine::DateTime GetInstallDate();

    NamedLogger logger{"GameVersionHandler"};
    Info versionInfo;
    // Step converting the saves of version v to v + 1, by v.
    std::map<int, SaveConverterDelegate> converterDict;
};

}  // namespace game
