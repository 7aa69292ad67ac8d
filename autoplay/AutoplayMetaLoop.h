// What the autoplay bot does in the menu between levels, through fingers only: takes the daily
// reward when its popup offers one, claims completed mission stages from the missions popup, and
// in the store claims the free and advertisement offers and buys the cards it can afford; the
// received-cards popup is closed with its Done button. A claim is counted once the game shows it
// (the day moved on, the mission's stage, the offer's "n/limit"), so a refused tap or a failed
// advertisement counts nothing. Each step is one function; a new one slots in beside them.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "autoplay/PopupWatch.h"
#include "engine/Object.h"
#include "interface/MenuType.h"

namespace engine {
class Button;
class Engine;
}  // namespace engine

namespace game {
class BaseRewardController;
class HeroCardController;
}

namespace game::autoplay {

// The balances a claim can raise.
struct Wealth {
    int64_t gold = 0;
    int64_t gems = 0;
    int64_t energy = 0;
    int64_t cardsReceived = 0;  // cards the scene's collection took in (its own event)
    bool operator==(const Wealth&) const = default;
    // Some balance is higher than in `before`.
    [[nodiscard]] bool AnyAbove(const Wealth& before) const;
};

struct MetaCounts {
    int dailyClaimed = 0;
    int missionsClaimed = 0;
    int cardsUpgraded = 0;
    int offersClaimed = 0;
};

// One counted claim and the balances before its tap and when it was counted.
struct MetaClaim {
    std::string what;  // "daily", "mission <name>", "offer <save name>"
    Wealth before;
    Wealth after;
};

class AutoplayMetaLoop {
public:
    // `tap` taps a button as the bot does (false when it cannot be tapped now); offers paid with
    // gems leave `gemReserve` gems over.
    AutoplayMetaLoop(engine::Engine& engine, std::function<bool(engine::Button*)> tap, int64_t gemReserve);
    // Stops following the collection's event when its scene is still up.
    ~AutoplayMetaLoop();
    AutoplayMetaLoop(const AutoplayMetaLoop&) = delete;
    AutoplayMetaLoop& operator=(const AutoplayMetaLoop&) = delete;

    // One look at the menu. True when it tapped or waits for something it started (the caller
    // then leaves the menu alone this look); false when nothing is left to do before the level.
    // With `dailyOnly` only the daily popup (and the cards it gives) is seen to.
    bool Step(bool dailyOnly = false);

    const MetaCounts& counts() const { return counts_; }
    const std::vector<MetaClaim>& claims() const { return claims_; }
    Wealth CurrentWealth() const;

private:
    // A tap whose claim is looked for at the next look.
    struct Pending {
        std::string what;
        std::function<int64_t()> progress;  // the game's count of what the tap should move on
        int64_t progressBefore = 0;
        Wealth before;
        int* counter = nullptr;
        int looks = 0;  // looks since the tap
    };

    void BeginVisitIfNew();
    void CheckPending();
    bool TapClaim(engine::Button* button, std::string what, std::function<int64_t()> progress, int* counter);

    bool DailyStep();
    bool CardDisplayStep();
    bool MissionStep();
    bool ShopStep();
    // Levels up the cheapest card whose fragments and gold suffice, through the hero panel, its
    // upgrade popup and the celebration after it.
    bool UpgradeStep();
    // The cheapest card the bot would level up now; null when none.
    HeroCardController* CheapestUpgrade() const;
    // Whether the bot wants `offer` now and can pay for it.
    bool Wants(const BaseRewardController& offer) const;
    // An owned card has the fragments for its upgrade and lacks gold that `extraGold` would make up.
    bool UpgradeWithin(int64_t extraGold) const;
    // Taps the menu's tab of `type` unless it is selected; true while switching to it or while
    // its screen slides in.
    bool SwitchTab(MenuType type);

    engine::Engine& engine_;
    std::function<bool(engine::Button*)> tap_;
    PopupWatch watch_;
    bool tabMoved_ = false;  // a tab was switched and its screen has not settled yet
    int64_t gemReserve_;
    MetaCounts counts_;
    std::vector<MetaClaim> claims_;
    std::vector<Pending> pending_;  // at most one

    // This menu visit (the menu scene built again after each battle).
    engine::Ref<engine::Object> visitMarker_;
    engine::Ref<engine::Object> collection_;  // the CardCollectionManager followed
    uint64_t collectionToken_ = 0;
    int64_t cardsReceived_ = 0;
    int missionPopupOpens_ = 0;
    int upgradePopupOpens_ = 0;
    int heroTabTaps_ = 0;
    bool missionsDone_ = false;
    bool shopDone_ = false;
    std::set<std::string> givenUp_;  // rows and offers whose last tap claimed nothing
};

}  // namespace game::autoplay
