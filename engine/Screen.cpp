// Screen state, set by the backend (or the harness) and read by the game.
#include "engine/Screen.h"

namespace engine {

namespace {
// Holds the display settings in one file-wide state, whose defaults apply until a setter runs. The
// getters return the stored values, except that safeArea derives one when none is set. The setters
// only change this state; nothing here acts on a new value.
struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 160;
    Rect safeArea{};
    RefreshRate refresh{};
    int targetFrameRate = -1;
    bool vSync = true;
    bool neverSleep = false;
};
ScreenState g_screen;
}  // namespace

int Screen::width() { return g_screen.width; }
int Screen::height() { return g_screen.height; }
float Screen::dpi() { return g_screen.dpi; }
Rect Screen::safeArea() {
    // Worked out on each call, so an unset area follows later SetSize calls; a width or height of
    // 0 or less counts as unset.
    if (g_screen.safeArea.width <= 0 || g_screen.safeArea.height <= 0)
        return Rect{0, 0, static_cast<float>(g_screen.width), static_cast<float>(g_screen.height)};
    return g_screen.safeArea;
}
RefreshRate Screen::refreshRate() { return g_screen.refresh; }
int Screen::targetFrameRate() { return g_screen.targetFrameRate; }
void Screen::SetTargetFrameRate(int fps) { g_screen.targetFrameRate = fps; }
bool Screen::vSync() { return g_screen.vSync; }
void Screen::SetVSync(bool on) { g_screen.vSync = on; }
bool Screen::neverSleep() { return g_screen.neverSleep; }
void Screen::SetNeverSleep(bool on) { g_screen.neverSleep = on; }

void Screen::SetSize(int width, int height) {
    // Kept at 1 or more, so code that divides by the size never meets zero.
    g_screen.width = width > 0 ? width : 1;
    g_screen.height = height > 0 ? height : 1;
}
void Screen::SetSafeArea(const Rect& area) { g_screen.safeArea = area; }
void Screen::SetDpi(float dpi) { g_screen.dpi = dpi; }
void Screen::SetRefreshRate(RefreshRate rate) { g_screen.refresh = rate; }

}  // namespace engine
