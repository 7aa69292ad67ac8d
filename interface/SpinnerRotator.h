// A busy indicator: turns about its viewing axis on real time, so it also turns while paused.
#pragma once

#include "engine/Component.h"

namespace game {

class SpinnerRotator : public engine::Behaviour {
public:
    float rate = 0;  // content: degrees per second

    void OnUpdate() override;
};

}  // namespace game
