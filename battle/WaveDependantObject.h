// Shows its object only between waves: hidden when a wave starts, shown when one finishes (and
// so hidden for good after the last wave).
#pragma once

#include "engine/Component.h"

namespace game {

class WaveDependantObject : public engine::Behaviour {
public:
    void OnStart() override;

private:
    // Handlers run on the inactive object too: events reach it regardless.
    void OnWaveStarted();
    void OnWaveFinished();
};

}  // namespace game
