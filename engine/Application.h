// Facts about the running build and device that the game asks for.
#pragma once

#include <string>

namespace engine {

class Application {
public:
    // Development builds show the log overlay and take development shortcuts.
    static bool isDevelopmentBuild();
    static void SetDevelopmentBuild(bool on);
    // A development host takes the outside services' shortcuts; separate from the build flag.
    static bool isDevelopmentHost();
    static void SetDevelopmentHost(bool on);
    static bool isHeadless();
    static void SetHeadless(bool on);

    static const std::string& version();
    static const std::string& productName();
    static const std::string& companyName();
    static const std::string& identifier();
    static std::string platformName();  // "Linux"
    static bool isMobilePlatform() { return false; }
};

}  // namespace engine
