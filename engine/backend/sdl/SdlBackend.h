// The SDL2 backend: a portrait window (or an offscreen surface), the frame loop, input, audio
// and screenshots, around the drawer in SdlRenderer.h.
//
// What it implements: a resizable, high-DPI aware window drawn at the base size (540 × 960 by
// default) and scaled up on larger windows, the screen size in those drawing pixels; mouse and
// touch as fingers; window focus, minimising and closing as the engine's application focus,
// pause and quit; the SDL_mixer audio device; frames stepped with real, capped frame time;
// offscreen drawing with the software renderer (no display needed) and PNG screenshots.
// In a window a frame is drawn and presented only when something on screen changed, and frames
// are paced by vsync where it really holds them back, else by sleeping to the game's frame rate
// (60 Hz by default); an OpenGL driver that rasterises on the CPU is passed over for SDL's own
// software renderer, which draws the same picture far more cheaply.
// What it does not: several windows, fullscreen switching, gamepads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/backend/sdl/SdlInput.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/ui/Canvas.h"

namespace engine {

class Engine;

struct SdlOptions {
    // The window (or offscreen surface) in pixels. Drawing happens at the base size, half the
    // canvas reference resolution (540 × 960); a larger output scales it up.
    int width = 540;
    int height = 960;
    // No window: draw with the software renderer into a surface of width × height.
    bool headlessOffscreen = false;
    // Written as a PNG after `frames` frames, before the run ends.
    std::string screenshotPath;
    int frames = 0;    // stop after this many frames; 0 runs until the engine quits
    bool dev = false;  // development: frame time, a frame-time graph and drawing statistics in a corner
    bool audio = true;
    std::string title = "Gridkeep";
    double maxFrameSeconds = 0.1;  // a longer real frame (a stall, a debugger) counts as this much
    // Above 0 every frame advances exactly this much; offscreen runs default to 1/60 s.
    double fixedFrameSeconds = 0.0;
    std::string fontDirectory = GK_FONT_DIR;
    uint32_t staticLayers = 0;  // see SdlRenderer::staticLayers
    AmbianceNames ambiance;     // the global parameters the look is read from
    // Development: screen pixels taken off the safe area (left, bottom, right, top), to try a
    // notched phone's layout on the desktop. Zero: the safe area is the whole window.
    glm::vec4 safeAreaInsets{0.0f};
    // Called every frame before the engine steps (after the window's events are read), and after
    // it with the frame's length; the run ends when afterStep returns false. A scripted player
    // (the autoplay bot) plays through these.
    std::function<void()> beforeStep;
    std::function<bool(double frameSeconds)> afterStep;
};

class SdlBackend {
public:
    static constexpr glm::vec2 BASE_SIZE = Canvas::REFERENCE_RESOLUTION * 0.5f;

    SdlBackend();
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Opens the window (or the offscreen surface) and the drawer; false with `error` set.
    bool Init(const SdlOptions& options, std::string* error = nullptr);
    void Shutdown();

    // Hands the window's events to the engine: input, focus, minimise, resize, close.
    void PumpEvents(Engine& engine);
    // Draws the current engine into the window or surface.
    void Draw();
    // Shows the drawn frame (offscreen: finishes drawing it).
    void Present();
    // Writes what was drawn last as a PNG; false (logged) when it cannot be written.
    [[nodiscard]] bool RenderToPng(const std::string& path);
    // Steps, draws and presents until the engine quits or `options.frames` have run; writes the
    // screenshot if one was asked for. Returns a process exit status.
    int Run(Engine& engine, const SdlOptions& options);

    // Makes this backend's mixer the engine's audio device (Run does this when options.audio).
    bool AttachAudio(Engine& engine);
    void DetachAudio(Engine& engine);

    const DrawStats& stats() const { return drawer_.stats(); }
    SdlRenderer& drawer() { return drawer_; }
    SdlInput& input() { return input_; }
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    bool isOffscreen() const { return surface_ != nullptr; }
    bool isSoftware() const { return software_; }
    glm::ivec2 outputSize() const { return output_; }
    float scale() const { return scale_; }  // output pixels per screen pixel
    bool isMinimized() const { return minimized_; }

private:
    void UpdateSize();
    void RequestQuit(Engine& engine);

    SdlOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SdlRenderer drawer_;
    SdlInput input_;
    glm::ivec2 output_{540, 960};
    float scale_ = 1.0f;
    bool software_ = false;
    bool vsync_ = false;
    bool minimized_ = false;
    uint32_t subsystems_ = 0;
    bool audioAttached_ = false;
};

// Runs `engine` in a window (or offscreen, per `options`) until it quits; the app's entry point.
int RunWindowed(Engine& engine, const SdlOptions& options);
// A display is there: DISPLAY or WAYLAND_DISPLAY is set, SDL's video driver is a real one and
// it starts.
bool HasDisplay();

}  // namespace engine
