// The bootstrap scene's loading bar: shows each start-up step's caption and progress.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Wiring.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace beacon {

class BeaconBootstrapSceneLoadingHandler : public engine::Behaviour {
public:
    engine::Slider* slider = nullptr;     // 0 to 100
    engine::Text* textDetails = nullptr;  // the caption
    engine::Text* textProgress = nullptr; // "N%"

    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("slider", slider);
        w.Required("textDetails", textDetails);
        w.Required("textProgress", textProgress);
    }

    // The progress is rounded to the nearest whole number, ties to even (2.5 shows 2, 3.5 shows 4).
    void SetSliderProgress(float progress, const std::string& text);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace beacon
