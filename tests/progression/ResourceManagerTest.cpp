// Currencies: stored balances, earning and spending, the throttled write and its flushes, the
// plus label, icon flights and the lookup by type.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/backend/headless/Harness.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "interface/CameraManager.h"
#include "progression/ResourceManager.h"
#include "tests/common/ScopedDataDirectory.h"

using namespace game;
using engine::Harness;
using engine::Scene;

namespace {

// A single value fills all four components, so this is opaque white. It is the neutral colour a
// counter text is reset to, so that a red flash can be told from no flash.
const glm::vec4 WHITE{1.0f};
const glm::vec4 GREEN{0, 1, 0, 1};
const glm::vec4 RED{1, 0, 0, 1};

// One counter to build. `active` comes last with a default, so most specs can be written as just a
// type and a starting count.
struct ControllerSpec {
    ResourceType type;
    int startingCount;
    bool active = true;
};

// A scene like the menu's: a manager over one counter per currency, and a camera.
struct Counters {
    // These pointers are borrowed: the objects belong to the scene that Build creates, so they
    // must not be used once another scene has replaced it. `controllers` keeps the order of the
    // specs, which lets tests index it directly.
    ResourceManager* manager = nullptr;
    std::vector<ResourceController*> controllers;
    engine::Transform* camera = nullptr;

    // Builds the scene in one BuildScene callback and hands back pointers into it. Tests read
    // balances right after this returns, without stepping a frame, so everything a controller
    // needs has to be wired inside the callback.
    static Counters Build(Harness& h, const std::vector<ControllerSpec>& specs) {
        Counters c;
        h.BuildScene([&](Scene& s) {
            auto& cam = s.CreateObject("Camera");
            cam.transform().SetPosition({0, 0, -10});
            auto& camera = cam.AddComponent<engine::Camera>();
            cam.AddComponent<CameraManager>().mainCam = &camera;
            c.camera = &cam.transform();

            auto& root = engine::CreateUiObject(s, "Resources");
            // Build never passes the controllers to the manager. The manager has to collect them
            // itself, which is what the lookup tests rely on.
            c.manager = &root.AddComponent<ResourceManager>();
            for (const ControllerSpec& spec : specs) {
                const std::string name = ResourceTypeName(spec.type);
                // The hierarchy matters to the tests: Icon, Count and Plus are the three direct
                // children of a counter, in that order, and Amount is child 0 of the icon.
                // IconCopies and the child lookups in the flight test depend on these positions.
                auto& counter = engine::CreateUiObject(s, name + "Counter", &root.transform());
                auto& icon = engine::CreateUiObject(s, name + "Icon", &counter.transform());
                icon.AddComponent<engine::Image>().SetSprite(name + "_icon");
                engine::CreateUiObject(s, "Amount", &icon.transform()).AddComponent<engine::Text>();
                auto& count = engine::CreateUiObject(s, "Count", &counter.transform()).AddComponent<engine::Text>();
                auto& plus = engine::CreateUiObject(s, "Plus", &counter.transform()).AddComponent<engine::Text>();

                auto& controller = counter.AddComponent<ResourceController>();
                controller.resourceType = spec.type;
                controller.startingCount = spec.startingCount;
                controller.resourceIcon = engine::GetRectTransform(icon);
                controller.resourceCountText = &count;
                controller.addedResourceCountText = &plus;
                // Deactivated only after the wiring is complete, so a hidden counter has the same
                // references as a visible one.
                counter.SetActive(spec.active);
                c.controllers.push_back(&controller);
            }
        });
        return c;
    }
};

// INT_MIN as the fallback keeps a missing key distinct from a stored balance of 0.
int Stored(ResourceType type) { return engine::Preferences::GetInt(ResourceController::SaveNameFor(type), INT_MIN); }

// Icon copies live beside the icon.
int IconCopies(const ResourceController& c) { return c.resourceIcon->parent()->childCount() - 3; }

// Member order counts: `dir` is constructed before the harness and destroyed after it, so the data
// directory outlives anything the harness writes while it shuts down.
struct ResourceFixture : ::testing::Test {
    gk::test::ScopedDataDirectory dir;
    Harness h;
};

}  // namespace

TEST_F(ResourceFixture, FirstStartUsesStartingCountAndWritesTheKeyAtOnce) {
    engine::Preferences::SetInt("n_Gem_count", 7);  // stored earlier: wins over startingCount
    Counters c = Counters::Build(h, {{ResourceType::Gold, 250}, {ResourceType::Gem, 40}, {ResourceType::Energy, 50}});
    const struct {
        ResourceType type;
        const char* key;
        int balance;
    } cases[] = {{ResourceType::Gold, "n_Gold_count", 250},
                 {ResourceType::Gem, "n_Gem_count", 7},
                 {ResourceType::Energy, "n_Energy_count", 50}};
    for (const auto& e : cases) {
        SCOPED_TRACE(e.key);
        ResourceController* controller = c.manager->GetResource(e.type);
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->saveName, e.key);
        EXPECT_EQ(controller->GetResource(), e.balance);
        // The fallback of -1 matches none of the expected balances, so this fails if the key was
        // never written.
        EXPECT_EQ(engine::Preferences::GetInt(e.key, -1), e.balance);  // before any frame ran
        EXPECT_EQ(controller->resourceCountText->text(), std::to_string(e.balance));
        EXPECT_EQ(c.manager->GetResourceSprite(e.type), ResourceTypeName(e.type) + "_icon");
    }
}

// Each case starts again from a balance of 10 and checks four things separately: the return value,
// the balance, the change event and the flash.
TEST_F(ResourceFixture, SpendsOnlyWhatTheBalanceCovers) {
    Counters c = Counters::Build(h, {{ResourceType::Gem, 10}});
    ResourceController& gems = *c.controllers[0];
    const struct {
        int amount;
        bool spent;
        int balance;
        bool flashes;
    } cases[] = {
        {10, true, 0, true},     // the whole balance, down to exactly 0
        {11, false, 10, false},  // one more fails and nothing animates
        {0, true, 10, true},     // free, but the counter still flashes red
        {-5, false, 10, false},  // a negative price would add gems
    };
    for (const auto& e : cases) {
        SCOPED_TRACE(e.amount);
        // Resets the balance before the subscription below, so going back from 0 to 10 is not
        // counted as a change made by the spend.
        gems.SetResource(10);
        gems.resourceCountText->SetColor(WHITE);
        int changes = 0;
        auto token = gems.ResourceChangedEvent.Subscribe([&](ResourceController*) { ++changes; });
        EXPECT_EQ(gems.TrySpendResource(e.amount), e.spent);
        gems.ResourceChangedEvent.Unsubscribe(token);
        EXPECT_EQ(gems.GetResource(), e.balance);
        // The event follows the balance, not the success of the call: spending 0 returns true yet
        // raises no event.
        EXPECT_EQ(changes, e.balance != 10 ? 1 : 0);
        // No frame is stepped after the spend, so the text must turn full red inside
        // TrySpendResource itself.
        EXPECT_EQ(gems.resourceCountText->color(), e.flashes ? RED : WHITE);
    }
}

// The price of 100 is far above the balance of 3, so only the free path can succeed. The key stays
// held in both passes, which leaves the build flag as the sole difference, and the balance must
// stay at 3 either way.
TEST_F(ResourceFixture, DevelopmentSpaceKeySpendsForFree) {
    Counters c = Counters::Build(h, {{ResourceType::Gem, 3}});
    engine::Input::InjectKey(engine::Key::Space, true);
    h.Step();
    for (bool development : {false, true}) {
        engine::Application::SetDevelopmentBuild(development);
        EXPECT_EQ(c.controllers[0]->TrySpendResource(100), development);
        EXPECT_EQ(c.controllers[0]->GetResource(), 3);
    }
    // The build flag and the key state are set through static calls, not through the fixture, so
    // both are put back here to keep them from leaking into later tests.
    engine::Application::SetDevelopmentBuild(false);
    engine::Input::InjectKey(engine::Key::Space, false);
}

// The first three cases would overflow a plain int addition, for example INT_MAX - 1 plus 10, and
// must stop at the limit instead. The last, 5 - 3 = 2, shows that ordinary sums are left alone.
// AddResource and ModifyResource must agree.
TEST_F(ResourceFixture, ChangesSaturateAtThe32BitLimits) {
    Counters c = Counters::Build(h, {{ResourceType::Gold, 0}});
    ResourceController& gold = *c.controllers[0];
    const struct {
        int start;
        int amount;
        int expected;
    } cases[] = {{INT_MAX - 1, 10, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX}, {INT_MIN + 1, -10, INT_MIN}, {5, -3, 2}};
    for (const auto& e : cases) {
        SCOPED_TRACE(std::to_string(e.start) + " + " + std::to_string(e.amount));
        gold.SetResource(e.start);
        gold.AddResource(e.amount, false);
        EXPECT_EQ(gold.GetResource(), e.expected);
        gold.SetResource(e.start);
        gold.ModifyResource(e.amount);
        EXPECT_EQ(gold.GetResource(), e.expected);
    }
    gold.SetResource(0);
    // The sum waiting for the plus label is a separate counter and needs the same clamp: INT_MAX -
    // 1 plus 5 stays at INT_MAX.
    gold.addedResourceCount = INT_MAX - 1;
    gold.AddResource(5, false);
    EXPECT_EQ(gold.addedResourceCount, INT_MAX);
}

TEST_F(ResourceFixture, AdditionsOfOneFrameShowOneLabelAndCauseOneWrite) {
    Counters c = Counters::Build(h, {{ResourceType::Gold, 100}});
    ResourceController& gold = *c.controllers[0];
    h.Step();
    int writes = 0;
    gold.ResourceChangedDelayedEvent.Subscribe([&](ResourceController*) { ++writes; });
    gold.AddResource(-50, true);  // a loss through AddResource does not eat into the label
    // Only the last of the ten calls asks for the animation, yet the label must show all of them:
    // 10 * 3 = 30. The balance also includes the loss: 100 - 50 + 30 = 80.
    for (int i = 0; i < 10; ++i) gold.AddResource(3, i == 9);
    EXPECT_EQ(gold.resourceCountText->color(), GREEN);
    h.Step();
    EXPECT_EQ(gold.addedResourceCountText->text(), "+30");
    EXPECT_EQ(gold.addedResourceCount, 0);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(Stored(ResourceType::Gold), 80);

    // The label grows in, then fades out once instead of restarting every frame.
    h.StepSeconds(0.3);
    EXPECT_NEAR(gold.addedResourceCountText->transform().localScale().x, 1.0f, 1e-4);
    EXPECT_GT(gold.addedResourceCountText->alpha(), 0.9f);
    h.StepSeconds(2.05);
    EXPECT_NEAR(gold.addedResourceCountText->alpha(), 0.0f, 1e-4);
    EXPECT_EQ(writes, 1);
}

TEST_F(ResourceFixture, WritesAtMostEveryFifthOfASecondOfGameTime) {
    Counters c = Counters::Build(h, {{ResourceType::Gold, 0}});
    ResourceController& gold = *c.controllers[0];
    const double dt = 1.0 / 60.0;
    gold.AddResource(1, false);
    h.Step(1, dt);
    EXPECT_EQ(Stored(ResourceType::Gold), 1);
    gold.AddResource(1, false);
    h.Step(10, dt);  // still inside the 0.2 s after the first write
    EXPECT_EQ(Stored(ResourceType::Gold), 1);
    h.Step(3, dt);
    EXPECT_EQ(Stored(ResourceType::Gold), 2);

    // A write just before the game is paused: the next one waits until game time moves past
    // the throttle's deadline again, however long the pause lasts.
    gold.AddResource(1, false);
    h.Step(13, dt);
    EXPECT_EQ(Stored(ResourceType::Gold), 3);
    h.SetTimeScale(0);
    gold.AddResource(1, false);
    // Frames keep running here but game time stands still, so two seconds of them bring the
    // throttle no closer to its deadline.
    h.StepSeconds(2.0, dt);
    EXPECT_EQ(Stored(ResourceType::Gold), 3);
    h.SetTimeScale(1);
    h.Step(10, dt);
    EXPECT_EQ(Stored(ResourceType::Gold), 3);
    // Together with the 10 frames above this makes 14 frames, about 0.233 s of game time since the
    // pause ended, which is enough for the pending write.
    h.Step(4, dt);
    EXPECT_EQ(Stored(ResourceType::Gold), 4);
}

TEST_F(ResourceFixture, PendingChangeIsWrittenWhenTheGameStopsLooking) {
    const char* ways[] = {"scene end", "background", "focus loss", "quit"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        // The data directory is shared by all passes of the loop. Without this, the 26 stored by
        // one pass would win over the starting count of 0 in the next.
        engine::Preferences::DeleteKey("n_Gem_count");
        Harness local;
        Counters c = Counters::Build(local, {{ResourceType::Gem, 0}});
        ResourceController& gems = *c.controllers[0];
        // This first write starts the throttle interval, so the 25 added below stays pending once
        // time is stopped.
        gems.AddResource(1, false);
        local.Step();
        // Rewards granted under a paused popup right after a write: the throttle cannot fire.
        local.SetTimeScale(0);
        gems.AddResource(25, true);
        local.Step(30);
        EXPECT_EQ(Stored(ResourceType::Gem), 1);
        const std::string w = way;
        if (w == "scene end")
            local.BuildScene([](Scene& s) { s.CreateObject("Menu"); });
        else if (w == "background")
            local.SetBackground(true);
        else if (w == "focus loss")
            local.SetFocus(false);
        else
            local.engine().Quit();
        // Read without another step, so the flush must happen within the call itself: 1 + 25 = 26.
        EXPECT_EQ(Stored(ResourceType::Gem), 26);
        // After a scene end the controller belongs to the replaced scene, so the short circuit
        // keeps `gems` from being read in that case.
        EXPECT_FALSE(w != "scene end" && gems.needsSave);
    }
}

TEST_F(ResourceFixture, BalancesSurviveARestartAndCarryAcrossScenes) {
    Counters menu = Counters::Build(h, {{ResourceType::Gem, 40}, {ResourceType::Energy, 50}});
    ASSERT_TRUE(menu.controllers[0]->TrySpendResource(15));
    h.Step();
    menu.controllers[1]->AddResource(3, false);  // still pending when the game closes
    h.BuildScene([](Scene& s) { s.CreateObject("Closed"); });
    dir.Reopen();
    // The starting counts of 999 would show up if stored values were ignored. Expected instead are
    // 40 - 15 = 25 and 50 + 3 = 53.
    Counters battle = Counters::Build(h, {{ResourceType::Gem, 999}, {ResourceType::Energy, 999}});
    EXPECT_EQ(battle.controllers[0]->GetResource(), 25);
    EXPECT_EQ(battle.controllers[1]->GetResource(), 53);
}

TEST_F(ResourceFixture, LookupByTypeIncludesInactiveControllersAndFailsCleanlyForAbsentTypes) {
    Counters c = Counters::Build(h, {{ResourceType::Gold, 1}, {ResourceType::Gem, 5, false}, {ResourceType::Gold, 2}});
    EXPECT_EQ(c.manager->resourceControllers.size(), 3u);
    EXPECT_EQ(c.manager->GetResource(ResourceType::Gold), c.controllers[2]);  // later in hierarchy order wins

    // A hidden counter still holds its stored balance, and its changes are not left unwritten.
    ResourceController* gems = c.manager->GetResource(ResourceType::Gem);
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(gems->GetResource(), 5);
    EXPECT_TRUE(gems->TrySpendResource(5));
    // No frame has run since the spend, so an inactive counter must write at once and not wait for
    // an update.
    EXPECT_EQ(Stored(ResourceType::Gem), 0);

    // Clears earlier messages so that the error checked below can only come from these two
    // lookups.
    h.ClearLogs();
    EXPECT_EQ(c.manager->GetResource(ResourceType::Energy), nullptr);
    EXPECT_EQ(c.manager->GetResourceSprite(ResourceType::Energy), "");
    EXPECT_TRUE(h.HasLog(engine::LogType::Error, "No Energy controller"));
}

TEST_F(ResourceFixture, ScatteredIconsAddTheAmountOnceWhenTheLastCreatedArrives) {
    Counters c = Counters::Build(h, {{ResourceType::Gold, 0}});
    ResourceController& gold = *c.controllers[0];
    int callbacks = 0;
    int flashes = 0;
    gold.AddScatteredResource(7, {0, 0, 0}, 5, 1.0f, [&] { ++callbacks; });
    EXPECT_EQ(IconCopies(gold), 5);
    h.StepSeconds(0.5);
    EXPECT_EQ(gold.GetResource(), 0);
    // An arrival sets the counter text to full green; the running flash fades it in later frames.
    for (int frame = 0; frame < 60; ++frame) {
        h.Step();
        // Sampled after each frame because the exact green lasts only until the fade begins; a
        // single check at the end would miss it.
        flashes += gold.resourceCountText->color() == GREEN ? 1 : 0;
    }
    EXPECT_EQ(gold.GetResource(), 7);
    EXPECT_EQ(callbacks, 1);
    EXPECT_GE(flashes, 1);
    h.StepSeconds(2.5);
    EXPECT_EQ(IconCopies(gold), 0);  // copies destroy themselves

    // Without icons the amount is not lost and the caller hears back at once.
    gold.AddScatteredResource(4, {0, 0, 0}, 0, 1.0f, [&] { ++callbacks; });
    EXPECT_EQ(gold.GetResource(), 11);
    EXPECT_EQ(callbacks, 2);

    // A wave's decorative spray of 100 is capped.
    gold.AddScatteredResource(0, {0, 0, 0}, 100, 1.0f, {});
    EXPECT_EQ(IconCopies(gold), ResourceController::MAX_SCATTER_ICONS);
}

TEST_F(ResourceFixture, FlyingIconsChangeTheBalanceWhenTheyArriveAndSpendsAtOnce) {
    Counters c = Counters::Build(h, {{ResourceType::Gem, 10}});
    ResourceController& gems = *c.controllers[0];
    int added = 0;
    gems.AddResource(6, {1, 2, 0}, true, [&] { ++added; });
    // Children 0 to 2 are the fixed ones, so the first copy sits at index 3. Its own child 0 is
    // the copied Amount text.
    engine::GameObject* copy = gems.resourceIcon->parent()->GetChild(3)->gameObject().ChildObject(0);
    EXPECT_EQ(copy->GetComponent<engine::Text>()->text(), "+6");
    h.StepSeconds(0.7);
    EXPECT_EQ(gems.GetResource(), 10);
    h.StepSeconds(0.1);
    EXPECT_EQ(gems.GetResource(), 16);
    EXPECT_EQ(added, 1);

    engine::Transform* reached = nullptr;
    int spends = 0;
    auto& target = h.engine().activeScene().CreateObject("LevelButton");
    target.transform().SetPosition({3, 0, 0});
    EXPECT_TRUE(gems.TrySpendResource(
        4, &target.transform(),
        [&](engine::Transform* t) {
            reached = t;
            ++spends;
        },
        true));
    // A spend is taken at once, 16 - 4 = 12, while the callback waits for the icon to arrive.
    EXPECT_EQ(gems.GetResource(), 12);
    // Takes the last child instead of a fixed index, since the copy from the earlier gain may
    // still be present.
    engine::GameObject* spent = gems.resourceIcon->parent()
                                    ->GetChild(gems.resourceIcon->parent()->childCount() - 1)
                                    ->gameObject()
                                    .ChildObject(0);
    EXPECT_EQ(spent->GetComponent<engine::Text>()->text(), "-4");
    EXPECT_EQ(spent->GetComponent<engine::Text>()->color(), RED);
    h.StepSeconds(0.7);
    EXPECT_EQ(spends, 0);
    h.StepSeconds(0.2);
    EXPECT_EQ(spends, 1);
    EXPECT_EQ(reached, &target.transform());
    // A refused spend must never call back, so a full second, longer than the flight above, is
    // stepped before checking that the count is still 1.
    EXPECT_FALSE(gems.TrySpendResource(
        100, &target.transform(), [&](engine::Transform*) { ++spends; }, true));
    h.StepSeconds(1.0);
    EXPECT_EQ(spends, 1);
}
