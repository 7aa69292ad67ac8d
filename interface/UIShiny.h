// A shine sweep over an interface image: a highlight rectangle crosses its parent's rectangle from
// left to right on real time (so it also plays while the game is paused), again after a pause. The
// highlight stays inside the rectangle and is hidden between sweeps.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/RectTransform.h"

namespace game {

class UIShiny : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredFound("highlight", highlight);
    }
    // Content settings.
    // The highlight that sweeps, anchored at the centre of this object's rectangle; the first
    // interface child when left empty. Hidden while stopped.
    engine::Ref<engine::RectTransform> highlight;
    float duration = 0.8f;  // real seconds of one sweep
    float interval = 1.5f;  // real seconds between two sweeps
    bool loop = true;       // sweep again after `interval`; otherwise stop after one sweep

    // Starts a sweep from the left edge, also when one is running.
    void Play();
    // Ends the sweep and hides the highlight.
    void Stop();

    bool isPlaying() const { return playing; }
    // 0 at the left edge, 1 at the right edge of the sweep (1 also during the pause between sweeps).
    float progress() const;

    void OnCreate() override;
    void OnUpdate() override;

private:
    void Place(float t);
    void ShowHighlight(bool visible);

    bool playing = false;
    double elapsed = 0;  // real seconds since the current sweep began
};

}  // namespace game
