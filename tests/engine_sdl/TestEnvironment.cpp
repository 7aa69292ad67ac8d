// Process set-up for the SDL backend's tests: SDL's dummy video and audio drivers unless the
// environment names others (the X11 run under xvfb does), and leak-check suppressions for the
// system libraries a real display loads.
#include <cstdlib>

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// Holds video open for the whole run: SDL loads the X11 libraries itself and unloads them when
// video stops, after which the leak checker could no longer tell whose allocations it sees.
class KeepVideoLoaded : public ::testing::Environment {
public:
    void SetUp() override { SDL_InitSubSystem(SDL_INIT_VIDEO); }
};

// Before main, so every test and every SDL start sees it.
const bool g_driversChosen = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::AddGlobalTestEnvironment(new KeepVideoLoaded);
    return true;
}();

}  // namespace

// D-Bus, X11 and Mesa keep allocations for the life of the process; the leak checker should
// judge our code, not theirs.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libxcb.so\n"
           "leak:libGLX\n"
           "leak:libGLX_mesa.so\n"
           "leak:libEGL\n"
           "leak:libgallium\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libfontconfig.so\n";
}
