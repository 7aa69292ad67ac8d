// What the game reports while the bot plays: heroes placed on the battle grid, merges, paid
// summons, special attacks fired and advertisements shown to their end, counted from the game's
// own events rather than from the gestures the bot queued (a drag can miss, a tap can be refused).
#pragma once

#include <functional>
#include <vector>

#include "engine/Object.h"

namespace engine {
class Engine;
}

namespace game {
class DraggableObject;
class HeroSpecialAttack;
class SummonHeroButton;
}  // namespace game

namespace game::autoplay {

struct PlayCounts {
    int heroesPlaced = 0;   // heroes that came onto the battle grid (moving one there again is not new)
    int merges = 0;
    int summons = 0;        // paid re-rolls of the offer
    int specialsFired = 0;
    int adsWatched = 0;     // advertisements shown to their end (a rewarded one earned its reward)
};

class AutoplayBotTally {
public:
    AutoplayBotTally() = default;
    // Unsubscribes from every publisher that is still alive, so the game may outlive the tally.
    ~AutoplayBotTally();
    AutoplayBotTally(const AutoplayBotTally&) = delete;
    AutoplayBotTally& operator=(const AutoplayBotTally&) = delete;

    // Subscribes to the publishers it does not follow yet: the ads layer, the battle's summon
    // button, every hero of the roster and their special attacks. A hero already standing on the
    // battle grid when first seen (a resumed battle) is not counted as placed. Cheap enough for
    // every few frames; what happens between a publisher's creation and this call is not seen.
    void Follow(engine::Engine& engine);
    // The counts since the last call, and a fresh start.
    PlayCounts Take();

private:
    struct Subscription {
        engine::Ref<engine::Object> publisher;
        std::function<void()> unsubscribe;  // called only while the publisher is alive
    };

    bool Follows(const engine::Object* publisher) const;
    // Subscribes `handler` to `event` of `publisher`, bound to the publisher's lifetime.
    template <class Publisher, class Event, class Handler>
    void Watch(Publisher& publisher, Event& event, Handler handler);
    void FollowHero(DraggableObject& hero);
    void OnHeroPlaced(DraggableObject* hero);

    PlayCounts counts_;
    std::vector<Subscription> subscriptions_;
    std::vector<engine::Ref<DraggableObject>> onBattleGrid_;
    engine::Ref<SummonHeroButton> summonButton_;
    std::vector<HeroSpecialAttack*> specialsScratch_;
};

}  // namespace game::autoplay
