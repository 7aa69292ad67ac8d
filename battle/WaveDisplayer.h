// The "Wave N" label: the number of the next wave, counted from 1, updated when a wave ends.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/Text.h"

namespace game {

class WaveDisplayer : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("waveNo", waveNo);
    }
    engine::Ref<engine::Text> waveNo;  // content

    void OnStart() override;
    // Not subscribed to LevelFinishedEvent: after the last wave the label keeps its number.
    void OnWaveFinished();
};

}  // namespace game
