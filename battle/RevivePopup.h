// The offer to revive the fallen castle. For now only what the castle calls: Show() marks it shown.
#pragma once

#include "foundation/MonoSingleton.h"

namespace game {

class RevivePopup : public MonoSingleton<RevivePopup> {
public:
    bool isShown = false;

    void OnCreate() override { MonoSingleton::OnCreate(); }
    // Called by the castle's fail sequence once its own pause is released.
    virtual void Show() { isShown = true; }
};

}  // namespace game
