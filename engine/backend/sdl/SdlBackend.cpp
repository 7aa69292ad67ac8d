// Window, loop, events and screenshots.
#include "engine/backend/sdl/SdlBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL_image.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/sdl/SdlAudioDevice.h"

namespace engine {

namespace {

// Exact name match. A null name counts as not headless, so HasDisplay can hand in an unset
// SDL_VIDEODRIVER without testing it first.
bool IsHeadlessDriver(const char* driver) {
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

// A renderer on OpenGL (or another accelerated API) whose driver rasterises on the CPU: Mesa's
// llvmpipe, softpipe or swrast, as on a machine or virtual display without a GPU. SDL's own
// software renderer draws the same frame for a fraction of the processor time there.
bool RendersOnTheCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    // Comparing six characters matches "opengl" as well as "opengles2". Renderers on another API
    // return false here, before OpenGL is asked for a name, and are kept.
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    // Asking for the name needs a current OpenGL context, so this has to run after the renderer
    // was created, as Init does. If the function or the name can't be had, the answer is false and
    // the accelerated renderer stays.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER
    const unsigned char* name = getString ? getString(GL_RENDERER_NAME) : nullptr;
    if (!name) return false;
    const std::string text(reinterpret_cast<const char*>(name));
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (text.find(cpu) != std::string::npos) return true;
    return false;
}

}  // namespace

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() { Shutdown(); }

// Starts by tearing down whatever an earlier Init opened, so it can be called again with other
// options. The failure paths run Shutdown before returning false, which leaves no window, renderer
// or subsystem behind.
bool SdlBackend::Init(const SdlOptions& options, std::string* error) {
    Shutdown();
    options_ = options;
    // A zero, negative or tiny size becomes 16, so the surface or window is created with a usable
    // size.
    options_.width = std::max(options_.width, 16);
    options_.height = std::max(options_.height, 16);
    // The SDL error text is copied before Shutdown runs, because the clean-up calls SDL again and
    // could replace it.
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        Shutdown();
        return false;
    };

    // Offscreen runs leave the video subsystem out, so they work without a display. The flags go
    // into subsystems_ only after they started, and Shutdown then quits exactly those.
    const uint32_t wanted = SDL_INIT_EVENTS | SDL_INIT_TIMER | (options_.headlessOffscreen ? 0u : SDL_INIT_VIDEO);
    if (SDL_InitSubSystem(wanted) != 0) return fail("SDL");
    subsystems_ = wanted;
    IMG_Init(IMG_INIT_PNG);

    if (options_.headlessOffscreen) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, options_.width, options_.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) return fail("offscreen surface");
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) return fail("software renderer");
        software_ = true;
    } else {
        // The click that brings the window to the front also counts, as a tap would on a phone.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // With high DPI allowed, width and height are window units and the drawable may have more
        // pixels. UpdateSize therefore asks for both sizes instead of relying on the options.
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options_.width, options_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) return fail("window");
        // With no GPU behind the video driver, the software renderer is the one that works.
        if (IsHeadlessDriver(SDL_GetCurrentVideoDriver()))
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        else
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer_ && RendersOnTheCpu(renderer_)) {
            // The first renderer has to go before the software one is created, as SDL gives a
            // window one renderer at a time.
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
        // Reached in three cases: a headless video driver, an accelerated renderer that could not
        // be created, or one that turned out to draw on the CPU.
        if (!renderer_) {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
            // The window's pixels go straight to the display (X11 shared memory), not through an
            // OpenGL texture that a CPU rasteriser would draw once more.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!renderer_) return fail("renderer");
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || (info.name && std::strcmp(info.name, "software") == 0);
        // This is what the renderer claims. Run still measures whether a present really waited
        // before it relies on it.
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    std::string drawerError;
    // The drawer supplies its own message, so this path skips fail, which would append an SDL
    // error that may have nothing to do with it.
    if (!drawer_.Init(renderer_, options_.fontDirectory, &drawerError)) {
        if (error) *error = drawerError;
        Shutdown();
        return false;
    }
    drawer_.staticLayers = options_.staticLayers;
    drawer_.ambiance = options_.ambiance;
    drawer_.showStats = options_.dev;
    UpdateSize();
    return true;
}

// The order matters: the drawer's textures belong to the renderer, and the renderer draws into the
// surface or window, so owners go last. Handles are cleared as they go, which makes a second call,
// such as the destructor's, do nothing more.
void SdlBackend::Shutdown() {
    drawer_.Release();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (subsystems_) SDL_QuitSubSystem(subsystems_);
    subsystems_ = 0;
    minimized_ = false;
}

// Derives the drawing scale and the screen size from the output. With a base of 540 × 960, an
// output of 1080 × 2400 fits 2.0 across and 2.5 down, so the scale is 2 and the screen 540 × 1200.
// An output of 270 × 480 keeps scale 1 and gets a 270 × 480 screen.
void SdlBackend::UpdateSize() {
    glm::ivec2 points;
    if (surface_) {
        output_ = {surface_->w, surface_->h};
        points = output_;
    } else {
        SDL_GetRendererOutputSize(renderer_, &output_.x, &output_.y);
        SDL_GetWindowSize(window_, &points.x, &points.y);
        // The index is negative when SDL can't tell the display; the first display is then used.
        const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
            Screen::SetRefreshRate(RefreshRate{static_cast<unsigned>(mode.refresh_rate), 1});
        float dpi = 0.0f;
        if (SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0.0f) Screen::SetDpi(dpi);
    }
    output_ = glm::max(output_, glm::ivec2(1));
    // Drawing pixels: the base size fitted into the output, never smaller than one output pixel.
    const float fit =
        std::min(static_cast<float>(output_.x) / BASE_SIZE.x, static_cast<float>(output_.y) / BASE_SIZE.y);
    scale_ = std::max(1.0f, fit);
    const glm::ivec2 screen(std::max(1, static_cast<int>(std::lround(static_cast<float>(output_.x) / scale_))),
                            std::max(1, static_cast<int>(std::lround(static_cast<float>(output_.y) / scale_))));
    Screen::SetSize(screen.x, screen.y);
    const glm::vec4& inset = options_.safeAreaInsets;
    // The insets are left, bottom, right, top. On a 540 × 960 screen, insets of (0, 34, 0, 44)
    // give a rectangle at (0, 34) measuring 540 × 882. Insets larger than the screen leave a size
    // of 0 instead of a negative one.
    if (inset != glm::vec4(0.0f))
        Screen::SetSafeArea(Rect{inset.x, inset.y, std::max(0.0f, static_cast<float>(screen.x) - inset.x - inset.z),
                                 std::max(0.0f, static_cast<float>(screen.y) - inset.y - inset.w)});
    else
        Screen::SetSafeArea(Rect{});
    // Input is mapped from window units, not output pixels, because SDL reports the mouse in
    // window units. On a double-density display 540 units and 1080 pixels both stand for the same
    // 540 screen pixels.
    input_.SetMapping(glm::vec2(points), glm::vec2(screen));
}

void SdlBackend::RequestQuit(Engine& engine) {
    // Closing the window can bring both a close and a quit event in one batch; the test keeps Quit
    // from running a second time.
    if (engine.quitRequested()) return;
    engine.Quit();  // OnApplicationQuit everywhere, so the game saves
    engine.RequestQuit();
}

// Empties SDL's queue once per frame. Input sees an event first, and what it handles goes no
// further. Pause and focus are compared with the engine's state before they are changed, so
// repeated events do not notify the game twice.
void SdlBackend::PumpEvents(Engine& engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (input_.Handle(e)) continue;
        switch (e.type) {
            case SDL_QUIT: RequestQuit(engine); break;
            case SDL_APP_WILLENTERBACKGROUND:
                if (!engine.isPaused()) engine.SetApplicationPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (engine.isPaused()) engine.SetApplicationPause(false);
                break;
            case SDL_RENDER_TARGETS_RESET:
            // After a reset the contents of render targets are lost, so the cached backdrop has to
            // be painted again.
            case SDL_RENDER_DEVICE_RESET: drawer_.InvalidateBackground(); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (!engine.hasFocus()) engine.SetApplicationFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // The release events of keys and buttons held now would go to another
                        // window, so they are let go here.
                        input_.ReleaseAll();
                        if (engine.hasFocus()) engine.SetApplicationFocus(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        minimized_ = true;
                        input_.ReleaseAll();
                        if (!engine.isPaused()) engine.SetApplicationPause(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        // Resumes only if the window had been minimised or hidden, so a shown or
                        // maximised event doesn't lift a pause that came from elsewhere. The flag
                        // is cleared after this test, since the test needs its old value.
                        if (minimized_ && engine.isPaused()) engine.SetApplicationPause(false);
                        minimized_ = false;
                        UpdateSize();
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        UpdateSize();
                        drawer_.RedrawNextFrame();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED: drawer_.RedrawNextFrame(); break;
                    case SDL_WINDOWEVENT_CLOSE: RequestQuit(engine); break;
                    default: break;
                }
                break;
            default: break;
        }
    }
}

void SdlBackend::Draw() {
    if (!renderer_) return;
    drawer_.DrawFrame(output_, scale_);
}

void SdlBackend::Present() {
    if (!renderer_) return;
    if (window_)
        SDL_RenderPresent(renderer_);
    else
        SDL_RenderFlush(renderer_);
}

// Reads back the current render target, so in a window it has to come before Present, after which
// the back buffer's contents are undefined. Run keeps that order.
bool SdlBackend::RenderToPng(const std::string& path) {
    if (!renderer_) return false;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, output_.x, output_.y, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (ok) {
        // Blending leaves the target's alpha undefined in places; a screenshot is opaque.
        for (int y = 0; y < shot->h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(shot->pixels) + y * shot->pitch);
            for (int x = 0; x < shot->w; ++x) row[x] |= 0xFF000000u;
        }
        ok = IMG_SavePNG(shot, path.c_str()) == 0;
    }
    if (!ok) Log::Error("screenshot: cannot write " + path + ": " + SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

bool SdlBackend::AttachAudio(Engine& engine) {
    AudioSystem& audio = engine.GetSystem<AudioSystem>();
    auto device = std::make_unique<SdlAudioDevice>();
    // Ownership moves to the audio system on the next line, so a plain pointer is kept to ask
    // whether opening worked. It must not be used once the null device has replaced the mixer.
    SdlAudioDevice* mixer = device.get();
    audio.SetDevice(std::move(device));  // opens it with the engine's configuration
    if (!mixer->isOpen()) {
        audio.SetDevice(std::make_unique<NullAudioDevice>());
        return false;
    }
    audioAttached_ = true;
    return true;
}

void SdlBackend::DetachAudio(Engine& engine) {
    // Without this test a device that AttachAudio did not install would be replaced by the null
    // device.
    if (!audioAttached_) return;
    engine.GetSystem<AudioSystem>().SetDevice(std::make_unique<NullAudioDevice>());
    audioAttached_ = false;
}

int SdlBackend::Run(Engine& engine, const SdlOptions& options) {
    if (!renderer_) return 1;
    if (options.audio) AttachAudio(engine);
    // An explicit fixed step wins; otherwise offscreen runs use 1/60 s, and 0 means real time.
    // Fixed steps make a run independent of how fast the machine is.
    const double fixed = options.fixedFrameSeconds > 0 ? options.fixedFrameSeconds : (isOffscreen() ? 1.0 / 60.0 : 0.0);
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    uint64_t deadline = 0;  // when the next frame is due, without vsync or after a frame not presented
    int frame = 0;
    int status = 0;
    while (!engine.quitRequested()) {
        PumpEvents(engine);
        if (engine.quitRequested()) break;
        const uint64_t now = SDL_GetPerformanceCounter();
        const double real = static_cast<double>(now - last) / frequency;
        last = now;
        if (options.beforeStep) options.beforeStep();
        // With the default limit of 0.1 s, a stall of 2 s advances the game by 0.1 s.
        const double step = fixed > 0 ? fixed : std::min(real, options.maxFrameSeconds);
        engine.Step(step);
        ++frame;
        const bool scriptDone = options.afterStep && !options.afterStep(step);
        const bool final = (options.frames > 0 && frame >= options.frames) || scriptDone;
        // A window keeps showing what was presented last: a frame that would draw the same
        // pixels is neither drawn nor presented.
        bool drawn = false;
        // The last frame skips the comparison and is drawn even when minimised or unchanged, so
        // that the screenshot below reads a freshly drawn picture.
        if (window_ && !final) {
            drawn = !minimized_ && drawer_.DrawFrameIfChanged(output_, scale_);
        } else if (!minimized_ || final) {
            Draw();
            drawn = true;
        }
        if (final && !options.screenshotPath.empty() && !RenderToPng(options.screenshotPath)) status = 1;
        if (drawn && !minimized_) Present();
        // Counts the step, the drawing and the present, but not event handling or the sleep below.
        if (drawn) drawer_.RecordFrameTime(static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency);
        if (final) break;
        if (minimized_) {
            // The null pointer leaves the event in the queue, so PumpEvents still gets to handle
            // it.
            SDL_WaitEventTimeout(nullptr, 100);  // nothing to show: sleep until the window returns
        } else if (window_) {
            // Paced by sleeping to a fixed schedule at the game's frame rate (else 60 Hz), unless a
            // presented frame already waited for the display: a renderer may claim vsync that does
            // not hold it back (a software one, a virtual display). Waking up to a millisecond
            // early shortens the next wait, so the rate holds on average; a frame that overran
            // starts the schedule again instead of hurrying to catch up.
            const double fps = Screen::targetFrameRate() > 0 ? Screen::targetFrameRate() : 60.0;
            const auto period = static_cast<uint64_t>(frequency / fps);
            const uint64_t after = SDL_GetPerformanceCounter();
            // A wait is believed only when the frame took at least half a period: at 60 Hz, a
            // vsync frame done after 4 ms is still paced by sleeping.
            const bool waitedForDisplay = vsync_ && drawn && after - now >= period / 2;
            if (deadline == 0 || after > deadline + period) deadline = now;
            deadline += period;
            if (!waitedForDisplay && deadline > after) {
                // The fraction of a millisecond is cut off. A 60 Hz frame done after 4 ms has
                // 12.67 ms left and sleeps 12.
                const auto wait = static_cast<uint32_t>(static_cast<double>(deadline - after) * 1000.0 / frequency);
                if (wait > 0) SDL_Delay(wait);
            }
        }
    }
    // The engine outlives the backend in RunWindowed, so the mixer is taken out before the SDL
    // parts go.
    DetachAudio(engine);
    return status;
}

int RunWindowed(Engine& engine, const SdlOptions& options) {
    SdlBackend backend;
    std::string error;
    if (!backend.Init(options, &error)) {
        Log::Error("window: " + error);
        return 1;
    }
    const int status = backend.Run(engine, options);
    backend.Shutdown();
    return status;
}

// Tests the cheap environment variables first and starts SDL's video only if they allow a display.
// Video that was already running is left running; a start made here is undone before returning.
bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(x11 && *x11) && !(wayland && *wayland)) return false;
    if (IsHeadlessDriver(std::getenv("SDL_VIDEODRIVER"))) return false;
    const bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const bool real = !IsHeadlessDriver(SDL_GetCurrentVideoDriver());
    if (!wasUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

}  // namespace engine
