// Lifecycle order, deferred destruction and weak handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Template.h"
#include "engine/backend/headless/Harness.h"

using namespace engine;

namespace {

// Every Recorder hook appends through this pointer, so hooks from different objects land in one
// list in the order the engine calls them. It is set only between SetUp and TearDown, and a hook
// that fires outside that span would dereference null. Each LifecycleTest case keeps its Harness
// as a local of the test body, so the engine is gone before TearDown clears the pointer.
std::vector<std::string>* g_trace = nullptr;

// Turns each lifecycle hook into a "tag.hook" entry, for example "a.create". The tag keeps several
// recorders apart within the shared trace.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::string t) : tag(std::move(t)) {}
    std::string tag;
    void Note(const char* hook) { g_trace->push_back(tag + "." + hook); }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
};

Recorder& AddRecorder(GameObject& o, std::string tag) {
    return o.AddComponent<Recorder>(std::move(tag));
}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_trace = &trace; }
    void TearDown() override { g_trace = nullptr; }
    std::vector<std::string> trace;
    // Hands over the entries gathered since the last call and leaves the trace empty, so each
    // expectation covers only the calls made in between. The vector object itself stays in place,
    // which keeps g_trace valid.
    std::vector<std::string> Take() { return std::exchange(trace, {}); }
};

}  // namespace

// The "built" entry shows that no hook runs while the builder is still adding objects. Creation,
// enabling and starting then each pass over both objects before the next phase begins, all inside
// BuildScene, so the first Step holds only updates.
TEST_F(LifecycleTest, SceneBuildCreatesAllBeforeEnablingAndStartsBeforeFirstUpdate) {
    Harness h;
    h.BuildScene([&](Scene& s) {
        auto& a = s.CreateObject("a");
        AddRecorder(a, "a");
        auto& b = s.CreateObject("b");
        AddRecorder(b, "b");
        trace.push_back("built");
    });
    EXPECT_EQ(Take(), (std::vector<std::string>{"built", "a.create", "b.create", "a.enable", "b.enable", "a.start",
                                                "b.start"}));
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.update", "b.update", "a.late", "b.late"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivation) {
    Harness h;
    GameObject* hidden = nullptr;
    h.BuildScene([&](Scene& s) {
        hidden = &s.CreateObject("hidden");
        AddRecorder(*hidden, "h");
        hidden->SetActive(false);
    });
    // Two whole frames pass without even OnCreate being called, because an object that is inactive
    // when the scene is built gets no hooks yet.
    h.Step(2);
    EXPECT_TRUE(Take().empty());
    // Activation runs create and enable inside the call itself, while start waits for the next
    // frame and comes just before the first update.
    hidden->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"h.create", "h.enable"}));
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"h.start", "h.update", "h.late"}));
    hidden->SetActive(false);
    hidden->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"h.disable", "h.enable"}));  // created and started once only
}

// The child is never deactivated itself; it is held back only by its parent. Activating the parent
// must therefore reach down the hierarchy and run the child's pending hooks within the same call.
TEST_F(LifecycleTest, ChildOfInactiveParentActivatesWithIt) {
    Harness h;
    GameObject* parent = nullptr;
    h.BuildScene([&](Scene& s) {
        parent = &s.CreateObject("p");
        parent->SetActive(false);
        auto& child = s.CreateObject("c", &parent->transform());
        AddRecorder(child, "c");
    });
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.create", "c.enable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToFrameEndAndRefsEmptyAfterIt) {
    Harness h;
    Ref<Recorder> ref;
    Ref<GameObject> childRef;
    h.BuildScene([&](Scene& s) {
        auto& o = s.CreateObject("o");
        ref = &AddRecorder(o, "o");
        childRef = &s.CreateObject("child", &o.transform());
    });
    // Drops the hooks of the scene build, so that the checks below see only the frame in which the
    // object dies.
    Take();
    // Destroys its victim in the middle of a frame and tests the weak handle straight afterwards.
    // The handle must still be set at that point, since destruction waits for the frame's end.
    struct Killer : Behaviour {
        Ref<Recorder> victim;
        bool sawAliveAfterDestroy = false;
        void OnUpdate() override {
            if (!victim) return;
            Destroy(&victim->gameObject());
            sawAliveAfterDestroy = static_cast<bool>(victim);
        }
    };
    auto& killer = CreateGameObject("killer").AddComponent<Killer>();
    killer.victim = ref;
    h.Step();
    EXPECT_TRUE(killer.sawAliveAfterDestroy);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);  // children go with their parent
    // Only the last two entries are fixed, since other hooks of the object may come earlier in the
    // same frame. The size check must be an ASSERT, because size() - 2 would wrap around on a
    // shorter list.
    const auto t = Take();
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t[t.size() - 2], "o.disable");
    EXPECT_EQ(t.back(), "o.destroy");
}

TEST_F(LifecycleTest, DestroyedBeforeFirstRunNeverStarts) {
    Harness h;
    h.BuildScene([](Scene&) {});
    auto& o = CreateGameObject("late");
    AddRecorder(o, "l");
    // The object is destroyed before any frame has run. It still gets its disable and destroy
    // hooks to match create and enable, but start, update and late are skipped.
    Destroy(&o);
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"l.create", "l.enable", "l.disable", "l.destroy"}));
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoUpdates) {
    Harness h;
    Recorder* r = nullptr;
    h.BuildScene([&](Scene& s) { r = &AddRecorder(s.CreateObject("o"), "o"); });
    Take();
    r->SetEnabled(false);
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"o.disable"}));
    // Enabling again brings back the updates without a second start, because that hook already ran
    // during BuildScene.
    r->SetEnabled(true);
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"o.enable", "o.update", "o.late"}));
}

TEST_F(LifecycleTest, SceneUnloadEmptiesRefsAndKeepsPersistentObjects) {
    Harness h;
    Ref<GameObject> local, kept;
    h.engine().RegisterScene(0, "first", [&](Scene& s) {
        local = &s.CreateObject("local");
        auto& k = s.CreateObject("kept");
        // The object leaves the scene that built it for the persistent one, so unloading "first"
        // does not take it along.
        DontDestroyOnLoad(k);
        kept = &k;
    });
    h.engine().RegisterScene(1, "second", [](Scene& s) { s.CreateObject("other"); });
    h.engine().LoadSceneNow(0);
    // The return value only says that the request was accepted. The old scene stays alive until
    // the Step below, which is why the local handle is still set on the next check.
    ASSERT_TRUE(h.engine().LoadScene(1));
    EXPECT_TRUE(local);  // applied at the end of the frame, not inside the call
    h.Step();
    EXPECT_FALSE(local);
    EXPECT_TRUE(kept);
    EXPECT_EQ(h.engine().activeScene().name(), "second");
    EXPECT_TRUE(kept->scene().isPersistent());
}

TEST_F(LifecycleTest, BackgroundLoadReportsProgressOverFrames) {
    Harness h;
    h.engine().RegisterScene(0, "a", [](Scene& s) { s.CreateObject("a"); });
    h.engine().RegisterScene(1, "b", [](Scene& s) { s.CreateObject("b"); });
    h.engine().LoadSceneNow(0);
    h.engine().SetAsyncLoadFrames(4);
    auto op = h.engine().LoadSceneAsync(1);
    std::vector<float> progress;
    // Progress is read after each Step, so the frame that completes the load is sampled too. Four
    // load frames give four values, and the last of them is 1.
    while (!op->isDone()) {
        h.Step();
        progress.push_back(op->progress());
    }
    EXPECT_EQ(progress.size(), 4u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LT(progress.front(), 1.0f);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(h.engine().activeScene().name(), "b");
}

TEST_F(LifecycleTest, AdditiveScenesAndInvalidIndex) {
    Harness h;
    h.engine().RegisterScene(0, "a", [](Scene& s) { s.CreateObject("a"); });
    h.engine().RegisterScene(1, "b", [](Scene& s) { s.CreateObject("b"); });
    h.engine().LoadSceneNow(0);
    h.engine().LoadScene(1, LoadMode::Additive);
    h.Step();
    EXPECT_EQ(h.engine().loadedSceneCount(), 2);
    // An index with no registered scene is refused with false and an error log instead of being
    // queued.
    EXPECT_FALSE(h.engine().LoadScene(7));
    EXPECT_TRUE(h.HasLog(LogType::Error, "build index 7"));
}

TEST_F(LifecycleTest, TemplateCloneRunsCreationBeforeInstantiateReturns) {
    Harness h;
    h.BuildScene([](Scene&) {});
    // The builder makes a new object tree on each call. As with a scene build, all objects of the
    // clone are created before the first is enabled, hence kid.create ahead of root.enable.
    Template active{"active", [](Transform* parent) -> GameObject& {
                        auto& root = CreateGameObject("root", parent);
                        AddRecorder(root, "root");
                        AddRecorder(CreateGameObject("kid", &root.transform()), "kid");
                        return root;
                    }};
    Template inactive{"inactive", [](Transform* parent) -> GameObject& {
                          auto& root = CreateGameObject("root", parent);
                          AddRecorder(root, "idle");
                          // The recorder is added before this line and still gets no hook, so
                          // creation is held back until the builder has returned.
                          root.SetActive(false);
                          return root;
                      }};
    GameObject& a = Instantiate(active, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(Take(), (std::vector<std::string>{"root.create", "kid.create", "root.enable", "kid.enable"}));
    EXPECT_EQ(a.transform().position(), glm::vec3(1, 2, 3));
    GameObject& b = Instantiate(inactive);
    EXPECT_TRUE(Take().empty());
    b.SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"idle.create", "idle.enable"}));
}

TEST(TransformTest, ReparentKeepsWorldPoseAndSiblingOrder) {
    Harness h;
    h.BuildScene([](Scene&) {});
    auto& p = CreateGameObject("p");
    p.transform().SetPosition({10, 0, 0});
    p.transform().SetLocalScale({2, 2, 2});
    auto& c = CreateGameObject("c");
    c.transform().SetPosition({12, 4, 0});
    // Reparenting keeps the world pose and works out a new local one: (12, 4, 0) less the parent's
    // (10, 0, 0) is (2, 4, 0), and divided by scale 2 this gives (1, 2, 0). With the parent at the
    // origin the child then lands at 2 * (1, 2, 0) = (2, 4, 0).
    c.transform().SetParent(&p.transform());
    EXPECT_NEAR(glm::distance(c.transform().position(), glm::vec3(12, 4, 0)), 0, 1e-5);
    EXPECT_NEAR(glm::distance(c.transform().localPosition(), glm::vec3(1, 2, 0)), 0, 1e-5);
    p.transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(glm::distance(c.transform().position(), glm::vec3(2, 4, 0)), 0, 1e-5);

    auto& d = CreateGameObject("d", &p.transform());
    EXPECT_EQ(d.transform().GetSiblingIndex(), 1);
    d.transform().SetAsFirstSibling();
    EXPECT_EQ(p.transform().GetChild(0), &d.transform());
    EXPECT_EQ(p.transform().Find("c"), &c.transform());
}
