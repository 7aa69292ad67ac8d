// Routines: C++20 coroutines hosted by a component, resumed once per frame after the updates.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/BlockPool.h"

namespace engine {

class Component;
struct RoutineState;

// The return type of a routine body: `Routine Blink() { co_await WaitSeconds(0.5f); ... }`.
// Start it with Component::StartRoutine, or co_await it from another routine (the caller waits
// until the nested routine has finished; the nested one starts running at once).
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        // Frames live in the block pool, so starting a routine allocates nothing once it is warm.
        static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { BlockPool::Deallocate(frame, size); }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Awaiting a nested routine.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
    void await_resume() const noexcept {}

    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Identifies a started routine; stays valid (and reads as not running) after it ends.
struct RoutineHandle {
    uint64_t id = 0;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
};

enum class WaitKind : uint8_t { None, NextFrame, GameSeconds, RealSeconds, Until };

// Per started routine, shared by its nested routines; pooled like the frames.
struct RoutineState {
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* state, std::size_t size) noexcept { BlockPool::Deallocate(state, size); }

    uint64_t id = 0;
    Component* host = nullptr;
    Routine::Handle root;
    std::coroutine_handle<> current;  // the innermost routine to resume
    WaitKind wait = WaitKind::None;
    double deadline = 0;        // for second waits
    uint64_t waitFrame = 0;     // for next-frame waits
    bool (*predicate)(void*) = nullptr;
    void* predicateState = nullptr;
    // Where the routine stands in time: a wait that ends at its deadline leaves the cursor there, so
    // consecutive waits add up exactly whatever the frame lengths.
    double gameCursor = 0;
    double realCursor = 0;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

namespace detail {
RoutineState& CurrentState(std::coroutine_handle<Routine::promise_type> h);
void SuspendFor(RoutineState& state, WaitKind kind, float seconds);
}  // namespace detail

// Waits N seconds of game time (held while the time scale is 0); N <= 0 waits for the next frame.
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SuspendFor(detail::CurrentState(h), WaitKind::GameSeconds, seconds);
    }
    void await_resume() const noexcept {}
};

// Waits N seconds of real time, also while the game is paused.
struct WaitRealSeconds {
    float seconds;
    explicit WaitRealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SuspendFor(detail::CurrentState(h), WaitKind::RealSeconds, seconds);
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SuspendFor(detail::CurrentState(h), WaitKind::NextFrame, 0);
    }
    void await_resume() const noexcept {}
};

// Waits until the condition holds; it is tested once per frame in the routine phase, starting with
// the next frame.
template <class Predicate>
struct WaitUntil {
    Predicate predicate;
    explicit WaitUntil(Predicate p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        RoutineState& state = detail::CurrentState(h);
        detail::SuspendFor(state, WaitKind::Until, 0);
        state.predicate = &Test;
        state.predicateState = this;
    }
    void await_resume() const noexcept {}

private:
    static bool Test(void* self) { return static_cast<bool>(static_cast<WaitUntil*>(self)->predicate()); }
};

}  // namespace engine
