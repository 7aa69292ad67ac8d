// Scene loading through the loading screen, the entry scene's start-up and display settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/backend/headless/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "foundation/BackgroundLoading.h"
#include "foundation/CanvasVisibilityController.h"
#include "foundation/EntrySceneHandler.h"
#include "foundation/GlobalPause.h"
#include "foundation/SDKInitializer.h"
#include "foundation/SceneLoader.h"

using namespace engine;
using namespace game;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// Pauses game time when its scene starts, as a resume popup or the tutorial may.
struct PausesOnStart : Behaviour {
    void OnStart() override { Time::SetTimeScale(0); }
};

// The loader with its loading screen (fading on real time) and progress bar, as the entry scene holds it.
void AddLoader(Scene& s) {
    // The loading screen hangs below the loader's object, so both live and move between scenes
    // together. The loader's visibility reference is not set here although the tests read it, so
    // the loader has to find it by itself.
    GameObject& root = s.CreateObject("SceneLoader");
    SceneLoader& loader = root.AddComponent<SceneLoader>();
    // Differs from the Normal that SetUp chooses, so the tests can see the priority being raised
    // for a load and put back after it.
    loader.loadingPriority = LoadingPriority::High;
    GameObject& screen = CreateUiObject(s, "LoadingScreen", &root.transform());
    screen.AddComponent<Canvas>();
    screen.AddComponent<CanvasGroup>();
    CanvasVisibilityController& visibility = screen.AddComponent<CanvasVisibilityController>();
    visibility.startHidden = true;
    // The tests load while the time scale is 0. On scaled time the fade would stand still and the
    // screen would stay transparent.
    visibility.alpha.useUnscaledTime = true;
    GameObject& fill = CreateUiObject(s, "Fill", &screen.transform());
    Image& image = fill.AddComponent<Image>();
    image.SetType(ImageType::Filled);
    loader.progressFill = &image;
}

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The priority is static and outlasts a harness, so it is set to a known value before a
        // test and again in TearDown.
        BackgroundLoading::SetPriority(LoadingPriority::Normal);
        Engine& e = h.engine();
        // The build indices run from 0 to 3, which makes 4 the first unknown one. Only the entry
        // scene holds a loader, so a test loads it first.
        e.RegisterScene(0, "entry", [](Scene& s) {
            AddLoader(s);
            s.CreateObject("entryOnly");
        });
        e.RegisterScene(1, "menu", [](Scene& s) { s.CreateObject("menuOnly"); });
        e.RegisterScene(2, "battle", [](Scene& s) { s.CreateObject("battleOnly"); });
        e.RegisterScene(3, "tutorial", [](Scene& s) { s.CreateObject("tutorialOnly").AddComponent<PausesOnStart>(); });
    }
    void TearDown() override { BackgroundLoading::SetPriority(LoadingPriority::Normal); }

    // Dereferences without a check: a scene with a loader must have been loaded before this or the
    // helpers built on it are used.
    SceneLoader& Loader() { return *SceneLoader::Instance(); }
    CanvasVisibilityController& LoadingScreen() { return *Loader().visibility; }
    float Fill() { return Loader().progressFill->fillAmount(); }
    const std::string& ActiveScene() { return h.engine().activeScene().name(); }

    Harness h;
};

}  // namespace

TEST_F(SceneLoaderTest, LoadsOnRealTimeWhilePausedAndResetsAtActivation) {
    h.engine().LoadSceneNow(0);
    ASSERT_NE(SceneLoader::Instance(), nullptr);
    // These references turn empty when their object is destroyed, so after the load they tell what
    // survived without touching a dead object.
    Ref<SceneLoader> loader = SceneLoader::Instance();
    Ref<GameObject> entryOnly = h.engine().activeScene().FindObject("entryOnly");
    h.SetTimeScale(0);
    GlobalPause::SetAudioPaused(true);

    // The checks that follow run before any frame is stepped, so the loading state, the fade
    // target, the empty bar and the raised priority must be set within this call.
    SceneLoader::LoadScene(1, false);
    EXPECT_TRUE(Loader().IsLoading());
    EXPECT_EQ(LoadingScreen().alpha.targetValue, 1.0f);
    EXPECT_EQ(Fill(), 0.0f);
    EXPECT_EQ(BackgroundLoading::priority(), LoadingPriority::High);

    // Frame by frame until idle: what the paused old scene and the loading screen see.
    std::vector<float> fills;
    // -1 marks a moment that has not come yet; each one is recorded once, at the first frame that
    // shows it.
    double activatedAt = -1, hiddenAt = -1, idleAt = -1;
    float alphaBeforeActivation = 0;
    // The limit on real time ends the loop if a load gets stuck, so the test fails on its checks
    // and does not hang.
    while (Loader().IsLoading() && Time::unscaledTime() < 5) {
        h.Step(1, FRAME);
        const bool activated = ActiveScene() == "menu";
        if (!activated) {
            EXPECT_EQ(Time::timeScale(), 0.0f) << "the old scene stays paused during the load";
            EXPECT_TRUE(GlobalPause::IsAudioPaused());
            EXPECT_EQ(BackgroundLoading::priority(), LoadingPriority::High);
            // Overwritten on every frame before activation, so it ends up as the alpha of the last
            // frame that still had the old scene.
            alphaBeforeActivation = LoadingScreen().alpha.currentValue;
        } else if (activatedAt < 0) {
            activatedAt = Time::unscaledTime();
            EXPECT_EQ(Time::timeScale(), 1.0f);
            EXPECT_FALSE(GlobalPause::IsAudioPaused());
        }
        // Watches the target and not the current alpha, so this is the moment the fade-out begins.
        // The target has been 1 since the request, so the test cannot match too early.
        if (hiddenAt < 0 && LoadingScreen().alpha.targetValue == 0.0f) hiddenAt = Time::unscaledTime();
        fills.push_back(Fill());
    }
    idleAt = Time::unscaledTime();
    EXPECT_EQ(BackgroundLoading::priority(), LoadingPriority::Normal) << "restored after the load";

    ASSERT_GT(activatedAt, 0) << "the menu scene was never activated";
    // The screen faded in on real time although game time stood still.
    EXPECT_GT(alphaBeforeActivation, 0.9f);
    // The bar rose through intermediate values and ended full.
    ASSERT_FALSE(fills.empty());
    // Equal neighbours are allowed: the bar may rest between frames but must not fall back.
    for (size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]);
    EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [](float f) { return f > 0 && f < 1; }));
    EXPECT_EQ(fills.back(), 1.0f);
    // Fade-out 0.25 s after activation, idle one frame later.
    EXPECT_GE(hiddenAt - activatedAt, SceneLoader::FADE_WAIT_SECONDS - 1e-9);
    // Three frames of slack are 0.05 s, so with a wait of 0.25 s the fade-out has to begin between
    // 0.25 s and 0.30 s after activation.
    EXPECT_LE(hiddenAt - activatedAt, SceneLoader::FADE_WAIT_SECONDS + 3 * FRAME);
    EXPECT_NEAR(idleAt - hiddenAt, FRAME, 1e-9);
    // The loader and its screen survived the load; the entry scene's own objects did not.
    EXPECT_TRUE(loader);
    EXPECT_TRUE(loader->gameObject().scene().isPersistent());
    EXPECT_FALSE(entryOnly);
    EXPECT_NE(h.engine().activeScene().FindObject("menuOnly"), nullptr);
    // The new scene runs at normal speed.
    const double gameBefore = Time::time();
    h.Step(10, FRAME);
    EXPECT_NEAR(Time::time() - gameBefore, 10 * FRAME, 1e-9);
    // The loader goes idle while the screen is still fading, so a further second passes before the
    // alpha is expected to be 0.
    h.StepSeconds(1.0);
    EXPECT_EQ(LoadingScreen().alpha.currentValue, 0.0f);
    EXPECT_FALSE(h.HasLog(LogType::Error, ""));
}

TEST_F(SceneLoaderTest, NewSceneMayPauseItselfAtCreation) {
    h.engine().LoadSceneNow(0);
    // The scale is reset to 1 at activation. That must come before the new scene's OnStart, or it
    // would undo the pause the tutorial has just set.
    h.SetTimeScale(0);
    SceneLoader::LoadScene(3, false);
    h.StepSeconds(2.0);
    ASSERT_EQ(ActiveScene(), "tutorial");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(Loader().IsLoading());
}

TEST_F(SceneLoaderTest, SecondRequestDuringALoadIsIgnored) {
    h.engine().LoadSceneNow(0);
    SceneLoader::LoadScene(1, false);
    // Arrives before a frame has passed. It must neither replace the first request nor queue
    // behind it, so the menu is the scene that appears.
    SceneLoader::LoadScene(2, false);
    EXPECT_EQ(h.CountLogs("There is an active load operation. Ignoring."), 1u);
    EXPECT_TRUE(h.HasLog(LogType::Warning, "There is an active load operation. Ignoring."));
    h.StepSeconds(2.0);
    EXPECT_EQ(ActiveScene(), "menu");
    EXPECT_FALSE(Loader().IsLoading());
    // Once idle, the next request is accepted.
    SceneLoader::LoadScene(2, false);
    h.StepSeconds(2.0);
    EXPECT_EQ(ActiveScene(), "battle");
}

TEST_F(SceneLoaderTest, UnknownIndexIsAnErrorWithoutFadeAndLeavesTheLoaderUsable) {
    h.engine().LoadSceneNow(0);
    // One index below the range, one just past the last registered scene and one far beyond.
    for (int index : {-1, 4, 99}) {
        h.ClearLogs();
        SceneLoader::LoadScene(index, false);
        EXPECT_TRUE(h.HasLog(LogType::Error, "No scene with build index " + std::to_string(index))) << index;
        EXPECT_FALSE(Loader().IsLoading()) << index;
        EXPECT_EQ(LoadingScreen().alpha.targetValue, 0.0f) << index;
        // A few frames pass so that a fade or scene change that was merely delayed would show up
        // too.
        h.Step(5, FRAME);
        EXPECT_EQ(ActiveScene(), "entry") << index;
        EXPECT_EQ(LoadingScreen().alpha.currentValue, 0.0f) << index;
    }
    SceneLoader::LoadScene(1, false);
    h.StepSeconds(2.0);
    EXPECT_EQ(ActiveScene(), "menu");
}

TEST(SceneLoaderAtOnceTest, WithoutLoaderOrWithSkipTheSceneChangesAtFrameEnd) {
    struct Case {
        const char* name;
        bool withLoader;
        bool skipLoadingScreen;
    };
    const Case cases[] = {{"no loader", false, false}, {"skip the loading screen", true, true}};
    for (const Case& c : cases) {
        Harness local;
        local.engine().RegisterScene(0, "start", [&](Scene& s) {
            if (c.withLoader) AddLoader(s);
        });
        local.engine().RegisterScene(1, "menu", [](Scene&) {});
        local.engine().LoadSceneNow(0);
        local.SetTimeScale(0);
        GlobalPause::SetAudioPaused(true);
        SceneLoader::LoadScene(1, c.skipLoadingScreen);
        // The request only takes effect when the frame ends, so the code that made it can finish
        // while its own scene still exists.
        EXPECT_EQ(local.engine().activeScene().name(), "start") << c.name << ": never inside the caller";
        local.Step(1, FRAME);
        EXPECT_EQ(local.engine().activeScene().name(), "menu") << c.name;
        EXPECT_EQ(Time::timeScale(), 1.0f) << c.name;
        EXPECT_FALSE(GlobalPause::IsAudioPaused()) << c.name;
        if (c.withLoader) {
            EXPECT_EQ(SceneLoader::Instance()->visibility->alpha.targetValue, 0.0f) << c.name;
        }
    }
}

TEST(EntrySceneHandlerTest, TargetFrameRateFollowsTheDisplay) {
    struct Case {
        RefreshRate rate;
        int expected;
    };
    // Numerator over denominator, cut to a whole number: 60000 / 1001 is 59.94 and gives 59. A
    // zero in either place yields no rate, so 60 is used.
    const Case cases[] = {
        {{90, 1}, 90},
        {{60000, 1001}, 59},  // 59.94 Hz, rounded toward zero
        {{60, 0}, 60},        // no usable denominator
        {{0, 1}, 60},
        {{120, 1}, 120},
    };
    // The screen settings are static and outlive the harness of each row, so they are put back
    // after the loop.
    const RefreshRate saved = Screen::refreshRate();
    for (const Case& c : cases) {
        Harness h;
        Screen::SetRefreshRate(c.rate);
        // Both switches start opposite to what the handler should set, so the checks below cannot
        // pass by leftover state. The rate is also set before the scene is built, because the
        // handler runs during the build.
        Screen::SetVSync(true);
        Screen::SetNeverSleep(false);
        h.BuildScene([](Scene& s) { s.CreateObject("Entry").AddComponent<EntrySceneHandler>(); });
        EXPECT_EQ(Screen::targetFrameRate(), c.expected) << c.rate.numerator << "/" << c.rate.denominator;
        EXPECT_FALSE(Screen::vSync());
        EXPECT_TRUE(Screen::neverSleep());
    }
    Screen::SetRefreshRate(saved);
    Screen::SetTargetFrameRate(-1);
    Screen::SetVSync(true);
    Screen::SetNeverSleep(false);
}

TEST(EntrySceneHandlerTest, StartUpAnnouncesOneFrameLaterAndLoadsTheMenu) {
    Harness h;
    int launches = 0;
    uint64_t launchedAtFrame = 0;
    // Subscribed before the scene is loaded, so an announcement made too early would be counted.
    // The handler captures locals by reference and is therefore unsubscribed before the test ends.
    const auto token = SDKInitializer::InitLaunchedEvent.Subscribe([&] {
        ++launches;
        launchedAtFrame = Time::frameCount();
    });
    h.engine().RegisterScene(0, "bootstrap", [](Scene&) {});
    h.engine().RegisterScene(1, "entry", [](Scene& s) {
        AddLoader(s);
        GameObject& managers = s.CreateObject("EntryManagers");
        managers.AddComponent<SDKInitializer>();
        s.CreateObject("EntryHandler").AddComponent<EntrySceneHandler>();
    });
    h.engine().RegisterScene(EntrySceneHandler::FIRST_SCENE_INDEX, "menu", [](Scene&) {});
    EXPECT_FALSE(SDKInitializer::SDKsInitialized());

    h.engine().LoadSceneNow(1);  // the entry scene's first runs happen here
    // Initialisation is already done at this point but not announced. The event belongs to the
    // next frame, which gives objects started in this one time to subscribe.
    const uint64_t startFrame = Time::frameCount();
    EXPECT_TRUE(SDKInitializer::SDKsInitialized());
    EXPECT_EQ(launches, 0);
    h.Step(1, FRAME);
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(launchedAtFrame, startFrame + 1);
    EXPECT_TRUE(SceneLoader::Instance()->IsLoading());

    h.StepSeconds(2.0);
    EXPECT_EQ(h.engine().activeScene().name(), "menu");
    EXPECT_EQ(launches, 1);
    EXPECT_TRUE(SDKInitializer::SDKsInitialized());  // survived the load
    SDKInitializer::InitLaunchedEvent.Unsubscribe(token);
    Screen::SetTargetFrameRate(-1);
    Screen::SetVSync(true);
    Screen::SetNeverSleep(false);
}
