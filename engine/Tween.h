// Tweens: values animated over time with easing, delays and loops, stepped once per frame after the
// routines. Sequences live in Sequence.h, transform shortcuts and punches in TweenShortcuts.h.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/BlockPool.h"
#include "engine/Easing.h"
#include "engine/Object.h"

namespace engine {

enum class LoopType : uint8_t { Restart, Yoyo };

class Sequence;
class SequenceHandle;
class TweenService;

// The animation object behind a handle, owned by the service. Its time has two levels: after
// `delay`, a cycle of `duration` seconds runs `loops` times (-1: without end), every other cycle
// backwards for Yoyo. Subclasses say what to capture when the delay is over (Begin) and what a
// point of a cycle looks like (ApplyEased, or ApplyAt for full control).
//
// User code holds a TweenHandle; subclassing is for new kinds of tween (punches, sequences).
class Tweener {
public:
    virtual ~Tweener();
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    // Tweens live in the block pool, so starting one allocates nothing once the pool is warm.
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* tween, std::size_t size) noexcept { BlockPool::Deallocate(tween, size); }
    // An over-aligned kind of tween comes from the heap instead.
    static void* operator new(std::size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }
    static void operator delete(void* tween, std::size_t size, std::align_val_t alignment) noexcept {
        ::operator delete(tween, size, alignment);
    }

    bool IsRunning() const { return state_ == State::Running; }
    bool IsNested() const { return parent_ != nullptr; }
    double delay() const { return delay_; }
    double duration() const { return duration_; }
    int loops() const { return loops_; }
    // Delay plus every cycle; only meaningful for a finite tween.
    double totalDuration() const { return delay_ + duration_ * loops_; }

protected:
    explicit Tweener(double duration);

    // Called once, when the delay is over (or when the tween is completed before that).
    virtual void Begin() {}
    // Shows `position` seconds into cycle `cycle`. The default mirrors odd Yoyo cycles, eases and
    // calls ApplyEased.
    virtual void ApplyAt(int64_t cycle, double position);
    // `t` is the linear progress (0 at the start value, 1 at the end value), `eased` the curve at t.
    virtual void ApplyEased(float t, float eased) { (void)t, (void)eased; }
    // Shows the state from before the tween began (a sequence rewinding a cycle).
    virtual void Rewind() { ApplyAt(0, 0); }
    // Shows the end of cycle `cycle` on completion.
    virtual void ShowEnd(int64_t cycle) { Show(cycle, duration_); }
    // Swaps start and end so the tween plays from its end value, which is applied at once.
    virtual bool MakeFrom() { return false; }
    // After the tween has ended, before its completion callback.
    virtual void OnEnded() {}

    void Show(int64_t cycle, double position) {
        ApplyAt(cycle, position);
        appliedCycle_ = cycle;
    }
    bool TargetLost() const { return hasTarget_ && !target_; }
    bool IsYoyoBackwards(int64_t cycle) const { return loopType_ == LoopType::Yoyo && (cycle & 1) != 0; }

    LoopType loopType_ = LoopType::Restart;
    int64_t appliedCycle_ = -1;  // the cycle shown last, -1 before the first or after a rewind

private:
    friend class TweenService;
    friend class Sequence;
    template <class>
    friend class TweenControls;

    enum class State : uint8_t { Running, Completed, Killed };

    // Forward stepping of a top-level tween: consumes what the delay and cycles need, carries the
    // remainder of a cycle into the next one, and finishes (callback included) at the last end.
    void Advance(double seconds);
    // Positioning by a sequence: `time` is local time from the start of the delay, negative for
    // "not reached yet" (which rewinds a tween that began). Returns true at the end of the last cycle.
    bool SetLocalTime(double time);
    void BeginOnce();
    void CompleteNow();
    void Finish();
    void MarkDead(State state);
    bool IsLastCycle() const { return loops_ >= 0 && cycle_ + 1 >= loops_; }

    TweenService* service_ = nullptr;
    Sequence* parent_ = nullptr;
    uint64_t id_ = 0;
    uint32_t slot_ = 0;
    uint64_t bornFrame_ = 0;
    Ref<Object> target_;
    bool hasTarget_ = false;
    std::function<void()> onComplete_;
    double delay_ = 0;
    double delayElapsed_ = 0;
    double duration_ = 0;
    double position_ = 0;  // seconds into the current cycle
    int64_t cycle_ = 0;
    int loops_ = 1;
    Ease ease_ = Ease::OutCubic;
    float overshoot_ = DEFAULT_OVERSHOOT;
    bool realTime_ = false;
    bool begun_ = false;
    State state_ = State::Running;
};

// A weak handle on a tween or sequence: reads as inactive once it has ended (completed, killed,
// or stopped with its target). Every call on an ended tween does nothing, so handles may be kept
// and reused freely. Option setters are meant for right after creation; a tween's options are read
// by a sequence when it is appended.
template <class Self>
class TweenControls {
public:
    bool IsActive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsActive(); }
    // Stops the tween; with `complete` it first jumps to its end value and runs its completion
    // callback. A tween inside a sequence is controlled through the sequence: this ignores it.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    Self& SetDelay(float seconds);
    // `loops` cycles in all; -1 repeats without end (completing such a tween ends its current cycle).
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    Self& SetEase(Ease ease);
    Self& SetEase(Ease ease, float overshoot);
    // Runs on real time: on at time scale 0.
    Self& UseRealTime(bool realTime = true);
    // Kill(target) finds the tween by this object, and the tween stops silently once it is deleted.
    Self& SetTarget(Object* target);
    Self& OnComplete(std::function<void()> callback);
    // Plays from the given end value to the current one; the end value is applied at once.
    Self& From();

protected:
    friend class TweenService;
    friend class SequenceHandle;
    friend SequenceHandle NewSequence();
    Tweener* Get() const;
    Self& self() { return static_cast<Self&>(*this); }

    uint32_t slot_ = 0;
    uint64_t id_ = 0;  // ids are unique for the process, so a stale handle never finds a new tween
};

class TweenHandle : public TweenControls<TweenHandle> {};

// The tweens of one engine (Engine::Current().tweens()). Tweens are stepped in creation order. A
// tween created during a frame is first stepped in the next one, so its time counts from the
// moment it was created; a completion callback that starts a new tween therefore does not pass
// the leftover of the frame on (chain with a sequence for that).
//
// Steady-state stepping allocates nothing: tweens live in a slot table and their callbacks are
// stored when they are created. Ended tweens are freed at the end of the step, back to the block
// pool, from which the next tweens of their kind are made; the service returns the pool's free
// blocks to the heap when it is destroyed with its engine.
class TweenService {
public:
    TweenService();
    ~TweenService();
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    // The tween phase of a frame.
    void Step(double gameDelta, double realDelta);

    // Ends every top-level tween and sequence whose target is `target` (tweens inside a sequence
    // belong to it). With `complete`, each jumps to its end value and runs its completion
    // callback. Returns how many ended.
    int Kill(const Object* target, bool complete = false);
    void KillAll(bool complete = false);
    // Running top-level tweens and sequences, with `target` if given.
    int ActiveCount(const Object* target = nullptr) const;

    // The ease (and OutBack overshoot) given to tweens created from now on.
    void SetDefaultEase(Ease ease, float overshoot = DEFAULT_OVERSHOOT);
    Ease defaultEase() const { return defaultEase_; }

    // Takes ownership of a new tween and starts it; `target` may be null (no target).
    TweenHandle Add(std::unique_ptr<Tweener> tween, Object* target);
    Tweener* Find(uint32_t slot, uint64_t id) const;

private:
    friend class Tweener;
    friend class Sequence;
    template <class>
    friend class TweenControls;

    void Compact();
    // Runs a tween or sequence callback; freeing waits until it returns, and an exception is logged.
    void Invoke(const std::function<void()>& callback);

    std::vector<std::unique_ptr<Tweener>> slots_;
    std::vector<uint32_t> freeSlots_;  // capacity kept at slots_.size(), so freeing never allocates
    std::vector<Tweener*> order_;      // top-level tweens in creation order
    Ease defaultEase_ = Ease::OutCubic;
    float defaultOvershoot_ = DEFAULT_OVERSHOOT;
    int busy_ = 0;  // inside a step or a callback: freeing waits
    bool dirty_ = false;
};

template <class T>
concept TweenableValue = std::same_as<T, float> || std::same_as<T, glm::vec2> || std::same_as<T, glm::vec3> ||
                         std::same_as<T, glm::vec4> || std::same_as<T, glm::quat>;

// Animates a value from what `getter` reads when the delay is over to `end`, through `setter`
// (quaternions along the shortest arc). `target` is the object the value belongs to (or null); the
// getter and setter are not called once it is deleted, so they may capture raw pointers into it.
template <TweenableValue T>
TweenHandle TweenValue(Object* target, std::function<T()> getter, std::function<void(T)> setter,
                       const std::type_identity_t<T>& end, float duration);

inline TweenHandle TweenFloat(Object* target, std::function<float()> getter, std::function<void(float)> setter,
                              float end, float duration) {
    return TweenValue<float>(target, std::move(getter), std::move(setter), end, duration);
}

// Engine::Current().tweens().Kill(target, complete).
int KillTweens(const Object* target, bool complete = false);

}  // namespace engine
