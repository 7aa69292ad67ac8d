// The wiring check run when a build-list scene is loaded, and the per-frame hooks read from the type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Template.h"
#include "engine/Wiring.h"
#include "engine/backend/headless/Harness.h"

using namespace engine;

namespace {

// An empty component type that the check finds by type alone, so it needs no members of its own.
class Helper : public Component {};

// Declares one of each kind of requirement except the found one. With nothing set it yields four
// lines, and a fifth once needsHelper is on. The icon never adds one because it is optional.
class Needy : public Behaviour {
public:
    Ref<Transform> target;
    Ref<Transform> icon;
    const Template* recipe = nullptr;
    std::vector<Ref<Transform>> stars;
    int soundTag = 0;  // 0: none
    // Read when DeclareWiring runs, so a builder can still switch it on after adding the
    // component.
    bool needsHelper = false;
    // The order of these calls is the order of the lines the first test compares, so moving a call
    // changes that test's expected list.
    void DeclareWiring(Wiring& w) const override {
        w.Required("target", target);
        // The last argument is the value that counts as unset: 0 is reported, while the 7 from
        // WireAll passes.
        w.Required("soundTag", soundTag, 0);
        w.Optional("icon", icon);
        w.Required("recipe", recipe);
        // The 2 is a minimum. One star is too few, and three with an empty one among them are
        // reported as well.
        w.RequiredEach("stars", stars, 2);
        if (needsHelper) {
            // A missing Helper fails both this call and the next with the same text, which the
            // check reports as a single line.
            w.RequiredInScene<Helper>();
            w.RequiredBelow<Helper>(gameObject());
        }
    }
};

// Looks for its part when created (and here finds none).
class Finder : public Component {
public:
    // Stays empty for good, so whether a line appears depends only on whether the component has
    // been created.
    Ref<Transform> part;
    void DeclareWiring(Wiring& w) const override { w.RequiredFound("part", part); }
};

// The tests only take its address to fill Needy.recipe, and its static lifetime keeps that pointer
// valid for every scene.
const Template SAMPLE{"Sample", [](Transform* parent) -> GameObject& { return CreateGameObject("Copy", parent); }};

// Builds "arena" from the build list: Root/Child carries a Needy set up by `wire`.
template <class Wire>
Scene& LoadArena(Harness& h, Wire wire) {
    // The builder holds its own copy of wire, so the registered function does not depend on the
    // parameter once LoadArena has returned. Anything wire captures by reference must still
    // outlive the load.
    h.engine().RegisterScene(0, "arena", [wire](Scene& s) {
        GameObject& root = s.CreateObject("Root");
        GameObject& child = s.CreateObject("Child", &root.transform());
        // The fields are filled after AddComponent returns, so a check made while the component is
        // being added would see only defaults. It has to wait until the builder is done.
        wire(s, child.AddComponent<Needy>());
    });
    return h.engine().LoadSceneNow(0);
}

// Sets every unconditional requirement and leaves icon and needsHelper alone, so a test can break
// one field and know that any line comes from it.
void WireAll(Scene& s, Needy& n) {
    GameObject& a = s.CreateObject("A");
    GameObject& b = s.CreateObject("B");
    // The target sits on an object of its own, so it can be destroyed without taking the Needy
    // with it.
    n.target = &s.CreateObject("Target").transform();
    n.recipe = &SAMPLE;
    n.soundTag = 7;
    n.stars = {&a.transform(), &b.transform()};
}

}  // namespace

TEST(WiringTest, ReportsEachMissingFieldWithSceneObjectPathAndClass) {
    Harness h;
    Scene& scene = LoadArena(h, [](Scene&, Needy& n) { n.needsHelper = true; });
    const std::vector<std::string> expected = {
        "arena: Root/Child: Needy.target is required",
        "arena: Root/Child: Needy.soundTag is required",
        "arena: Root/Child: Needy.recipe is required",
        "arena: Root/Child: Needy.stars is required",
        "arena: Root/Child: Needy.Helper is required",  // in the scene and below: one line
    };
    // Comparing whole vectors checks the order and the number of lines as well as their text. The
    // loop after it checks that each line was also logged as an error.
    EXPECT_EQ(scene.wiringErrors(), expected);
    for (const std::string& line : expected) EXPECT_TRUE(h.HasLog(LogType::Error, line)) << line;
}

TEST(WiringTest, FullyWiredSceneIsCleanAndOptionalFieldsMayStayEmpty) {
    Harness h;
    Scene& scene = LoadArena(h, [](Scene& s, Needy& n) {
        WireAll(s, n);
        n.needsHelper = true;
        // Placed under the Needy's own object, one Helper meets both the scene-wide requirement
        // and the one for objects below.
        GameObject& helper = s.CreateObject("Helper", &n.transform());
        helper.AddComponent<Helper>();
        helper.SetActive(false);  // an inactive collaborator still counts as present
    });
    EXPECT_TRUE(scene.wiringErrors().empty());
    EXPECT_FALSE(h.HasLog(LogType::Error, ""));
}

TEST(WiringTest, FoundFieldsCountOnceCreatedAndCopiesOfOnePathShareALine) {
    Harness h;
    h.engine().RegisterScene(0, "arena", [](Scene& s) {
        GameObject& pool = s.CreateObject("Pool");
        for (int i = 0; i < 3; ++i) s.CreateObject("Copy", &pool.transform()).AddComponent<Finder>();
        GameObject& asleep = s.CreateObject("Asleep");
        asleep.AddComponent<Finder>();
        asleep.SetActive(false);  // never created: it has not looked yet
    });
    // Three copies share the path Pool/Copy and collapse into one line. Asleep has the same empty
    // field but is absent from the list.
    EXPECT_EQ(h.engine().LoadSceneNow(0).wiringErrors(), std::vector<std::string>{"arena: Pool/Copy: Finder.part is required"});
}

TEST(WiringTest, ListsNeedTheirCountAndEveryEntrySet) {
    struct Case {
        const char* name;
        int entries;  // how many stars are wired
        bool oneEmptied;
        bool reported;
    };
    // In the last case two of the three stars are still set, which would satisfy the count of 2,
    // so the report proves that an empty entry fails by itself.
    const Case cases[] = {
        {"enough", 2, false, false},
        {"too few", 1, false, true},
        {"one entry empty", 3, true, true},
    };
    for (const Case& c : cases) {
        Harness h;
        Scene& scene = LoadArena(h, [c](Scene& s, Needy& n) {
            WireAll(s, n);
            n.stars.clear();
            for (int i = 0; i < c.entries; ++i) n.stars.emplace_back(&s.CreateObject("Star").transform());
            if (c.oneEmptied) n.stars.back() = nullptr;
        });
        EXPECT_EQ(!scene.wiringErrors().empty(), c.reported) << c.name;
    }
}

TEST(WiringTest, DestroyedTargetReadsAsMissing) {
    Harness h;
    Needy* needy = nullptr;
    Scene& scene = LoadArena(h, [&needy](Scene& s, Needy& n) {
        WireAll(s, n);
        needy = &n;
    });
    ASSERT_TRUE(scene.wiringErrors().empty());
    // The step gives the engine a frame to carry out the destruction. CheckWiring then inspects
    // the scene afresh, where the reference must read as empty although nobody reset it.
    Destroy(&needy->target->gameObject());
    h.Step();
    EXPECT_EQ(CheckWiring(scene), std::vector<std::string>{"arena: Root/Child: Needy.target is required"});
}

TEST(WiringTest, ScenesBuiltFromAFunctionAreCheckedOnlyOnRequest) {
    Harness h;
    Scene& scene = h.BuildScene([](Scene& s) { s.CreateObject("Lone").AddComponent<Needy>(); }, "parts");
    EXPECT_TRUE(scene.wiringErrors().empty());
    EXPECT_FALSE(h.HasLog(LogType::Error, ""));
    EXPECT_EQ(CheckWiring(scene).size(), 4u);  // target, soundTag, recipe, stars
}

TEST(WiringTest, ReadableTypeNameDropsNamespacesOnly) {
    EXPECT_EQ(ReadableTypeName(typeid(Needy)), "Needy");
    EXPECT_EQ(ReadableTypeName(typeid(engine::Harness)), "Harness");
    // Only the qualifier in front of the outer name goes. The one inside the template argument
    // stays.
    EXPECT_EQ(ReadableTypeName(typeid(Ref<engine::Transform>)), "Ref<engine::Transform>");
}

namespace {

// Slot 0 counts updates, 1 late updates and 2 physics steps. The classes below share the slots, so
// they must be zeroed before each run.
int g_calls[3];

// Each override calls the base hook first, as a derived class naturally would.
class CallsBase : public Behaviour {
public:
    void OnUpdate() override {
        Behaviour::OnUpdate();
        ++g_calls[0];
    }
    void OnLateUpdate() override {
        Behaviour::OnLateUpdate();
        ++g_calls[1];
    }
    void OnPhysicsStep() override {
        Component::OnPhysicsStep();
        ++g_calls[2];
    }
};

// Overrides nothing itself: the hooks come from its base.
class InheritsHooks : public CallsBase {};

// Used only in a compile-time check, to show that a single override sets a single flag.
class OnlyLate : public Component {
public:
    void OnLateUpdate() override { ++g_calls[1]; }
};

}  // namespace

TEST(FrameHooksTest, OverridesThatCallTheBaseKeepRunningEveryFrame) {
    // The hook mask comes from the type at compile time: no override gives 0, and overrides
    // inherited from a base count as the class's own.
    static_assert(Component::FrameHooksOf<Helper>() == 0);
    static_assert(Component::FrameHooksOf<OnlyLate>() == Component::LATE_UPDATE);
    static_assert(Component::FrameHooksOf<InheritsHooks>() ==
                  (Component::UPDATE | Component::LATE_UPDATE | Component::PHYSICS_STEP));
    for (bool inherited : {false, true}) {
        g_calls[0] = g_calls[1] = g_calls[2] = 0;
        Harness h;
        h.BuildScene([inherited](Scene& s) {
            GameObject& o = s.CreateObject("Ticker");
            if (inherited) o.AddComponent<InheritsHooks>();
            else o.AddComponent<CallsBase>();
        });
        h.Step(10, 0.02);  // one fixed step per frame
        // The counts must match exactly. Fewer than 10 would mean that calling the base hook
        // switched the override off, more that it ran twice in a frame.
        EXPECT_EQ(g_calls[0], 10) << "update, inherited " << inherited;
        EXPECT_EQ(g_calls[1], 10) << "late update, inherited " << inherited;
        EXPECT_EQ(g_calls[2], 10) << "physics step, inherited " << inherited;
    }
}
