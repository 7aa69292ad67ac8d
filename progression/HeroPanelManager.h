// The menu's hero panel: a card view per hero card, owned cards in one section and locked ones in
// another, and the event that tells the tab's badge whether any card can be levelled up.
#pragma once

#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/Wiring.h"
#include "foundation/MonoSingleton.h"

namespace game {

class HeroCardController;
class HeroCardSO;

class HeroPanelManager : public MonoSingleton<HeroPanelManager> {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredEach("heroList", heroList);
        w.Required("heroCardTemplate", heroCardTemplate);
        w.Required("ownedCardParent", ownedCardParent);
        w.Required("notOwnedCardParent", notOwnedCardParent);
    }
    // Raised with true while at least one listed card can be levelled up, false otherwise; the
    // badge on the panel's tab (HeroUpgradeChecker, same scene) subscribes.
    engine::Event<bool> CardUpgradeCheckerEvent;

    // Content: the cards shown, in display order, and the view made for each (it carries a
    // HeroCardController). The template outlives the scene (content owns it).
    std::vector<HeroCardSO*> heroList;
    const engine::Template* heroCardTemplate = nullptr;
    engine::Ref<engine::Transform> ownedCardParent;
    engine::Ref<engine::Transform> notOwnedCardParent;

    // Run-time: the views created, in heroList order.
    std::vector<engine::Ref<HeroCardController>> cardList;

    // Registers, then creates a view per card under the section its unlock state gives.
    void OnCreate() override;
    // Follows received and upgraded cards; the first check waits two frames, so that the badge
    // has subscribed by then.
    void OnStart() override;

    // Moves the card's view to the end of the owned section; no view, no change.
    void MoveCardToOwned(HeroCardSO* heroSO);
    // Raises CardUpgradeCheckerEvent with whether any listed card can be upgraded.
    void CheckHaveUpgrades();
    [[nodiscard]] bool HaveUpgrades() const;

    // The view of a card, or null.
    HeroCardController* FindCard(const HeroCardSO* heroSO) const;

private:
    engine::Routine FirstCheck();
};

}  // namespace game
