// Turns the lifecycle plug-in's background and foreground notifications into the facade's
// app-focus lists (play time first, then Beaconlytics), always on the main thread.
#pragma once

#include <functional>

#include "engine/Component.h"

namespace beacon {

class BeaconAppController : public engine::Behaviour {
public:
    // Set while a controller has run; called by the plug-in's callback object, on the main thread.
    static inline std::function<void()> _onBackground;
    static inline std::function<void()> _onForeground;

    void OnBackground();
    void OnForeground();

protected:
    void OnStart() override;
    void OnDestroy() override;
    // The engine's application pause is the platform's notice to the plug-in.
    void OnApplicationPause(bool paused) override;
};

}  // namespace beacon
