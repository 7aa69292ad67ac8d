// Starts the level automatically, or on the first press on its full-screen surface.
#pragma once

#include "engine/Component.h"
#include "engine/ui/PointerEvents.h"

namespace game {

// On the battle's full-screen touch surface.
class GameStarter : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    bool autoStart = false;  // content
    bool readyToReceiveScreenTap = false;

    void OnStart() override;
    // A pointer press on the surface: the first one starts the level, later ones are ignored.
    void HandlePress();
    void OnPointerDown(const engine::PointerEventData& data) override;

private:
    engine::Routine StartAfterTwoFrames();
};

}  // namespace game
