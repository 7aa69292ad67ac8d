// Starts the level automatically, or on the first press on its full-screen surface.
#pragma once

#include "engine/Component.h"
#include "engine/Wiring.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"

namespace game {

// On the battle's full-screen touch surface.
class GameStarter : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    bool autoStart = false;  // content
    bool readyToReceiveScreenTap = false;

    void OnStart() override;
    // Waiting for a tap needs a touch target on the surface, or the level never starts.
    void DeclareWiring(engine::Wiring& w) const override {
        if (!autoStart) w.RequiredBelow<engine::Image>(gameObject());
    }
    // A pointer press on the surface: the first one starts the level, later ones are ignored.
    void HandlePress();
    void OnPointerDown(const engine::PointerEventData& data) override;

private:
    engine::Routine StartAfterTwoFrames();
};

}  // namespace game
