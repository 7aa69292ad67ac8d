// Closes every popup of the scene at once.
#pragma once

#include "engine/Event.h"
#include "foundation/MonoSingleton.h"

namespace game {

class PopupManager : public MonoSingleton<PopupManager> {
public:
    // Every popup of the scene subscribes at its first run and never unsubscribes (both end with
    // the scene); each hides through its own Hide.
    engine::Event<> AllPopupsHiddenEvent;

    void OnCreate() override;

    // Hides every popup that has run its first-run step, shown or not.
    void HideAllPopups();
};

}  // namespace game
