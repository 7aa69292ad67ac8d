// Counting the game's events for the bot's report.
#include "autoplay/AutoplayBotTally.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "heroes/BackpackManager.h"
#include "heroes/DraggableObject.h"
#include "heroes/GridController.h"
#include "heroes/HeroMergeController.h"
#include "heroes/HeroSpecialAttack.h"
#include "heroes/SummonHeroButton.h"
#include "monetization/AdsManager.h"

namespace game::autoplay {

// Counts placed heroes, merges, summons, special attacks and finished advertisements by listening
// to the game objects' own events. Follow is meant to be called again and again: it drops entries
// whose publisher is gone, then subscribes to the ones that have appeared since. The handlers add
// to counts_, which Take hands over and resets. They capture this tally, so the destructor has to
// unsubscribe them from the publishers still alive.
AutoplayBotTally::~AutoplayBotTally() {
    for (const Subscription& s : subscriptions_)
        if (s.publisher) s.unsubscribe();
}

// Only the numbers restart: subscriptions_ and onBattleGrid_ stay, so a hero already fighting is
// not counted again in the next period.
PlayCounts AutoplayBotTally::Take() { return std::exchange(counts_, PlayCounts{}); }

bool AutoplayBotTally::Follows(const engine::Object* publisher) const {
    return std::any_of(subscriptions_.begin(), subscriptions_.end(),
                       [&](const Subscription& s) { return s.publisher.Get() == publisher; });
}

template <class Publisher, class Event, class Handler>
void AutoplayBotTally::Watch(Publisher& publisher, Event& event, Handler handler) {
    const auto token = event.Subscribe(std::move(handler), &publisher);
    // The lambda keeps a reference to an event that lives inside the publisher, so it may run only
    // while the Ref beside it is still set.
    subscriptions_.push_back({engine::Ref<engine::Object>(&publisher), [&event, token] { event.Unsubscribe(token); }});
}

void AutoplayBotTally::Follow(engine::Engine& engine) {
    // Gone publishers first, so an address reused by a new object is not taken for a followed one.
    std::erase_if(subscriptions_, [](const Subscription& s) { return !s.publisher; });
    std::erase_if(onBattleGrid_, [](const engine::Ref<DraggableObject>& hero) { return !hero; });

    if (AdsManager* ads = AdsManager::Instance(); ads && !Follows(ads))
        Watch(*ads, ads->AdResultConfirmedEvent, [this](const AdRequest&, AdResult result) {
            if (result == AdResult::Success) ++counts_.adsWatched;
        });

    BackpackManager* roster = BackpackManager::Instance();
    // The advertisements are followed before this return, so they are counted outside a battle
    // too.
    if (!roster) return;  // no battle
    if (!summonButton_)
        if (SummonHeroButton* summon = engine.FindObjectOfType<SummonHeroButton>()) {
            // The Ref empties when the button is destroyed, which lets the next battle's button be
            // searched for and followed.
            summonButton_ = summon;
            Watch(*summon, summon->HeroSummonedEvent, [this] { ++counts_.summons; });
        }
    engine::Transform* holder = roster->heroHolder.Get();
    if (!holder) return;
    for (int i = 0; i < holder->childCount(); ++i)
        if (DraggableObject* hero = holder->GetChild(i)->gameObject().GetComponent<DraggableObject>()) FollowHero(*hero);
}

void AutoplayBotTally::FollowHero(DraggableObject& hero) {
    if (!Follows(&hero)) {
        Watch(hero, hero.ObjectPlacedEvent, [this](DraggableObject* placed) { OnHeroPlaced(placed); });
        const GridController* grid = hero.GetPlacedGrid();
        // Entered without counting, so a later move within the battle grid finds the hero here and
        // adds nothing.
        if (grid && grid->attackableGrid) onBattleGrid_.emplace_back(&hero);
    }
    if (HeroMergeController* merge = hero.GetMergeController(); merge && !Follows(merge))
        Watch(*merge, merge->HeroMergedEvent, [this](const HeroStatSO*) { ++counts_.merges; });
    // A hero gets its special attack once it fights, so it is looked for on every call.
    specialsScratch_.clear();
    hero.gameObject().GetComponentsInChildren(specialsScratch_, true);
    for (HeroSpecialAttack* special : specialsScratch_)
        if (!Follows(special))
            Watch(*special, special->SpecialAttackPerformedEvent, [this](HeroSpecialAttack*) { ++counts_.specialsFired; });
}

void AutoplayBotTally::OnHeroPlaced(DraggableObject* hero) {
    const GridController* grid = hero ? hero->GetPlacedGrid() : nullptr;
    const bool fighting = grid && grid->attackableGrid;
    const auto it = std::find(onBattleGrid_.begin(), onBattleGrid_.end(), engine::Ref<DraggableObject>(hero));
    // Only a change of side matters. Bench to battle grid counts 1, a move within the battle grid
    // still leaves 1, going back to the bench erases the entry, and a second placement makes it 2.
    if (fighting && it == onBattleGrid_.end()) {
        onBattleGrid_.emplace_back(hero);
        ++counts_.heroesPlaced;
    } else if (!fighting && it != onBattleGrid_.end()) {
        onBattleGrid_.erase(it);
    }
}

}  // namespace game::autoplay
