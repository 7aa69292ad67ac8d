// The hero panel's views and its upgrade badge event.
#include "progression/HeroPanelManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "progression/CardCollectionManager.h"
#include "progression/HeroCardController.h"
#include "progression/HeroCardSO.h"
#include "progression/UnitUpgradePopup.h"

namespace game {

// Builds the hero panel and reports whether an upgrade is available. OnCreate makes a view for
// each listed card and gives it its heroSO; the views then redraw themselves from the same two
// events that OnStart subscribes to here. On those events, and once shortly after the start,
// CheckHaveUpgrades raises the result for the tab's badge.
void HeroPanelManager::OnCreate() {
    MonoSingleton::OnCreate();
    if (IsStray()) return;
    engine::Transform* owned = ownedCardParent.Get();
    engine::Transform* notOwned = notOwnedCardParent.Get();
    if (!heroCardTemplate || !owned || !notOwned) {
        engine::Log::Error("HeroPanelManager | " + gameObject().name() + " has no card template or sections; no cards shown");
        return;
    }
    for (HeroCardSO* card : heroList) {
        // Null entries get no view, so positions in cardList can differ from those in heroList;
        // FindCard matches by card for this reason.
        if (!card) continue;
        // The section is chosen only at creation. A card unlocked later stays among the locked
        // ones until MoveCardToOwned is called for it.
        engine::GameObject& view = engine::Instantiate(*heroCardTemplate, card->GetUnlockState() ? owned : notOwned);
        HeroCardController* controller = view.GetComponent<HeroCardController>();
        if (!controller) {
            engine::Log::Error("HeroPanelManager | the card template " + heroCardTemplate->name +
                               " has no HeroCardController");
            // The other views would come from the same template and lack the controller too, so
            // this one is removed and the loop ends after a single error.
            engine::Destroy(&view);
            return;
        }
        view.SetName(card->heroName + "Card");
        // The controller draws from heroSO in its OnStart, so the card is assigned right after
        // creation.
        controller->heroSO = card;
        cardList.emplace_back(controller);
    }
}

void HeroPanelManager::OnStart() {
    if (IsStray()) return;
    if (CardCollectionManager* cards = CardCollectionManager::Instance())
        cards->CardAddedEvent.Subscribe<&HeroPanelManager::CheckHaveUpgrades>(this);
    if (UnitUpgradePopup* popup = UnitUpgradePopup::Instance())
        popup->CardUpgradeEvent.Subscribe<&HeroPanelManager::CheckHaveUpgrades>(this);
    StartRoutine(FirstCheck());
}

engine::Routine HeroPanelManager::FirstCheck() {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    CheckHaveUpgrades();
}

void HeroPanelManager::MoveCardToOwned(HeroCardSO* heroSO) {
    HeroCardController* view = FindCard(heroSO);
    engine::Transform* owned = ownedCardParent.Get();
    if (!view || !owned) return;
    view->transform().SetParent(owned, false);
    view->transform().SetAsLastSibling();
}

bool HeroPanelManager::HaveUpgrades() const {
    // Asks the cards, not their views, so the answer holds even when no views could be created.
    for (const HeroCardSO* card : heroList)
        if (card && card->CanBeUpgraded()) return true;
    return false;
}

void HeroPanelManager::CheckHaveUpgrades() { CardUpgradeCheckerEvent.Raise(HaveUpgrades()); }

HeroCardController* HeroPanelManager::FindCard(const HeroCardSO* heroSO) const {
    // Matches by pointer: two card objects with the same heroName are still told apart. References
    // that no longer resolve are skipped.
    for (const auto& ref : cardList)
        if (HeroCardController* view = ref.Get(); view && view->heroSO == heroSO) return view;
    return nullptr;
}

}  // namespace game
