// Sequence timeline: placing entries and moving the playhead across them.
#include "engine/Sequence.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace {
// Plays tweens and callbacks placed on a timeline, held in entries_ sorted by start time. Handles
// add entries until the sequence begins; from then on ApplyAt turns a cycle and a position into a
// playhead, and MovePlayhead brings the entries it passes to their own local times. Each entry
// remembers the local time last shown, with -1 for not reached, and that decides what still has to
// be applied.
constexpr double EPSILON = 1e-6;  // as in Tween.cpp: float durations against double frame sums
}

Sequence::~Sequence() = default;

void Sequence::Begin() { playhead_ = 0; }

void Sequence::ApplyAt(int64_t cycle, double position) {
    if (loopType_ == LoopType::Restart && appliedCycle_ >= 0 && cycle != appliedCycle_) RewindEntries();
    // A backward yoyo cycle mirrors the playhead: with duration 2, position 0.5 lands at 1.5.
    MovePlayhead(IsYoyoBackwards(cycle) ? duration_ - position : position);
}

void Sequence::Rewind() { RewindEntries(); }

void Sequence::ShowEnd(int64_t cycle) {
    // Straight to the end of this cycle, without replaying earlier cycles.
    MovePlayhead(IsYoyoBackwards(cycle) ? 0 : duration_);
    // Recorded so that a following ApplyAt for the same cycle does not rewind.
    appliedCycle_ = cycle;
}

void Sequence::OnEnded() {
    for (Entry& e : entries_)
        if (e.tween) e.tween->MarkDead(State::Killed);
}

void Sequence::RewindEntries() {
    // Latest first, so that of several entries on one value the earliest start value stays.
    for (size_t i = entries_.size(); i-- > 0;) {
        Entry& e = entries_[i];
        if (e.local < 0) continue;
        e.local = -1;
        if (e.tween) e.tween->SetLocalTime(-1);
    }
    playhead_ = 0;
}

void Sequence::MovePlayhead(double to) {
    const double from = playhead_;
    playhead_ = to;
    if (to >= from) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            Entry& e = entries_[i];
            if (to + EPSILON < e.start) break;  // sorted: nothing later is reached either
            double local = to - e.start;
            // Within EPSILON of the end the exact length is used, so the tween is given its full
            // time. For start 1 and length 0.5, playhead 1.2 gives 0.2, 1.7 gives 0.5, and 1.9
            // gives 0.5 again and is skipped.
            local = local + EPSILON >= e.length ? e.length : std::max(local, 0.0);
            if (local <= e.local) continue;  // shown there already: also keeps callbacks from repeating
            e.local = local;
            if (e.tween) {
                const bool ended = e.tween->SetLocalTime(local);
                if (ended && e.tween->onComplete_ && !e.tween->TargetLost())
                    service_->Invoke(e.tween->onComplete_);
            } else if (e.callback) {
                service_->Invoke(e.callback);
            }
            if (state_ != State::Running) return;  // a callback ended the sequence
        }
        return;
    }
    // Going back, the latest entries come first, so where several drive one value the earliest is
    // applied last. No callback runs in this direction.
    for (size_t i = entries_.size(); i-- > 0;) {
        Entry& e = entries_[i];
        if (e.local < 0) continue;
        // Back at or before its start is as if never reached, so its callbacks run again next time.
        const double sinceStart = to - e.start;
        const double local = sinceStart <= EPSILON ? -1 : std::min(sinceStart, e.length);
        if (local >= e.local) continue;
        e.local = local;
        if (e.tween) e.tween->SetLocalTime(local);
    }
}

bool Sequence::CanChange() const {
    if (!begun_) return true;
    Log::Warning("Tween: a sequence cannot change once it has started");
    return false;
}

bool Sequence::AddTween(double start, Tweener& tween) {
    if (tween.parent_ || !tween.IsRunning()) return false;
    // Walks up through the enclosing sequences, so neither this one nor an ancestor can become its
    // own descendant.
    for (const Tweener* s = this; s; s = s->parent_)
        if (s == &tween) return false;  // a sequence inside itself
    if (tween.loops_ < 0) {
        Log::Warning("Tween: an endless tween placed in a sequence plays one cycle");
        tween.loops_ = 1;
    }
    tween.parent_ = this;
    service_->dirty_ = true;  // leaves the top-level order
    Entry e;
    e.start = std::max(start, 0.0);
    // Read after the loop count is made finite above, and stored, so the entry keeps this length.
    e.length = tween.totalDuration();
    e.tween = &tween;
    // Only tweens move this mark, so a Join after AppendCallback still lines up with the last
    // tween.
    lastStart_ = e.start;
    AddEntry(std::move(e));
    return true;
}

void Sequence::AddCallback(double time, std::function<void()> callback) {
    Entry e;
    e.start = std::max(time, 0.0);
    e.callback = std::move(callback);
    AddEntry(std::move(e));
}

// Adds no entry: after a single 1 s tween, an interval of 0.5 makes the next Append start at 1.5.
void Sequence::AddInterval(double seconds) { duration_ += std::max(seconds, 0.0); }

void Sequence::AddEntry(Entry entry) {
    // upper_bound places an entry after those with the same start, so ties play forward in the
    // order they were added.
    auto at = std::upper_bound(entries_.begin(), entries_.end(), entry.start,
                               [](double start, const Entry& e) { return start < e.start; });
    duration_ = std::max(duration_, entry.start + entry.length);
    entries_.insert(at, std::move(entry));
}

// ---- handle ----

Sequence* SequenceHandle::GetSequence() const {
    Sequence* s = static_cast<Sequence*>(Get());  // the slot holds a Sequence: NewSequence made it
    // Null when the sequence is gone or has already started; the building methods then change
    // nothing.
    return s && s->CanChange() ? s : nullptr;
}

SequenceHandle& SequenceHandle::Place(double start, const TweenHandle& tween) {
    Tweener* t = tween.Get();
    if (Sequence* s = GetSequence(); s && t && !s->AddTween(start, *t))
        Log::Warning("Tween: this tween cannot go in the sequence (it is in a sequence already, or contains this one)");
    return *this;
}

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
    // Uses Get rather than GetSequence because Place makes the change check, so its warning is
    // logged once.
    const Sequence* s = static_cast<const Sequence*>(Get());
    return s ? Place(s->duration(), tween) : *this;
}

SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
    const Sequence* s = static_cast<const Sequence*>(Get());
    return s ? Place(s->lastStart_, tween) : *this;
}

SequenceHandle& SequenceHandle::Insert(float time, const TweenHandle& tween) { return Place(time, tween); }

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    if (Sequence* s = GetSequence()) s->AddInterval(seconds);
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback) {
    if (Sequence* s = GetSequence()) s->AddCallback(s->duration(), std::move(callback));
    return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float time, std::function<void()> callback) {
    if (Sequence* s = GetSequence()) s->AddCallback(time, std::move(callback));
    return *this;
}

// Carries the same slot and id, so both handles name one tween; this lets a sequence be placed
// inside another.
SequenceHandle::operator TweenHandle() const {
    TweenHandle h;
    h.slot_ = slot_;
    h.id_ = id_;
    return h;
}

SequenceHandle NewSequence() {
    const TweenHandle created = Engine::Current().tweens().Add(std::make_unique<Sequence>(), nullptr);
    SequenceHandle s;
    s.slot_ = created.slot_;
    s.id_ = created.id_;
    return s;
}

}  // namespace engine
