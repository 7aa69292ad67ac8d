// The frame loop and the lifecycle bookkeeping behind GameObject and Component.
#include "engine/Engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/RoutineScheduler.h"
#include "engine/Tween.h"
#include "engine/Wiring.h"

namespace engine {

namespace {
// Runs the frame loop and carries objects from creation to destruction. Step drains main-thread
// work, runs pending first runs, then fixed steps, input, updates, routines, tweens, late updates
// and frame end, and only then destroys, loads and compacts. Requests made during a frame wait in
// queues such as startQueue_, destroyObjects_ and pendingLoads_, which are swapped out before
// processing so that hooks can add to them meanwhile. Scene activation wraps its builder in
// BeginBuild and EndBuild, which hold back creation and enable hooks until the hierarchy is
// complete. g_current is how Engine::Current and the Time functions find the engine.
Engine* g_current = nullptr;
}

Engine& Engine::Current() {
    assert(g_current && "no engine: create an engine::Engine (or a test harness) first");
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

void ReportHandlerException(const char* what) { Log::Exception(std::string("Event handler threw: ") + what); }

Engine::Engine() {
    previous_ = g_current;
    g_current = this;
    Log::MarkMainThread();
    persistent_ = std::make_unique<Scene>(-1, "DontDestroyOnLoad");
    persistent_->loaded_ = true;
    routines_ = std::make_unique<RoutineScheduler>();
    tweens_ = std::make_unique<TweenService>();
    startQueue_.reserve(START_QUEUE_RESERVE);
    startBatch_.reserve(START_QUEUE_RESERVE);
}

Engine::~Engine() {
    // Tear down like a quit: every scene's objects get their disable and destroy hooks.
    routines_->StopAll();
    tweens_->KillAll();
    for (auto& scene : scenes_) {
        std::vector<Transform*> roots = scene->rootObjects();
        for (Transform* r : roots) QueueDestroy(r->gameObject());
    }
    {
        std::vector<Transform*> roots = persistent_->rootObjects();
        for (Transform* r : roots) QueueDestroy(r->gameObject());
    }
    FlushDestroyed();
    scenes_.clear();
    persistent_.reset();
    systems_.clear();
    systemIndex_.clear();
    systemSlots_.clear();
    routines_.reset();
    tweens_.reset();
    g_current = previous_;
}

// ---- time ----

float Time::deltaTime() {
    const TimeState& t = Engine::Current().time();
    // Inside a fixed step the fixed delta is returned, so the same movement code works in
    // OnPhysicsStep and OnUpdate.
    return static_cast<float>(t.inPhysicsStep ? t.fixedDeltaTime : t.deltaTime);
}
double Time::time() {
    const TimeState& t = Engine::Current().time();
    return t.inPhysicsStep ? t.fixedTime : t.time;
}
float Time::unscaledDeltaTime() { return static_cast<float>(Engine::Current().time().unscaledDeltaTime); }
double Time::unscaledTime() { return Engine::Current().time().unscaledTime; }
float Time::timeScale() { return Engine::Current().time().timeScale; }
// Negative scales become 0, which keeps game time from running backwards.
void Time::SetTimeScale(float scale) { Engine::Current().time().timeScale = scale < 0 ? 0 : scale; }
uint64_t Time::frameCount() { return Engine::Current().time().frameCount; }
float Time::fixedDeltaTime() { return static_cast<float>(Engine::Current().time().fixedDeltaTime); }
double Time::fixedTime() { return Engine::Current().time().fixedTime; }
bool Time::inPhysicsStep() { return Engine::Current().time().inPhysicsStep; }

// ---- frame ----

template <class Fn>
void Engine::ForEachListed(Fn fn) {
    const size_t count = updateList_.size();  // components listed during the phase wait for the next one
    for (size_t i = 0; i < count; ++i) {
        // Entries turn null when a component is unlisted during the phase. The list is compacted
        // only at the end of Step, so indices stay valid while hooks run.
        Component* c = updateList_[i];
        if (c && c->started_ && !c->destroyed_) fn(*c);
    }
}

void Engine::Step(double realDelta) {
    if (!(realDelta >= 0)) realDelta = 0;
    // Above scale 1 the frame runs as that many whole updates (rounded up), each with an equal
    // share of the real time: a faster game plays exactly as a normal one, in fewer frames.
    const int updates = std::clamp(static_cast<int>(std::ceil(time_.timeScale - 1e-6f)), 1, MAX_UPDATES_PER_FRAME);
    for (int i = 0; i < updates; ++i) Update(realDelta / updates);
}

void Engine::Update(double realDelta) {
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = realDelta;
    t.unscaledTime += realDelta;
    // A scale changed by the previous update (a popup pausing) applies to this one.
    t.deltaTime = realDelta * t.timeScale;
    t.time += t.deltaTime;

    MainThreadQueue::Drain();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameStart();
    RunPendingStarts();

    // Fixed steps from accumulated game time, none at scale 0, with a capped catch-up.
    t.fixedAccumulator += std::min(t.deltaTime, t.maximumDeltaTime);
    while (t.fixedAccumulator + 1e-9 >= t.fixedDeltaTime) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inPhysicsStep = true;
        ForEachListed([](Component& c) {
            if (c.frameHooks_ & Component::PHYSICS_STEP) c.OnPhysicsStep();
        });
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFixedStep();
        t.inPhysicsStep = false;
    }
    if (t.fixedAccumulator < 0) t.fixedAccumulator = 0;

    // By index: a system created during a phase (first use inside a handler) must not break the loop.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnInput();
    ForEachListed([](Component& c) {
        if (c.frameHooks_ & Component::UPDATE) c.OnUpdate();
    });
    routines_->Step(t.frameCount, t.time, t.unscaledTime);
    tweens_->Step(t.deltaTime, t.unscaledDeltaTime);
    ForEachListed([](Component& c) {
        if (c.frameHooks_ & Component::LATE_UPDATE) c.OnLateUpdate();
    });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameEnd();

    FlushDestroyed();
    ApplyPendingLoads();
    CompactUpdateList();
}

void Engine::RunPendingStarts() {
    // Starts queued by a first run (an object created in OnStart) run in the same pass. The queue
    // and the batch being run swap places and keep their capacity, so first runs allocate nothing
    // once both have grown to the largest batch; a pass nested in a first run (a scene built
    // from OnStart) runs on a batch of its own.
    const bool nested = runningStarts_;
    runningStarts_ = true;
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{runningStarts_, nested};
    std::vector<Ref<Component>> nestedBatch;
    std::vector<Ref<Component>>& batch = nested ? nestedBatch : startBatch_;
    for (int guard = 0; guard < 64 && !startQueue_.empty(); ++guard) {
        batch.swap(startQueue_);
        for (Ref<Component>& ref : batch) {
            Component* c = ref.Get();
            if (!c) continue;  // destroyed before its first run: never gets one
            c->startQueued_ = false;
            if (c->destroyed_ || c->destroyPending_ || c->started_) continue;
            if (!c->IsActiveAndEnabled()) continue;  // queued again when enabled
            c->started_ = true;
            c->OnStart();
        }
        batch.clear();
    }
}

void Engine::QueueStart(Component& component) {
    component.startQueued_ = true;
    startQueue_.emplace_back(&component);
}

void Engine::ListForUpdates(Component& component) {
    // An index of -1 means unlisted, so listing or unlisting twice does nothing.
    if (component.updateIndex_ >= 0) return;
    component.updateIndex_ = static_cast<int>(updateList_.size());
    updateList_.push_back(&component);
}

void Engine::UnlistFromUpdates(Component& component) {
    if (component.updateIndex_ < 0) return;
    // Leaves a hole instead of erasing, since erasing would shift entries under a running
    // ForEachListed and make the other components' updateIndex_ wrong.
    updateList_[static_cast<size_t>(component.updateIndex_)] = nullptr;
    component.updateIndex_ = -1;
    ++updateHoles_;
}

void Engine::CompactUpdateList() {
    if (updateHoles_ == 0) return;
    size_t out = 0;
    for (size_t i = 0; i < updateList_.size(); ++i) {
        Component* c = updateList_[i];
        if (!c) continue;
        c->updateIndex_ = static_cast<int>(out);
        updateList_[out++] = c;
    }
    updateList_.resize(out);
    updateHoles_ = 0;
}

// ---- building ----

void Engine::BeginBuild() { ++buildDepth_; }

void Engine::NoteCreatedDuringBuild(GameObject& object) { builtObjects_.push_back(&object); }

void Engine::EndBuild() {
    assert(buildDepth_ > 0);
    // Builds may nest; only the outermost end runs the hooks, for the objects of all levels
    // together.
    if (--buildDepth_ > 0) return;
    std::vector<GameObject*> built;
    // Empties the shared list before any hook runs, so a build started inside a hook collects only
    // its own objects.
    built.swap(builtObjects_);
    // Flags first (SetActive during the build only changed activeSelf), then all creations, then enables.
    std::vector<Ref<GameObject>> refs(built.begin(), built.end());
    for (GameObject* o : built) {
        const Transform* p = o->transform().parent();
        // Raw pointers are fine in this loop because no hook has run yet. The later loops go
        // through refs, as a hook may destroy objects that come after it.
        o->activeInHierarchy_ = o->activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    }
    // Parents were created before children, so one pass in creation order settles the flags.
    for (auto& r : refs) {
        GameObject* o = r.Get();
        if (!o || !o->activeInHierarchy_ || o->destroyPending_) continue;
        // The size is read again on each pass, so a component added by a hook is visited too and
        // growth of the vector does no harm.
        for (size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->RunCreate();
    }
    for (auto& r : refs) {
        GameObject* o = r.Get();
        if (!o || !o->activeInHierarchy_ || o->destroyPending_) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->RunEnable();
    }
}

// ---- destruction ----

void Engine::QueueDestroy(GameObject& object) {
    if (object.destroyPending_) return;
    std::vector<GameObject*> subtree;
    object.CollectSubtree(subtree);
    for (GameObject* o : subtree) {
        // Marking the whole subtree makes later destroy requests for its children or their
        // components return early, so nothing in it is queued again.
        o->destroyPending_ = true;
        for (auto& c : o->components_) c->destroyPending_ = true;
    }
    // Only the root is queued; DestroyBatch collects the subtree again, as it may have changed by
    // the end of the frame.
    destroyObjects_.push_back(&object);
}

void Engine::QueueDestroy(Component& component) {
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    destroyComponents_.push_back(&component);
}

void Engine::FlushDestroyed() {
    // OnDestroy may destroy more: loop until settled.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Component*> components;
        components.swap(destroyComponents_);
        // Components go before objects: a component queued on its own may belong to an object
        // queued later, and freeing that object first would leave this pointer dangling.
        for (Component* c : components) DestroyComponentNow(*c);
        std::vector<GameObject*> roots;
        roots.swap(destroyObjects_);
        DestroyBatch(roots);
    }
}

void Engine::DestroyComponentNow(Component& c) {
    GameObject& owner = c.gameObject();
    c.RunDisable();
    if (c.created_) c.OnDestroy();
    c.destroyed_ = true;
    // Runs after the hooks, so routines started in OnDisable or OnDestroy are stopped as well.
    routines_->StopAllFor(&c);
    auto& list = owner.components_;
    // Searched only now, because the hooks may have changed the owner's component list.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

// The whole batch gets its disable hooks, then its destroy hooks, and only then is anything freed,
// so a hook never meets an object of the same batch that is already gone (a scene unload is one batch).
void Engine::DestroyBatch(const std::vector<GameObject*>& roots) {
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    std::vector<GameObject*> all;
    std::vector<GameObject*> tops;
    for (auto& r : refs) {
        GameObject* o = r.Get();
        if (!o) continue;
        // Skip a root that sits inside another root of this batch.
        bool nested = false;
        for (auto& other : refs)
            if (other.Get() && other.Get() != o && o->transform().IsChildOf(other->transform())) nested = true;
        // If a child was queued and then its parent, both are roots here. Keeping the child would
        // put it into `all` twice, and it would be destroyed and released twice.
        if (nested) continue;
        tops.push_back(o);
        o->CollectSubtree(all);
    }
    for (GameObject* o : all)
        for (size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->RunDisable();
    for (GameObject* o : all)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // A component whose creation hook never ran, for example on an object that was never
            // active, gets no OnDestroy.
            if (c.created_ && !c.destroyed_) c.OnDestroy();
            c.destroyed_ = true;
            routines_->StopAllFor(&c);
        }
    for (GameObject* o : all)
        for (auto& s : systems_) s->OnObjectDestroyed(*o);
    // Unhooks each top from its surviving parent before the memory goes; nested objects need no
    // such step, as their parents go too.
    for (GameObject* top : tops) top->transform().DetachFromParentList();
    // Children of a destroyed object that a hook moved elsewhere are still in `all`: free children first.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        std::unique_ptr<GameObject> owned = (*it)->scene().Release(**it);
        owned.reset();
    }
}

// ---- scenes ----

void Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    if (buildIndex < 0) return;
    // Registering index 3 first leaves 0 to 2 with empty builders, which IsValidSceneIndex rejects
    // until they are registered. Registering an index again replaces its entry.
    if (static_cast<size_t>(buildIndex) >= buildList_.size()) buildList_.resize(static_cast<size_t>(buildIndex) + 1);
    buildList_[static_cast<size_t>(buildIndex)] = {std::move(name), std::move(builder)};
}

bool Engine::IsValidSceneIndex(int index) const {
    return index >= 0 && static_cast<size_t>(index) < buildList_.size() &&
           static_cast<bool>(buildList_[static_cast<size_t>(index)].builder);
}

const std::string& Engine::SceneName(int buildIndex) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return IsValidSceneIndex(buildIndex) ? buildList_[static_cast<size_t>(buildIndex)].name : none;
}

bool Engine::LoadScene(int buildIndex, LoadMode mode) {
    if (!IsValidSceneIndex(buildIndex)) {
        Log::Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    pendingLoads_.push_back({buildIndex, mode, nullptr});
    return true;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex, LoadMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneIndex_ = buildIndex;
    op->mode_ = mode;
    if (!IsValidSceneIndex(buildIndex)) {
        Log::Error("LoadSceneAsync: no scene with build index " + std::to_string(buildIndex));
        // A failed operation is also done, with progress 1, so a caller waiting on isDone() does
        // not wait forever.
        op->failed_ = true;
        op->done_ = true;
        op->progress_ = 1;
        return op;
    }
    op->framesTotal_ = asyncLoadFrames_;
    op->framesLeft_ = asyncLoadFrames_;
    pendingLoads_.push_back({buildIndex, mode, op});
    return op;
}

void Engine::ApplyPendingLoads() {
    if (pendingLoads_.empty()) return;
    std::vector<PendingLoad> loads;
    // Loads requested by a builder or hook during this pass, and those still counting down, land
    // in the emptied queue and wait for the next frame.
    loads.swap(pendingLoads_);
    for (PendingLoad& load : loads) {
        // With 3 frames, the first two passes report 0.3 and 0.6, and the third activates the
        // scene. At-once loads have no operation and skip the countdown.
        if (load.operation && --load.operation->framesLeft_ > 0) {
            const float done = static_cast<float>(load.operation->framesTotal_ - load.operation->framesLeft_);
            // Progress stops short of 1 until the scene is activated.
            load.operation->progress_ = std::min(0.9f, 0.9f * done / static_cast<float>(load.operation->framesTotal_));
            pendingLoads_.push_back(load);
            continue;
        }
        ActivateScene(load.index, load.mode, nullptr, {});
        if (load.operation) {
            load.operation->progress_ = 1;
            load.operation->done_ = true;
        }
    }
}

Scene& Engine::LoadSceneNow(int buildIndex, LoadMode mode) {
    assert(IsValidSceneIndex(buildIndex) && "LoadSceneNow: unknown build index");
    return ActivateScene(buildIndex, mode, nullptr, {});
}

Scene& Engine::BuildScene(std::string name, const SceneBuilder& builder, LoadMode mode) {
    return ActivateScene(-1, mode, &builder, std::move(name));
}

void Engine::UnloadAllExceptPersistent() {
    for (auto& scene : scenes_) {
        std::vector<Transform*> roots = scene->rootObjects();
        for (Transform* r : roots) QueueDestroy(r->gameObject());
    }
    // Destroys at once instead of at the end of the frame, so the scenes are empty before the
    // systems are told and the scenes freed.
    FlushDestroyed();
    for (auto& scene : scenes_)
        for (auto& s : systems_) s->OnSceneUnloaded(*scene);
    scenes_.clear();
    active_ = nullptr;
}

bool Engine::UnloadScene(int buildIndex) {
    // When the same index is loaded more than once, this picks the one loaded first.
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s->buildIndex() == buildIndex; });
    if (it == scenes_.end()) return false;
    std::vector<Transform*> roots = (*it)->rootObjects();
    for (Transform* r : roots) QueueDestroy(r->gameObject());
    FlushDestroyed();
    for (auto& s : systems_) s->OnSceneUnloaded(**it);
    // Compared before the erase, which frees the scene. If it was active, the oldest remaining
    // scene takes over.
    const bool wasActive = active_ == it->get();
    scenes_.erase(it);
    if (wasActive) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
    return true;
}

Scene& Engine::ActivateScene(int buildIndex, LoadMode mode, const SceneBuilder* customBuilder, std::string customName) {
    if (mode == LoadMode::Single) UnloadAllExceptPersistent();
    const std::string name = customBuilder ? std::move(customName) : buildList_[static_cast<size_t>(buildIndex)].name;
    scenes_.push_back(std::make_unique<Scene>(buildIndex, name));
    Scene& scene = *scenes_.back();
    if (mode == LoadMode::Single || !active_) active_ = &scene;
    Scene* previousActive = active_;
    active_ = &scene;  // objects created by the builder go into the new scene
    BeginBuild();
    if (customBuilder) (*customBuilder)(scene);
    else buildList_[static_cast<size_t>(buildIndex)].builder(scene);
    scene.loaded_ = true;
    EndBuild();
    if (mode == LoadMode::Additive) active_ = previousActive;
    RunPendingStarts();  // every first run of the new scene before any update
    // Scenes of the build list are the game's own: each is checked once, fully built and started.
    if (!customBuilder) {
        scene.wiringErrors_ = CheckWiring(scene);
        for (const std::string& error : scene.wiringErrors_) Log::Error(error);
    }
    return scene;
}

Scene& Engine::activeScene() {
    if (!active_) {
        // No scene loaded yet: an empty one, so free-standing creation always has a home.
        scenes_.push_back(std::make_unique<Scene>(-2, "Untitled"));
        active_ = scenes_.back().get();
        active_->loaded_ = true;
    }
    return *active_;
}

void Engine::ForEachScene(const std::function<void(Scene&)>& visit) {
    // Goes by index because the visitor may add a scene, which could reallocate the vector; the
    // added scene is then visited too.
    for (size_t i = 0; i < scenes_.size(); ++i) visit(*scenes_[i]);
    visit(*persistent_);
}

// ---- application state ----

namespace {
template <class Fn>
void ForEachActiveComponent(Engine& engine, Fn fn) {
    std::vector<Ref<Component>> targets;
    engine.ForEachScene([&](Scene& scene) {
        scene.ForEachObject([&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            for (auto& c : o.components())
                if (c->IsActiveAndEnabled()) targets.emplace_back(c.get());
        });
    });
    // Calls start only after collecting, so a handler can create or destroy objects without
    // disturbing the scene walk. A target freed by an earlier handler is skipped, but one merely
    // disabled still gets its call.
    for (auto& r : targets)
        if (Component* c = r.Get()) fn(*c);
}
}  // namespace

void Engine::SetApplicationFocus(bool focused) {
    focused_ = focused;
    ForEachActiveComponent(*this, [focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Engine::SetApplicationPause(bool paused) {
    paused_ = paused;
    ForEachActiveComponent(*this, [paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::Quit() {
    // Set before the hooks, so they can already see quitRequested(). Nothing is torn down here;
    // that is left to the destructor.
    quitRequested_ = true;
    ForEachActiveComponent(*this, [](Component& c) { c.OnApplicationQuit(); });
}

size_t Engine::NextSystemSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

void Engine::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
    EngineSystem* raw = system.get();
    systemIndex_[type] = raw;
    systems_.push_back(std::move(system));
    // Systems of equal order keep their order of creation. Sorting moves only the owning pointers,
    // so the raw pointers in systemIndex_ and references from GetSystem stay valid.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

}  // namespace engine
