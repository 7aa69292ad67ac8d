// One offer of the shop: a fixed amount of one item per claim, a number of claims per day window
// (from the first claim to the next local midnight), its own save record, and its view (claims
// "n/limit", amount per claim, countdown to the reset). The kinds decide how a claim is paid.
#pragma once

#include <string>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/ItemSO.h"
#include "progression/OfferData.h"

namespace game {

class BaseRewardController : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override;
    static constexpr const char* LIMIT_MESSAGE = "You've already claimed this day's reward! We'll see you tomorrow.";
    static constexpr float TOAST_SECONDS = 3.0f;
    static constexpr const char* IDLE_TIMER_TEXT = "-:-";

    // Content settings.
    std::string SAVE_NAME;  // this offer's save record; each offer has its own
    engine::Ref<engine::Button> button;
    ItemSO* item = nullptr;  // what a claim gives; none: the offer cannot be claimed
    engine::Ref<engine::Text> timerTextTmp;        // countdown "HH:mm:ss", or "-:-" with no window
    engine::Ref<engine::Text> rewardAmountTmp;     // amount per claim
    engine::Ref<engine::Text> receivingAmountTmp;  // claims used "n/limit"
    int rewardAmount = 1;
    int totalReceivingAmount = 1;  // claims per window; below 1 the offer is never claimable

    // Run-time state.
    OfferData saveData;
    engine::DateTime nextDay;  // end of the running window (local time)

    // The button's click → OnTap.
    void OnCreate() override;
    // Loads the record (a new one is written at once), then draws the view.
    void OnStart() override;
    // While a window runs: the countdown, and the reset once its end has passed.
    void OnUpdate() override;

    // The base part, run first by every kind: the limit toast when no claim is left. Kinds go on
    // only while HasDailyLimit() is false.
    virtual void OnTap();
    virtual void UpdateOfferView();

    bool HasDailyLimit() const { return saveData.currentReceivingAmount >= totalReceivingAmount; }
    // Records one claim (the first one starts the window that ends at the next local midnight),
    // gives rewardAmount of the item, saves and redraws.
    void ClaimReward();
    // A tap could claim now: there is an item and a claim left (the price is the kind's matter).
    // Read by the autoplay bot, which sees the same "n/limit" a player does.
    bool IsClaimable() const { return item && !HasDailyLimit(); }
    bool IsWindowRunning() const { return !saveData.offerActive; }

    // "HH:mm:ss" of a span, days dropped; a negative span reads as zero.
    static std::string FormatCountdown(engine::TimeSpan remaining);

protected:
    // The analytics name of the item: "Gem" for any currency item, "HeroCard" otherwise.
    const char* ClaimedItemType() const;
    void LogError(const std::string& message) const;

private:
    void OnButtonClicked() { OnTap(); }
    void LoadRecord();
    // Ends the window once its end has passed: the count starts again. Also run before a tap, so
    // a tap in the first frame after midnight already counts in the new window.
    void RefreshWindow();
    void Save();
    void ResetWindow();

    bool loaded_ = false;
};

}  // namespace game
