// Routine coroutine plumbing and the scheduler.
#include "engine/Routine.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RoutineScheduler.h"
#include "engine/Time.h"

namespace engine {

// Runs routines as chains of coroutines that share one RoutineState. Start takes the root frame
// and resumes it up to its first wait; awaiting a nested routine makes that one current, and its
// end hands control back to the parent. A wait records its kind, frame and deadline through
// SuspendFor, and Step resumes the innermost routine once the wait is over. Finish destroys the
// frame at once, but the emptied state stays in states_ until the end of a Step, so loops over
// states_ keep valid indices.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        // Back to the routine that awaited this one; it becomes the innermost again.
        if (p.state) p.state->current = p.continuation;
        return p.continuation;
    }
    if (p.state) p.state->finished = true;
    // The root stays suspended at its end and control returns to Resume, which sees finished and
    // destroys the frame.
    return std::noop_coroutine();
}

// Once logged, the exception goes no further: the routine ends as if it had returned, and a parent
// awaiting it carries on.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("Routine threw: ") + e.what());
    } catch (...) {
        Log::Exception("Routine threw an unknown exception");
    }
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    promise_type& child = handle_.promise();
    child.state = parent.promise().state;
    child.continuation = parent;
    if (child.state) child.state->current = handle_;
    return handle_;
}

bool RoutineHandle::IsRunning() const {
    return id != 0 && Engine::HasCurrent() && Engine::Current().routines().IsRunning(id);
}

namespace detail {

RoutineState& CurrentState(std::coroutine_handle<Routine::promise_type> h) {
    assert(h.promise().state && "a routine awaited outside StartRoutine: start it with Component::StartRoutine");
    return *h.promise().state;
}

void SuspendFor(RoutineState& state, WaitKind kind, float seconds) {
    const TimeState& t = Engine::Current().time();
    // Cleared first, because WaitUntil fills in its predicate after this call.
    state.predicate = nullptr;
    state.predicateState = nullptr;
    state.waitFrame = t.frameCount;
    // Written as a negation so that NaN also becomes a next-frame wait.
    if ((kind == WaitKind::GameSeconds || kind == WaitKind::RealSeconds) && !(seconds > 0)) kind = WaitKind::NextFrame;
    state.wait = kind;
    // Counted from the cursor, not from now. With 0.2 s frames from 2.0, two waits of 0.5 s have
    // deadlines 2.5 and 3.0 and resume at 2.6 and 3.0; counting the second from 2.6 would resume
    // it at 3.2.
    if (kind == WaitKind::GameSeconds) state.deadline = state.gameCursor + seconds;
    if (kind == WaitKind::RealSeconds) state.deadline = state.realCursor + seconds;
}

}  // namespace detail

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
    StopAll();
    // States come from the block pool too, so they must go back before the free blocks are
    // released.
    states_.clear();
    BlockPool::ReleaseFree();  // the frames and states of this engine's routines
}

RoutineHandle RoutineScheduler::Start(Component* host, Routine routine) {
    // Takes the frame from the parameter, whose destructor would otherwise destroy it on return.
    Routine::Handle root = routine.Release();
    if (!root) return {};
    auto owned = std::make_unique<RoutineState>();
    RoutineState& state = *owned;
    state.id = nextId_++;
    state.host = host;
    state.root = root;
    state.current = root;
    const TimeState& t = Engine::Current().time();
    state.gameCursor = t.time;
    state.realCursor = t.unscaledTime;
    root.promise().state = &state;
    states_.push_back(std::move(owned));
    const uint64_t id = state.id;
    Resume(state);
    return RoutineHandle{id};
}

void RoutineScheduler::Resume(RoutineState& state) {
    state.wait = WaitKind::None;
    // Destroying a coroutine while it executes is undefined, so while this flag is set the stop
    // methods only set stopRequested.
    state.running = true;
    state.current.resume();
    state.running = false;
    if (state.finished || state.stopRequested) Finish(state);
}

void RoutineScheduler::Finish(RoutineState& state) {
    if (!state.root) return;
    Routine::Handle root = state.root;
    // Cleared before the destroy, since destructors of the routine's locals may call back into the
    // scheduler and must find it already ended.
    state.root = {};
    state.current = {};
    state.finished = true;
    dirty_ = true;
    root.destroy();  // destroys nested routines awaited by it as well
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& s : states_) {
        if (s->id != handle.id || !s->root) continue;
        if (s->running) s->stopRequested = true;  // destroyed once control returns here
        else Finish(*s);
        return;
    }
}

void RoutineScheduler::StopAllFor(const Component* host) {
    // Indexed, since destructors run by Finish may start routines and reallocate the vector.
    for (size_t i = 0; i < states_.size(); ++i) {
        RoutineState& s = *states_[i];
        if (s.host != host || !s.root) continue;
        if (s.running) s.stopRequested = true;
        else Finish(s);
    }
}

void RoutineScheduler::StopAll() {
    for (size_t i = 0; i < states_.size(); ++i) {
        RoutineState& s = *states_[i];
        if (!s.root) continue;
        if (s.running) s.stopRequested = true;
        else Finish(s);
    }
}

// A routine asked to stop while it is executing still counts as running until control returns to
// Resume.
bool RoutineScheduler::IsRunning(uint64_t id) const {
    for (const auto& s : states_)
        if (s->id == id) return static_cast<bool>(s->root);
    return false;
}

size_t RoutineScheduler::runningCount() const {
    size_t n = 0;
    for (const auto& s : states_) n += s->root ? 1 : 0;
    return n;
}

void RoutineScheduler::Step(uint64_t frame, double gameTime, double realTime) {
    constexpr double EPSILON = 1e-7;  // frame times summed in double may fall short by rounding
    const size_t count = states_.size();  // routines started during this phase wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        RoutineState& s = *states_[i];
        if (!s.root || s.running) continue;
        bool ready = false;
        switch (s.wait) {
            case WaitKind::None: break;
            case WaitKind::NextFrame: ready = frame > s.waitFrame; break;
            // The frame test holds the routine until a later frame even when its deadline has
            // already passed.
            case WaitKind::GameSeconds: ready = frame > s.waitFrame && gameTime + EPSILON >= s.deadline; break;
            case WaitKind::RealSeconds: ready = frame > s.waitFrame && realTime + EPSILON >= s.deadline; break;
            case WaitKind::Until: ready = frame > s.waitFrame && s.predicate && s.predicate(s.predicateState); break;
        }
        if (!ready) continue;
        // A second wait that ends leaves the cursor at its deadline; any other resumes at "now".
        if (s.wait == WaitKind::GameSeconds) {
            s.gameCursor = s.deadline;
            s.realCursor = realTime;
        } else if (s.wait == WaitKind::RealSeconds) {
            s.realCursor = s.deadline;
            s.gameCursor = gameTime;
        } else {
            s.gameCursor = gameTime;
            s.realCursor = realTime;
        }
        Resume(s);
    }
    if (dirty_) {
        std::erase_if(states_, [](const std::unique_ptr<RoutineState>& s) { return !s->root && !s->running; });
        dirty_ = false;
    }
}

}  // namespace engine
