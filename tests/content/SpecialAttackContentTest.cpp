// Every hero type of the content that has a special attack fires it in the battle sandbox as a
// player would: the roster offers the type, a finger drags it onto the battle grid and taps the
// start-wave button, and once the charge is full a tap on the hero's special-attack button fires
// it. The effect its kind promises must then reach the enemies. A type of one cell never gets its
// special attack; a two-cell copy of it fires its kind instead. The cases come from the content,
// so a new hero type is covered without new test code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/EnemyMovementController.h"
#include "battle/EnemyPathManager.h"
#include "battle/EnemyPoolable.h"
#include "battle/DamageTextPoolable.h"
#include "battle/EnemyUnit.h"
#include "battle/StartWaveButton.h"
#include "battle/WaveManager.h"
#include "content/demo/BattleSandbox.h"
#include "content/database/ContentDatabase.h"
#include "content/scenes/GameScenes.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/backend/headless/Harness.h"
#include "engine/backend/headless/TouchScript.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "heroes/AreaDamageDealer.h"
#include "heroes/BackpackManager.h"
#include "heroes/DraggableObject.h"
#include "heroes/FreezeStatusGiver.h"
#include "heroes/GridCell.h"
#include "heroes/GridController.h"
#include "heroes/HeroAttackController.h"
#include "heroes/HeroBullet.h"
#include "heroes/HeroMissile.h"
#include "heroes/HeroSpecialAttack.h"
#include "heroes/HeroSpecialAttackButton.h"
#include "heroes/HeroSpecialAttackLister.h"
#include "heroes/LightningZap.h"
#include "heroes/TargetChaserBullet.h"
#include "tests/common/PlayedClips.h"
#include "tests/common/ScopedDataDirectory.h"
#include "tests/common/TestContent.h"

using namespace game;

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr float UNKILLABLE = 1e6f;       // enemies outlive the test, so every effect has targets
constexpr int ENEMIES_BEFORE_FIRING = 3;  // the many-enemy kinds must meet more than one
constexpr double CHARGE_TIMEOUT = 20.0;
constexpr double EFFECT_TIMEOUT = 6.0;

const ContentDatabase& Shipped() { return gk::test::ShippedContent(); }

std::vector<std::string> HeroesWithSpecialAttacks() {
    // Read while the tests are being listed: the hero cards' progress must not touch a real data
    // directory meanwhile.
    gk::test::ScopedDataDirectory dir;
    std::vector<std::string> names;
    for (const auto& kind : Shipped().heroes())
        if (kind->stat.specialAttackTemplate) names.push_back(kind->name);
    return names;
}

// Which enemies an effect reaches: none at all, the hero's target, at least one, every enemy its
// lightning chain picked, or every enemy that could be hit when it fired. Unchecked: the kind may
// rightly miss (a missile lands where its target stood at launch).
enum class Reach { Nobody, Target, Some, Chain, Every, Unchecked };
// What the special attack puts into the scene when it fires.
enum class Launch { Nothing, Missile, Chaser, Bullet, AreaDealer, Zap };

struct Effect {
    Reach damage;  // hurt by the special attack's damage
    Reach freeze;  // held in place right after it fired
    Launch launch;
};

Effect EffectOf(SpecialAttackKind kind) {
    switch (kind) {
        case SpecialAttackKind::AreaDamageSpawn: return {Reach::Some, Reach::Nobody, Launch::AreaDealer};
        case SpecialAttackKind::AreaDamage: return {Reach::Every, Reach::Nobody, Launch::Nothing};
        case SpecialAttackKind::Druid: return {Reach::Nobody, Reach::Every, Launch::Nothing};
        case SpecialAttackKind::FireMage: return {Reach::Unchecked, Reach::Nobody, Launch::Missile};
        case SpecialAttackKind::FrostMage: return {Reach::Nobody, Reach::Target, Launch::Nothing};
        case SpecialAttackKind::LightningMage: return {Reach::Chain, Reach::Nobody, Launch::Zap};
        case SpecialAttackKind::ProjectileSpawn: return {Reach::Some, Reach::Nobody, Launch::Bullet};
        case SpecialAttackKind::ShooterSling: return {Reach::Unchecked, Reach::Nobody, Launch::Missile};
        case SpecialAttackKind::TargetChaserSpawn: return {Reach::Every, Reach::Nobody, Launch::Chaser};
    }
    return {Reach::Unchecked, Reach::Unchecked, Launch::Nothing};
}

struct Hit {
    const EnemyUnit* unit;
    float damage;
};

class SpecialAttackContent : public ::testing::TestWithParam<std::string> {
protected:
    gk::test::ScopedDataDirectory dir;
    // A type of one cell never gets its special attack; a copy of it two cells wide shows that
    // the kind's content works. Declared before the harness: the scene refers to it.
    std::unique_ptr<HeroKind> widened;
    engine::Harness h;
    engine::TouchScript fingers{h, FRAME};
    std::vector<Hit> hits;
    std::set<EnemyUnit*> watched;
    gk::test::PlayedClips clips;

    void SetUp() override {
        engine::Screen::SetSize(1080, 1920);
        SandboxOptions options;
        options.heroBoard = true;
        RegisterGameScenes(h.engine(), Shipped(), options);
        h.engine().LoadSceneNow(BATTLE_SANDBOX_SCENE);
        h.Step(3, FRAME);
    }

    std::string ErrorLogs() const { return gk::test::ErrorLogs(h); }

    template <class T>
    std::vector<T*> FindAll() {
        std::vector<T*> found;
        h.engine().FindObjectsOfType(found, false);
        return found;
    }

    static glm::vec2 ScreenOf(const glm::vec3& world) {
        return glm::vec2(engine::Camera::main()->WorldToScreenPoint(world));
    }

    static glm::vec2 CentreOf(const engine::Component& widget) {
        const engine::RectTransform* rect = engine::GetRectTransform(widget.gameObject());
        return rect ? rect->ScreenRect().center() : glm::vec2(-1.0f);
    }

    // The roster offers only `stat`; a finger drags the first hero of the offer onto the first
    // free place of the battle grid that fits its footprint.
    DraggableObject* OfferAndDrag(const HeroStatSO& stat) {
        BackpackManager* roster = BackpackManager::Instance();
        roster->availableHeroes = {&stat};
        roster->SummonHero();
        h.Step(1, FRAME);
        if (roster->summonedHeroes.empty() || !roster->summonedHeroes.front()) return nullptr;
        DraggableObject* hero = roster->summonedHeroes.front().Get();
        const GridController* battle = roster->gameplayGrid.Get();
        std::vector<GridCell*> cells;
        if (!battle->TryGetEmptyGridCells(hero->gridSize, cells)) return nullptr;
        glm::vec3 target(0.0f);
        for (const GridCell* cell : cells) target += cell->transform().position() / static_cast<float>(cells.size());
        const glm::vec2 from = ScreenOf(hero->transform().position());
        const glm::vec2 to = ScreenOf(target);
        fingers.Press(0, from).Step();
        for (int i = 1; i <= 8; ++i) fingers.Move(0, from + (to - from) * (static_cast<float>(i) / 8.0f)).Step();
        fingers.Release(0, to).Step(3);
        return hero->GetPlacedGrid() == battle ? hero : nullptr;
    }

    // Every spawned enemy becomes unkillable and reports its hits here.
    void WatchEnemies() {
        WaveManager::Instance()->EnemySpawnedEvent.Subscribe(
            [this](EnemyPoolable* enemy) {
                EnemyUnit* unit = enemy ? enemy->unit.Get() : nullptr;
                if (!unit) return;
                unit->SetMaxHealth(UNKILLABLE);
                if (!watched.insert(unit).second) return;
                unit->DamageTakenEvent.Subscribe(
                    [this](const DamageEventArgs& args) { hits.push_back({args.unit, args.takenDamage}); }, nullptr);
            },
            nullptr);
    }

    // Registered enemies past their grow-in: every hit on them is reported.
    static std::vector<EnemyPoolable*> HittableEnemies() {
        std::vector<EnemyPoolable*> out;
        for (EnemyPoolable* enemy : EnemyPathManager::Instance()->GetAllEnemies()) {
            const EnemyUnit* unit = enemy->unit.Get();
            if (unit && unit->IsAlive() && !unit->IsGrowingIn()) out.push_back(enemy);
        }
        return out;
    }

    bool HitBy(const EnemyPoolable* enemy, float damage) const {
        const EnemyUnit* unit = enemy->unit.Get();
        return std::any_of(hits.begin(), hits.end(), [&](const Hit& hit) {
            return hit.unit == unit && std::abs(hit.damage - damage) <= 1e-4f * std::max(1.0f, damage);
        });
    }

    size_t CountHitBy(const std::vector<EnemyPoolable*>& enemies, float damage) const {
        return static_cast<size_t>(
            std::count_if(enemies.begin(), enemies.end(), [&](const EnemyPoolable* e) { return HitBy(e, damage); }));
    }
};

bool IsFrozen(const EnemyPoolable* enemy) {
    const EnemyMovementController* movement = enemy->movement.Get();
    return movement && movement->IsStopped();
}

TEST_P(SpecialAttackContent, FiresFromItsButtonAndReachesTheEnemies) {
    const HeroKind* kind = Shipped().FindHero(GetParam());
    ASSERT_NE(kind, nullptr);
    const Effect expected = EffectOf(kind->special);
    BackpackManager* roster = BackpackManager::Instance();
    HeroSpecialAttackLister* lister = HeroSpecialAttackLister::Instance();
    ASSERT_NE(roster, nullptr);
    ASSERT_NE(lister, nullptr);

    const HeroStatSO* fighting = &kind->stat;
    if (kind->stat.GetGridSize() <= 1) {
        // The type as the content has it fights without a special attack and gets no button.
        DraggableObject* single = OfferAndDrag(kind->stat);
        ASSERT_NE(single, nullptr);
        h.Step(2, FRAME);
        const HeroAttackController* attack = single->GetComponent<HeroAttackController>();
        ASSERT_NE(attack, nullptr);
        EXPECT_TRUE(attack->enabled());
        EXPECT_FALSE(attack->currentSpecialAttack);
        EXPECT_TRUE(std::none_of(lister->specialAttackButtons.begin(), lister->specialAttackButtons.end(),
                                 [](const auto& button) { return static_cast<bool>(button); }));

        widened = std::make_unique<HeroKind>(*kind);
        widened->stat.heroGridSize = {2, 1};
        BuildHeroTemplates(*widened);
        fighting = &widened->stat;
    }

    DraggableObject* hero = OfferAndDrag(*fighting);
    ASSERT_NE(hero, nullptr);
    h.Step(2, FRAME);
    HeroAttackController* attack = hero->GetComponent<HeroAttackController>();
    ASSERT_NE(attack, nullptr);
    HeroSpecialAttack* special = attack->currentSpecialAttack.Get();
    ASSERT_NE(special, nullptr) << "a hero of " << hero->gridSize.x << " x " << hero->gridSize.y << " cells";
    const auto buttonIt = std::find_if(lister->specialAttackButtons.begin(), lister->specialAttackButtons.end(),
                                       [&](const auto& b) { return b && b->GetSpecialAttack() == special; });
    ASSERT_NE(buttonIt, lister->specialAttackButtons.end());
    HeroSpecialAttackButton* button = buttonIt->Get();
    ASSERT_TRUE(button->attackButton);
    ASSERT_TRUE(button->buttonFill);

    // Ordinary shots are held, so every hit counted below is the special attack's.
    for (HeroAttackController* fighter : FindAll<HeroAttackController>())
        fighter->attackTimestamp = std::numeric_limits<float>::infinity();
    WatchEnemies();

    StartWaveButton* start = h.engine().FindObjectOfType<StartWaveButton>(true);
    ASSERT_NE(start, nullptr);
    const engine::Button* startButton = start->gameObject().GetComponentInChildren<engine::Button>(true);
    ASSERT_NE(startButton, nullptr);
    ASSERT_TRUE(startButton->gameObject().activeInHierarchy());
    fingers.Tap(CentreOf(*startButton));
    ASSERT_TRUE(WaveManager::Instance()->IsWaveActive());

    // Charged the tutorial's way, then left to fill up; fired only once it has enemies to meet.
    special->SetSpecialAttackAsReady();
    const double chargeUntil = engine::Time::time() + CHARGE_TIMEOUT;
    while (engine::Time::time() < chargeUntil &&
           !(button->buttonFill->fillAmount() >= 1.0f && special->CanPerformSpecialAttack() &&
             HittableEnemies().size() >= static_cast<size_t>(ENEMIES_BEFORE_FIRING)))
        h.Step(1, FRAME);
    ASSERT_GE(HittableEnemies().size(), static_cast<size_t>(ENEMIES_BEFORE_FIRING)) << "the first wave is too small";
    ASSERT_GE(button->buttonFill->fillAmount(), 1.0f);
    ASSERT_TRUE(special->CanPerformSpecialAttack());
    EXPECT_TRUE(hits.empty()) << "nothing may hurt the enemies before the special attack fires";

    // The tap; the attack fires after the button's real-time delay. What could be hit is taken
    // just before the frame it fires in.
    fingers.Tap(CentreOf(*button->attackButton));
    std::vector<EnemyPoolable*> reachable;
    int registered = 0;
    const EnemyPoolable* target = nullptr;
    const double fireUntil = engine::Time::time() + 2.0 * HeroSpecialAttackButton::FIRE_DELAY_SECONDS;
    bool fired = false;
    while (!fired && engine::Time::time() < fireUntil) {
        reachable = HittableEnemies();
        registered = EnemyPathManager::Instance()->GetEnemyCount();
        const EnemyUnit* unit = attack->GetTarget();
        target = unit ? unit->poolable.Get() : nullptr;
        h.Step(1, FRAME);
        clips.Poll(h.engine());
        fired = special->GetCooldownProgress() < 0.5f;
    }
    ASSERT_TRUE(fired) << "the tap did not fire the special attack";
    // It is heard.
    EXPECT_NE(special->soundEffect, ClipTag::None);
    EXPECT_TRUE(clips.Has(special->soundEffect)) << ClipTagName(special->soundEffect) << " was not played";
    ASSERT_NE(target, nullptr);
    ASSERT_FALSE(reachable.empty());

    // Lasting effects are in the scene right after firing.
    std::vector<EnemyPoolable*> chain;  // the enemies a lightning chain picked that could be hit
    ClipTag landingSound = ClipTag::None;
    switch (expected.launch) {
        case Launch::Nothing: break;
        case Launch::Missile: {
            const auto missiles = FindAll<HeroMissile>();
            EXPECT_TRUE(std::any_of(missiles.begin(), missiles.end(), [](auto* m) { return !m->isMarkedToBeDestroyed; }));
            if (!missiles.empty()) landingSound = missiles.front()->hitSound;
            break;
        }
        case Launch::Chaser: EXPECT_GE(FindAll<TargetChaserBullet>().size(), reachable.size()); break;
        case Launch::Bullet: {
            const auto bullets = FindAll<HeroBullet>();
            EXPECT_TRUE(std::any_of(bullets.begin(), bullets.end(), [](auto* b) { return !b->isMarkedToBeDestroyed; }));
            break;
        }
        case Launch::AreaDealer: EXPECT_FALSE(FindAll<AreaDamageDealer>().empty()); break;
        case Launch::Zap: {
            const auto zaps = FindAll<LightningZap>();
            ASSERT_EQ(zaps.size(), 1u);
            // The chain runs through the enemies nearest to the zap, one per link.
            int picked = 0;
            for (const auto& link : zaps.front()->targets) {
                if (!link) continue;
                ++picked;
                if (std::find(reachable.begin(), reachable.end(), link.Get()) != reachable.end()) chain.push_back(link.Get());
            }
            EXPECT_EQ(picked, std::min(static_cast<int>(zaps.front()->zapEffects.size()), registered));
            EXPECT_FALSE(chain.empty());
            break;
        }
    }
    switch (expected.freeze) {
        case Reach::Nobody: EXPECT_TRUE(std::none_of(reachable.begin(), reachable.end(), IsFrozen)); break;
        case Reach::Target: EXPECT_TRUE(IsFrozen(target)); break;
        case Reach::Some: EXPECT_TRUE(std::any_of(reachable.begin(), reachable.end(), IsFrozen)); break;
        case Reach::Every: EXPECT_TRUE(std::all_of(reachable.begin(), reachable.end(), IsFrozen)); break;
        case Reach::Chain:
        case Reach::Unchecked: break;
    }

    // Then the damage lands (or, for a freeze, the enemies walk again once it ends).
    const float damage = special->damage;
    EXPECT_GT(damage, 0.0f);
    auto damageDone = [&] {
        switch (expected.damage) {
            case Reach::Target: return HitBy(target, damage);
            case Reach::Some: return CountHitBy(reachable, damage) > 0;
            case Reach::Chain: return CountHitBy(chain, damage) == chain.size();
            case Reach::Every: return CountHitBy(reachable, damage) == reachable.size();
            default: return true;
        }
    };
    auto missilesLanded = [&] {
        const auto missiles = FindAll<HeroMissile>();
        return std::all_of(missiles.begin(), missiles.end(), [](auto* m) { return m->isMarkedToBeDestroyed; });
    };
    auto freezesOver = [&] { return FindAll<FreezeStatusGiver>().empty(); };
    // The damage numbers seen meanwhile (the only ones: ordinary shots are held).
    std::vector<glm::vec4> numberColours;
    auto noteNumbers = [&] {
        for (const DamageTextPoolable* number : FindAll<DamageTextPoolable>())
            if (std::find(numberColours.begin(), numberColours.end(), number->originalColor) == numberColours.end())
                numberColours.push_back(number->originalColor);
    };
    noteNumbers();
    const double effectUntil = engine::Time::time() + EFFECT_TIMEOUT;
    while (engine::Time::time() < effectUntil && !(damageDone() && missilesLanded() && freezesOver())) {
        h.Step(1, FRAME);
        clips.Poll(h.engine());
        noteNumbers();
    }

    EXPECT_TRUE(damageDone()) << CountHitBy(reachable, damage) << " of " << reachable.size()
                              << " enemies hit by the special attack's " << damage;
    // Its damage numbers show the hero's bullet colour.
    if (!hits.empty()) {
        EXPECT_EQ(numberColours, std::vector<glm::vec4>{fighting->bulletColor});
    }
    if (expected.damage == Reach::Nobody) {
        EXPECT_TRUE(hits.empty()) << hits.size() << " hits by an attack that does no damage";
    }
    if (expected.launch == Launch::Missile) {
        EXPECT_TRUE(missilesLanded());
        // The landing is heard too.
        EXPECT_NE(landingSound, ClipTag::None);
        EXPECT_TRUE(clips.Has(landingSound)) << ClipTagName(landingSound) << " was not played on landing";
    }
    EXPECT_TRUE(freezesOver());
    EXPECT_TRUE(std::none_of(reachable.begin(), reachable.end(), IsFrozen)) << "a freeze outlived its duration";
    EXPECT_TRUE(WaveManager::Instance()->IsWaveActive());
    EXPECT_EQ(ErrorLogs(), "");
}

INSTANTIATE_TEST_SUITE_P(Content, SpecialAttackContent, ::testing::ValuesIn(HeroesWithSpecialAttacks()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
