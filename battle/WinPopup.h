// The level-won popup. For now only what the castle calls: Show() marks it shown.
#pragma once

#include "foundation/MonoSingleton.h"

namespace game {

class WinPopup : public MonoSingleton<WinPopup> {
public:
    bool isShown = false;

    void OnCreate() override { MonoSingleton::OnCreate(); }
    // Called by the castle's win sequence.
    virtual void Show() { isShown = true; }
};

}  // namespace game
