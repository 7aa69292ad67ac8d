// Sequences: tweens, intervals and callbacks laid out on one timeline and played as one tween.
#pragma once

#include <functional>
#include <vector>

#include "engine/BlockPool.h"
#include "engine/Tween.h"

namespace engine {

// The timeline behind a SequenceHandle. Each entry has a start time and a length (a tween's delay
// plus all its cycles; an endless tween counts as one cycle). Moving the playhead forward shows
// every entry it crosses in time order and passes each one exactly the part of the move that falls
// in its span, so the leftover of one step flows into the next whatever the frame length. Moving
// backwards (odd Yoyo cycles) shows them in reverse order; a Restart loop rewinds every entry to
// the values it had before it began. Callbacks and the entries' completion callbacks run when the
// playhead passes them going forward.
class Sequence final : public Tweener {
public:
    Sequence() : Tweener(0) {}
    ~Sequence() override;

private:
    friend class SequenceHandle;

    struct Entry {
        double start = 0;
        double length = 0;
        Tweener* tween = nullptr;  // owned by the service's slot table
        std::function<void()> callback;
        double local = -1;  // last local time shown, negative before the entry was reached
    };

    void Begin() override;
    void ApplyAt(int64_t cycle, double position) override;
    void Rewind() override;
    void ShowEnd(int64_t cycle) override;
    void OnEnded() override;

    // Building, refused once the sequence has started.
    bool CanChange() const;
    bool AddTween(double start, Tweener& tween);
    void AddCallback(double time, std::function<void()> callback);
    void AddInterval(double seconds);
    void AddEntry(Entry entry);
    void RewindEntries();
    void MovePlayhead(double to);

    // Sorted by start; equal starts keep the order they were added in.
    std::vector<Entry, BlockPool::Allocator<Entry>> entries_;
    double playhead_ = 0;
    double lastStart_ = 0;  // where Join places a tween
};

// A handle on a sequence: build it right after NewSequence(), before its first frame. A tween
// placed in a sequence is owned by it from then on: it no longer runs by itself, its handle reads
// as active while the sequence runs, and it ends with the sequence.
class SequenceHandle : public TweenControls<SequenceHandle> {
public:
    // Places the tween at the current end of the sequence.
    SequenceHandle& Append(const TweenHandle& tween);
    // Places the tween at the start of the tween placed last (appended, joined or inserted), to run
    // in parallel with it.
    SequenceHandle& Join(const TweenHandle& tween);
    SequenceHandle& Insert(float time, const TweenHandle& tween);
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& AppendCallback(std::function<void()> callback);
    SequenceHandle& InsertCallback(float time, std::function<void()> callback);

    operator TweenHandle() const;  // to nest the sequence in another one, or keep it as a tween

private:
    friend SequenceHandle NewSequence();
    Sequence* GetSequence() const;
    SequenceHandle& Place(double start, const TweenHandle& tween);
};

// An empty sequence in the current engine's tween service.
SequenceHandle NewSequence();

}  // namespace engine
