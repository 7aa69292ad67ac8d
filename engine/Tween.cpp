// Tween timing, the service's slot table and the value tweens behind TweenValue.
#include "engine/Tween.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Sequence.h"

namespace engine {

namespace {

// Frame times summed in double and durations given as float differ by far less than this; a cycle
// or delay that ends within it ends in this step rather than one frame later.
constexpr double EPSILON = 1e-6;

// Process-wide, so a handle kept from an earlier engine never finds a tween of a later one.
uint64_t g_nextId = 1;

uint64_t CurrentFrame() { return Engine::HasCurrent() ? Engine::Current().time().frameCount : 0; }

}  // namespace

// ---- Tweener ----

Tweener::Tweener(double duration) : duration_(duration > 0 ? duration : 0) {}

Tweener::~Tweener() = default;

// Turns a position in the cycle into a fraction and mirrors it before easing, so a backward cycle
// retraces the same curve. At position 0.5 of 2 seconds t is 0.25 going forward and 0.75 going
// back. A tween without length is always at the end of its cycle.
void Tweener::ApplyAt(int64_t cycle, double position) {
    double t = duration_ > 0 ? std::clamp(position / duration_, 0.0, 1.0) : 1.0;
    if (IsYoyoBackwards(cycle)) t = 1.0 - t;
    const float linear = static_cast<float>(t);
    ApplyEased(linear, EvaluateEase(ease_, linear, overshoot_));
}

void Tweener::BeginOnce() {
    if (begun_) return;
    begun_ = true;
    // SetLocalTime and CompleteNow can get here without counting the delay down, so it is marked
    // as fully used.
    delayElapsed_ = delay_;
    Begin();
}

// Spends one frame's time on the delay first, then on as many cycles as it covers. With delay 0.5,
// duration 1 and two loops, a first step of 1.7 uses 0.5 on the delay, completes cycle 0 and
// leaves cycle 1 at position 0.2.
void Tweener::Advance(double seconds) {
    double dt = seconds > 0 ? seconds : 0;  // also drops NaN
    if (begun_ && dt == 0) return;          // time stands still (time scale 0): nothing to show
    // A tween that has not begun gets past the check above even with a zero step, so one without
    // delay still captures its start and shows its first value.
    if (!begun_) {
        const double left = delay_ - delayElapsed_;
        if (dt + EPSILON < left) {
            delayElapsed_ += dt;
            return;
        }
        dt = std::max(0.0, dt - left);
        BeginOnce();
    }
    for (;;) {
        const double left = duration_ - position_;
        if (dt + EPSILON < left) {
            position_ += dt;
            Show(cycle_, position_);
            return;
        }
        // The cycle ends inside this step: show its end, then carry the rest into the next cycle.
        dt = std::max(0.0, dt - left);
        position_ = duration_;
        Show(cycle_, position_);
        if (state_ != State::Running) return;  // a callback run by a sequence ended it
        if (IsLastCycle()) {
            Finish();
            return;
        }
        ++cycle_;
        position_ = 0;
        if (loops_ < 0 && duration_ <= EPSILON) return;  // endless and without length: a cycle a frame
    }
}

// Places the tween at an absolute time, so it can be moved in both directions, and returns whether
// that time is at or past the end. With delay 1, duration 2 and three loops, time 4.5 gives cycle
// 1 at position 1.5, and the result turns true from time 7. It never calls Finish, so ending the
// tween is left to the caller.
bool Tweener::SetLocalTime(double time) {
    // Nothing may be written to a lost target, but the end is still reported from the time alone.
    if (TargetLost()) return time >= totalDuration() - EPSILON;
    if (time < delay_ - EPSILON) {
        if (begun_) {
            Rewind();
            appliedCycle_ = -1;
        }
        return false;
    }
    BeginOnce();
    const double within = std::max(0.0, time - delay_);
    const int64_t loops = std::max(loops_, 1);
    if (within >= duration_ * static_cast<double>(loops) - EPSILON) {
        // The end is shown as the full last cycle. Dividing instead would give cycle 3 at position
        // 0 for three loops, a cycle that does not exist.
        cycle_ = loops - 1;
        position_ = duration_;
        Show(cycle_, position_);
        return true;
    }
    cycle_ = duration_ > 0 ? static_cast<int64_t>(within / duration_) : 0;
    position_ = within - static_cast<double>(cycle_) * duration_;
    Show(cycle_, position_);
    return false;
}

// Skips whatever is left of the delay, yet still begins the tween, because the end cannot be shown
// before the start has been captured.
void Tweener::CompleteNow() {
    if (state_ != State::Running) return;
    if (TargetLost()) {
        MarkDead(State::Killed);  // silently, like a step would
        return;
    }
    BeginOnce();
    // An endless tween ends its current cycle; a finite one jumps to the end of its last.
    if (loops_ >= 0) cycle_ = std::max<int64_t>(cycle_, loops_ - 1);
    position_ = duration_;
    ShowEnd(cycle_);
    if (state_ != State::Running) return;  // a sequence callback on the way ended it
    Finish();
}

// The state changes before the callback runs, so inside the callback the tween's own handle no
// longer finds it and cannot end it a second time.
void Tweener::Finish() {
    MarkDead(State::Completed);
    if (onComplete_) service_->Invoke(onComplete_);
}

// The first ending wins; later calls do nothing. The tween is only flagged here and freed later by
// Compact, so loops over order_ that are still running keep valid pointers.
void Tweener::MarkDead(State state) {
    if (state_ != State::Running) return;
    state_ = state;
    if (service_) service_->dirty_ = true;
    OnEnded();
}

// ---- handles ----

template <class Self>
Tweener* TweenControls<Self>::Get() const {
    // Looks the tween up again on each call. An empty handle or an ended tween gives null, which
    // turns the setters into no-ops while their call chain goes on.
    if (id_ == 0 || !Engine::HasCurrent()) return nullptr;
    return Engine::Current().tweens().Find(slot_, id_);
}

template <class Self>
void TweenControls<Self>::Kill(bool complete) {
    Tweener* t = Get();
    if (!t) return;
    if (t->parent_) {
        Log::Warning("Tween: a tween inside a sequence cannot be killed on its own; kill the sequence");
        return;
    }
    if (complete) t->CompleteNow();
    else t->MarkDead(Tweener::State::Killed);
}

template <class Self>
Self& TweenControls<Self>::SetDelay(float seconds) {
    if (Tweener* t = Get()) t->delay_ = seconds > 0 ? seconds : 0;
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetLoops(int loops, LoopType type) {
    if (Tweener* t = Get()) {
        // Any negative count becomes -1, meaning endless, and 0 is raised to 1 so that there is at
        // least one cycle.
        t->loops_ = loops < 0 ? -1 : std::max(loops, 1);
        t->loopType_ = type;
    }
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetEase(Ease ease) {
    if (Tweener* t = Get()) t->ease_ = ease;
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetEase(Ease ease, float overshoot) {
    if (Tweener* t = Get()) {
        t->ease_ = ease;
        t->overshoot_ = overshoot;
    }
    return self();
}

template <class Self>
Self& TweenControls<Self>::UseRealTime(bool realTime) {
    if (Tweener* t = Get()) t->realTime_ = realTime;
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetTarget(Object* target) {
    if (Tweener* t = Get()) {
        t->target_ = Ref<Object>(target);
        // Stored apart from the reference, so a tween that never had a target can be told from one
        // whose target is gone.
        t->hasTarget_ = target != nullptr;
    }
    return self();
}

template <class Self>
Self& TweenControls<Self>::OnComplete(std::function<void()> callback) {
    if (Tweener* t = Get()) t->onComplete_ = std::move(callback);
    return self();
}

template <class Self>
Self& TweenControls<Self>::From() {
    Tweener* t = Get();
    // The order of the tests matters: MakeFrom writes the value at once, so a lost target must be
    // ruled out first.
    if (t && !t->TargetLost() && !t->MakeFrom()) Log::Warning("Tween: From() is not supported by this kind of tween");
    return self();
}

// The member templates are defined in this file, so other files can link only against the handle
// types instantiated here.
template class TweenControls<TweenHandle>;
template class TweenControls<SequenceHandle>;

// ---- service ----

TweenService::TweenService() = default;

// The slots own the tweens and order_ only points at them, so it is cleared first. The pool is
// trimmed last, after destroyed sequences have given their entry blocks back.
TweenService::~TweenService() {
    order_.clear();
    slots_.clear();
    BlockPool::ReleaseFree();
}

void TweenService::Step(double gameDelta, double realDelta) {
    const uint64_t frame = CurrentFrame();
    // While this is raised, a callback that calls KillAll cannot compact order_ under the loop.
    // The loop uses an index because new tweens may be appended and move the storage.
    ++busy_;
    const size_t count = order_.size();  // tweens created during the step start with the next frame
    for (size_t i = 0; i < count; ++i) {
        Tweener* t = order_[i];
        // The birth frame also holds back tweens created earlier in this frame, before the step.
        // Tweens with a parent are skipped because their sequence drives them.
        if (!t->IsRunning() || t->parent_ || t->bornFrame_ == frame) continue;
        if (t->TargetLost()) {
            t->MarkDead(Tweener::State::Killed);
            continue;
        }
        t->Advance(t->realTime_ ? realDelta : gameDelta);
    }
    --busy_;
    if (dirty_ && busy_ == 0) Compact();
}

// Returns how many tweens it ended, a sequence counting as one. Ended tweens stay in order_ as
// dead entries until a later Step or KillAll compacts it.
int TweenService::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    int ended = 0;
    const size_t count = order_.size();  // tweens started by completion callbacks are not affected
    for (size_t i = 0; i < count; ++i) {
        Tweener* t = order_[i];
        if (!t->IsRunning() || t->parent_ || !t->hasTarget_ || t->target_.Get() != target) continue;
        ++ended;
        if (complete) t->CompleteNow();
        else t->MarkDead(Tweener::State::Killed);
    }
    return ended;
}

void TweenService::KillAll(bool complete) {
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        Tweener* t = order_[i];
        if (!t->IsRunning() || t->parent_) continue;
        if (complete) t->CompleteNow();
        else t->MarkDead(Tweener::State::Killed);
    }
    if (dirty_ && busy_ == 0) Compact();
}

// A null target counts all running top-level tweens; tweens inside a sequence are not counted
// separately.
int TweenService::ActiveCount(const Object* target) const {
    int n = 0;
    for (const Tweener* t : order_) {
        if (!t->IsRunning() || t->parent_) continue;
        if (target && t->target_.Get() != target) continue;
        ++n;
    }
    return n;
}

void TweenService::SetDefaultEase(Ease ease, float overshoot) {
    defaultEase_ = ease;
    defaultOvershoot_ = overshoot;
}

// Takes ownership and returns a slot and id pair. Slots are reused but ids are not: if slot 3 held
// id 7 and now holds id 12, an old handle (3, 7) no longer matches in Find.
TweenHandle TweenService::Add(std::unique_ptr<Tweener> tween, Object* target) {
    Tweener& t = *tween;
    t.service_ = this;
    t.id_ = g_nextId++;
    t.bornFrame_ = CurrentFrame();
    t.target_ = Ref<Object>(target);
    t.hasTarget_ = target != nullptr;
    // Defaults are copied at creation, so SetDefaultEase affects only tweens added after it.
    t.ease_ = defaultEase_;
    t.overshoot_ = defaultOvershoot_;
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        slots_[slot] = std::move(tween);
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back(std::move(tween));
        // Room for all slots is reserved here, so the push_back in Compact never has to allocate.
        freeSlots_.reserve(slots_.size());
    }
    t.slot_ = slot;
    order_.push_back(&t);
    TweenHandle handle;
    handle.slot_ = slot;
    handle.id_ = t.id_;
    return handle;
}

Tweener* TweenService::Find(uint32_t slot, uint64_t id) const {
    if (id == 0 || slot >= slots_.size()) return nullptr;
    Tweener* t = slots_[slot].get();
    return t && t->id_ == id && t->IsRunning() ? t : nullptr;
}

// Exceptions stop here, so one failing callback neither cuts short the step for the remaining
// tweens nor leaves busy_ raised, which would block compaction for good.
void TweenService::Invoke(const std::function<void()>& callback) {
    ++busy_;
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Exception(std::string("Tween callback threw: ") + e.what());
    } catch (...) {
        Log::Exception("Tween callback threw an unknown exception");
    }
    --busy_;
}

void TweenService::Compact() {
    // Tweens placed in a sequence leave the top-level order too; they are freed with the sequence.
    std::erase_if(order_, [](const Tweener* t) { return !t->IsRunning() || t->parent_ != nullptr; });
    // Slots are emptied only after order_ has been filtered, because the filter reads the tweens
    // through their pointers.
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i] || slots_[i]->IsRunning()) continue;
        slots_[i].reset();
        freeSlots_.push_back(static_cast<uint32_t>(i));
    }
    dirty_ = false;
}

// ---- value tweens ----

namespace {

// The factor may leave the range 0 to 1 when an ease overshoots: from 0 to 10 at 1.1 this gives
// 11.
template <class T>
T Mix(const T& a, const T& b, float e) {
    return a * (1.0f - e) + b * e;
}

glm::quat Mix(const glm::quat& a, const glm::quat& b, float e) { return glm::normalize(glm::slerp(a, b, e)); }

template <TweenableValue T>
class ValueTweener final : public Tweener {
public:
    ValueTweener(std::function<T()> getter, std::function<void(T)> setter, const T& end, double duration)
        : Tweener(duration), get_(std::move(getter)), set_(std::move(setter)), end_(end) {}

private:
    void Begin() override {
        if (captured_) return;  // From() fixed the start already
        // Read when the tween begins, after any delay, so it starts from the value of that moment
        // and not from the one at creation.
        start_ = get_();
        captured_ = true;
    }
    // Swaps the roles of the two ends: with a current value of 5 and a given end of 0, the tween
    // runs from 0 to 5. The 0 is written immediately, so it shows even during a delay.
    bool MakeFrom() override {
        start_ = end_;
        end_ = get_();
        captured_ = true;
        set_(start_);
        return true;
    }
    // The ends are chosen by linear progress, not the eased value, which may pass 1 in mid-course
    // and would then cut off an overshoot.
    void ApplyEased(float t, float eased) override {
        // The ends are written exactly, not as a blend that may round off them.
        if (t <= 0) set_(start_);
        else if (t >= 1) set_(end_);
        else set_(Mix(start_, end_, eased));
    }

    std::function<T()> get_;
    std::function<void(T)> set_;
    T start_{};
    T end_;
    bool captured_ = false;
};

}  // namespace

// The identity wrapper keeps the end value out of type deduction, so it simply converts to T.
template <TweenableValue T>
TweenHandle TweenValue(Object* target, std::function<T()> getter, std::function<void(T)> setter,
                       const std::type_identity_t<T>& end, float duration) {
    assert(getter && setter && "TweenValue needs both a getter and a setter");
    return Engine::Current().tweens().Add(
        std::make_unique<ValueTweener<T>>(std::move(getter), std::move(setter), end, duration), target);
}

// The template body is visible only in this file, so a further value type needs its own
// instantiation here.
template TweenHandle TweenValue<float>(Object*, std::function<float()>, std::function<void(float)>, const float&,
                                       float);
template TweenHandle TweenValue<glm::vec2>(Object*, std::function<glm::vec2()>, std::function<void(glm::vec2)>,
                                           const glm::vec2&, float);
template TweenHandle TweenValue<glm::vec3>(Object*, std::function<glm::vec3()>, std::function<void(glm::vec3)>,
                                           const glm::vec3&, float);
template TweenHandle TweenValue<glm::vec4>(Object*, std::function<glm::vec4()>, std::function<void(glm::vec4)>,
                                           const glm::vec4&, float);
template TweenHandle TweenValue<glm::quat>(Object*, std::function<glm::quat()>, std::function<void(glm::quat)>,
                                           const glm::quat&, float);

int KillTweens(const Object* target, bool complete) { return Engine::Current().tweens().Kill(target, complete); }

}  // namespace engine
