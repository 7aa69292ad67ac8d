// The shop's offers on a fixed clock: claims per day window and the reset after midnight, the
// countdown, the record across restarts (also with an unreadable date or a clock set back),
// advertisement and currency payments that fail, and the card of the day.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/backend/headless/Harness.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/SaveUtility.h"
#include "interface/CameraManager.h"
#include "interface/PopupManager.h"
#include "interface/ToastMessagePopup.h"
#include "monetization/AdsManager.h"
#include "progression/AdRewardController.h"
#include "progression/CardCollectionManager.h"
#include "progression/CurrencyRewardController.h"
#include "progression/DailyCardRewardController.h"
#include "progression/HeroCardItemSO.h"
#include "progression/HeroCardSO.h"
#include "progression/ResourceController.h"
#include "progression/ResourceItemSO.h"
#include "progression/ResourceManager.h"
#include "tests/common/ScopedDataDirectory.h"
#include "tests/monetization/AdsTestSupport.h"
#include "tests/interface/PopupTestSupport.h"

using namespace game;

namespace {

// The kind is local time because the offers reset at local midnight. The calendar dates in these
// tests mean the same on machines in different time zones.
engine::DateTime Local(int year, int month, int day, int hour, int minute = 0, int second = 0) {
    return engine::DateTime{year, month, day, hour, minute, second, 0, engine::DateTimeKind::Local};
}

// Which kind an offer of the test shop is, and its numbers.
struct OfferSpec {
    // The defaults describe an advertisement offer with three claims of five gems, so Open({})
    // needs no further setup. `cost` and `currency` are read for Currency offers, `withCards` for
    // DailyCard ones.
    enum Kind { Ad, Currency, DailyCard } kind = Ad;
    std::string saveName = "TestOffer";
    int limit = 3;
    int rewardAmount = 5;
    int cost = 0;
    ResourceType currency = ResourceType::Gem;
    bool withCards = true;  // the card of the day's list
};

class ShopOfferTest : public ::testing::Test {
protected:
    // Ten in the morning leaves 14 hours to midnight, which is where the "14:00:00" in the
    // countdown checks comes from.
    static engine::DateTime Start() { return Local(2024, 6, 15, 10); }

    void SetUp() override {
        // Set before any scene is built, because an offer compares its stored window with the
        // clock as it opens.
        engine::Clock::SetOverride(Start().ToTimePoint());
        gemItem.itemName = "Gem";
        gemItem.resourceType = ResourceType::Gem;
        for (const char* name : {"Archer", "Knight", "Druid", "Priest"}) {
            auto& card = cards.emplace_back();
            card.heroName = name;
            card.heroIcon = std::string("hero_") + name;
            card.totalCardAmount = {10};
        }
        // A second loop, run once all cards exist: growing the vector can move its elements, so an
        // address taken in the first loop could dangle. For the same reason no card may be added
        // after this point.
        for (HeroCardSO& card : cards) {
            auto& item = cardItems.emplace_back();
            item.heroCardSO = &card;
            item.itemName = card.heroName + " card";
            item.itemIcon = card.heroIcon;
        }
    }
    // The override is global state, not part of the fixture. Left in place, it would freeze the
    // clock for tests that run later in the same process.
    void TearDown() override { engine::Clock::SetOverride(std::nullopt); }

    // Builds the shop with one offer and runs its first frame; again for a restart.
    void Open(const OfferSpec& spec) {
        // Calling this again on the same harness replaces the scene, while the files in `dir` and
        // the ads layer stay. That is what makes a second Open act as a restart. The widget and
        // controller pointers below are set anew by Build.
        h.BuildScene([&](engine::Scene& s) { Build(s, spec); });
        h.Step();
    }
    // Leaves the shop for an empty scene: its counters write their balances as they go.
    void Leave() {
        // After this call `offer`, `gems`, `gold` and `toast` still point at the scene that was
        // left, so they must not be used until the next Open.
        h.BuildScene([](engine::Scene&) {});
        h.Step();
    }
    // Raises the click event itself, so a tap gets through even when the button is not
    // interactable. Tests use this to check that the controller refuses by itself.
    void Tap() { offer->button->onClick.Raise(); }
    // Claims an advertisement offer through its button: the request, then a watched advertisement.
    void ClaimByAd() {
        Tap();
        Answer(AdResult::Success);
    }
    // The provider answers; the ads layer delivers in its next frame.
    void Answer(AdResult result) {
        // Without the frame after it the result would still be waiting in the ads layer, and
        // checks made right after Answer would see the state before the claim.
        ads->Answer(AdType::Rewarded, result);
        h.Step();
    }
    void SetClock(const engine::DateTime& time) { engine::Clock::SetOverride(time.ToTimePoint()); }
    std::string Claims() const { return offer->receivingAmountTmp->text(); }
    std::string Timer() const { return offer->timerTextTmp->text(); }
    // An empty string stands for a hidden toast, so one comparison covers both whether a message
    // appeared and what it said.
    std::string Toast() const { return toast->isShown ? toast->messageLabel->text() : ""; }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. If the record
    // is missing the test is marked failed and goes on with a default OfferData.
    static OfferData Stored(const std::string& name) {
        OfferData data;
        EXPECT_TRUE(SaveUtility::TryLoadFromDisk(name, data)) << name;
        return data;
    }

    // Declared before the harness and so destroyed after it. Balances that the counters write
    // while the last scene is torn down still land in the scoped directory.
    gk::test::ScopedDataDirectory dir;
    engine::Harness h;
    ResourceItemSO gemItem;
    std::vector<HeroCardSO> cards;  // reserved in SetUp: items point into it
    std::vector<HeroCardItemSO> cardItems;

    // Set once and kept across scenes, so `requests` goes on growing when the shop is reopened.
    // Counts checked after a restart include the requests made before it.
    engine::Ref<ads_test::FakeAdProvider> ads;
    ResourceController* gems = nullptr;
    ResourceController* gold = nullptr;
    ToastMessagePopup* toast = nullptr;
    BaseRewardController* offer = nullptr;
    DailyCardRewardController* dailyCard = nullptr;
    // Handed to the counters by Build as their starting counts. A balance already in storage wins
    // over them, so they show up in a fresh data directory or after the preferences are cleared.
    int startingGems = 100;
    int startingGold = 50;

private:
    // Static, so the toast's setup lambda in Build can call it without capturing the fixture.
    static engine::Text& AddText(const std::string& name, engine::Transform& parent) {
        return engine::CreateUiObject(name, &parent).AddComponent<engine::Text>();
    }

    // One counter per currency. The tests read balances through the returned controller, so the
    // type set here must match the currency the offer pays or spends.
    ResourceController& AddCounter(engine::Transform& parent, ResourceType type, int startingCount) {
        engine::GameObject& counter = engine::CreateUiObject(ResourceTypeName(type) + "Counter", &parent);
        auto& controller = counter.AddComponent<ResourceController>();
        controller.resourceType = type;
        controller.startingCount = startingCount;
        controller.resourceIcon = engine::GetRectTransform(engine::CreateUiObject("Icon", &counter.transform()));
        controller.resourceCountText = &AddText("Count", counter.transform());
        controller.addedResourceCountText = &AddText("Plus", counter.transform());
        return controller;
    }

    void Build(engine::Scene& s, const OfferSpec& spec) {
        // Building the layer again on a second Open would leave two of them and point `ads` at one
        // with an empty request list.
        if (!ads) {  // the ads layer survives scene loads
            engine::GameObject& adsObject = s.CreateObject("Ads");
            ads = &adsObject.AddComponent<ads_test::FakeAdProvider>();
            adsObject.AddComponent<AdsManager>();
        }
        engine::GameObject& cam = s.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 0, -10});
        cam.AddComponent<CameraManager>().mainCam = &cam.AddComponent<engine::Camera>();
        s.CreateObject("Cards").AddComponent<CardCollectionManager>();

        engine::GameObject& canvas = engine::CreateUiObject(s, "Shop");
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& resources = engine::CreateUiObject("Resources", &canvas.transform());
        resources.AddComponent<ResourceManager>();
        gems = &AddCounter(resources.transform(), ResourceType::Gem, startingGems);
        gold = &AddCounter(resources.transform(), ResourceType::Gold, startingGold);

        engine::GameObject& view = engine::CreateUiObject(spec.saveName, &canvas.transform());
        // Each branch below creates its own controller type and fills in what is special to it.
        // The fields they share are then set once through this base pointer.
        BaseRewardController* controller = nullptr;
        // Cleared on each build, so a pointer to the card controller of an earlier scene cannot be
        // mistaken for the current one.
        dailyCard = nullptr;
        if (spec.kind == OfferSpec::Currency) {
            auto& c = view.AddComponent<CurrencyRewardController>();
            c.cost = spec.cost;
            c.resourceType = spec.currency;
            c.costTmp = &AddText("Cost", view.transform());
            controller = &c;
        } else if (spec.kind == OfferSpec::DailyCard) {
            auto& c = view.AddComponent<DailyCardRewardController>();
            c.adRequest = {AdType::Rewarded, "card_of_the_day"};
            // When `withCards` is false the list stays empty, which is the state the last test
            // needs.
            if (spec.withCards)
                for (HeroCardItemSO& item : cardItems) c.heroCardItems.push_back(&item);
            c.heroIcon = &engine::CreateUiObject("HeroIcon", &view.transform()).AddComponent<engine::Image>();
            c.heroName = &AddText("HeroName", view.transform());
            controller = dailyCard = &c;
        } else {
            auto& c = view.AddComponent<AdRewardController>();
            c.adRequest = {AdType::Rewarded, "free_gems"};
            controller = &c;
        }
        // A card offer gets no item here, since its controller picks one by date. The other kinds
        // pay gems, whatever currency they cost.
        if (spec.kind != OfferSpec::DailyCard) controller->item = &gemItem;
        // The save name is the key of the stored record. Opening with the same name continues that
        // record, and a new name starts without one. These fields are all set before Open runs the
        // first frame.
        controller->SAVE_NAME = spec.saveName;
        controller->totalReceivingAmount = spec.limit;
        controller->rewardAmount = spec.rewardAmount;
        engine::GameObject& buttonObject = engine::CreateUiObject("Button", &view.transform());
        buttonObject.AddComponent<engine::Image>();
        controller->button = &buttonObject.AddComponent<engine::Button>();
        controller->timerTextTmp = &AddText("Timer", view.transform());
        controller->rewardAmountTmp = &AddText("Amount", view.transform());
        controller->receivingAmountTmp = &AddText("Claims", view.transform());
        offer = controller;

        engine::Transform& popups = gk::test::MakePopupParent(s);
        popups.gameObject().AddComponent<PopupManager>();
        // The lambda has no captures and reaches the label through the popup it is given, so the
        // setup does not depend on this Build call's locals.
        toast = &gk::test::MakePopup<ToastMessagePopup>(
            popups, "Toast", [](ToastMessagePopup& t) { t.messageLabel = &AddText("Message", t.transform()); });
    }
};

}  // namespace

TEST_F(ShopOfferTest, AnAdvertisementOfferCountsItsClaimsAndStartsAgainAfterMidnight) {
    Open({});
    EXPECT_EQ(Claims(), "0/3");
    EXPECT_EQ(Timer(), "-:-");
    EXPECT_EQ(offer->rewardAmountTmp->text(), "5");
    // Each watched advertisement adds 5 gems to the starting 100, so the balance goes 105, 110,
    // 115 while the claim text counts up to 3/3.
    for (int claim = 1; claim <= 3; ++claim) {
        ClaimByAd();
        EXPECT_EQ(Claims(), std::to_string(claim) + "/3");
        EXPECT_EQ(gems->GetResource(), 100 + 5 * claim);
    }
    // The window runs from the first claim (10:00) to midnight.
    h.Step();
    EXPECT_EQ(Timer(), "14:00:00");
    EXPECT_EQ(h.CountLogs("ShopItemClaim Gem Rewarded"), 3u);

    // A fourth tap only shows the limit: no advertisement, nothing given.
    Tap();
    h.Step();
    // Still three requests: the limit is checked before an advertisement is asked for, so the
    // player does not watch one for nothing.
    EXPECT_EQ(ads->requests.size(), 3u);
    EXPECT_EQ(Toast(), BaseRewardController::LIMIT_MESSAGE);
    EXPECT_EQ(gems->GetResource(), 115);
    EXPECT_FALSE(offer->IsClaimable());

    // One second before and one second after midnight bracket the reset. At 23:59:59 the three
    // claims still stand, at 00:00:01 the count and the countdown are both cleared.
    SetClock(Local(2024, 6, 15, 23, 59, 59));
    h.Step();
    EXPECT_EQ(Timer(), "00:00:01");
    EXPECT_EQ(Claims(), "3/3");
    SetClock(Local(2024, 6, 16, 0, 0, 1));
    h.Step();
    EXPECT_EQ(Claims(), "0/3");
    EXPECT_EQ(Timer(), "-:-");
    EXPECT_TRUE(offer->IsClaimable());
    // Reads the record from disk, since a reset of the texts alone would be lost on a restart and
    // bring the used-up claims back.
    const OfferData stored = Stored("TestOffer");
    EXPECT_TRUE(stored.offerActive);
    EXPECT_EQ(stored.currentReceivingAmount, 0);
}

TEST_F(ShopOfferTest, TheWindowOfAFirstClaimLastsUntilTheNextMidnight) {
    const struct {
        // Each countdown is the time from the claim to the following midnight: 23:50 leaves ten
        // minutes, and 00:00:30 leaves 23:59:30. A window of a fixed 24 hours would fail all
        // three.
        engine::DateTime claim;
        const char* countdown;
    } cases[] = {
        {Local(2024, 6, 15, 23, 50), "00:10:00"},
        {Local(2024, 6, 15, 23, 59, 59), "00:00:01"},
        {Local(2024, 6, 15, 0, 0, 30), "23:59:30"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.countdown);
        SetClock(c.claim);
        OfferSpec spec;
        // A name per case keeps the records apart. With a shared name the second case would load
        // the first one's used-up claim and could not claim itself.
        spec.saveName = "Offer" + std::to_string(n++);
        spec.limit = 1;
        Open(spec);
        ClaimByAd();
        h.Step();
        EXPECT_EQ(Timer(), c.countdown);
        EXPECT_EQ(Stored(spec.saveName).nextUnlockDate, engine::Clock::FormatDate(engine::Clock::TomorrowMidnight(c.claim)));
    }
}

TEST_F(ShopOfferTest, TheClaimsOfTheDaySurviveARestartAndATapInTheFirstFrameAfterMidnightCountsAnew) {
    OfferSpec spec;
    spec.limit = 2;
    Open(spec);
    ClaimByAd();
    ClaimByAd();
    // Same name and same clock, so the 2/2 has to come from the stored record, as the new
    // controller starts without any claims of its own.
    Open(spec);  // the game restarted the same day
    EXPECT_EQ(Claims(), "2/2");
    Tap();
    EXPECT_EQ(Toast(), BaseRewardController::LIMIT_MESSAGE);

    // Past midnight, a tap that comes before the offer's own frame update already claims.
    SetClock(Local(2024, 6, 16, 8));
    // No frame is stepped after the clock moves, so the tap handler has to notice the end of the
    // window itself and not wait for the update.
    Tap();
    // Two requests from before the restart plus this one. The claim text then reads 1/2, which
    // shows that the old count was dropped before the new claim was added.
    EXPECT_EQ(ads->requests.size(), 3u);
    Answer(AdResult::Success);
    EXPECT_EQ(Claims(), "1/2");
}

TEST_F(ShopOfferTest, AStoredWindowThatCannotHoldIsRepaired) {
    const struct {
        const char* what;
        // The clock stands at 15 June, 10:00. An end on 23 June is cut back to the coming
        // midnight, giving 14:00:00, the same as a window that really ends tonight. An end at
        // 00:00 on 15 June is ten hours past, so the claims are cleared.
        const char* storedEnd;
        const char* claimsAfter;
        const char* timerAfter;
    } cases[] = {
        // An unreadable date would lock the offer for good: the window counts as over.
        {"unreadable", "15/06/2024 23:00", "0/2", "-:-"},
        {"empty", "", "0/2", "-:-"},
        // A window ends at the next midnight at the latest: a later end means the clock went back.
        {"a week ahead", "2024-06-23T00:00:00", "2/2", "14:00:00"},
        {"tonight", "2024-06-16T00:00:00", "2/2", "14:00:00"},
        {"over", "2024-06-15T00:00:00", "0/2", "-:-"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OfferSpec spec;
        spec.saveName = "Stored" + std::to_string(n++);
        spec.limit = 2;
        OfferData data;
        // Together with the count of 2 and the limit of 2 this describes a used-up offer, so the
        // claim text tells a kept window (2/2) from a dropped one (0/2).
        data.offerActive = false;
        data.currentReceivingAmount = 2;
        data.nextUnlockDate = c.storedEnd;
        // Must come before Open, because the controller takes the record over when the shop opens.
        SaveUtility::SaveToDisk(spec.saveName, data);
        Open(spec);
        h.Step();
        EXPECT_EQ(Claims(), c.claimsAfter);
        EXPECT_EQ(Timer(), c.timerAfter);
        EXPECT_FALSE(h.HasLog(engine::LogType::Error, "Offer"));
        // Whatever was stored, the offer is claimable again after tonight's midnight.
        SetClock(Local(2024, 6, 16, 0, 0, 1));
        // For the case a week ahead this proves that the end was really shortened. With the stored
        // 23 June still in force the text would stay at 2/2.
        h.Step();
        EXPECT_EQ(Claims(), "0/2");
        // Puts the clock back for the next case, as the expected countdowns are worked out from
        // 10:00.
        SetClock(Start());
    }
}

TEST_F(ShopOfferTest, OnlyAWatchedAdvertisementClaims) {
    Open({});
    Tap();
    ASSERT_EQ(ads->requests.size(), 1u);
    EXPECT_EQ(ads->requests[0].rwItem, "free_gems");
    EXPECT_EQ(ads->requests[0].adType, AdType::Rewarded);
    // A failed advertisement must leave no trace: no claim, no gems, no log entry, and no
    // countdown, since the window starts with the first successful claim.
    Answer(AdResult::Fail);
    EXPECT_EQ(Toast(), AdRewardController::AD_FAILED_MESSAGE);
    EXPECT_EQ(Claims(), "0/3");
    EXPECT_EQ(Timer(), "-:-");
    EXPECT_EQ(gems->GetResource(), 100);
    EXPECT_EQ(h.CountLogs("ShopItemClaim"), 0u);

    // A second tap while the first advertisement plays is refused by the ads layer; the first
    // still pays once.
    Tap();
    Tap();
    h.Step();
    // One request from the failed try and one from the two taps. The single success that follows
    // pays 5 gems once, giving 105.
    EXPECT_EQ(ads->requests.size(), 2u);
    Answer(AdResult::Success);
    EXPECT_EQ(Claims(), "1/3");
    EXPECT_EQ(gems->GetResource(), 105);
}

TEST_F(ShopOfferTest, ACurrencyOfferSpendsItsPriceOrChangesNothing) {
    const struct {
        // The gold cases sit on both sides of the balance of 50: a price of 50 is paid down to 0,
        // while 51 is refused and changes nothing. In the gem case the price and the reward share
        // a balance: 100 - 30 + 5 = 75.
        const char* what;
        ResourceType currency;
        int cost;
        int goldAfter;
        int gemsAfter;
        const char* claims;
        const char* toast;
    } cases[] = {
        {"gold, affordable", ResourceType::Gold, 50, 0, 105, "1/3", ""},
        {"gold, too dear", ResourceType::Gold, 51, 50, 100, "0/3", CurrencyRewardController::NOT_ENOUGH_MESSAGE},
        {"gems, affordable", ResourceType::Gem, 30, 50, 75, "1/3", ""},
        {"free", ResourceType::Gem, 0, 50, 105, "1/3", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OfferSpec spec;
        spec.kind = OfferSpec::Currency;
        spec.saveName = "Currency" + std::to_string(n++);
        spec.cost = c.cost;
        spec.currency = c.currency;
        // Balances are stored per currency; each case starts from the same ones.
        Leave();
        // The order matters: leaving the scene makes the counters write their balances, so
        // clearing the preferences first would let the old values come straight back.
        engine::Preferences::DeleteAll();
        Open(spec);
        // The cast is valid because each case here sets the kind to Currency, for which Build
        // creates this controller.
        EXPECT_EQ(static_cast<CurrencyRewardController*>(offer)->costTmp->text(), std::to_string(c.cost));
        Tap();
        // Checked straight after the tap: a currency claim is settled within the click and needs
        // no frame, unlike one that waits for an advertisement.
        EXPECT_EQ(gold->GetResource(), c.goldAfter);
        EXPECT_EQ(gems->GetResource(), c.gemsAfter);
        EXPECT_EQ(Claims(), c.claims);
        EXPECT_EQ(Toast(), c.toast);
        EXPECT_TRUE(ads->requests.empty());
        // The toast text doubles as the sign of failure: an empty one means that the purchase went
        // through and was logged once.
        EXPECT_EQ(h.CountLogs("ShopItemClaim Gem Purchased"), std::string(c.toast).empty() ? 1u : 0u);
        // The harness is shared by all cases and its log count adds up, so without this the next
        // case would also count this purchase.
        h.ClearLogs();
    }
}

TEST_F(ShopOfferTest, TheCardOfTheDayStaysAllDayAndChangesWithTheDate) {
    // Opens the shop at the given time and returns the card it picked. The pointer leads into
    // `cardItems`, which outlives the scenes, so results from different openings can be compared
    // by address.
    auto cardOn = [&](const engine::DateTime& time) {
        SetClock(time);
        OfferSpec spec;
        spec.kind = OfferSpec::DailyCard;
        spec.limit = 1;
        Open(spec);
        return dailyCard->item;
    };
    ItemSO* morning = cardOn(Local(2024, 6, 15, 0, 0, 1));
    ASSERT_NE(morning, nullptr);
    EXPECT_EQ(cardOn(Local(2024, 6, 15, 12)), morning);
    EXPECT_EQ(cardOn(Local(2024, 6, 15, 23, 59, 59)), morning);
    // These look at the shop opened last, the one at 23:59:59, so the widgets are compared with
    // the card that was first seen in the morning.
    EXPECT_EQ(dailyCard->heroName->text(), static_cast<HeroCardItemSO*>(morning)->heroCardSO->heroName);
    EXPECT_EQ(dailyCard->heroIcon->sprite(), morning->GetIcon());

    // The draw is seeded by day + month: the card of the shared generator seeded that way, while the
    // shared stream the rest of the game uses is left where it was.
    engine::Random::Seed(7);
    for (int day = 1; day <= 28; ++day) {
        SCOPED_TRACE(day);
        // The state is saved before the shop opens and compared before the test reseeds the
        // generator for its own draw. Putting the reseed earlier would hide a controller that
        // disturbs the shared stream.
        const engine::Pcg32 before = engine::Random::State();
        ItemSO* card = cardOn(Local(2024, 6, day, 9));
        EXPECT_EQ(engine::Random::State(), before);
        // June is month 6, so day 15 is seeded with 21. The draw over 0 to 4 must match the four
        // cards made in SetUp: adding a card there means changing the range here.
        engine::Random::Seed(static_cast<uint64_t>(day + 6));
        EXPECT_EQ(card, &cardItems[static_cast<size_t>(engine::Random::Range(0, 4))]);
        // Undoes the test's own reseeding, so the next day starts again from an undisturbed
        // stream.
        engine::Random::SetState(before);
    }
    // Days of one month do not all show the same card.
    std::vector<ItemSO*> june;
    for (int day = 1; day <= 7; ++day) june.push_back(cardOn(Local(2024, 6, day, 9)));
    // Seven equal cards would mean that the date has no effect. Repeats within the week are fine,
    // as four cards cannot fill seven days without them.
    EXPECT_NE(std::count(june.begin(), june.end(), june[0]), 7);

    // Claiming gives its fragments (unlocking the card) through the card collection.
    const ItemSO* today = cardOn(Local(2024, 6, 15, 9));
    HeroCardSO* card = static_cast<const HeroCardItemSO*>(today)->heroCardSO;
    // Stops the test if the card is already unlocked, because the claim below could then not be
    // shown to have unlocked it.
    ASSERT_FALSE(card->GetUnlockState());
    ClaimByAd();
    EXPECT_TRUE(card->GetUnlockState());
    // The 5 is the default reward amount of OfferSpec, given here as card fragments instead of
    // gems.
    EXPECT_EQ(card->GetCurrentCardAmount(), 5);
    EXPECT_EQ(h.CountLogs("ShopItemClaim HeroCard Rewarded"), 1u);
}

TEST_F(ShopOfferTest, ACardOfTheDayWithoutCardsShowsNothingAndCannotBeClaimed) {
    OfferSpec spec;
    spec.kind = OfferSpec::DailyCard;
    spec.withCards = false;
    Open(spec);
    EXPECT_EQ(dailyCard->item, nullptr);
    EXPECT_FALSE(dailyCard->IsClaimable());
    EXPECT_EQ(dailyCard->heroName->text(), "");
    EXPECT_FALSE(dailyCard->heroIcon->gameObject().activeSelf());
    EXPECT_FALSE(dailyCard->button->interactable());
    // The button is not interactable, but Tap raises its event anyway. The controller has to
    // refuse by itself, and the five frames give a late request the chance to show up.
    Tap();
    h.Step(5);
    EXPECT_TRUE(ads->requests.empty());
    EXPECT_EQ(Claims(), "0/3");
    // The empty list is reported as an error in the log, so a shop set up without cards can be
    // told from one whose offer is merely used up.
    EXPECT_TRUE(h.HasLog(engine::LogType::Error, "has no card to offer today"));
}
