// The screen: size in pixels (virtual when headless), safe area, refresh rate and display settings.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct RefreshRate {
    unsigned numerator = 60;
    unsigned denominator = 1;
};

// Screen coordinates have their origin at the bottom-left, y up, in pixels.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // The area not covered by notches or rounded corners; the full screen unless set.
    static Rect safeArea();
    static RefreshRate refreshRate();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool vSync();
    static void SetVSync(bool on);
    static bool neverSleep();
    static void SetNeverSleep(bool on);

    // Backends and tests set what the device reports.
    static void SetSize(int width, int height);
    static void SetSafeArea(const Rect& area);  // width 0 = full screen
    static void SetDpi(float dpi);
    static void SetRefreshRate(RefreshRate rate);
};

}  // namespace engine
