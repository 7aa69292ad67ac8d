// The levels' battle scene and the menu as a player meets them, for what only shows when the
// scenes wire it: the tapped hero's numbers, merge stars and labels, pooled effects of erases,
// hits and bullets, the settings popup, hidden popups left undrawn, and a level started by a tap.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "battle/EnemyPoolable.h"
#include "battle/EnemyUnit.h"
#include "battle/GameManager.h"
#include "battle/GameStarter.h"
#include "battle/ResumeDataManager.h"
#include "battle/StartWaveButton.h"
#include "battle/WaveManager.h"
#include "content/scenes/GameScenes.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/backend/headless/TouchScript.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiDrawList.h"
#include "foundation/ParticlePoolable.h"
#include "heroes/BackpackManager.h"
#include "heroes/DraggableObject.h"
#include "heroes/GameplayHeroInfoPopup.h"
#include "heroes/GridCell.h"
#include "heroes/GridController.h"
#include "heroes/HeroAnimator.h"
#include "heroes/HeroAttackController.h"
#include "heroes/HeroBullet.h"
#include "heroes/HeroMergeController.h"
#include "heroes/HeroStatSO.h"
#include "heroes/MergeLevelIndicator.h"
#include "heroes/MergeTextPoolable.h"
#include "interface/GlobalAudioManager.h"
#include "interface/HapticManager.h"
#include "interface/PopupHider.h"
#include "interface/PopupRenderOptimizer.h"
#include "interface/SettingsPopup.h"
#include "interface/SettingsPopupOpener.h"
#include "progression/HeroCardSO.h"
#include "tests/autoplay/BattleByFingers.h"
#include "tests/autoplay/GameFixture.h"
#include "tests/common/TempDirectory.h"

using namespace game;
using gk::test::Battle;
using gk::test::GameFixture;
using gk::test::CentreOf;
using gk::test::GameInstance;
using gk::test::ScreenOf;

namespace {

constexpr int SETTLE_FRAMES = 40;  // popups fade in and out within this many frames

// With includeInactive true the list also holds switched-off objects. Searches for pooled copies
// need that: a merge label back in its pool is inactive, so an active-only search would miss it.
template <class T>
std::vector<T*> FindAll(GameInstance& game, bool includeInactive) {
    std::vector<T*> found;
    game.h.engine().FindObjectsOfType(found, includeInactive);
    return found;
}

// The pooled copies of one effect: how many exist and how many are out of their pool.
struct Copies {
    // Counts every copy, in or out of its pool, so out can't exceed total. A total that stays the
    // same across uses means that copies were reused rather than added.
    int total = 0;
    int out = 0;
};
// Scans the scene again on each call, so the result is a snapshot of this frame and has to be
// taken again after a step. With three copies of the effect and one of them playing it gives total
// 3, out 1. A name that matches nothing gives 0 and 0, which looks like "all returned", so a
// caller that expects zero out needs other proof that copies exist.
Copies CountCopies(GameInstance& game, const std::string& name) {
    Copies c;
    for (ParticlePoolable* fx : FindAll<ParticlePoolable>(game, true)) {
        // Different effects share the ParticlePoolable type, so only the object's name tells an
        // erase effect from a hit effect. The match is exact.
        if (fx->gameObject().name() != name) continue;
        ++c.total;
        c.out += fx->insidePool ? 0 : 1;
    }
    return c;
}

}  // namespace

TEST_F(GameFixture, TappingAHeroShowsItsNumbers) {
    Battle battle(db);
    DraggableObject* hero = battle.OfferedHero();
    ASSERT_NE(hero, nullptr);
    GameplayHeroInfoPopup* popup = GameplayHeroInfoPopup::Instance();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isShown);

    // The tap goes through the camera's projection of the hero's world position, so the real touch
    // path has to find the hero. Nothing calls the popup directly.
    battle.fingers.Tap(ScreenOf(hero->transform().position()));
    battle.game.h.Step(SETTLE_FRAMES);
    ASSERT_TRUE(popup->isShown);
    EXPECT_EQ(popup->shownHero.Get(), hero);
    const HeroAttackController* attack = hero->GetComponent<HeroAttackController>();
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(popup->nameLabel->text(), attack->statSO->heroCardSO->heroName);
    // Damage and cooldown are read from the hero's attack component, not from its stat asset, so
    // the popup has to show the values this hero fights with.
    EXPECT_EQ(popup->damageCounter->text(), HeroStatSO::DecimalText(attack->damage));
    EXPECT_EQ(popup->fireRateCounter->text(), GameplayHeroInfoPopup::FireRateText(attack->cooldown));
    // The footprint is shown as a number of cells: a hero 2 wide and 1 high reads "2".
    EXPECT_EQ(popup->gridSizeCounter->text(), std::to_string(hero->gridSize.x * hero->gridSize.y));
    // The size is asserted before the indexing below. An unmerged hero is at merge level 0 and
    // lights the first star only, so index 0 is on and index 1 is off.
    ASSERT_EQ(popup->mergeLevelStars.size(), 4u);
    EXPECT_EQ(popup->mergeLevelStars[0]->color(), GameplayHeroInfoPopup::STAR_ON);
    EXPECT_EQ(popup->mergeLevelStars[1]->color(), GameplayHeroInfoPopup::STAR_OFF);
    EXPECT_EQ(battle.game.ErrorLogs(), "");
}

TEST_F(GameFixture, EachMergeLevelShowsOneStarMore) {
    Battle battle(db);
    DraggableObject* hero = battle.OfferedHero();
    ASSERT_NE(hero, nullptr);
    MergeLevelIndicator* stars = hero->gameObject().GetComponentInChildren<MergeLevelIndicator>();
    ASSERT_NE(stars, nullptr);
    ASSERT_EQ(stars->levelStars.size(), 4u);
    const HeroStatSO* type = hero->GetComponent<HeroAttackController>()->statSO;
    // The last step goes down from 3 to 2, which catches stars that are switched on but never off
    // again. Level 0 shows one star and level 3 shows all four, so 3 is the highest level these
    // stars can tell apart.
    for (int level : {0, 1, 2, 3, 2}) {
        // The hero's own type is passed back in, so only the level changes between rounds.
        hero->GetMergeController()->SetMergeLevel(level, type);
        battle.game.h.Step();
        int shown = 0;
        // An empty star slot counts as not shown, so a missing reference fails the count instead
        // of crashing the test.
        for (const auto& star : stars->levelStars) shown += star && star->enabled() ? 1 : 0;
        EXPECT_EQ(shown, level + 1) << "merge level " << level;
    }
}

TEST_F(GameFixture, HeroesPlayTheirAttackAndSwapTheirAnimationsOnAMerge) {
    Battle battle(db);
    DraggableObject* hero = battle.OfferedHero(0);
    DraggableObject* other = battle.OfferedHero(1);
    ASSERT_TRUE(hero && other);
    HeroAnimator* animator = hero->gameObject().GetComponentInChildren<HeroAnimator>();
    ASSERT_NE(animator, nullptr);
    engine::Animator* model = animator->animator.Get();
    ASSERT_NE(model, nullptr);
    const HeroStatSO* type = hero->GetComponent<HeroAttackController>()->statSO;
    EXPECT_EQ(model->controller(), type->animator);
    EXPECT_TRUE(model->IsInState("Idle"));

    // Raising the event by hand needs no wave or enemy and tests just the link from attack to
    // animation. No frame is stepped before the check, so the state has to change within the event
    // call itself.
    hero->GetComponent<HeroAttackController>()->AttackPerformedEvent.Raise();
    EXPECT_TRUE(model->IsInState("Attack"));
    battle.game.h.StepSeconds(1.0);
    EXPECT_TRUE(model->IsInState("Idle")) << "the attack does not end";

    // A merge that changes the type brings in that type's animations.
    const HeroStatSO* otherType = other->GetComponent<HeroAttackController>()->statSO;
    // The level is set directly, without using up the second hero. The controller is compared with
    // no step between, so the swap has to be done when SetMergeLevel returns.
    hero->GetMergeController()->SetMergeLevel(1, otherType);
    EXPECT_EQ(model->controller(), otherType->animator);
}

TEST_F(GameFixture, AMergeShowsTheLabelWhichReturnsToItsPool) {
    Battle battle(db);
    DraggableObject* kept = battle.OfferedHero(0);
    DraggableObject* merged = battle.OfferedHero(1);
    ASSERT_TRUE(kept && merged);
    HeroMergeController* merge = kept->GetMergeController();
    ASSERT_NE(merge, nullptr);
    ASSERT_NE(merge->mergeInfoTextRecipe, nullptr);
    // Merge is called directly rather than by a drag, so what is tested is the label that follows
    // a merge and not the drop.
    merge->Merge(merged);
    battle.game.h.Step();

    std::vector<MergeTextPoolable*> labels = FindAll<MergeTextPoolable>(battle.game, true);
    ASSERT_FALSE(labels.empty());
    const MergeTextPoolable* shown = nullptr;
    // Labels waiting in the pool are in the list too; the one outside it is the one this merge
    // brought out.
    for (const MergeTextPoolable* label : labels)
        if (!label->insidePool) shown = label;
    ASSERT_NE(shown, nullptr) << "the merge showed no label";
    EXPECT_TRUE(shown->gameObject().activeInHierarchy());
    EXPECT_NE(engine::GetRectTransform(shown->gameObject()), nullptr);

    // The wait is taken from the label's own showTime plus half a second, so it follows a change
    // of that time. The pointer is still good afterwards because the label goes back to its pool
    // instead of being destroyed.
    battle.game.h.StepSeconds(shown->showTime + 0.5);
    EXPECT_TRUE(shown->insidePool);
    EXPECT_FALSE(shown->gameObject().activeSelf());
    EXPECT_EQ(battle.game.ErrorLogs(), "");
}

TEST_F(GameFixture, ErasingAHeroPlaysAPooledEffectThatReturns) {
    Battle battle(db);
    DraggableObject* hero = battle.OfferedHero();
    ASSERT_NE(hero, nullptr);
    // The baseline is taken before the first erase. The total must be above zero, or the zero
    // checks below would also hold for an effect that doesn't exist.
    const Copies before = CountCopies(battle.game, "EraseFX");
    ASSERT_GT(before.total, 0) << "the scene pools no erase effect";
    EXPECT_EQ(before.out, 0);

    BackpackManager* roster = BackpackManager::Instance();
    // Several rounds are needed to show reuse: a pool that made a new copy for each erase would
    // end with a larger total. The offer therefore has to hold at least three heroes.
    for (int round = 0; round < 3; ++round) {
        DraggableObject* next = nullptr;
        // The offer is read anew each round because the previous hero has just been erased. Empty
        // slots are skipped and the last filled one is taken.
        for (const auto& offered : roster->summonedHeroes)
            if (offered) next = offered.Get();
        ASSERT_NE(next, nullptr) << "round " << round;
        roster->EraseHero(next);
        battle.game.h.Step();
        // Exactly one copy may be out: zero means no effect played, two means that an erase took
        // more than it needed.
        EXPECT_EQ(CountCopies(battle.game, "EraseFX").out, 1) << "round " << round;
        battle.game.h.StepSeconds(2.0);
        EXPECT_EQ(CountCopies(battle.game, "EraseFX").out, 0) << "round " << round;
    }
    // The copies came back each time, so the pool did not grow.
    EXPECT_EQ(CountCopies(battle.game, "EraseFX").total, before.total);
    EXPECT_EQ(battle.game.ErrorLogs(), "");
}

TEST_F(GameFixture, HitsAndBulletsShowPooledEffectsThatReturn) {
    Battle battle(db);
    DraggableObject* hero = battle.OfferedHero();
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(battle.DragToBattle(*hero));
    // The search includes inactive objects, so the button is found whether or not it is showing.
    // The assertion two lines down then proves that placing the hero has made it visible.
    StartWaveButton* start = battle.game.h.engine().FindObjectOfType<StartWaveButton>(true);
    const engine::Button* startButton = start->gameObject().GetComponentInChildren<engine::Button>(true);
    ASSERT_TRUE(startButton->gameObject().activeInHierarchy());
    battle.fingers.Tap(CentreOf(*startButton));
    ASSERT_TRUE(WaveManager::Instance()->IsWaveActive());

    int hitEffectsSeen = 0;
    bool explosionSeen = false;
    // The limit is 20 seconds on the game's clock, not the machine's. The loop leaves early once
    // both effects have been seen, so only a failing run uses all of it.
    const double until = engine::Time::time() + 20.0;
    while (engine::Time::time() < until && !(hitEffectsSeen > 0 && explosionSeen)) {
        battle.game.h.Step();
        // Keeps the highest count seen in any frame. An effect can be back in its pool a few
        // frames later, so a single count after the loop could miss it.
        hitEffectsSeen = std::max(hitEffectsSeen, CountCopies(battle.game, "EnemyHitFX").out);
        for (const HeroBullet* bullet : FindAll<HeroBullet>(battle.game, false))
            if (bullet->explosionFX && bullet->explosionFX->isPlaying()) explosionSeen = true;
    }
    EXPECT_GT(hitEffectsSeen, 0) << "no hit showed an effect";
    EXPECT_TRUE(explosionSeen) << "no bullet showed its explosion";

    // Once the fighting stops every hit effect is back in its pool.
    hero->GetComponent<HeroAttackController>()->attackTimestamp = std::numeric_limits<float>::infinity();
    battle.game.h.StepSeconds(2.0);
    EXPECT_EQ(CountCopies(battle.game, "EnemyHitFX").out, 0);
    EXPECT_EQ(battle.game.ErrorLogs(), "");
}

TEST_F(GameFixture, HiddenPopupsAreNotDrawn) {
    Battle battle(db);
    std::vector<PopupRenderOptimizer*> optimizers = FindAll<PopupRenderOptimizer>(battle.game, true);
    ASSERT_GE(optimizers.size(), 6u);  // hero info, unlock, revive, fail, win, settings
    for (const PopupRenderOptimizer* popup : optimizers) {
        EXPECT_TRUE(popup->culled) << popup->gameObject().name();
        EXPECT_FALSE(popup->canvas->enabled()) << popup->gameObject().name();
    }
    // Builds a fresh draw list on each call and counts the items at or below root. From each item
    // it climbs the parents until it meets root or runs out; for a label in a panel in the popup
    // that is label, panel, popup, counted once. The break stops the climb after a match.
    auto drawnUnder = [](const engine::GameObject& root) {
        std::vector<engine::UiDrawItem> items;
        engine::BuildUiDrawList(items);
        int n = 0;
        for (const engine::UiDrawItem& item : items)
            for (const engine::Transform* t = &item.graphic->transform(); t; t = t->parent())
                if (&t->gameObject() == &root) {
                    ++n;
                    break;
                }
        return n;
    };
    SettingsPopup* settings = SettingsPopup::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(drawnUnder(settings->gameObject()), 0);

    settings->Show();
    battle.game.h.Step(SETTLE_FRAMES);
    EXPECT_GT(drawnUnder(settings->gameObject()), 0);
    settings->Hide();
    // The popup has to fade out before it can be culled, so both checks below come after the wait.
    battle.game.h.Step(SETTLE_FRAMES);
    EXPECT_EQ(drawnUnder(settings->gameObject()), 0);
    EXPECT_FALSE(settings->GetComponent<engine::Canvas>()->enabled());
}

TEST_F(GameFixture, SettingsMuteAndVibrationPersistAndHomeAbandonsTheBattle) {
    GameInstance game(db);
    gk::test::SkipTutorial();  // the menu, not the tutorial it would send a new player to
    engine::TouchScript fingers(game.h);
    game.h.engine().LoadSceneNow(BOOTSTRAP_SCENE);
    // The loop also ends when its 600 frames run out, so the assertion after it is what proves
    // that the menu was reached.
    for (int i = 0; i < 600 && game.h.engine().activeScene().buildIndex() != MENU_SCENE; ++i) game.h.Step();
    ASSERT_EQ(game.h.engine().activeScene().buildIndex(), MENU_SCENE);
    game.h.Step(SETTLE_FRAMES);
    // A first launch is greeted by the daily reward, closed first as a player would.
    PopupHider* closer = GameInstance::DailyPopupCloser();
    ASSERT_NE(closer, nullptr);
    fingers.Tap(CentreOf(*closer));
    game.h.Step(SETTLE_FRAMES);

    // In the menu: the gear opens the popup, both switches go off.
    SettingsPopupOpener* opener = game.h.engine().FindObjectOfType<SettingsPopupOpener>();
    ASSERT_NE(opener, nullptr);
    fingers.Tap(CentreOf(*opener));
    game.h.Step(SETTLE_FRAMES);
    SettingsPopup* popup = SettingsPopup::Instance();
    ASSERT_TRUE(popup && popup->isShown);
    EXPECT_FALSE(popup->homeButton->gameObject().activeSelf());  // nothing to leave in the menu
    // Both switches must start on, because a tap flips them: from off, the same taps would turn
    // sound and vibration on and the checks below would mean the reverse.
    ASSERT_TRUE(popup->soundToggle->isOn());
    ASSERT_TRUE(popup->hapticToggle->isOn());
    fingers.Tap(CentreOf(*popup->soundToggle));
    fingers.Tap(CentreOf(*popup->hapticToggle));
    game.h.Step();
    EXPECT_TRUE(GlobalAudioManager::Instance()->IsMute());
    EXPECT_FALSE(HapticManager::GetHapticState());

    // In the battle the switches show what was chosen; Home leaves for the menu.
    ResumeDataManager::CreateResumeData(BATTLE_SCENE);
    game.EnterBattle();
    EXPECT_TRUE(GlobalAudioManager::Instance()->IsMute());
    // The opener and the popup are looked up again because the earlier pointers belong to the menu
    // scene, which the battle has replaced.
    opener = game.h.engine().FindObjectOfType<SettingsPopupOpener>();
    ASSERT_NE(opener, nullptr);
    fingers.Tap(CentreOf(*opener));
    game.h.Step(SETTLE_FRAMES);
    popup = SettingsPopup::Instance();
    ASSERT_TRUE(popup && popup->isShown);
    EXPECT_FALSE(popup->soundToggle->isOn());
    EXPECT_FALSE(popup->hapticToggle->isOn());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);  // the battle waits while the settings are open
    ASSERT_TRUE(popup->homeButton->gameObject().activeInHierarchy());
    // Home is tapped while the time scale is 0, so leaving for the menu must not depend on game
    // time moving.
    fingers.Tap(CentreOf(*popup->homeButton));
    for (int i = 0; i < 600 && game.h.engine().activeScene().buildIndex() != MENU_SCENE; ++i) game.h.Step();
    EXPECT_EQ(game.h.engine().activeScene().buildIndex(), MENU_SCENE);
    ResumeDataManager::Data marker;
    EXPECT_FALSE(ResumeDataManager::TryGetResumeData(marker)) << "the abandoned battle is still offered";
    EXPECT_EQ(game.ErrorLogs(), "");
}

TEST(WiredBattle, ALevelThatWaitsForATapStartsOnTheFirstOne) {
    // The shipped content, with the battle set to wait for a tap.
    gk::test::ScopedDataDirectory contentDir;  // loading reads the hero cards' stored state
    gk::test::TempDirectory data;
    // The edit below is made on a temporary copy, so the shipped content stays as it is for the
    // other tests.
    std::filesystem::copy(ContentDatabase::DefaultDirectory(), data.path(), std::filesystem::copy_options::recursive);
    {
        std::ifstream in(data.File("battle.json"));
        // The whole file is parsed into memory before the output stream empties it. That stream is
        // a temporary, closed at the end of its statement, so Load reads a complete file.
        nlohmann::ordered_json battle = nlohmann::ordered_json::parse(in);
        battle["autoStart"] = false;
        std::ofstream(data.File("battle.json")) << battle.dump(2);
    }
    ContentDatabase db;
    ASSERT_TRUE(db.Load(data.str()).ok);
    // Proves that the edited key reached the loaded content. If the loader read another name, the
    // level would start by itself and the test would fail further down for no clear reason.
    ASSERT_FALSE(db.battle().autoStart);

    GameInstance game(db);
    engine::TouchScript fingers(game.h);
    game.h.engine().LoadSceneNow(BATTLE_SCENE);
    GameStarter* starter = game.h.engine().FindObjectOfType<GameStarter>();
    ASSERT_NE(starter, nullptr);
    int starts = 0;
    // Subscribed before the first step, so a start in the opening frames would be counted and fail
    // the zero check below.
    GameManager::Instance()->LevelStartedEvent.Subscribe([&] { ++starts; }, nullptr);
    game.h.Step(10);
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(starter->readyToReceiveScreenTap);

    // Taps on the board, away from every button: the first starts the level, the next does not.
    const glm::vec2 board{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.62f};
    fingers.Tap(board);
    game.h.Step(2);
    EXPECT_EQ(starts, 1);
    fingers.Tap(board);
    game.h.Step(2);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(game.ErrorLogs(), "");
}
