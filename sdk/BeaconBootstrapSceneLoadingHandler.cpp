// The loading bar of the start-up pipeline.
#include "sdk/BeaconBootstrapSceneLoadingHandler.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "sdk/Beacon.h"

namespace beacon {

void BeaconBootstrapSceneLoadingHandler::OnEnable() {
    for (StepEvent* event : Beacon::StepEventsInOrder())
        event->Subscribe<&BeaconBootstrapSceneLoadingHandler::SetSliderProgress>(this);
}

void BeaconBootstrapSceneLoadingHandler::OnDisable() {
    for (StepEvent* event : Beacon::StepEventsInOrder())
        event->Unsubscribe<&BeaconBootstrapSceneLoadingHandler::SetSliderProgress>(this);
}

void BeaconBootstrapSceneLoadingHandler::SetSliderProgress(float progress, const std::string& text) {
    if (textDetails) textDetails->SetText(text);
    // The default rounding mode of the floating-point environment: to nearest, ties to even.
    const float rounded = std::nearbyint(progress);
    if (slider) slider->SetValue(rounded);
    if (textProgress) textProgress->SetText(fmt::format("{}%", static_cast<int>(rounded)));
}

}  // namespace beacon
