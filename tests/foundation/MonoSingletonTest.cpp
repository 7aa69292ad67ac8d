// Singleton slot: first wins, duplicates remove themselves, a new scene's manager takes over.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/backend/headless/Harness.h"
#include "foundation/Logger.h"
#include "foundation/MonoSingleton.h"

using namespace engine;
using game::MonoSingleton;

namespace {
// Checks which object holds a singleton slot across duplicates and scene loads, and how named log
// lines are put together. Manager lets the base OnCreate settle the slot before asking IsStray(),
// so a duplicate returns ahead of its once-only work. Scenes are built through the headless
// Harness, and stepping a frame lets pending destruction happen before the slot is compared with
// pointers kept from the build.
struct Manager : MonoSingleton<Manager> {
    bool didOnceOnlyWork = false;
    void OnCreate() override {
        MonoSingleton::OnCreate();
        if (IsStray()) return;
        didOnceOnlyWork = true;
    }
};
}  // namespace

TEST(MonoSingletonTest, FirstCreatedStaysAndDuplicateSkipsItsWork) {
    Harness h;
    Manager *first = nullptr, *second = nullptr;
    // A Ref turns false once its object is destroyed, so it can still be asked after the frame,
    // when the raw pointer second must no longer be followed.
    Ref<GameObject> secondObject;
    h.BuildScene([&](Scene& s) {
        first = &s.CreateObject("first").AddComponent<Manager>();
        auto& o = s.CreateObject("second");
        second = &o.AddComponent<Manager>();
        secondObject = &o;
    });
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_TRUE(first->didOnceOnlyWork);
    EXPECT_FALSE(second->didOnceOnlyWork);
    EXPECT_TRUE(secondObject);  // destroyed at the end of the frame
    h.Step();
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_FALSE(h.HasLog("Duplicate singleton"));  // the warning goes to the silent Logger
}

TEST(MonoSingletonTest, PersistentManagerWinsAndNextSceneTakesEmptySlot) {
    Harness h;
    Manager* persistent = nullptr;
    h.engine().RegisterScene(0, "entry", [&](Scene& s) {
        auto& o = s.CreateObject("persistent");
        persistent = &o.AddComponent<Manager>();
        // Keeps the object through the load of scene 1, so the slot is still taken when "copy" is
        // created there.
        DontDestroyOnLoad(o);
    });
    Ref<GameObject> copy;
    h.engine().RegisterScene(1, "menu", [&](Scene& s) {
        auto& o = s.CreateObject("copy");
        o.AddComponent<Manager>();
        copy = &o;
    });
    h.engine().LoadSceneNow(0);
    h.engine().LoadSceneNow(1);
    h.Step();
    EXPECT_EQ(Manager::Instance(), persistent);
    EXPECT_FALSE(copy);

    // Once the held manager is gone, the next one takes the slot.
    Destroy(&persistent->gameObject());
    // Destroy takes effect as the frame runs, so the slot is empty after this step and persistent
    // is dangling.
    h.Step();
    EXPECT_EQ(Manager::Instance(), nullptr);
    h.engine().LoadSceneNow(1);
    ASSERT_NE(Manager::Instance(), nullptr);
    EXPECT_EQ(Manager::Instance()->gameObject().name(), "copy");
}

TEST(NamedLoggerTest, PrefixesNameAndSeparator) {
    Harness h;
    game::NamedLogger("Pool").LogWarning("M");
    game::NamedLogger("").Log("x");
    // Expected to leave no entry even at Error level, which is why exactly two logs are counted
    // below.
    game::Logger::Log("discarded", game::Logger::LogLevel::Error);
    ASSERT_EQ(h.logs().size(), 2u);
    EXPECT_EQ(h.logs()[0].type, LogType::Warning);
    EXPECT_EQ(h.logs()[0].text, "Pool | M");
    EXPECT_EQ(h.logs()[1].text, " | x");
}
