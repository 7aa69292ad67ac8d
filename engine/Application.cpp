// Build and device facts.
#include "engine/Application.h"

namespace engine {

namespace {
// Holds three process-wide flags and hands out fixed strings that describe the build. The flags
// are plain variables without locking, and each getter reports the default until its setter is
// called.
bool g_development = false;
bool g_developmentHost = false;
// Starts true, so code that asks before SetHeadless(false) takes the headless path.
bool g_headless = true;
}  // namespace

bool Application::isDevelopmentBuild() { return g_development; }
void Application::SetDevelopmentBuild(bool on) { g_development = on; }
bool Application::isDevelopmentHost() { return g_developmentHost; }
void Application::SetDevelopmentHost(bool on) { g_developmentHost = on; }
bool Application::isHeadless() { return g_headless; }
void Application::SetHeadless(bool on) { g_headless = on; }

const std::string& Application::version() {
    // Built on the first call and kept until the program exits, so callers may hold the reference.
    static const std::string v = "0.1.0";
    return v;
}
const std::string& Application::productName() {
    static const std::string v = "Gridkeep";
    return v;
}
const std::string& Application::companyName() {
    static const std::string v = "Gridkeep";
    return v;
}
const std::string& Application::identifier() {
    static const std::string v = "org.gridkeep.game";
    return v;
}
std::string Application::platformName() { return "Linux"; }

}  // namespace engine
