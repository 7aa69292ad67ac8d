// The menu's hero panel. For now only what receiving a card calls; the card views, and moving a
// newly unlocked card's view into the owned section, arrive with the panel itself.
#pragma once

#include "foundation/MonoSingleton.h"

namespace game {

class HeroCardSO;

class HeroPanelManager : public MonoSingleton<HeroPanelManager> {
public:
    void OnCreate() override { MonoSingleton::OnCreate(); }

    // Moves the card's view into the owned section; no view, no change.
    void MoveCardToOwned(HeroCardSO* heroSO) { (void)heroSO; }
};

}  // namespace game
