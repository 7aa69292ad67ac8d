// The bot's steps in the menu between levels.
#include "autoplay/AutoplayMetaLoop.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "interface/MenuButtonController.h"
#include "interface/MenuSelectorManager.h"
#include "interface/PopupHider.h"
#include "progression/AdRewardController.h"
#include "progression/BaseRewardController.h"
#include "progression/CardCollectionManager.h"
#include "progression/CardDisplayPopup.h"
#include "progression/CurrencyRewardController.h"
#include "progression/DailyPopup.h"
#include "progression/HeroCardController.h"
#include "progression/HeroCardSO.h"
#include "progression/HeroPanelManager.h"
#include "progression/LevelSelectionController.h"
#include "progression/MissionPopup.h"
#include "progression/MissionPopupOpener.h"
#include "progression/MissionSO.h"
#include "progression/MissionView.h"
#include "progression/ResourceController.h"
#include "progression/ResourceItemSO.h"
#include "progression/ResourceManager.h"
#include "progression/UnitCardUpgradeDisplayPopup.h"
#include "progression/UnitUpgradePopup.h"

namespace game::autoplay {

namespace {

// Looks (of the bot's think interval each) a tap gets to show its claim before it is given up:
// enough for a popup's pop-in, not for an advertisement, which the bot waits out before looking.
constexpr int PENDING_LOOKS = 15;
// Times the missions popup is opened per menu visit: a badge that stays up after a claim (a
// stage that cannot be paid) must not keep the bot in the menu.
constexpr int MISSION_POPUP_OPENS = 3;
// A visit opens the upgrade popup at most this often (a tap that opens nothing is not retried for ever).
constexpr int UPGRADE_POPUP_OPENS = 40;
// Looks spent asking for the Heroes tab before the upgrades are left for this visit.
constexpr int HERO_TAB_TAPS = 30;

int64_t Balance(ResourceType type) {
    ResourceManager* resources = ResourceManager::Instance();
    ResourceController* controller = resources ? resources->GetResource(type) : nullptr;
    return controller ? controller->GetResource() : 0;
}

engine::Button* CloseButtonOf(const engine::Component& popup) {
    PopupHider* hider = popup.gameObject().GetComponentInChildren<PopupHider>();
    return hider ? hider->gameObject().GetComponentInChildren<engine::Button>() : nullptr;
}

}  // namespace

bool Wealth::AnyAbove(const Wealth& before) const {
    return gold > before.gold || gems > before.gems || energy > before.energy || cardsReceived > before.cardsReceived;
}

AutoplayMetaLoop::AutoplayMetaLoop(engine::Engine& engine, std::function<bool(engine::Button*)> tap, int64_t gemReserve)
    : engine_(engine), tap_(std::move(tap)), gemReserve_(gemReserve) {}

AutoplayMetaLoop::~AutoplayMetaLoop() {
    if (auto* collection = static_cast<CardCollectionManager*>(collection_.Get()))
        collection->CardAddedEvent.Unsubscribe(collectionToken_);
}

Wealth AutoplayMetaLoop::CurrentWealth() const {
    return {Balance(ResourceType::Gold), Balance(ResourceType::Gem), Balance(ResourceType::Energy), cardsReceived_};
}

bool AutoplayMetaLoop::Step(bool dailyOnly) {
    BeginVisitIfNew();
    if (!pending_.empty()) {
        CheckPending();
        if (!pending_.empty()) return true;
    }
    if (CardDisplayStep() || DailyStep()) return true;
    // An open missions popup is finished first: a tap meant for a tab or a card would land on it.
    if (MissionPopup* missions = MissionPopup::Instance(); missions && missions->isShown) return MissionStep();
    // Upgrades first: the menu's gold is the battle's, overwritten when the next level starts, so
    // it is best spent on cards. The shop then, whose cards may allow more upgrades (looked for
    // again at the next look), and the missions last: upgrades and cards can complete a stage.
    return !dailyOnly && (UpgradeStep() || ShopStep() || MissionStep() || SwitchTab(MenuType::Fight));
}

void AutoplayMetaLoop::BeginVisitIfNew() {
    LevelSelectionController* level = engine_.FindObjectOfType<LevelSelectionController>();
    if (!level || visitMarker_.Get() == level) return;
    visitMarker_ = engine::Ref<engine::Object>(level);
    missionPopupOpens_ = 0;
    upgradePopupOpens_ = 0;
    heroTabTaps_ = 0;
    missionsDone_ = false;
    shopDone_ = false;
    givenUp_.clear();
    pending_.clear();
    tabMoved_ = false;
    // Cards arrive through the scene's collection; its event counts them for the balances.
    if (CardCollectionManager* collection = CardCollectionManager::Instance(); collection && collection != collection_.Get()) {
        if (auto* old = static_cast<CardCollectionManager*>(collection_.Get()))
            old->CardAddedEvent.Unsubscribe(collectionToken_);
        collection_ = engine::Ref<engine::Object>(collection);
        collectionToken_ = collection->CardAddedEvent.Subscribe([this] { ++cardsReceived_; }, collection);
    }
}

bool AutoplayMetaLoop::TapClaim(engine::Button* button, std::string what, std::function<int64_t()> progress,
                                int* counter) {
    const int64_t before = progress();
    const Wealth wealth = CurrentWealth();
    if (!tap_(button)) return false;
    pending_.push_back({std::move(what), std::move(progress), before, wealth, counter, 0});
    return true;
}

void AutoplayMetaLoop::CheckPending() {
    Pending& p = pending_.front();
    if (p.progress() != p.progressBefore) {
        ++*p.counter;
        claims_.push_back({p.what, p.before, CurrentWealth()});
    } else if (++p.looks < PENDING_LOOKS) {
        return;
    } else {
        givenUp_.insert(p.what);  // refused, or the advertisement failed: not tried again this visit
    }
    pending_.clear();
}

bool AutoplayMetaLoop::CardDisplayStep() {
    CardDisplayPopup* cards = CardDisplayPopup::Instance();
    if (!cards || !cards->isShown) return false;
    if (watch_.Settled(cards)) tap_(cards->doneButton.Get());
    return true;
}

bool AutoplayMetaLoop::DailyStep() {
    DailyPopup* daily = DailyPopup::Instance();
    if (!daily || !daily->isShown) return false;
    if (!watch_.Settled(daily)) return true;
    // The day's reward when one is offered, then the popup closed with its close button.
    if (DailyRewardController* day = daily->ClaimableDay()) {
        if (!givenUp_.contains("daily") &&
            TapClaim(day->button.Get(), "daily", [daily] { return int64_t{daily->saveData.dayIndex}; }, &counts_.dailyClaimed))
            return true;
    }
    tap_(CloseButtonOf(*daily));
    return true;
}

bool AutoplayMetaLoop::MissionStep() {
    MissionPopup* popup = MissionPopup::Instance();
    if (!popup) return false;
    if (popup->isShown) {
        if (!watch_.Settled(popup)) return true;
        for (const engine::Ref<MissionView>& row : popup->missionViews) {
            MissionSO* mission = row ? row->displayedMission : nullptr;
            if (!mission || !row->IsClaimable()) continue;
            const std::string what = "mission " + mission->GetSaveName();
            if (givenUp_.contains(what)) continue;
            const auto stage = [mission] { return int64_t{mission->GetLevel()} * 2 + (mission->IsClaimed() ? 1 : 0); };
            if (TapClaim(row->button.Get(), what, stage, &counts_.missionsClaimed)) return true;
        }
        missionsDone_ = true;
        tap_(CloseButtonOf(*popup));
        return true;
    }
    MissionPopupOpener* opener = engine_.FindObjectOfType<MissionPopupOpener>();
    if (missionsDone_ || missionPopupOpens_ >= MISSION_POPUP_OPENS || !opener || !opener->IsBadgeShown()) return false;
    if (!tap_(opener->gameObject().GetComponentInChildren<engine::Button>())) return false;
    ++missionPopupOpens_;
    return true;
}

HeroCardController* AutoplayMetaLoop::CheapestUpgrade() const {
    HeroPanelManager* panel = HeroPanelManager::Instance();
    if (!panel) return nullptr;
    const int64_t gold = Balance(ResourceType::Gold);
    HeroCardController* best = nullptr;
    for (const engine::Ref<HeroCardController>& view : panel->cardList) {
        const HeroCardSO* card = view ? view->heroSO : nullptr;
        if (!card || !card->CanBeUpgraded() || card->GetUpgradeGoldCost() > gold) continue;
        if (givenUp_.contains("upgrade " + card->GetName())) continue;
        if (!best || card->GetUpgradeGoldCost() < best->heroSO->GetUpgradeGoldCost()) best = view.Get();
    }
    return best;
}

bool AutoplayMetaLoop::UpgradeStep() {
    if (UnitCardUpgradeDisplayPopup* party = UnitCardUpgradeDisplayPopup::Instance(); party && party->isShown) {
        if (watch_.Settled(party)) tap_(party->continueButton.Get());
        return true;
    }
    if (UnitUpgradePopup* popup = UnitUpgradePopup::Instance(); popup && popup->isShown) {
        if (!watch_.Settled(popup)) return true;
        HeroCardSO* card = popup->cardSO;
        const std::string what = card ? "upgrade " + card->GetName() : "";
        if (card && card->CanBeUpgraded() && card->GetUpgradeGoldCost() <= Balance(ResourceType::Gold) &&
            !givenUp_.contains(what) &&
            TapClaim(popup->upgradeButton.Get(), what, [card] { return int64_t{card->GetLevel()}; }, &counts_.cardsUpgraded))
            return true;
        tap_(CloseButtonOf(*popup));
        return true;
    }
    HeroCardController* view = upgradePopupOpens_ < UPGRADE_POPUP_OPENS ? CheapestUpgrade() : nullptr;
    if (!view) return false;
    if (MenuSelectorManager* selector = MenuSelectorManager::Instance();
        selector && selector->currentMenu != MenuType::Hero && ++heroTabTaps_ > HERO_TAB_TAPS) {
        upgradePopupOpens_ = UPGRADE_POPUP_OPENS;  // the tab does not come: no upgrades this visit
        return false;
    }
    if (SwitchTab(MenuType::Hero)) return true;
    heroTabTaps_ = 0;
    ++upgradePopupOpens_;
    if (!tap_(view->button.Get())) givenUp_.insert("upgrade " + view->heroSO->GetName());
    return true;
}

bool AutoplayMetaLoop::Wants(const BaseRewardController& offer) const {
    if (!offer.IsClaimable() || givenUp_.contains("offer " + offer.SAVE_NAME)) return false;
    if (dynamic_cast<const AdRewardController*>(&offer)) return true;
    const auto* paid = dynamic_cast<const CurrencyRewardController*>(&offer);
    if (!paid) return false;
    if (paid->cost == 0) return true;
    // Bought only with what is left over the gems kept for a revive: cards, and gold when it
    // pays for an upgrade whose fragments are there.
    const int64_t reserve = paid->resourceType == ResourceType::Gem ? gemReserve_ : 0;
    if (Balance(paid->resourceType) < paid->cost + reserve) return false;
    if (const auto* currency = dynamic_cast<const ResourceItemSO*>(offer.item))
        return currency->resourceType == ResourceType::Gold && paid->resourceType != ResourceType::Gold &&
               UpgradeWithin(offer.rewardAmount);
    return true;
}

bool AutoplayMetaLoop::UpgradeWithin(int64_t extraGold) const {
    HeroPanelManager* panel = HeroPanelManager::Instance();
    if (!panel) return false;
    const int64_t gold = Balance(ResourceType::Gold);
    for (const engine::Ref<HeroCardController>& view : panel->cardList) {
        const HeroCardSO* card = view ? view->heroSO : nullptr;
        if (card && card->CanBeUpgraded() && card->GetUpgradeGoldCost() > gold &&
            card->GetUpgradeGoldCost() <= gold + extraGold)
            return true;
    }
    return false;
}

bool AutoplayMetaLoop::ShopStep() {
    if (shopDone_) return false;
    if (SwitchTab(MenuType::Store)) return true;
    if (MenuSelectorManager* selector = MenuSelectorManager::Instance(); !selector || selector->currentMenu != MenuType::Store) {
        shopDone_ = true;  // no store tab to tap
        return false;
    }
    std::vector<BaseRewardController*> offers;
    engine_.FindObjectsOfType(offers);
    for (BaseRewardController* offer : offers) {
        if (!Wants(*offer)) continue;
        if (TapClaim(offer->button.Get(), "offer " + offer->SAVE_NAME,
                     [offer] { return int64_t{offer->saveData.currentReceivingAmount}; }, &counts_.offersClaimed))
            return true;
    }
    shopDone_ = true;
    return false;
}

bool AutoplayMetaLoop::SwitchTab(MenuType type) {
    MenuSelectorManager* selector = MenuSelectorManager::Instance();
    if (!selector) return false;
    const auto tab = selector->menuDict.find(type);
    MenuButtonController* controller = tab != selector->menuDict.end() ? tab->second.Get() : nullptr;
    if (!controller) return false;
    if (selector->currentMenu != type) {
        if (!tap_(controller->button.Get())) return false;
        tabMoved_ = true;
        return true;
    }
    // The screen slides in after the switch: its buttons are read once it stands still.
    if (tabMoved_ && !watch_.Settled(controller)) return true;
    tabMoved_ = false;
    return false;
}

}  // namespace game::autoplay
