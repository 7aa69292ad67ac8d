// The engine: frame loop, lifecycle bookkeeping, scenes, time, routines and pluggable systems.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace engine {

class Component;
class GameObject;
class RoutineScheduler;
class TweenService;

// A subsystem stepped by the frame loop (physics, input, interface, audio, drawing). Systems are
// created on first use and live as long as the engine; `order` sorts them within a phase.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual int order() const { return 0; }
    virtual void OnFrameStart() {}       // right after the main-thread queue is drained
    virtual void OnFixedStep() {}        // after the components' physics step
    virtual void OnInput() {}            // before the updates
    virtual void OnFrameEnd() {}         // after late updates, before destruction
    virtual void OnObjectDestroyed(GameObject&) {}
    virtual void OnSceneUnloaded(Scene&) {}
};

enum class LoadMode { Single, Additive };

// A background scene load: progress rises over a few frames, then the scene is activated.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    int sceneIndex() const { return sceneIndex_; }

private:
    friend class Engine;
    int sceneIndex_ = -1;
    LoadMode mode_ = LoadMode::Single;
    int framesLeft_ = 0;
    int framesTotal_ = 1;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that owns the calling main thread's objects (one at a time).
    static Engine& Current();
    static bool HasCurrent();

    // ---- frame loop ----
    // Runs one frame of `realDeltaSeconds` real time (game time advances by that times the scale).
    // A scale above 1 runs the frame as several whole updates (see Time), at most this many.
    static constexpr int MAX_UPDATES_PER_FRAME = 8;
    void Step(double realDeltaSeconds);
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }

    // ---- scenes ----
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }
    bool IsValidSceneIndex(int index) const;
    const std::string& SceneName(int buildIndex) const;
    // Applied at the end of the current frame (never inside the caller). Returns false for an
    // unknown index (logged).
    bool LoadScene(int buildIndex, LoadMode mode = LoadMode::Single);
    // Progress rises over `frames` frames; the scene is activated at the end of the last one.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadMode mode = LoadMode::Single);
    bool UnloadScene(int buildIndex);
    void SetAsyncLoadFrames(int frames) { asyncLoadFrames_ = frames < 1 ? 1 : frames; }
    // Builds a scene at once, outside the frame loop (start-up and tests).
    Scene& LoadSceneNow(int buildIndex, LoadMode mode = LoadMode::Single);
    // A scene built from a function, not from the build list (tests and tools).
    Scene& BuildScene(std::string name, const SceneBuilder& builder, LoadMode mode = LoadMode::Single);

    Scene& activeScene();
    Scene& persistentScene() { return *persistent_; }
    int loadedSceneCount() const { return static_cast<int>(scenes_.size()); }
    Scene& loadedScene(int i) { return *scenes_[static_cast<size_t>(i)]; }
    // Every loaded scene, the persistent one last.
    void ForEachScene(const std::function<void(Scene&)>& visit);

    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false);
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) {
        std::vector<T*> found;
        FindObjectsOfType(found, includeInactive);
        return found.empty() ? nullptr : found.front();
    }

    // ---- application state ----
    void SetApplicationFocus(bool focused);
    void SetApplicationPause(bool paused);
    void Quit();  // calls OnApplicationQuit on every active component
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }
    bool hasFocus() const { return focused_; }
    bool isPaused() const { return paused_; }

    // ---- services ----
    RoutineScheduler& routines() { return *routines_; }
    TweenService& tweens() { return *tweens_; }

    template <class T>
    T& GetSystem() {
        if (T* found = FindSystem<T>()) return *found;
        auto system = std::make_unique<T>();
        T& ref = *system;
        AddSystem(std::type_index(typeid(T)), std::move(system));
        return ref;
    }
    template <class T>
    T* FindSystem() {
        // A per-type slot, so the frequent lookups (every physics query) do not hash type names.
        const size_t slot = SystemSlot<T>();
        if (slot < systemSlots_.size() && systemSlots_[slot]) return static_cast<T*>(systemSlots_[slot]);
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        if (it == systemIndex_.end()) return nullptr;
        if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1, nullptr);
        systemSlots_[slot] = it->second;
        return static_cast<T*>(it->second);
    }

    // ---- lifecycle bookkeeping (used by GameObject and Component) ----
    bool IsBuilding() const { return buildDepth_ > 0; }
    void BeginBuild();
    void EndBuild();
    void NoteCreatedDuringBuild(GameObject& object);
    void QueueDestroy(GameObject& object);
    void QueueDestroy(Component& component);
    void QueueStart(Component& component);
    void ListForUpdates(Component& component);
    void UnlistFromUpdates(Component& component);
    // Runs end-of-frame destruction now (tests and shutdown).
    void FlushDestroyed();

private:
    static size_t NextSystemSlot();
    template <class T>
    static size_t SystemSlot() {
        static const size_t slot = NextSystemSlot();
        return slot;
    }
    void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system);
    // One update: time, queue, starts, fixed steps, input, updates, routines, tweens, late updates.
    void Update(double realDeltaSeconds);
    void RunPendingStarts();
    void ApplyPendingLoads();
    void DestroyBatch(const std::vector<GameObject*>& roots);
    void DestroyComponentNow(Component& component);
    void UnloadAllExceptPersistent();
    Scene& ActivateScene(int buildIndex, LoadMode mode, const SceneBuilder* customBuilder, std::string customName);
    void CompactUpdateList();
    template <class Fn>
    void ForEachListed(Fn fn);

    struct BuildEntry {
        std::string name;
        SceneBuilder builder;
    };

    TimeState time_;
    std::vector<BuildEntry> buildList_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // loaded scenes in load order
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;

    std::vector<Component*> updateList_;
    size_t updateHoles_ = 0;
    // Components waiting for their first run, and the batch of them being run.
    static constexpr size_t START_QUEUE_RESERVE = 1024;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> startBatch_;
    bool runningStarts_ = false;
    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    std::vector<GameObject*> builtObjects_;
    int buildDepth_ = 0;

    struct PendingLoad {
        int index;
        LoadMode mode;
        std::shared_ptr<AsyncOperation> operation;  // empty for an at-once load
    };
    std::vector<PendingLoad> pendingLoads_;
    int asyncLoadFrames_ = 3;

    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<TweenService> tweens_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> systemIndex_;
    std::vector<EngineSystem*> systemSlots_;  // by SystemSlot<T>(), filled on first lookup

    bool focused_ = true;
    bool paused_ = false;
    bool quitRequested_ = false;
    Engine* previous_ = nullptr;
};

template <class T>
void Engine::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) {
    ForEachScene([&](Scene& scene) {
        scene.ForEachObject([&](GameObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return;
            o.template GetComponents<T>(out);
        });
    });
}

}  // namespace engine
