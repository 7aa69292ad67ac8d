// SDL events reaching the engine: mouse and touch as fingers (each exactly once), window focus,
// minimising and closing as application state, and a larger window scaling the drawing up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/backend/headless/Harness.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "tests/common/FingerPhases.h"
#include "tests/engine_sdl/SdlPixels.h"
#include "tests/engine_sdl/SdlTestScene.h"

using namespace engine;

namespace {

// Coordinates are window pixels counted from the top left. The which value tells a real mouse (0
// here) from SDL_TOUCH_MOUSEID, which marks events SDL derives from a touch.
SDL_Event MouseClick(bool down, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The button state in the event stays zero, so a drag can be told from plain motion only by the
// press that came before it.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Touch positions are fractions of the window, not pixels. On 540 × 960, (0.5, 0.25) is window
// pixel (270, 240) and arrives as screen position (270, 720).
SDL_Event Finger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

SDL_Event Quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

// Counts the application hooks it receives.
class AppProbe : public Behaviour {
public:
    // Both directions count and the argument is ignored, so losing focus and regaining it makes 2.
    int focusChanges = 0, pauseChanges = 0, quits = 0;
    void OnApplicationFocus(bool) override { ++focusChanges; }
    void OnApplicationPause(bool) override { ++pauseChanges; }
    void OnApplicationQuit() override { ++quits; }
};

class SdlEvents : public ::testing::Test {
protected:
    void SetUp() override {
        SdlOptions options;
        // Drawing offscreen lets these tests run without a display.
        options.headlessOffscreen = true;
        options.audio = false;
        ASSERT_TRUE(backend.Init(options, &error)) << error;
        // Setting up the backend can leave events of its own in SDL's queue. Dropping them means
        // that the first pump sees only what a test pushed.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        harness.BuildScene([&](Scene& s) { probe = &s.CreateObject("Probe").AddComponent<AppProbe>(); });
    }
    // Plays one frame of input: everything is queued, pumped into the engine once and followed by
    // a single step. An empty list is still a frame, in which ended fingers disappear.
    void Send(const std::vector<SDL_Event>& events) {
        // SDL_PushEvent takes a non-const pointer, hence the copy. It returns 1 only when the
        // event was queued; 0 means a filter dropped it.
        for (SDL_Event e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        backend.PumpEvents(harness.engine());
        harness.Step(1);
    }

    // Members are destroyed in reverse order, so the backend goes before the harness whose engine
    // it feeds.
    Harness harness;
    SdlBackend backend;
    AppProbe* probe = nullptr;
    std::string error;
};

}  // namespace

TEST_F(SdlEvents, MouseAndTouchArriveAsFingersOnce) {
    using Case = gk::test::FingerCase<std::vector<SDL_Event>>;
    // The offscreen target is 540 × 960 window pixels and screen pixels alike; y flips.
    const std::vector<Case> cases = {
        {"left button press, drag, release",
         {{{MouseClick(true, 100, 200)}, "0:Began@100,760"},
          {{MouseMotion(110, 190)}, "0:Moved@110,770"},
          {{MouseClick(false, 110, 190)}, "0:Ended@110,770"},
          {{}, "-"}}},
        {"other buttons and plain motion are no fingers",
         {{{MouseMotion(5, 5), MouseClick(true, 5, 5, 0, SDL_BUTTON_RIGHT)}, "-"},
          {{MouseClick(false, 5, 5, 0, SDL_BUTTON_RIGHT)}, "-"}}},
        {"a touch with the mouse events SDL makes up from it",
         {{{Finger(SDL_FINGERDOWN, 7, 1, 0.5f, 0.25f), MouseClick(true, 270, 240, SDL_TOUCH_MOUSEID)},
           "0:Began@270,720"},
          {{Finger(SDL_FINGERMOTION, 7, 1, 0.5f, 0.5f), MouseMotion(270, 480, SDL_TOUCH_MOUSEID)}, "0:Moved@270,480"},
          {{Finger(SDL_FINGERUP, 7, 1, 0.5f, 0.5f), MouseClick(false, 270, 480, SDL_TOUCH_MOUSEID)}, "0:Ended@270,480"},
          {{}, "-"}}},
        {"the mouse with the touches SDL makes up from it",
         {{{MouseClick(true, 54, 96), Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.1f, 0.1f)}, "0:Began@54,864"},
          {{MouseClick(false, 54, 96), Finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0, 0.1f, 0.1f)}, "0:Ended@54,864"}}},
        {"two touches get two fingers",
         {{{Finger(SDL_FINGERDOWN, 7, 1, 0.1f, 0.5f), Finger(SDL_FINGERDOWN, 7, 2, 0.9f, 0.5f)},
           "0:Began@54,480 1:Began@486,480"},
          {{Finger(SDL_FINGERUP, 7, 1, 0.1f, 0.5f)}, "0:Ended@54,480 1:Stationary@486,480"},
          {{Finger(SDL_FINGERUP, 7, 2, 0.9f, 0.5f)}, "1:Ended@486,480"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gk::test::ExpectFingerFrames(c.frames, false, [&](const std::vector<SDL_Event>& events) { Send(events); });
        // Idle frames let the last finger leave before the next case, which expects its first
        // finger to be number 0 again.
        harness.Step(2);
    }
}

TEST_F(SdlEvents, WindowEventsBecomeApplicationState) {
    // The flags are the state after all events of a case, while the counts show how often the
    // hooks ran on the way there. Minimised and restored ends unpaused yet has two pause changes.
    struct Expect {
        bool focused, paused, quit;
        int focusChanges, pauseChanges, quits;
    };
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        Expect expect;
    };
    const Case cases[] = {
        {"focus lost", {Window(SDL_WINDOWEVENT_FOCUS_LOST)}, {false, false, false, 1, 0, 0}},
        {"focus lost and back",
         {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {true, false, false, 2, 0, 0}},
        {"minimised", {Window(SDL_WINDOWEVENT_MINIMIZED)}, {true, true, false, 0, 1, 0}},
        {"minimised and restored",
         {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED)},
         {true, false, false, 0, 2, 0}},
        {"closed, then SDL's quit: the game hears it once",
         {Window(SDL_WINDOWEVENT_CLOSE), Quit()},
         {true, false, true, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine and probe per case start with clean flags and counts. The backend is the
        // fixture's and carries over from case to case.
        Harness fresh;
        AppProbe* p = nullptr;
        fresh.BuildScene([&](Scene& s) { p = &s.CreateObject("Probe").AddComponent<AppProbe>(); });
        for (SDL_Event e : c.events) ASSERT_EQ(SDL_PushEvent(&e), 1);
        // No step follows, so the state and the hooks must already be up to date when PumpEvents
        // returns.
        backend.PumpEvents(fresh.engine());
        EXPECT_EQ(fresh.engine().hasFocus(), c.expect.focused);
        EXPECT_EQ(fresh.engine().isPaused(), c.expect.paused);
        EXPECT_EQ(fresh.engine().quitRequested(), c.expect.quit);
        EXPECT_EQ(p->focusChanges, c.expect.focusChanges);
        EXPECT_EQ(p->pauseChanges, c.expect.pauseChanges);
        EXPECT_EQ(p->quits, c.expect.quits);
    }
}

TEST_F(SdlEvents, LosingFocusCancelsAHeldFinger) {
    Send({MouseClick(true, 100, 100)});
    EXPECT_EQ(gk::test::DescribeTouches(false), "0:Began@100,860");
    // The finger is still down when focus goes. It has to end as cancelled where it last was,
    // because its release may never reach the window.
    Send({Window(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_EQ(gk::test::DescribeTouches(false), "0:Canceled@100,860");
    // The release that follows once the window is back belongs to no finger.
    Send({Window(SDL_WINDOWEVENT_FOCUS_GAINED), MouseClick(false, 100, 100)});
    EXPECT_EQ(gk::test::DescribeTouches(false), "-");
}

// A real window: under the dummy driver its software framebuffer, under xvfb an X11 window.
TEST(SdlWindow, LargerWindowScalesTheDrawingUp) {
    Harness harness;
    SdlBackend backend;
    SdlOptions options;
    options.audio = false;
    std::string error;
    ASSERT_TRUE(backend.Init(options, &error)) << error;
    // The driver depends on the environment. The dummy and offscreen drivers must count as having
    // no display, any other as having one.
    const char* driver = SDL_GetCurrentVideoDriver();
    EXPECT_EQ(HasDisplay(), std::string(driver) != "dummy" && std::string(driver) != "offscreen") << driver;

    gk::test::SdlTestScene scene;
    Scene& built = harness.BuildScene([&](Scene& s) { scene.Build(s); });
    // Both sides grow by the same factor, 810 / 540 = 1440 / 960 = 1.5, so one scale fits the
    // width and the height.
    SDL_SetWindowSize(backend.window(), 810, 1440);
    // Window managers answer a resize asynchronously.
    for (int i = 0; i < 100 && backend.outputSize().x != 810; ++i) {
        // Waits 10 ms per round, so about a second at most. Pumping inside the loop lets the
        // backend learn of the new size, and the assertion after it catches a resize that never
        // came.
        SDL_Delay(10);
        backend.PumpEvents(harness.engine());
    }
    ASSERT_EQ(backend.outputSize(), glm::ivec2(810, 1440)) << driver;
    EXPECT_FLOAT_EQ(backend.scale(), 1.5f);
    // The game's screen keeps its size. Only the output grows, so layout and touch positions do
    // not depend on the window.
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);

    // Input has to be scaled back: 405 / 1.5 = 270 across and 360 / 1.5 = 240 down, which flips to
    // 960 - 240 = 720.
    SDL_Event click = MouseClick(true, 405, 360);
    SDL_PushEvent(&click);
    backend.PumpEvents(harness.engine());
    harness.Step(1);
    EXPECT_EQ(gk::test::DescribeTouches(false), "0:Began@270,720");

    scene.Measure(built);
    backend.Draw();
    // Read between Draw and Present, because SDL does not guarantee the back buffer's contents
    // once it has been presented.
    const gk::test::Pixels frame = gk::test::Pixels::Read(backend.renderer());
    backend.Present();
    EXPECT_EQ(frame.width(), 810);
    EXPECT_GT(frame.DistinctColors(), 60);
    // The position is given in screen pixels, and At maps it onto the larger image.
    const glm::vec3 red = frame.At(scene.redBox);
    // Asking for a clear lead of red over green, not an exact colour, leaves room for shading and
    // filtering.
    EXPECT_GT(red.r, red.g + 0.25f);
}
