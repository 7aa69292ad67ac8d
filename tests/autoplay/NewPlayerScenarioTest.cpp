// A new player's first session, through fingers only: launched on a fresh data directory, taught
// by the tutorial, level 1 won, the day's reward and a mission stage claimed, a card upgraded with
// fragments the shop's card of the day gave; then the game started again on the same directory
// shows every balance and every record as it was left.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "autoplay/AutoplayBot.h"
#include "battle/LevelStatusManager.h"
#include "content/scenes/BootstrapScene.h"
#include "content/scenes/GameScenes.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/backend/headless/Harness.h"
#include "engine/backend/headless/TouchScript.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/SaveUtility.h"
#include "foundation/SceneLoader.h"
#include "heroes/GameplayTutorialManager.h"
#include "platform/TestAdPanel.h"
#include "progression/BaseRewardController.h"
#include "progression/CardDisplayPopup.h"
#include "progression/DailyCardRewardController.h"
#include "progression/DailyPopup.h"
#include "progression/DailyPopupOpener.h"
#include "progression/DailyRewardSO.h"
#include "progression/HeroCardController.h"
#include "progression/HeroCardItemSO.h"
#include "progression/HeroCardSO.h"
#include "progression/HeroPanelManager.h"
#include "progression/HeroUpgradeChecker.h"
#include "progression/LevelDisplayer.h"
#include "progression/LevelSelectionController.h"
#include "progression/MissionPopup.h"
#include "progression/MissionPopupOpener.h"
#include "progression/MissionSO.h"
#include "progression/ResourceItemSO.h"
#include "tests/autoplay/GameFixture.h"

using namespace game;
using gk::test::GameFixture;
using gk::test::GameInstance;

namespace {

constexpr int SETTLE_FRAMES = 40;  // pop-ins, tab moves and badges settle within this many frames

// The gold a reward pays; 0 when it pays anything else.
int GoldOf(const Item& item) {
    auto* resource = dynamic_cast<const ResourceItemSO*>(item.itemSO);
    return resource && resource->resourceType == ResourceType::Gold ? item.amount : 0;
}

// Everything the first session leaves behind that the player can see.
struct Records {
    int gold = 0, gems = 0, energy = 0;
    int cardLevel = 0, cardFragments = 0;
    std::string unlockedHeroes;  // the names of the owned cards, in roster order
    int winsStage = 0, winsProgress = 0, upgradesProgress = 0;
    int dailyDay = -1;
    int storedLevel = -1;
    int tutorial = -1;
    std::string levelCaption;
    std::string cardOfTheDayClaims;

    bool operator==(const Records&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Records& r) {
    return out << "gold " << r.gold << ", gems " << r.gems << ", energy " << r.energy << ", card level "
               << r.cardLevel << " with " << r.cardFragments << " fragments, owned " << r.unlockedHeroes << ", wins stage " << r.winsStage << " at "
               << r.winsProgress << ", upgrades " << r.upgradesProgress << ", daily day " << r.dailyDay
               << ", level " << r.storedLevel << " '" << r.levelCaption << "', tutorial " << r.tutorial
               << ", card of the day " << r.cardOfTheDayClaims;
}

// One launch of the game on the test's data directory, with a finger to tap its menu.
struct Session {
    engine::Harness h;
    engine::TouchScript fingers{h};

    explicit Session(const ContentDatabase& db) {
        engine::Screen::SetSize(540, 960);
        engine::Random::Seed(1);
        RegisterGameScenes(h.engine(), db);
    }

    int Scene() { return h.engine().activeScene().buildIndex(); }
    bool Loading() {
        SceneLoader* loader = SceneLoader::Instance();
        return loader && loader->IsLoading();
    }
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) h.Step();
        return done();
    }
    // From the entry scene until `scene` is up and has settled.
    bool Launch(int scene) {
        h.engine().LoadSceneNow(BOOTSTRAP_SCENE);
        const bool reached = StepUntil([&] { return Scene() == scene && !Loading(); }, 1200);
        h.Step(SETTLE_FRAMES);
        return reached;
    }

    // The battle up now, played by the bot's fingers (the tutorial by following its hand: the bot
    // acts only on what the hand shows) until the menu is back; its report, or nothing when the
    // menu never came. `beforeFrame` watches the battle before each frame.
    std::optional<autoplay::LevelReport> PlayBattle(const std::function<void()>& beforeFrame = {}) {
        autoplay::BotOptions options;
        options.acceptDoubling = false;  // the rewards as the content gives them
        autoplay::AutoplayBot bot(h.engine(), options);
        for (int frame = 0; frame < 60 * 60 * 15; ++frame) {
            if (Scene() == MENU_SCENE && !Loading()) {
                bot.EndRun();
                h.Step(SETTLE_FRAMES);
                if (bot.levels().empty()) return std::nullopt;
                return bot.levels().back();
            }
            if (beforeFrame) beforeFrame();
            bot.BeforeFrame();
            h.Step();
            bot.AfterFrame(0.0);
        }
        return std::nullopt;
    }

    engine::GameObject* Find(const std::string& name) { return h.engine().activeScene().FindObject(name); }
    void Tap(const engine::GameObject& object, int settle = SETTLE_FRAMES) {
        fingers.Tap(engine::GetRectTransform(object)->ScreenRect().center());
        h.Step(settle);
    }
    // Taps the named object, or the one at `below` under it.
    void Tap(const std::string& name, const std::string& below = "") {
        engine::GameObject* object = Find(name);
        ASSERT_NE(object, nullptr) << name;
        if (!below.empty()) {
            engine::Transform* child = object->transform().Find(below);
            ASSERT_NE(child, nullptr) << name << "/" << below;
            object = &child->gameObject();
        }
        Tap(*object);
    }
    // The test advertisement watched to its reward, then closed.
    void WatchAd() {
        ASSERT_TRUE(StepUntil([] { return platform::TestAdPanel::Current() != nullptr; }, 600));
        ASSERT_TRUE(StepUntil([] { return platform::TestAdPanel::Current()->rewardEarned(); }, 60 * 60));
        engine::Rect close;
        ASSERT_TRUE(platform::TestAdPanel::FindCloseButtonRect(close));
        fingers.Tap(close.center());
        h.Step(SETTLE_FRAMES);
    }

    std::string LevelCaption() {
        LevelDisplayer* caption = h.engine().FindObjectOfType<LevelDisplayer>();
        return caption && caption->levelText ? caption->levelText->text() : "";
    }
    std::string OfferClaims(const std::string& offer) {
        engine::GameObject* view = Find(offer);
        BaseRewardController* controller = view ? view->GetComponent<BaseRewardController>() : nullptr;
        return controller && controller->receivingAmountTmp ? controller->receivingAmountTmp->text() : "";
    }
};

struct NewPlayerScenario : GameFixture {
    // A summer morning, far from midnight and daylight-saving changes: the calendar stands still.
    void SetUp() override {
        GameFixture::SetUp();
        engine::Clock::SetOverride(engine::DateTime{2024, 6, 15, 10, 0, 0, 0, engine::DateTimeKind::Local}.ToTimePoint());
    }
    void TearDown() override { engine::Clock::SetOverride(std::nullopt); }

    Records Read(Session& game, const HeroCardSO& card) const {
        Records r;
        r.gold = GameInstance::Balance(ResourceType::Gold);
        r.gems = GameInstance::Balance(ResourceType::Gem);
        r.energy = GameInstance::Balance(ResourceType::Energy);
        r.cardLevel = card.GetLevel();
        r.cardFragments = card.GetCurrentCardAmount();
        for (const auto& kind : db.heroes())
            if (kind->card.GetUnlockState()) r.unlockedHeroes += kind->name + " ";
        const MissionSO* wins = db.MissionFor(MissionEvent::LevelWon);
        r.winsStage = wins->GetLevel();
        r.winsProgress = wins->GetCurrentProgress();
        r.upgradesProgress = db.MissionFor(MissionEvent::CardUpgraded)->GetCurrentProgress();
        if (const auto daily = SaveUtility::LoadFromDisk<DailyRewardSaveData>(DailyPopup::SAVE_NAME)) r.dailyDay = daily->dayIndex;
        LevelStatusManager::Data status;
        if (SaveUtility::TryLoadFromDisk(LevelStatusManager::SAVE_NAME, status)) r.storedLevel = status.currentLevel;
        r.tutorial = engine::Preferences::GetInt(GameplayTutorialManager::SAVE_NAME, -1);
        r.levelCaption = game.LevelCaption();
        r.cardOfTheDayClaims = game.OfferClaims("OfferCardOfTheDay");
        return r;
    }
};

}  // namespace

TEST_F(NewPlayerScenario, FromLaunchThroughTheTutorialLevelOneAndEveryClaimToARestart) {
    gk::test::ScopedDataDirectory dir;
    const MissionSO* wins = db.MissionFor(MissionEvent::LevelWon);
    const int dayOneGold = GoldOf(db.dailyRewards().at(0)->item);
    const int winGold = GoldOf(wins->rewards.at(0).item);
    ASSERT_GT(dayOneGold, 0) << "the test counts the first day's reward in gold";
    ASSERT_GT(winGold, 0) << "the test counts the first win's stage in gold";
    ASSERT_EQ(wins->rewards[0].targetProgress, 1);

    std::optional<Records> left;
    const HeroCardSO* upgraded = nullptr;
    {
        Session game(db);
        // The menu sends the new player into the tutorial, which the bot plays by its hand.
        ASSERT_TRUE(game.Launch(TUTORIAL_SCENE)) << "a new player did not meet the tutorial";
        std::set<TutorialPrompt> prompts;
        ASSERT_NE(GameplayTutorialManager::Instance(), nullptr);
        const std::optional<autoplay::LevelReport> taught = game.PlayBattle([&] {
            if (GameplayTutorialManager* running = GameplayTutorialManager::Instance()) prompts.insert(running->prompt);
        });
        ASSERT_TRUE(taught.has_value()) << game.h.engine().activeScene().buildIndex();
        EXPECT_EQ(taught->level, 0);
        EXPECT_EQ(taught->result, "won");
        EXPECT_EQ(prompts, (std::set{TutorialPrompt::None, TutorialPrompt::DragHero, TutorialPrompt::StartWave,
                                     TutorialPrompt::FireSpecial}));
        EXPECT_EQ(engine::Preferences::GetInt(GameplayTutorialManager::SAVE_NAME), GameplayTutorialManager::LEVEL_FINISHED);
        ASSERT_EQ(game.Scene(), MENU_SCENE);
        EXPECT_EQ(game.LevelCaption(), "1-" + db.levels()[1].name);

        // The day's reward greets the menu; the player leaves it for later.
        ASSERT_NE(GameInstance::DailyPopupCloser(), nullptr) << "the day's reward did not open by itself";
        game.Tap(GameInstance::DailyPopupCloser()->gameObject());
        ASSERT_EQ(GameInstance::DailyPopupCloser(), nullptr);

        // Level 1, started from the menu's button, won by the bot's fingers.
        const int energyBefore = GameInstance::Balance(ResourceType::Energy);
        LevelSelectionController* play = game.h.engine().FindObjectOfType<LevelSelectionController>();
        ASSERT_TRUE(play && play->playButton);
        game.Tap(play->playButton->gameObject(), 2);
        const std::optional<autoplay::LevelReport> level1 = game.PlayBattle();
        ASSERT_TRUE(level1.has_value()) << "level 1 never came back to the menu\n" << gk::test::ErrorLogs(game.h);
        EXPECT_EQ(level1->level, 1);
        ASSERT_EQ(level1->result, "won");
        for (const Item& reward : db.levels()[1].successRewards) {
            if (auto* card = dynamic_cast<const HeroCardItemSO*>(reward.itemSO)) {
                EXPECT_TRUE(card->heroCardSO->GetUnlockState()) << "the level's card " << card->heroCardSO->heroName;
            }
        }
        EXPECT_EQ(GameInstance::Balance(ResourceType::Energy), energyBefore - db.economy().energy.levelStartingCost);
        EXPECT_EQ(game.LevelCaption(), "2-" + db.levels()[2].name);
        // Closed today already: the popup waits for its button this time.
        EXPECT_EQ(GameInstance::DailyPopupCloser(), nullptr);

        // The day's reward from the menu's button: its badge shows, day 1 pays once.
        DailyPopupOpener* dailyButton = game.h.engine().FindObjectOfType<DailyPopupOpener>();
        ASSERT_NE(dailyButton, nullptr);
        EXPECT_TRUE(dailyButton->HasBadge());
        int gold = GameInstance::Balance(ResourceType::Gold);
        game.Tap("DailyPopupOpener");
        ASSERT_TRUE(DailyPopup::Instance()->isShown);
        game.Tap("Day1Button");
        game.Tap("Day1Button");  // a second tap finds nothing to claim
        EXPECT_EQ(GameInstance::Balance(ResourceType::Gold), gold + dayOneGold);
        game.Tap("DailyCloseButton");
        EXPECT_FALSE(DailyPopup::Instance()->isShown);
        EXPECT_FALSE(dailyButton->HasBadge());

        // The win's mission stage, from the missions button and its badge.
        MissionPopupOpener* missions = game.h.engine().FindObjectOfType<MissionPopupOpener>();
        ASSERT_NE(missions, nullptr);
        EXPECT_TRUE(missions->IsBadgeShown());
        game.Tap("MissionsButton");
        ASSERT_TRUE(MissionPopup::Instance()->isShown);
        gold = GameInstance::Balance(ResourceType::Gold);
        game.Tap("Mission" + wins->GetSaveName(), "ClaimButton");
        game.Tap("Mission" + wins->GetSaveName(), "ClaimButton");
        EXPECT_EQ(GameInstance::Balance(ResourceType::Gold), gold + winGold);
        EXPECT_EQ(wins->GetLevel(), 1);
        game.Tap("MissionPopup", "MissionPopupPanel/CloseButton");
        EXPECT_FALSE(MissionPopup::Instance()->isShown);

        // Fragments through play: the shop's card of the day, paid by a watched advertisement.
        game.Tap("StoreTab");
        auto* ofTheDay = game.Find("OfferCardOfTheDay")->GetComponent<DailyCardRewardController>();
        ASSERT_NE(ofTheDay, nullptr);
        upgraded = static_cast<const HeroCardItemSO*>(ofTheDay->item)->heroCardSO;
        const int fragments = upgraded->GetCurrentCardAmount();
        game.Tap("OfferCardOfTheDayButton");
        game.WatchAd();
        EXPECT_EQ(upgraded->GetCurrentCardAmount(), fragments + db.offers().front().rewardAmount);
        ASSERT_TRUE(CardDisplayPopup::Instance()->isShown);
        game.h.Step(150);  // the card's flight
        game.Tap("CardDisplayDoneButton");
        EXPECT_FALSE(CardDisplayPopup::Instance()->isShown);
        ASSERT_TRUE(upgraded->CanBeUpgraded()) << upgraded->heroName << " " << upgraded->GetCardDetail();

        // The Heroes tab's badge and the card's arrow show; the card upgraded by finger.
        game.Tap("HeroesTab", "Background");
        EXPECT_TRUE(game.Find("HeroesTab")->GetComponent<HeroUpgradeChecker>()->IsShown());
        HeroCardController* view = HeroPanelManager::Instance()->FindCard(upgraded);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->gameObject().name(), upgraded->heroName + "Card");
        EXPECT_TRUE(view->IsArrowShown());
        gold = GameInstance::Balance(ResourceType::Gold);
        const int price = upgraded->GetUpgradeGoldCost();
        const int needed = upgraded->totalCardAmount.at(0);  // from level 1
        const int had = upgraded->GetCurrentCardAmount();
        game.Tap(view->gameObject());
        game.Tap("UnitUpgradePopup", "UnitUpgradePopupPanel/UpgradeButton");
        EXPECT_EQ(upgraded->GetLevel(), 2);
        EXPECT_EQ(upgraded->GetCurrentCardAmount(), had - needed);
        EXPECT_EQ(GameInstance::Balance(ResourceType::Gold), gold - price);
        game.Tap("UnitCardUpgradeDisplayPopup", "UnitCardUpgradeDisplayPopupPanel/CelebrationContinueButton");
        EXPECT_EQ(view->levelText->text(), "LVL: 2");
        EXPECT_EQ(db.MissionFor(MissionEvent::CardUpgraded)->GetCurrentProgress(), 1);
        EXPECT_EQ(gk::test::ErrorLogs(game.h), "");
        left = Read(game, *upgraded);
    }  // the game closes

    // Started again on the same directory: straight to the menu, everything as it was left.
    dir.Reopen();
    Session game(db);
    ASSERT_TRUE(game.Launch(MENU_SCENE));
    game.h.Step(SETTLE_FRAMES);
    ASSERT_EQ(game.Scene(), MENU_SCENE) << "the finished tutorial came back";
    EXPECT_EQ(Read(game, *upgraded), *left);
    HeroCardController* view = HeroPanelManager::Instance()->FindCard(upgraded);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->levelText->text(), "LVL: 2");
    EXPECT_EQ(view->cardDetailText->text(), upgraded->GetCardDetail());
    // Nothing to claim twice: the day's reward neither greets nor waits, the stage is paid.
    EXPECT_EQ(GameInstance::DailyPopupCloser(), nullptr);
    EXPECT_EQ(DailyPopup::Instance()->ClaimableDay(), nullptr);
    EXPECT_FALSE(db.MissionFor(MissionEvent::LevelWon)->CanBeClaimed());
    EXPECT_EQ(gk::test::ErrorLogs(game.h), "");
}
