// The scene's one way of receiving hero cards: unlocks, fragments, the unlock mission and the
// panel's and card display's reactions. Menu and battle scenes (rewards can hold cards) carry one.
#pragma once

#include "engine/Event.h"
#include "engine/Wiring.h"
#include "foundation/MonoSingleton.h"

namespace game {

class HeroCardSO;
class MissionSO;

class CardCollectionManager : public MonoSingleton<CardCollectionManager> {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Optional("mission", mission);
    }
    static constexpr float UNLOCK_TOAST_SECONDS = 3.0f;

    // Raised after every AddCard, once the card's progress is stored. Listeners live in the
    // manager's scene (the panel and its card views) and may stay subscribed.
    engine::Event<> CardAddedEvent;
    MissionSO* mission = nullptr;  // content: counts hero unlocks

    void OnCreate() override;

    // Gives `amount` fragments of the card (any amount; 0 still unlocks a locked card and raises
    // CardAddedEvent). Unlocking uses no fragments.
    void AddCard(int amount, HeroCardSO* cardSO);
    // Unlocks a locked card as AddCard does (the unlock mission, the hero panel), without fragments,
    // CardAddedEvent or the card display. False for a card unlocked already.
    bool UnlockCard(HeroCardSO& cardSO);

    // AddCard on the scene's manager. In a scene without one (a content error) the card is still
    // unlocked and given its fragments, with a warning; the mission and the interface are skipped.
    static void AddCardAnywhere(int amount, HeroCardSO* cardSO);
};

}  // namespace game
