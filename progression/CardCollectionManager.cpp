// Receiving hero cards.
#include "progression/CardCollectionManager.h"

#include <string>

#include "engine/Log.h"
#include "interface/ToastMessagePopup.h"
#include "progression/CardDisplayPopup.h"
#include "progression/HeroCardSO.h"
#include "progression/HeroPanelManager.h"
#include "progression/MissionSO.h"

namespace game {

// Gives hero cards to the player and tells the interested parts of the scene. AddCard unlocks a
// locked card, counts that for the mission and moves it to the owned cards, then in either case
// adds the fragments, raises the event and queues the card for display. AddCardAnywhere takes that
// path when a manager exists and otherwise only unlocks and adds fragments. Mission, panel and
// display may each be absent without stopping the card from being given.
void CardCollectionManager::OnCreate() {
    MonoSingleton::OnCreate();
    if (IsStray()) return;
    if (!mission) engine::Log::Info("CardCollectionManager | No unlock mission; unlocks are not counted");
}

void CardCollectionManager::AddCard(int amount, HeroCardSO* cardSO) {
    if (!cardSO) {
        engine::Log::Error("CardCollectionManager | AddCard without a card");
        return;
    }
    UnlockCard(*cardSO);
    cardSO->IncreaseCardAmount(amount);
    CardAddedEvent.Raise();
    if (CardDisplayPopup* display = CardDisplayPopup::Instance()) display->ShowCardItems(cardSO, amount);
}

bool CardCollectionManager::UnlockCard(HeroCardSO& cardSO) {
    if (cardSO.GetUnlockState()) return false;
    cardSO.UnlockState();
    if (mission) mission->AddProgress(1);
    if (HeroPanelManager* panel = HeroPanelManager::Instance()) {
        panel->MoveCardToOwned(&cardSO);
        ToastMessagePopup::ShowMessageIfPresent(cardSO.heroName + " Unlock!", UNLOCK_TOAST_SECONDS);
    }
    return true;
}

void CardCollectionManager::AddCardAnywhere(int amount, HeroCardSO* cardSO) {
    if (CardCollectionManager* manager = Instance()) {
        manager->AddCard(amount, cardSO);
        return;
    }
    // Needed here because the warning below reads heroName, and AddCard's own check is not reached
    // on this path.
    if (!cardSO) {
        engine::Log::Error("CardCollectionManager | AddCard without a card");
        return;
    }
    engine::Log::Warning("CardCollectionManager | None in this scene; " + cardSO->heroName +
                         " is given without the unlock mission and the card display");
    if (!cardSO->GetUnlockState()) cardSO->UnlockState();
    cardSO->IncreaseCardAmount(amount);
}

}  // namespace game
