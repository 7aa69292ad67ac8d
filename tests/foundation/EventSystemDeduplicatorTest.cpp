// Duplicate interface dispatchers from combined scenes: exactly one, the oldest, remains.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/backend/headless/Harness.h"
#include "engine/ui/UiInputDispatcher.h"
#include "foundation/EventSystemDeduplicator.h"

using namespace engine;
using game::EventSystemDeduplicator;

namespace {

// The tests place objects that carry both a dispatcher and a deduplicator into scenes, step the
// harness, and compare the names of the dispatchers still registered. Building or loading a scene
// only creates the rivals; the frames stepped afterwards give the deduplicators time to act, so
// names are read after a step.
GameObject& AddEventSystem(Scene& s, const std::string& name) {
    GameObject& o = s.CreateObject(name);
    o.AddComponent<UiInputDispatcher>();
    o.AddComponent<EventSystemDeduplicator>();
    return o;
}

// Returns names in the order of All(). Comparing the whole list checks both how many dispatchers
// remain and which one.
std::vector<std::string> DispatcherNames() {
    std::vector<std::string> names;
    for (const UiInputDispatcher* d : UiInputDispatcher::All()) names.push_back(d->gameObject().name());
    return names;
}

}  // namespace

TEST(EventSystemDeduplicatorTest, PersistentDispatcherStaysWhenASceneBringsAnother) {
    Harness h;
    h.engine().RegisterScene(0, "entry", [](Scene& s) { DontDestroyOnLoad(AddEventSystem(s, "persistent")); });
    h.engine().RegisterScene(1, "menu", [](Scene& s) { AddEventSystem(s, "menu"); });
    h.engine().RegisterScene(2, "battle", [](Scene& s) { AddEventSystem(s, "battle"); });
    h.engine().LoadSceneNow(0);
    h.Step();
    EXPECT_EQ(DispatcherNames(), std::vector<std::string>{"persistent"});

    // Scene 1 comes round twice, so a fresh duplicate must be removed again after an earlier one
    // from the same scene.
    for (int scene : {1, 2, 1}) {
        ASSERT_TRUE(h.engine().LoadScene(scene));
        h.Step(2);
        EXPECT_EQ(DispatcherNames(), std::vector<std::string>{"persistent"}) << "after scene " << scene;
    }
}

TEST(EventSystemDeduplicatorTest, DeduplicatorsStartingInTheSameFrameKeepTheOldest) {
    for (int count : {2, 3}) {
        Harness h;
        h.BuildScene([&](Scene& s) {
            // Creation order decides the age, so es0 is the oldest. With three, two duplicates
            // have to go in one step.
            for (int i = 0; i < count; ++i) AddEventSystem(s, "es" + std::to_string(i));
        });
        h.Step();
        EXPECT_EQ(DispatcherNames(), std::vector<std::string>{"es0"}) << count << " dispatchers";
    }
}

TEST(EventSystemDeduplicatorTest, DispatcherBeingDestroyedDoesNotCount) {
    Harness h;
    h.BuildScene([](Scene& s) {
        // Created first, this one would win by age if it still counted, and then no dispatcher
        // would be left.
        Destroy(&AddEventSystem(s, "leaving"));
        AddEventSystem(s, "staying");
    });
    h.Step();
    EXPECT_EQ(DispatcherNames(), std::vector<std::string>{"staying"});
}

TEST(EventSystemDeduplicatorTest, SceneWithoutADuplicateKeepsItsDispatcher) {
    Harness h;
    h.BuildScene([](Scene& s) {
        AddEventSystem(s, "only");
        // It must remove neither the other object's dispatcher nor the object it sits on; the last
        // check covers the latter.
        s.CreateObject("plain").AddComponent<EventSystemDeduplicator>();  // no dispatcher of its own
    });
    h.Step();
    EXPECT_EQ(DispatcherNames(), std::vector<std::string>{"only"});
    EXPECT_NE(h.engine().activeScene().FindObject("plain"), nullptr);
}
