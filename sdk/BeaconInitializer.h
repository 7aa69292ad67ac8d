// The bootstrap scene's start of the SDK: hands the configuration to the facade, creates it (which
// starts the start-up pipeline), keeps the adapters alive by moving its children under the facade,
// and loads the entry scene once the pipeline has ended.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Wiring.h"
#include "sdk/BeaconConfigObject.h"

namespace beacon {

class Beacon;

class BeaconInitializer : public engine::Behaviour {
public:
    static constexpr int TARGET_FRAME_RATE = 60;
    static constexpr float HANDOVER_WAIT_SECONDS = 0.25f;

    // Content: the configuration record, which must outlive the run.
    const BeaconConfigObject* beaconConfigObject = nullptr;
    // The scene loaded when the pipeline has ended (the entry scene).
    int nextSceneIndex = 1;

    void DeclareWiring(engine::Wiring& w) const override { w.Required("beaconConfigObject", beaconConfigObject); }

    // Subscribed to Beacon::OnSdkInitializationEnd while enabled.
    void OnSdkInitializationEnd(float percentage, const std::string& text);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    engine::Routine OnSdkInitializationEndInternal();

    Beacon* instance_ = nullptr;  // the facade; it lives for the whole run
    bool handingOver_ = false;
};

}  // namespace beacon
