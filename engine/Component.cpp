// Component lifecycle driving.
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RoutineScheduler.h"

namespace engine {

// Turns changes of activity into OnCreate, OnEnable and OnDisable calls, with flags on the
// component so that a repeated call does nothing. RunCreate must come before RunEnable, which
// refuses an uncreated component, and RunDisable undoes only a RunEnable that went through.
// Enabling lists the component for frame hooks and queues its first start; disabling unlists it
// and stops its routines.
Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }

bool Component::EnabledFlag() const {
    // The Behaviour constructor sets isBehaviour_, which makes this downcast valid; a plain
    // component counts as enabled.
    return !isBehaviour_ || static_cast<const Behaviour*>(this)->enabled_;
}

bool Component::IsActiveAndEnabled() const {
    return !destroyed_ && gameObject_->activeInHierarchy() && EnabledFlag();
}

void Component::RunCreate() {
    if (created_ || destroyed_) return;
    created_ = true;
    OnCreate();
}

void Component::RunEnable() {
    if (enabledCalled_ || destroyed_ || !created_) return;
    if (!gameObject_->activeInHierarchy() || !EnabledFlag()) return;
    // Set before OnEnable, so a SetEnabled(false) inside that hook gets past RunDisable's check
    // and undoes the listing.
    enabledCalled_ = true;
    Engine& engine = Engine::Current();
    if (receivesFrameHooks_) {
        if (frameHooks_ != 0) engine.ListForUpdates(*this);
        if (!started_ && !startQueued_) engine.QueueStart(*this);
    }
    OnEnable();
}

void Component::RunDisable() {
    if (!enabledCalled_) return;
    enabledCalled_ = false;
    Engine& engine = Engine::Current();
    engine.UnlistFromUpdates(*this);
    engine.routines().StopAllFor(this);
    OnDisable();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsActiveAndEnabled()) {
        Log::Error("StartRoutine on inactive component of '" + name() + "': the routine does not run");
        return {};
    }
    return Engine::Current().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    Engine::Current().routines().Stop(handle);
    handle = {};
}

void Component::StopAllRoutines() { Engine::Current().routines().StopAllFor(this); }

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // During a build only the flag changes; Engine::EndBuild runs the hooks afterwards.
    if (destroyed_ || Engine::Current().IsBuilding()) return;
    if (enabled) {
        if (gameObject().activeInHierarchy()) {
            RunCreate();
            RunEnable();
        }
    } else {
        RunDisable();
    }
}

}  // namespace engine
