// Special attacks: charging across waves, the button's delayed firing, the guards against a dead
// target and an empty cooldown, and the effect of each kind with its pooled helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/DamageStatistics.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/SphereCollider.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "heroes/AreaDamageDealer.h"
#include "heroes/AreaDamageSpawnSpecialAttack.h"
#include "heroes/AreaDamageSpecialAttack.h"
#include "heroes/DraggableObject.h"
#include "heroes/DruidSpecialAttack.h"
#include "heroes/FireMageSpecialAttack.h"
#include "heroes/FreezeStatusGiver.h"
#include "heroes/FrostMageSpecialAttack.h"
#include "heroes/HeroAttackController.h"
#include "heroes/HeroBullet.h"
#include "heroes/HeroMergeController.h"
#include "heroes/HeroMissile.h"
#include "heroes/HeroSpecialAttack.h"
#include "heroes/HeroSpecialAttackButton.h"
#include "heroes/HeroSpecialAttackLister.h"
#include "heroes/HeroStatSO.h"
#include "heroes/LightningMageSpecialAttack.h"
#include "heroes/LightningZap.h"
#include "heroes/ProjectileSpawnSpecialAttack.h"
#include "heroes/ShooterSlingSpecialAttack.h"
#include "heroes/TargetChaserBullet.h"
#include "heroes/TargetChaserBulletSpawnSpecialAttack.h"
#include "tests/battle/EnemyTestWorld.h"
#include "tests/common/ScopedDataDirectory.h"

using namespace game;
using gk::test::EnemyTestWorld;

namespace {

// Step used for ordinary play. Tests that check times to a few hundredths step by 0.01 s instead,
// so that a due moment is missed by at most one short frame.
constexpr double FRAME = 1.0 / 60.0;
// glm's quaternion constructor takes w first, so this is the identity rotation.
const glm::quat NO_ROTATION(1.0f, 0.0f, 0.0f, 0.0f);
// The hero stands beside the path (which runs along +x from the origin), at the height of the
// enemies' hit spheres so that bullets fired from it can touch them.
const glm::vec3 HERO_POS(50.0f, 0.5f, -5.0f);

// A template whose root carries one component of type T, set up by `setup` before it is created.
template <class T>
engine::Template OneComponent(const std::string& name, std::function<void(engine::GameObject&, T&)> setup = {}) {
    // The name and the setup function are copied into the builder because the template outlives
    // this call and may build objects much later. Anything the setup itself captures by reference
    // must still exist at that time.
    return {name, [name, setup](engine::Transform* parent) -> engine::GameObject& {
                engine::GameObject& object = engine::CreateGameObject(name, parent);
                T& component = object.AddComponent<T>();
                if (setup) setup(object, component);
                return object;
            }};
}

// A pooled effect that remembers where each use was placed.
class PlacedFX : public StandardPoolable {
public:
    // Shared by every instance, and therefore by every test in the process, so SpecialWorld's
    // constructor empties it. The entries stand in the order in which the effects left their pool.
    static inline std::vector<glm::vec3> placed;
    void OnCreate() override {
        // The position is read when the leave event is raised, so a recorded point is right only
        // if the effect was moved to its place before the event.
        PoolLeaveEvent.Subscribe([this](StandardPoolable*) { placed.push_back(transform().position()); }, this);
    }
};

// With playOnAwake off the effect stays still until the component that owns it starts it, and with
// looping off it comes to an end. Callers may overwrite the one second duration afterwards, as
// ChaserTemplate does.
engine::ParticleEffect& AddQuietEffect(engine::GameObject& object) {
    auto& effect = object.AddComponent<engine::ParticleEffect>();
    effect.main.playOnAwake = false;
    effect.main.loop = false;
    effect.main.duration = 1.0f;
    return effect;
}

// A zap whose chain has `links` effects, `delay` seconds apart.
engine::Template ZapTemplate(int links, float delay) {
    // The component is added before its link children exist, and nothing here fills its zapEffects
    // list, which the tests read after requesting a zap. Passing zero links gives a zap without
    // effects, a case that ShortChainsAndDegenerateLinks relies on.
    return {"Zap", [links, delay](engine::Transform* parent) -> engine::GameObject& {
                engine::GameObject& root = engine::CreateGameObject("Zap", parent);
                root.AddComponent<LightningZap>().damageDelay = delay;
                for (int i = 0; i < links; ++i)
                    AddQuietEffect(engine::CreateGameObject("Link" + std::to_string(i), &root.transform()));
                return root;
            }};
}

// The multipliers scale the requested freeze time for elites and bosses. With 2 and 0.5 a freeze
// of 3 s holds an elite for 6 s and a boss for 1.5 s, and passing 1 for both makes the kinds
// equal.
engine::Template FreezeTemplate(float eliteMultiplier, float bossMultiplier) {
    return OneComponent<FreezeStatusGiver>("Freeze", [=](engine::GameObject&, FreezeStatusGiver& f) {
        f.eliteFreezeDurationMultiplier = eliteMultiplier;
        f.bossFreezeDurationMultiplier = bossMultiplier;
    });
}

// The duration is the time from launch to impact whatever the distance, so a test can predict the
// moment of the hit without knowing the path. The radius decides which neighbours of the target
// are hurt as well.
engine::Template MissileTemplate(float radius, float duration) {
    return {"Missile", [=](engine::Transform* parent) -> engine::GameObject& {
                engine::GameObject& root = engine::CreateGameObject("Missile", parent);
                auto& missile = root.AddComponent<HeroMissile>();
                missile.damageRadius = radius;
                missile.targetReachDuration = duration;
                missile.mesh = &engine::CreateGameObject("Body", &root.transform()).transform();
                return root;
            }};
}

// The collider sits on the root and is a trigger, so the bullet reports touching an enemy without
// being pushed by it. The visible sphere is a separate child, which the bullet knows through its
// mesh pointer.
engine::Template BulletTemplate() {
    return {"Bullet", [](engine::Transform* parent) -> engine::GameObject& {
                engine::GameObject& root = engine::CreateGameObject("Bullet", parent);
                root.AddComponent<engine::SphereCollider>(0.3f).SetIsTrigger(true);
                auto& bullet = root.AddComponent<HeroBullet>();
                engine::GameObject& body = engine::CreateGameObject("Body", &root.transform());
                body.AddComponent<engine::MeshFilter>(engine::Mesh::Primitive(engine::PrimitiveShape::Sphere));
                body.AddComponent<engine::MeshRenderer>();
                bullet.mesh = &body.transform();
                return root;
            }};
}

// The strike and the effect have separate times: the damage lands after the delay, while the
// effect's length is set on its own. The duration must be written after AddQuietEffect, which sets
// it to one second.
engine::Template ChaserTemplate(float delay, float effectSeconds) {
    return OneComponent<TargetChaserBullet>("Chaser", [=](engine::GameObject& o, TargetChaserBullet& c) {
        c.damageDelay = delay;
        c.bulletFX = &AddQuietEffect(o);
        c.bulletFX->main.duration = effectSeconds;
    });
}

// One bar button: a tappable badge, an icon, a filled charge image, a symbol, a glow and a caption.
engine::Template ButtonTemplate() {
    // The badge image and the clickable button share the root object, and the other parts are
    // children of it. The button component gets plain pointers to them, so they must live as long
    // as the root does.
    return {"SpecialButton", [](engine::Transform* parent) -> engine::GameObject& {
                engine::GameObject& root = engine::CreateUiObject("SpecialButton", parent);
                auto& badge = root.AddComponent<engine::Image>();
                root.AddComponent<engine::Button>();
                auto& button = root.AddComponent<HeroSpecialAttackButton>();
                button.heroBadge = &badge;
                button.heroIcon = &engine::CreateUiObject("Icon", &root.transform()).AddComponent<engine::Image>();
                button.heroSymbol = &engine::CreateUiObject("Symbol", &root.transform()).AddComponent<engine::Image>();
                button.readyGlow = &engine::CreateUiObject("Glow", &root.transform()).AddComponent<engine::Image>();
                auto& fill = engine::CreateUiObject("Fill", &root.transform()).AddComponent<engine::Image>();
                fill.SetType(engine::ImageType::Filled);
                button.buttonFill = &fill;
                button.specialAttackText = &engine::CreateUiObject("Caption", &root.transform()).AddComponent<engine::Text>();
                return root;
            }};
}

// A battle with the path and the waves of EnemyTestWorld, one hero whose type carries the special
// attack under test, and the bar of buttons.
struct Setup {
    // Four cells by default. Cells beyond the first shorten the cooldown, so a 10 s cooldown with
    // a reduction of 0.1 becomes 10 x 0.9 x 0.9 x 0.9 = 7.29 s.
    glm::ivec2 footprint{2, 2};
    // The hero picks its targets itself during the world's waves; otherwise the controller stays
    // off and tests choose the target.
    bool fights = false;
    // Without a lister no canvas or bar is built and Button() returns null, so Fill() and Tap()
    // must not be called.
    bool lister = true;
    // When false the hero gets no sprite child, which shows that firing does not depend on one.
    bool sprite = true;
    int mergeLevel = 0;
};

// The fixture is used in a fixed order: change the stat, call AddWaves if waves are needed, then
// Build, and only then place enemies. The stat and both templates are members because the
// controller and the lister keep pointers to them after Build returns.
struct SpecialWorld {
    gk::test::ScopedDataDirectory dir;
    EnemyTestWorld w;
    HeroStatSO stat;
    engine::Template specialTemplate;
    engine::Template buttonTemplate = ButtonTemplate();
    engine::GameObject* hero = nullptr;
    HeroAttackController* controller = nullptr;
    HeroSpecialAttackLister* lister = nullptr;
    engine::CanvasGroup* bar = nullptr;

    // The fixed screen size matters to the caption test, which expects a rise of a tenth of the
    // height, 192 of 1920. The values set here are defaults that a test may overwrite before
    // Build.
    SpecialWorld() {
        engine::Screen::SetSize(1080, 1920);
        stat.baseDamage = 10;
        stat.specialAttackDamageRate = 2;  // a special hit deals 20
        stat.specialAttackCooldown = 0;    // ready at once unless a test charges it
        stat.fireRate = 0;                 // the hero's own shots stay out of the way
        PlacedFX::placed.clear();
    }

    // The template is moved into a member first, since the stat stores its address. The scene
    // callback captures locals by reference, which works because it runs inside w.Build, while
    // they still exist; hero and controller are set by it and used right after.
    void Build(engine::Template special, Setup setup = {}) {
        specialTemplate = std::move(special);
        stat.specialAttackTemplate = &specialTemplate;
        EnemyTestWorld::Options options;
        options.extra = [&](engine::Scene& s) {
            hero = &s.CreateObject("Hero");
            hero->transform().SetPosition(HERO_POS);
            hero->AddComponent<DraggableObject>().gridSize = setup.footprint;
            hero->AddComponent<HeroMergeController>().mergeLevel = setup.mergeLevel;
            controller = &hero->AddComponent<HeroAttackController>();
            controller->statSO = &stat;
            if (setup.sprite)
                engine::CreateGameObject("Sprite", &hero->transform()).AddComponent<engine::SpriteRenderer>();
            // The statistics object must be in the scene before the first hit, because the damage
            // tests read it through DamageStatistics::Instance() at the end.
            s.CreateObject("DamageStatistics").AddComponent<DamageStatistics>();
            if (setup.lister) {
                engine::GameObject& canvas = engine::CreateUiObject(s, "Canvas");
                canvas.AddComponent<engine::Canvas>();
                engine::GameObject& barObject = engine::CreateUiObject(s, "Bar", &canvas.transform());
                bar = &barObject.AddComponent<engine::CanvasGroup>();
                lister = &barObject.AddComponent<HeroSpecialAttackLister>();
                lister->specialAttackHolder = &barObject.transform();
                lister->specialAttackButtonTemplate = &buttonTemplate;
            }
        };
        w.Build(options);
        // What a first placement on the battle grid does.
        controller->SetEnabled(true);
        // This is what creates the special attack from the stat's template, so Special() returns
        // null before this point.
        controller->SetUpSpecialAttack();
        // Switching the controller off afterwards keeps the special attack but stops the hero from
        // choosing targets, so a target set through Target() is not replaced on the next frame.
        if (!setup.fights) controller->SetEnabled(false);
        w.h.Step(1, FRAME);  // the special attack's first run
    }

    // Waves of one enemy each that stands at the path start until it is killed.
    void AddWaves(int count) {
        // The speed is set to zero below so that the enemy cannot reach the end of the path. The
        // wave therefore lasts until the test calls EndWave, however long it steps the clock.
        Wave wave = EnemyTestWorld::MakeWave({{&w.baseRecipe, 1, 1e9f}}, 0.0f);
        wave.enemySpeed = 0;
        // Replaces whatever waves the spawner had. It changes the shared world's spawner directly,
        // and the tests here call it before Build.
        w.spawner.waves.assign(static_cast<size_t>(count), wave);
    }
    // The two frames use up about 0.033 s of wave time, which the timing tests have to count when
    // they step close to a deadline.
    void StartWave() {
        w.waves->StartWave();
        w.h.Step(2, FRAME);  // the wave's enemy, then the hero's choice of it as target
    }
    // The enemies are copied into a vector first because killing one changes the path's own
    // collection, which would break a loop running over it. The closing assertion requires that
    // the last death ends the wave at once, without another frame.
    void EndWave() {
        const auto all = w.path->GetAllEnemies();
        const std::vector<EnemyPoolable*> enemies(all.begin(), all.end());
        for (EnemyPoolable* e : enemies) w.Kill(e);
        ASSERT_FALSE(w.waves->waveIsActive);
    }

    // A still enemy `distance` along the path. Call Settle before shooting at it.
    EnemyPoolable* Enemy(float distance, float health = 100, const PoolRecipe* recipe = nullptr) {
        // Without a recipe the ordinary enemy is used. The speed is cleared straight after the
        // spawn so that its distance along the path, and with it the expected hit geometry, stays
        // as the test chose it.
        EnemyPoolable* e = w.Spawn(recipe ? *recipe : w.baseRecipe, health, distance);
        e->movement->SetSpeed(0);
        return e;
    }
    // Past the enemies' grow-in, with their positions recorded by a physics step.
    void Settle() { w.h.StepSeconds(0.6, FRAME); }
    // Writes the controller's target directly and leaves the distance to the hero unchecked. It
    // suits worlds built without fights, where the controller is off and will not overwrite it.
    void Target(EnemyPoolable* e) { controller->target = e->unit.Get(); }
    // The usual start of a special attack's test: the enemies settled, `target` chosen, the attack
    // fired; whether it fired.
    [[nodiscard]] bool FireAt(EnemyPoolable* target) {
        // Settling comes before targeting because the attacks aim at recorded positions, which a
        // freshly spawned enemy does not have yet.
        Settle();
        Target(target);
        return Special()->TryPerformSpecialAttack();
    }

    // Looks the attack up on each call, because a merge replaces it. A pointer kept from before
    // OnHeroMerged would refer to the old attack.
    HeroSpecialAttack* Special() const { return controller->currentSpecialAttack.Get(); }
    template <class T>
    T* Kind() const {
        // Gives null when the attack is of another kind. Inside this struct the name hides the
        // template factory Kind declared further down, which is why AreaDealerWorld has to write
        // ::Kind.
        return dynamic_cast<T*>(Special());
    }
    HeroSpecialAttackButton* Button() const {
        // Returns the first button only, which is enough for worlds with one hero. It is null when
        // there is no lister or when the list is empty.
        return lister && !lister->specialAttackButtons.empty() ? lister->specialAttackButtons.front().Get() : nullptr;
    }
    float Fill() const { return Button()->buttonFill->fillAmount(); }
    // Raises the click event directly, without a pointer or a raycast, so a tap reaches the button
    // even when the bar is hidden.
    void Tap() const { Button()->attackButton->onClick.Raise(); }

    // Steps frames of `frame` seconds until `seconds` pass, noting the game time (from now) of
    // every frame in which `health` of `e` dropped.
    std::vector<double> HitTimes(const EnemyPoolable* e, double seconds, double frame = 0.01) {
        // Times are relative to the moment of the call, so it should directly follow the shot
        // whose delays are measured. Several hits within one frame make a single entry, which
        // means the frame has to be shorter than the gap between the expected hits.
        std::vector<double> hits;
        const double start = engine::Time::time();
        float last = e->unit->currentHealth;
        for (double t = 0; t < seconds; t += frame) {
            w.h.Step(1, frame);
            // The check follows the step, so the noted time is the end of the frame in which the
            // damage landed. A hit due at 0.2 s may therefore read as up to one frame late.
            if (e->unit->currentHealth < last) hits.push_back(engine::Time::time() - start);
            last = e->unit->currentHealth;
        }
        return hits;
    }
};

// Makes a template for an attack of type T. The setup lambdas in the tests capture their pool
// recipes by reference, so a recipe has to exist until the attack has been created and for as long
// as the attack uses it.
template <class T>
engine::Template Kind(std::function<void(T&)> setup = {}) {
    // An empty std::function throws when called, so the default argument has to be tested first.
    return OneComponent<T>("Special", [setup](engine::GameObject&, T& k) {
        if (setup) setup(k);
    });
}

engine::Template PlacedFXTemplate() { return OneComponent<PlacedFX>("HitFX"); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Charge, button and guards

TEST(HeroSpecialAttack, CooldownShrinksPerExtraCellWithTheReductionKeptAFraction) {
    // The expected values follow cooldown x (1 - reduction) to the power of (cells - 1), with the
    // reduction held between 0 and 1. So 1.5 counts as 1 and gives 0, while -0.5 and NaN both
    // count as 0 and leave the 10 s untouched.
    struct Case {
        float cooldown, reduction;
        int cells;
        float expected;
    } cases[] = {
        {10, 0.1f, 4, 7.29f},  // 2 x 2
        {10, 0.1f, 1, 10},     // one cell: no reduction
        {10, 0.5f, 2, 5},
        {10, 1.0f, 2, 0},
        {10, 1.5f, 3, 0},      // would go negative
        {10, -0.5f, 2, 10},    // would grow
        {10, NAN, 2, 10},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(HeroSpecialAttack::ComputeCooldown(c.cooldown, c.reduction, c.cells), c.expected, 1e-4f)
            << c.cooldown << " " << c.reduction << " " << c.cells;
}

// Follows one attack through three waves. The charge is kept as a moment of readiness: time
// between waves does not bring it closer, and each wave start moves it 2 s further away, whether
// it was partly charged or had time to spare.
TEST(HeroSpecialAttack, ChargesOnlyDuringWavesWithTwoSecondsAddedAtEachStart) {
    SpecialWorld world;
    world.stat.specialAttackCooldown = 10;
    world.stat.sizeSpecialCooldownReduction = 0.1f;
    // With no damage the attack fired below cannot kill the wave's only enemy, which would end the
    // wave before the test does.
    world.stat.baseDamage = 0;
    world.AddWaves(4);
    world.Build(Kind<AreaDamageSpecialAttack>(), {.fights = true});
    HeroSpecialAttack* special = world.Special();
    ASSERT_NE(special, nullptr);
    EXPECT_NEAR(special->cooldown, 7.29f, 1e-4f);
    auto& h = world.w.h;

    // Time before the first wave does not charge it: full 9.29 s after the wave starts.
    h.StepSeconds(20, FRAME);
    world.StartWave();
    // The attack is due 7.29 + 2 = 9.29 s after the start. StartWave has used 0.033 s, so this
    // stops at about 9.27 s, just short of it, and the next 0.06 s passes it.
    h.StepSeconds(9.24, FRAME);
    EXPECT_LT(world.Fill(), 1.0f);
    EXPECT_FALSE(special->CanPerformSpecialAttack());
    EXPECT_FALSE(world.Button()->IsReady());
    h.StepSeconds(0.06, FRAME);
    // Compared exactly, because the fill has to stop at 1 instead of growing with the surplus
    // time.
    EXPECT_EQ(world.Fill(), 1.0f);
    EXPECT_TRUE(world.Button()->IsReady()) << "the glow shows with the full charge";
    EXPECT_GT(engine::Engine::Current().tweens().ActiveCount(&world.Button()->transform()), 0) << "charged punch";

    // Fired, then the wave ends with 3 s of charge missing: the next one is full 5 s after it starts.
    ASSERT_TRUE(special->TryPerformSpecialAttack());
    // One frame lets the button see that the charge was spent and put out its glow.
    h.Step(1, FRAME);
    EXPECT_FALSE(world.Button()->IsReady()) << "fired: the glow goes with the charge";
    // Nearly 3 s of the 7.29 s are still missing when the wave ends. The 30 s pause must not
    // count, so the next wave needs about 3 + 2 = 5 s; 4.95 s plus the two frames of StartWave
    // falls just short.
    h.StepSeconds(7.29 - 3, FRAME);
    world.EndWave();
    h.StepSeconds(30, FRAME);
    world.StartWave();
    h.StepSeconds(4.95, FRAME);
    EXPECT_LT(world.Fill(), 1.0f);
    h.StepSeconds(0.07, FRAME);
    EXPECT_EQ(world.Fill(), 1.0f);

    // This wave ends 4 s after it was ready: 2 s of surplus remain, so the next one starts full,
    // without a second charged signal for the same charge.
    h.StepSeconds(4, FRAME);
    // The first punch has to be over by now, otherwise the zero expected after the next wave start
    // could not tell a repeated signal from an old one.
    EXPECT_EQ(engine::Engine::Current().tweens().ActiveCount(&world.Button()->transform()), 0);
    world.EndWave();
    world.StartWave();
    // The wave start takes 2 s from roughly 4 s of surplus, so the moment of readiness is still in
    // the past and no new charging is needed.
    EXPECT_TRUE(special->CanPerformSpecialAttack());
    EXPECT_EQ(world.Fill(), 1.0f);
    EXPECT_EQ(engine::Engine::Current().tweens().ActiveCount(&world.Button()->transform()), 0);
}

// The delay between tap and shot, and the caption's animation, must run on real time. With the
// time scale at zero the harness still advances real time, so a routine waiting on game time would
// hang here.
TEST(HeroSpecialAttackButton, FiresAfterHalfASecondOfRealTimeWhileTheGameIsPaused) {
    SpecialWorld world;
    world.AddWaves(2);
    world.Build(Kind<AreaDamageSpecialAttack>(), {.fights = true});
    auto& h = world.w.h;
    world.StartWave();
    h.StepSeconds(2.1, FRAME);  // past the wave-start delay
    EnemyPoolable* enemy = world.controller->target->poolable.Get();
    ASSERT_NE(enemy, nullptr);
    // Remembered before the pause so that the later check shows exactly one hit of 10 x 2 = 20.
    // Had the second tap also counted, the loss would be 40.
    const float health = enemy->unit->currentHealth;
    HeroSpecialAttackButton* button = world.Button();
    engine::Text& caption = *button->specialAttackText;
    const float captionY = caption.transform().position().y;

    h.SetTimeScale(0);
    h.Step(1, FRAME);
    world.Tap();
    world.Tap();  // ignored: the first tap's routine runs
    EXPECT_EQ(caption.alpha(), 1.0f);
    // At 0.45 s the half second is not over and nothing may have happened. The next 0.1 s brings
    // it to 0.55 s, after the shot.
    h.StepSeconds(0.45, FRAME);
    EXPECT_EQ(enemy->unit->currentHealth, health);
    h.StepSeconds(0.1, FRAME);
    EXPECT_FLOAT_EQ(enemy->unit->currentHealth, health - 20) << "fired once";
    // The routine has to end after firing, because a tap is ignored while it runs and the button
    // would otherwise stay dead.
    EXPECT_FALSE(button->specialAttackRoutine.IsRunning());

    // The caption rises a tenth of the screen and fades out on real time too.
    h.StepSeconds(1.0, FRAME);
    EXPECT_EQ(caption.alpha(), 0.0f);
    // The screen is 1920 high, so the caption should end 192 above where it began, give or take
    // half a unit.
    EXPECT_NEAR(caption.transform().position().y - captionY, 0.1f * engine::Screen::height(), 0.5f);
}

TEST(HeroSpecialAttackButton, ATapOnAnAttackThatIsNotReadyOnlyShakesTheButtonAlsoWhilePaused) {
    SpecialWorld world;
    // From the wave start the attack needs 2 s on top of its cooldown, so a tap right after
    // StartWave is refused.
    world.stat.specialAttackCooldown = 5;
    world.AddWaves(2);
    world.Build(Kind<AreaDamageSpecialAttack>(), {.fights = true});
    world.StartWave();
    auto& h = world.w.h;
    h.SetTimeScale(0);
    engine::Transform& t = world.Button()->transform();
    world.Tap();
    EXPECT_FALSE(world.Button()->specialAttackRoutine.IsRunning());
    h.StepSeconds(0.05, FRAME);
    // The angle is in radians and the shake swings both ways, so its size is compared and not its
    // sign.
    EXPECT_GT(std::abs(glm::eulerAngles(t.localRotation()).z), 0.01f) << "shaking";
    // The second tap comes while the button is tilted. If the new shake took that tilt as its rest
    // position, the button would end up crooked and the check for zero below would fail.
    world.Tap();  // a second refusal restarts the shake from rest
    h.StepSeconds(0.4, FRAME);
    EXPECT_NEAR(std::abs(glm::eulerAngles(t.localRotation()).z), 0.0f, 1e-4f) << "back at rest";
    EXPECT_FALSE(world.Button()->IsReady());
}

TEST(HeroSpecialAttackButton, WearsItsHerosColourAndSymbol) {
    SpecialWorld world;
    world.stat.heroColor = {0.2f, 0.4f, 0.9f, 1.0f};
    world.stat.symbolSprite = "symbol_test";
    // No wave is started here: the button exists and is dressed as soon as the hero has its
    // special attack, even while the bar is hidden.
    world.Build(Kind<AreaDamageSpecialAttack>());
    EXPECT_EQ(world.Button()->heroBadge->color(), world.stat.heroColor);
    EXPECT_EQ(world.Button()->heroSymbol->sprite(), "symbol_test");
}

TEST(HeroSpecialAttackLister, OrdersTheButtonsLeftToRightByTheirHeroesWhereverTheyArrive) {
    SpecialWorld world;
    world.Build(Kind<AreaDamageSpecialAttack>());  // its hero stands at x 50
    // Repeats by hand what Build does for the first hero, but in a scene that is already running.
    // The controller is enabled for the setup and then switched off so that these heroes do not
    // pick targets.
    auto addHero = [&](float x) {
        engine::GameObject& hero = engine::CreateGameObject("Hero");
        hero.transform().SetPosition({x, HERO_POS.y, HERO_POS.z});
        hero.AddComponent<DraggableObject>().gridSize = {2, 2};
        hero.AddComponent<HeroMergeController>();
        auto& controller = hero.AddComponent<HeroAttackController>();
        controller.statSO = &world.stat;
        controller.SetEnabled(true);
        controller.SetUpSpecialAttack();
        controller.SetEnabled(false);
        return &hero;
    };
    // The heroes arrive in the order 50, 60, 40, so neither the order of arrival nor its reverse
    // gives the expected row.
    engine::GameObject* right = addHero(60);
    addHero(40);
    world.w.h.Step(2, FRAME);
    auto order = [&] {
        std::vector<float> xs;
        // Reads the order of the children in the layout, which is what the player sees, and not
        // the lister's own vector. Each child of the holder must carry a button whose attack still
        // exists, since both pointers are used unchecked.
        for (engine::Transform* child : world.lister->specialAttackHolder->children())
            xs.push_back(child->gameObject().GetComponent<HeroSpecialAttackButton>()->GetSpecialAttack()->transform().position().x);
        return xs;
    };
    EXPECT_EQ(order(), (std::vector<float>{40, 50, 60}));

    right->transform().SetPosition({30, HERO_POS.y, HERO_POS.z});  // moved to the far left
    // A single frame is enough, so the order has to follow the heroes' current positions and not
    // just the moment a button is added.
    world.w.h.Step(1, FRAME);
    EXPECT_EQ(order(), (std::vector<float>{30, 40, 50}));
}

TEST(HeroSpecialAttack, KeepsItsChargeWhenTheTargetDiesDuringTheButtonDelay) {
    SpecialWorld world;
    world.AddWaves(2);
    world.Build(Kind<AreaDamageSpecialAttack>(), {.fights = true});
    auto& h = world.w.h;
    world.StartWave();
    h.StepSeconds(2.1, FRAME);
    HeroSpecialAttack* special = world.Special();
    // The moment of readiness stands for the charge: firing would move it on, so finding the same
    // value afterwards proves that nothing was spent.
    const double readyAt = special->specialAttackTimestamp;
    // The tap is accepted while the enemy lives and only starts the half second delay. The target
    // is checked again when the delay ends, and by then it is dead, so the routine finishes
    // without a shot.
    world.Tap();
    world.EndWave();  // the only enemy dies
    h.StepSeconds(0.6, FRAME);
    EXPECT_FALSE(world.Button()->specialAttackRoutine.IsRunning());
    EXPECT_EQ(special->specialAttackTimestamp, readyAt) << "not used up";
}

TEST(FrostMageSpecialAttack, ATargetKilledEarlierInTheFrameIsNoTarget) {
    // The template and the recipe are declared before the world, so they are destroyed after it
    // and stay valid for the pools and the attack that point at them.
    engine::Template ice = FreezeTemplate(1, 1);
    PoolRecipe iceRecipe{"Ice", 0, &ice};
    SpecialWorld world;
    world.Build(Kind<FrostMageSpecialAttack>([&](FrostMageSpecialAttack& k) {
        k.iceRecipe = &iceRecipe;
        k.freezeDuration = 3;
    }));
    EnemyPoolable* victim = world.Enemy(10);
    // A second living enemy keeps the path populated, so the refusal can only come from the chosen
    // target and not from an empty path.
    world.Enemy(20);
    world.Settle();
    world.Target(victim);
    world.w.Kill(victim);  // back in its pool, but the controller's handle still points at it

    EXPECT_FALSE(world.Special()->CanPerformSpecialAttack());
    EXPECT_FALSE(world.Special()->TryPerformSpecialAttack());
    // The stoppers are a counter on a pooled object. Freezing the enemy after it has gone back
    // would leave the count at one for whoever takes it out next.
    EXPECT_EQ(victim->movement->movementStoppers, 0) << "its next use would start frozen";
    std::vector<FreezeStatusGiver*> freezes;
    // The refusal must come before the helper is requested, or a freeze without a living owner
    // would be left in the scene.
    world.w.h.engine().FindObjectsOfType(freezes);
    EXPECT_TRUE(freezes.empty());
}

// With a cooldown of zero, progress worked out as elapsed time over cooldown would divide by zero.
// The expected answer depends on readiness alone: 0 while the wave's starting delay runs and 1
// otherwise.
TEST(HeroSpecialAttack, ProgressWithoutChargingTimeIsEmptyOrFullNeverNaN) {
    SpecialWorld world;
    world.stat.specialAttackCooldown = 10;
    world.stat.sizeSpecialCooldownReduction = 1.5f;  // kept at 1: nothing left of the cooldown
    world.AddWaves(2);
    world.Build(Kind<AreaDamageSpecialAttack>(), {.fights = true});
    HeroSpecialAttack* special = world.Special();
    EXPECT_EQ(special->cooldown, 0.0f);
    EXPECT_EQ(special->GetCooldownProgress(), 1.0f);

    world.StartWave();  // 2 s until ready
    EXPECT_EQ(special->GetCooldownProgress(), 0.0f);
    EXPECT_EQ(world.Fill(), 0.0f);
    // The wave start still adds its 2 s although the cooldown is zero. With the two frames of
    // StartWave this reaches about 2.08 s, just after the attack becomes ready.
    world.w.h.StepSeconds(2.05, FRAME);
    EXPECT_EQ(special->GetCooldownProgress(), 1.0f);
    EXPECT_EQ(world.Fill(), 1.0f);
    ASSERT_TRUE(special->TryPerformSpecialAttack());
    EXPECT_EQ(special->GetCooldownProgress(), 1.0f) << "no charging time: ready again at once";
}

TEST(HeroSpecialAttackLister, ShowsTheBarDuringWavesAndReplacesTheButtonOnAMerge) {
    SpecialWorld world;
    world.stat.specialAttackCooldown = 4;
    world.AddWaves(3);
    world.Build(Kind<AreaDamageSpecialAttack>(), {.fights = true});
    auto& h = world.w.h;
    EXPECT_EQ(world.bar->alpha(), 0.0f);
    // Hiding the bar by its alpha alone would leave invisible buttons that catch touches meant for
    // the battle, so the raycast flag must change with it.
    EXPECT_FALSE(world.bar->blocksRaycasts());
    ASSERT_EQ(world.lister->specialAttackButtons.size(), 1u);
    EXPECT_EQ(world.Button()->GetSpecialAttack(), world.Special());

    world.StartWave();
    EXPECT_EQ(world.bar->alpha(), 1.0f);
    EXPECT_TRUE(world.bar->blocksRaycasts());
    // Readiness takes at most the 4 s cooldown plus the 2 s start delay, so 6.1 s is enough for a
    // full charge.
    h.StepSeconds(6.1, FRAME);
    ASSERT_GE(world.Special()->GetCooldownProgress(), 1.0f);

    // A merge replaces the charged special attack with an empty one, and its button with a new one.
    world.controller->OnHeroMerged(&world.stat);
    // A few frames for the old button to go and its replacement to appear. They add only 0.05 s of
    // charge, far below the tenth allowed in the checks that follow.
    h.Step(3, FRAME);
    // Still one button: the old one must be removed when the new one is added, and the next check
    // ties the remaining one to the new attack.
    ASSERT_EQ(world.lister->specialAttackButtons.size(), 1u);
    EXPECT_EQ(world.Button()->GetSpecialAttack(), world.Special());
    EXPECT_LT(world.Special()->GetCooldownProgress(), 0.1f);
    EXPECT_LT(world.Fill(), 0.1f);

    world.EndWave();
    EXPECT_EQ(world.bar->alpha(), 0.0f);
    EXPECT_FALSE(world.bar->blocksRaycasts());
}

TEST(HeroSpecialAttack, FiresWithoutAHeroSpriteAndGoesAfterItsLister) {
    SpecialWorld world;
    world.Build(Kind<AreaDamageSpecialAttack>(), {.sprite = false});
    EnemyPoolable* enemy = world.Enemy(10);
    EXPECT_TRUE(world.FireAt(enemy));
    EXPECT_FLOAT_EQ(enemy->unit->currentHealth, 80);

    // Teardown order is free: the bar may go first.
    engine::Destroy(&world.lister->gameObject());
    // A frame after each removal lets the cleanup finish. When the hero goes, its special attack
    // must cope with a lister that no longer exists.
    world.w.h.Step(1, FRAME);
    engine::Destroy(world.hero);
    world.w.h.Step(1, FRAME);
    EXPECT_FALSE(world.w.h.HasLog(engine::LogType::Exception, ""));
}

// ---------------------------------------------------------------------------------------------
// Kinds and their helpers

TEST(AreaDamageSpecialAttack, HitsEveryEnemyWithAnEffectWhereEachStood) {
    engine::Template fx = PlacedFXTemplate();
    PoolRecipe fxRecipe{"HitFX", 0, &fx};
    SpecialWorld world;
    world.Build(Kind<AreaDamageSpecialAttack>([&](AreaDamageSpecialAttack& k) { k.damageFX = &fxRecipe; }));
    // The second enemy has 15 health and dies from a hit of 20, which tests that the pass over the
    // enemies survives a removal and still reaches the third.
    std::vector<EnemyPoolable*> enemies = {world.Enemy(5), world.Enemy(10, 15), world.Enemy(30)};
    world.Settle();
    world.Target(enemies[2]);
    std::vector<glm::vec3> positions;
    // Recorded before the shot, because the enemy that dies goes back to its pool and its position
    // can no longer be relied on.
    for (EnemyPoolable* e : enemies) positions.push_back(e->movement->lastPos);

    ASSERT_TRUE(world.Special()->TryPerformSpecialAttack());
    EXPECT_FLOAT_EQ(enemies[0]->unit->currentHealth, 80);
    EXPECT_FALSE(enemies[1]->unit->IsAlive());
    EXPECT_FLOAT_EQ(enemies[2]->unit->currentHealth, 80);
    ASSERT_EQ(PlacedFX::placed.size(), 3u);
    // Compares by index, so the effects must also appear in the order in which the enemies were
    // spawned.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(PlacedFX::placed[i], positions[i]);
}

// A hero whose special attack drops an area dealer: three pulses of 20 within 3 units, 0.2 s after
// landing and then every 0.5 s; back in its pool 0.3 s after the last.
struct AreaDealerWorld : SpecialWorld {
    // These members are constructed after the SpecialWorld part and before the constructor body
    // runs, and the recipe points at the template declared above it. Keep this order, since the
    // recipe needs the template's address.
    engine::Template dealer = OneComponent<AreaDamageDealer>("Dealer", [](engine::GameObject&, AreaDamageDealer& d) {
        d.damageCount = 3;
        d.damageDelay = 0.2f;
        d.damageGap = 0.5f;
        d.damageRadius = 3;
        d.disposeDelay = 0.3f;
    });
    PoolRecipe dealerRecipe{"Dealer", 0, &dealer};

    AreaDealerWorld() {
        // Build belongs in the body, because creating the attack reads dealerRecipe, which does
        // not exist yet while the base is being constructed.
        Build(::Kind<AreaDamageSpawnSpecialAttack>([this](AreaDamageSpawnSpecialAttack& k) { k.areaDamageDealer = &dealerRecipe; }));
    }
};

TEST(AreaDamageDealer, PulsesAfterTheDelayThenEveryGapInsideItsCircleOnly) {
    AreaDealerWorld world;
    EnemyPoolable* target = world.Enemy(10, 1000);
    EnemyPoolable* near = world.Enemy(12, 1000);
    // The dealer lands on the target at 10 with a radius of 3. The enemy at 12 is 2 away and
    // inside, while this one is 4 away and must stay unhurt.
    EnemyPoolable* far = world.Enemy(14, 1000);
    ASSERT_TRUE(world.FireAt(target));
    std::vector<AreaDamageDealer*> dealers;
    world.w.h.engine().FindObjectsOfType(dealers);
    ASSERT_EQ(dealers.size(), 1u);
    // The dealer is dropped at the target's recorded position, not at the hero, from whom the
    // attack is fired.
    EXPECT_EQ(dealers[0]->transform().position(), target->movement->lastPos);

    const std::vector<double> hits = world.HitTimes(target, 1.4);
    ASSERT_EQ(hits.size(), 3u);
    // The first pulse comes after the 0.2 s delay and the others a gap of 0.5 s apart: 0.2, 0.7
    // and 1.2.
    const double expected[] = {0.2, 0.7, 1.2};
    // Each pulse counts its gap from the frame it happened in, so it may lag by one frame per pulse.
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(hits[i], expected[i], 0.011 * static_cast<double>(i + 1)) << i;
    EXPECT_FLOAT_EQ(target->unit->currentHealth, 1000 - 3 * 20);
    EXPECT_FLOAT_EQ(near->unit->currentHealth, 1000 - 3 * 20);
    EXPECT_FLOAT_EQ(far->unit->currentHealth, 1000);
    // The last pulse lands at about 1.2 s and the dealer stays 0.3 s longer, so at 1.4 s it is
    // still out. The next 0.15 s brings the clock to 1.55 s, past its return even with a few
    // frames of lag.
    EXPECT_FALSE(dealers[0]->insidePool);
    world.w.h.StepSeconds(0.15, 0.01);
    EXPECT_TRUE(dealers[0]->insidePool);
}

TEST(AreaDamageDealer, APulseLateByALongFrameDelaysTheNextInsteadOfCatchingUp) {
    AreaDealerWorld world;
    EnemyPoolable* target = world.Enemy(10, 1000);
    ASSERT_TRUE(world.FireAt(target));
    engine::Harness& h = world.w.h;

    h.StepSeconds(0.25, 0.01);  // the first pulse, at 0.2 s
    EXPECT_FLOAT_EQ(target->unit->currentHealth, 980);
    // The two long frames end at 0.55 s and 0.85 s. The pulse due at 0.7 s falls inside the
    // second, and only one hit may come of it.
    h.Step(2, 0.3);  // the second, due at 0.7 s, comes with the frame ending at 0.85 s
    EXPECT_FLOAT_EQ(target->unit->currentHealth, 960);
    // This stops at 1.25 s. A timetable fixed from the landing would already have struck at 1.2 s,
    // so the unchanged 960 shows that the gap is counted from the late pulse.
    h.StepSeconds(0.4, 0.01);  // the third is one gap after that frame (1.35 s), not at 1.2 s
    EXPECT_FLOAT_EQ(target->unit->currentHealth, 960);
    h.StepSeconds(0.15, 0.01);
    EXPECT_FLOAT_EQ(target->unit->currentHealth, 940);
}

TEST(FreezeStatusGiver, HoldsForTheKindsShareOfTheDuration) {
    // The base duration is 3 s with an elite multiplier of 2 and a boss multiplier of 0.5, hence 6
    // s and 1.5 s. The ordinary enemy ignores both multipliers.
    struct Case {
        EnemyType type;
        float held;
    } cases[] = {{EnemyType::Base, 3.0f}, {EnemyType::Elite, 6.0f}, {EnemyType::Boss, 1.5f}};
    for (const Case& c : cases) {
        // A new world for each case, so that no freeze or pooled enemy carries over into the next.
        engine::Template ice = FreezeTemplate(2.0f, 0.5f);
        PoolRecipe iceRecipe{"Ice", 0, &ice};
        SpecialWorld world;
        world.Build(Kind<FrostMageSpecialAttack>([&](FrostMageSpecialAttack& k) {
            k.iceRecipe = &iceRecipe;
            k.freezeDuration = 3;
        }));
        const PoolRecipe* recipe = c.type == EnemyType::Boss    ? &world.w.bossRecipe
                                   : c.type == EnemyType::Elite ? &world.w.eliteRecipe
                                                                : &world.w.baseRecipe;
        EnemyPoolable* enemy = world.Enemy(10, 100, recipe);
        EnemyPoolable* bystander = world.Enemy(20);
        ASSERT_TRUE(world.FireAt(enemy));
        EXPECT_TRUE(enemy->movement->IsStopped());
        EXPECT_FALSE(bystander->movement->IsStopped());
        EXPECT_FLOAT_EQ(enemy->unit->currentHealth, 100) << "no damage";
        // Looks 0.05 s before the expected end and then 0.05 s after it, which pins the duration
        // within a few frames on either side.
        world.w.h.StepSeconds(c.held - 0.05, 0.01);
        EXPECT_TRUE(enemy->movement->IsStopped()) << static_cast<int>(c.type);
        world.w.h.StepSeconds(0.1, 0.01);
        EXPECT_FALSE(enemy->movement->IsStopped()) << static_cast<int>(c.type);
    }
}

TEST(FreezeStatusGiver, OverlappingFreezesEachKeepTheirDurationAndDeathEndsThem) {
    engine::Template ice = FreezeTemplate(1, 1);
    PoolRecipe iceRecipe{"Ice", 0, &ice};
    SpecialWorld world;
    world.Build(Kind<DruidSpecialAttack>([&](DruidSpecialAttack& k) {
        k.tangleRecipe = &iceRecipe;
        k.tangleDuration = 1;
    }));
    EnemyPoolable* enemy = world.Enemy(10);
    world.Settle();
    // Requested straight from the pool to get a second freeze with its own length. The pointer is
    // kept so that its return to the pool can be checked after the enemy dies.
    auto* longFreeze = world.w.pools->Request<FreezeStatusGiver>(&iceRecipe);
    longFreeze->InitializeFreeze(enemy, 3);
    world.Target(enemy);
    ASSERT_TRUE(world.Special()->TryPerformSpecialAttack());  // a 1 s tangle on top
    // The stoppers are counted and not held as a flag: the end of the 1 s tangle takes the count
    // from 2 to 1, and the enemy stays held until it reaches 0.
    EXPECT_EQ(enemy->movement->movementStoppers, 2);

    world.w.h.StepSeconds(1.1, 0.01);
    EXPECT_TRUE(enemy->movement->IsStopped()) << "the longer freeze still holds";
    world.w.Kill(enemy);
    // Death has to release a freeze that still had almost 2 s to run. Otherwise the helper would
    // stay out with a dead enemy, and that enemy's next use would begin stopped.
    EXPECT_TRUE(longFreeze->insidePool);
    EXPECT_FALSE(enemy->movement->IsStopped());
}

TEST(DruidSpecialAttack, TanglesEveryEnemyWithoutDamage) {
    engine::Template tangle = FreezeTemplate(1, 1);
    PoolRecipe tangleRecipe{"Tangle", 0, &tangle};
    SpecialWorld world;
    world.Build(Kind<DruidSpecialAttack>([&](DruidSpecialAttack& k) {
        k.tangleRecipe = &tangleRecipe;
        k.tangleDuration = 2;
    }));
    std::vector<EnemyPoolable*> enemies = {world.Enemy(5), world.Enemy(10), world.Enemy(15)};
    // The target only permits the shot; the tangle is expected on the whole path and not on the
    // target alone.
    ASSERT_TRUE(world.FireAt(enemies[0]));
    for (EnemyPoolable* e : enemies) {
        EXPECT_TRUE(e->movement->IsStopped());
        EXPECT_FLOAT_EQ(e->unit->currentHealth, 100);
    }
    world.w.h.StepSeconds(2.05, 0.01);
    for (EnemyPoolable* e : enemies) EXPECT_FALSE(e->movement->IsStopped());
}

TEST(LightningMageSpecialAttack, ChainsThroughTheEnemiesNearestTheHeroOnePerDelay) {
    // Three links allow three strikes, 0.1 s apart. The enemies are spawned in an order that
    // differs from their distance to the hero, so taking them in path order would fail the test.
    engine::Template zap = ZapTemplate(3, 0.1f);
    PoolRecipe zapRecipe{"Zap", 0, &zap};
    SpecialWorld world;
    world.Build(Kind<LightningMageSpecialAttack>([&](LightningMageSpecialAttack& k) { k.zapRecipe = &zapRecipe; }));
    // Ground distances from the hero at x 50: 52 → 5.4, 45 → 7.1, 41 → 10.3, 61 → 12.1, 70 → 20.6.
    EnemyPoolable* e41 = world.Enemy(41, 1000);
    EnemyPoolable* e45 = world.Enemy(45, 1000);
    EnemyPoolable* e52 = world.Enemy(52, 1000);
    EnemyPoolable* e61 = world.Enemy(61, 1000);
    EnemyPoolable* e70 = world.Enemy(70, 1000);
    // The chosen target is the farthest enemy and ends unhurt, which shows that the chain picks by
    // distance to the hero and uses the target only as permission to fire.
    ASSERT_TRUE(world.FireAt(e70));
    std::vector<LightningZap*> zaps;
    world.w.h.engine().FindObjectsOfType(zaps);
    ASSERT_EQ(zaps.size(), 1u);
    LightningZap& z = *zaps[0];
    EXPECT_FLOAT_EQ(e52->unit->currentHealth, 980) << "the first strike comes at once";

    // Link 1 runs from the first enemy to the second, pointing back along the chain.
    const engine::Transform& link = z.zapEffects[1]->transform();
    EXPECT_NEAR(link.position().x, 52, 1e-4f);
    EXPECT_NEAR(link.position().y, 1, 1e-4f);
    // The gap between the enemies at 52 and 45 is 7, and the link is scaled to half of it, 3.5.
    EXPECT_NEAR(link.localScale().y, 3.5f, 1e-4f);
    // The link starts at 52 and leads to 45, yet its forward axis points along +x, from the second
    // enemy back to the first. A dot product of 1 between unit vectors means the same direction.
    EXPECT_NEAR(glm::dot(link.forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-4f);

    // Game time (from the strike on e52) of the strikes on e45 and e41 and of the return.
    double hit45 = -1, hit41 = -1, returnedAt = -1;
    const double start = engine::Time::time();
    // Stops at the return to the pool, or after 60 frames (0.6 s) so that a zap that stays out
    // fails the checks below instead of looping on.
    for (int i = 0; i < 60 && returnedAt < 0; ++i) {
        world.w.h.Step(1, 0.01);
        const double t = engine::Time::time() - start;
        if (hit45 < 0 && e45->unit->currentHealth < 1000) hit45 = t;
        if (hit41 < 0 && e41->unit->currentHealth < 1000) hit41 = t;
        if (z.insidePool) returnedAt = t;
    }
    EXPECT_NEAR(hit45, 0.1, 0.011);
    EXPECT_NEAR(hit41, 0.2, 0.011);
    // The third strike falls at 0.2 s, and the zap goes back two delays later, at 0.4 s. The same
    // rule gives the 0.2 s for single strikes in the next test.
    EXPECT_NEAR(returnedAt, 0.4, 0.011);
    EXPECT_FLOAT_EQ(e45->unit->currentHealth, 980);
    EXPECT_FLOAT_EQ(e41->unit->currentHealth, 980);
    EXPECT_FLOAT_EQ(e61->unit->currentHealth, 1000);
    EXPECT_FLOAT_EQ(e70->unit->currentHealth, 1000);
    // Checked again at the end, because the chain must not come back to an enemy it has already
    // struck.
    EXPECT_FLOAT_EQ(e52->unit->currentHealth, 980);
}

TEST(LightningZap, ShortChainsAndDegenerateLinks) {
    // The number of strikes is the smaller of effects and enemies. Three effects with one enemy
    // and one effect with three enemies both strike once and return after two delays of 0.1 s;
    // with no effects the zap goes back at once and strikes nobody.
    struct Case {
        int effects;
        int enemies;
        double returnAfter;  // seconds; 0: at once
    } cases[] = {{3, 1, 0.2}, {1, 3, 0.2}, {0, 2, 0.0}};
    for (const Case& c : cases) {
        engine::Template zap = ZapTemplate(c.effects, 0.1f);
        PoolRecipe zapRecipe{"Zap", 0, &zap};
        SpecialWorld world;
        world.Build(Kind<LightningMageSpecialAttack>([&](LightningMageSpecialAttack& k) { k.zapRecipe = &zapRecipe; }));
        std::vector<EnemyPoolable*> enemies;
        for (int i = 0; i < c.enemies; ++i) enemies.push_back(world.Enemy(10.0f + 5.0f * i));
        world.Settle();
        // Dropped right on the first enemy: the first link has no length.
        const glm::vec3 at = enemies[0]->movement->lastPos;
        auto* z = world.w.pools->Request<LightningZap>(&zapRecipe, at, NO_ROTATION);
        std::vector<glm::vec3> scales;
        // The scales are saved before the zap starts, as the link of zero length is expected to
        // keep its own.
        for (const auto& e : z->zapEffects) scales.push_back(e->transform().localScale());
        z->InitializeZap(7, glm::vec4(1, 0, 0, 1));
        if (!z->zapEffects.empty()) {
            EXPECT_EQ(z->zapEffects[0]->transform().localScale(), scales[0]) << "zero-length link left alone";
            // Turning a zero vector into a direction divides by its length and gives NaN, which
            // would spread through the transform. The link must skip that step.
            EXPECT_FALSE(std::isnan(glm::length(z->zapEffects[0]->transform().rotation())));
        }
        if (c.returnAfter == 0) {
            EXPECT_TRUE(z->insidePool) << c.effects << " effects";
            continue;
        }
        world.w.h.StepSeconds(c.returnAfter - 0.02, 0.01);
        EXPECT_FALSE(z->insidePool) << c.effects << " effects";
        world.w.h.StepSeconds(0.04, 0.01);
        EXPECT_TRUE(z->insidePool) << c.effects << " effects";
        // The damage passed in is 7, so 100 becomes 93. A chain that reused its spare links on the
        // same enemy would take off more.
        EXPECT_FLOAT_EQ(enemies[0]->unit->currentHealth, 93) << "hit once";
        for (size_t i = 1; i < enemies.size(); ++i) EXPECT_FLOAT_EQ(enemies[i]->unit->currentHealth, 100);
    }
}

TEST(TargetChaserBulletSpawnSpecialAttack, SendsAChaserToEveryEnemyThatStrikesAfterItsDelay) {
    engine::Template chaser = ChaserTemplate(0.3f, 1.0f);
    PoolRecipe chaserRecipe{"Chaser", 0, &chaser};
    SpecialWorld world;
    world.Build(Kind<TargetChaserBulletSpawnSpecialAttack>([&](TargetChaserBulletSpawnSpecialAttack& k) {
        k.chaserBullet = &chaserRecipe;
    }));
    std::vector<EnemyPoolable*> enemies = {world.Enemy(5), world.Enemy(10), world.Enemy(15)};
    ASSERT_TRUE(world.FireAt(enemies[1]));
    // The delay is 0.3 s, so at 0.25 s nobody may be hurt yet, and at 0.35 s each of the three
    // enemies must have lost exactly one hit.
    world.w.h.StepSeconds(0.25, 0.01);
    for (EnemyPoolable* e : enemies) EXPECT_FLOAT_EQ(e->unit->currentHealth, 100);
    world.w.h.StepSeconds(0.1, 0.01);
    for (EnemyPoolable* e : enemies) EXPECT_FLOAT_EQ(e->unit->currentHealth, 80);
}

TEST(ProjectileSpawnSpecialAttack, FiresAtTheEnemyNearestTheHeroNotAtItsTarget) {
    engine::Template bullet = BulletTemplate();
    PoolRecipe bulletRecipe{"SpecialBullet", 0, &bullet};
    SpecialWorld world;
    world.Build(Kind<ProjectileSpawnSpecialAttack>([&](ProjectileSpawnSpecialAttack& k) {
        k.projectileRecipe = &bulletRecipe;
        k.projectileSpeed = 20;
        // Without bounces the bullet ends at the first enemy it touches, so the second enemy's
        // health cannot be lowered by a rebound.
        k.projectileBounce = 0;
    }));
    // It is about 5.1 from the hero (1 along the path, 5 beside it), and a bullet at speed 20 gets
    // there in roughly a quarter of a second, well within the second stepped below.
    EnemyPoolable* nearest = world.Enemy(49);
    EnemyPoolable* target = world.Enemy(80);
    ASSERT_TRUE(world.FireAt(target));
    world.w.h.StepSeconds(1.0, 0.01);
    EXPECT_FLOAT_EQ(nearest->unit->currentHealth, 80);
    EXPECT_FLOAT_EQ(target->unit->currentHealth, 100);
}

TEST(HeroMissile, MeteorAndSlingStoneLandOnTheTargetInTheHerosColour) {
    enum class Which { Meteor, Sling };
    // The two attacks share one missile and differ in where it starts: the meteor above the target
    // by its offset, the sling stone at the hero. Impact time, damage and colour are expected to
    // be the same.
    for (Which which : {Which::Meteor, Which::Sling}) {
        engine::Template missile = MissileTemplate(2, 0.5f);
        PoolRecipe missileRecipe{"Missile", 0, &missile};
        SpecialWorld world;
        world.stat.bulletColor = {1, 0.5f, 0, 1};
        if (which == Which::Meteor)
            world.Build(Kind<FireMageSpecialAttack>([&](FireMageSpecialAttack& k) {
                k.meteorRecipe = &missileRecipe;
                k.meteorSpawnOffset = {0, 8, 0};
            }));
        else
            world.Build(Kind<ShooterSlingSpecialAttack>([&](ShooterSlingSpecialAttack& k) { k.slingRecipe = &missileRecipe; }));
        EnemyPoolable* target = world.Enemy(20);
        EnemyPoolable* bystander = world.Enemy(40);
        ASSERT_TRUE(world.FireAt(target));
        std::vector<HeroMissile*> missiles;
        world.w.h.engine().FindObjectsOfType(missiles);
        ASSERT_EQ(missiles.size(), 1u);
        const glm::vec3 start = missiles[0]->transform().position();
        if (which == Which::Meteor) EXPECT_EQ(start, target->movement->lastPos + glm::vec3(0, 8, 0));
        else EXPECT_EQ(start, HERO_POS);
        EXPECT_EQ(missiles[0]->damageColor, world.stat.bulletColor);

        // The flight takes 0.5 s from either start, so the target is unhurt at 0.45 s and hit at
        // 0.55 s. The bystander is 20 away, far outside the radius of 2.
        world.w.h.StepSeconds(0.45, 0.01);
        EXPECT_FLOAT_EQ(target->unit->currentHealth, 100);
        world.w.h.StepSeconds(0.1, 0.01);
        EXPECT_FLOAT_EQ(target->unit->currentHealth, 80);
        EXPECT_FLOAT_EQ(bystander->unit->currentHealth, 100);
    }
}

// ---------------------------------------------------------------------------------------------
// Damage statistics

TEST(DamageStatistics, EveryKindsHitsGoToItsHeroTypeAndMergeLevelAndAddUpToTheHealthTaken) {
    // These templates and recipes are declared outside the loop, so they outlive the world of each
    // case, and the case lambdas can capture them by reference.
    engine::Template bullet = BulletTemplate();
    PoolRecipe bulletRecipe{"SpecialBullet", 0, &bullet};
    engine::Template fx = PlacedFXTemplate();
    PoolRecipe fxRecipe{"HitFX", 0, &fx};
    engine::Template dealer = OneComponent<AreaDamageDealer>("Dealer", [](engine::GameObject&, AreaDamageDealer& d) {
        d.damageCount = 3;
        d.damageGap = 0.3f;
        // The enemies stand at 45, 48 and 52 and the first is the target, so the farthest is 7
        // away and a radius of 8 reaches all three. The missile below uses the same radius for the
        // same reason.
        d.damageRadius = 8;
    });
    PoolRecipe dealerRecipe{"Dealer", 0, &dealer};
    engine::Template chaser = ChaserTemplate(0.3f, 1.0f);
    PoolRecipe chaserRecipe{"Chaser", 0, &chaser};
    engine::Template zap = ZapTemplate(3, 0.1f);
    PoolRecipe zapRecipe{"Zap", 0, &zap};
    engine::Template missile = MissileTemplate(8, 0.5f);
    PoolRecipe missileRecipe{"Missile", 0, &missile};
    engine::Template freeze = FreezeTemplate(1, 1);
    PoolRecipe freezeRecipe{"Freeze", 0, &freeze};

    struct Case {
        const char* name;
        // A function and not a finished template, so the attack's template is made only when its
        // own case runs and can then be moved into Build.
        std::function<engine::Template()> kind;
        int mergeLevel;
        bool ownShots;  // the hero's ordinary bullets during a wave, instead of its special attack
        bool damages;
    };
    const Case cases[] = {
        {"shots", [&] { return Kind<FrostMageSpecialAttack>([&](auto& k) { k.iceRecipe = &freezeRecipe; }); }, 1,
         true, true},
        {"bouncing bullet", [&] { return Kind<ProjectileSpawnSpecialAttack>([&](auto& k) {
             k.projectileRecipe = &bulletRecipe;
             k.projectileSpeed = 40;
             k.projectileBounce = 3;
         }); }, 0, false, true},
        {"area", [&] { return Kind<AreaDamageSpecialAttack>([&](auto& k) { k.damageFX = &fxRecipe; }); }, 2, false, true},
        {"area dealer", [&] { return Kind<AreaDamageSpawnSpecialAttack>([&](auto& k) { k.areaDamageDealer = &dealerRecipe; }); },
         3, false, true},
        {"chasers", [&] { return Kind<TargetChaserBulletSpawnSpecialAttack>([&](auto& k) { k.chaserBullet = &chaserRecipe; }); },
         1, false, true},
        {"zap", [&] { return Kind<LightningMageSpecialAttack>([&](auto& k) { k.zapRecipe = &zapRecipe; }); }, 0, false, true},
        {"meteor", [&] { return Kind<FireMageSpecialAttack>([&](auto& k) { k.meteorRecipe = &missileRecipe; }); }, 2, false,
         true},
        {"sling", [&] { return Kind<ShooterSlingSpecialAttack>([&](auto& k) { k.slingRecipe = &missileRecipe; }); }, 0, false,
         true},
        {"freeze", [&] { return Kind<FrostMageSpecialAttack>([&](auto& k) {
             k.iceRecipe = &freezeRecipe;
             k.freezeDuration = 1;
         }); }, 1, false, false},
        {"tangle", [&] { return Kind<DruidSpecialAttack>([&](auto& k) {
             k.tangleRecipe = &freezeRecipe;
             k.tangleDuration = 1;
         }); }, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpecialWorld world;
        // Local to the case and used only when the hero fires its own shots, where the stat's
        // bullet recipe points at it.
        engine::Template shotTemplate = BulletTemplate();
        if (c.ownShots) {
            world.stat.fireRate = 4;
            world.stat.bulletSpeed = 40;
            world.stat.bulletRecipe = PoolRecipe{"Bullet", 4, &shotTemplate};
            world.AddWaves(1);
        }
        // With own shots the controller stays on and chooses targets itself. In the other cases it
        // is off and the test fires the special attack, so no ordinary bullets mix into the
        // totals.
        world.Build(c.kind(), {.fights = c.ownShots, .mergeLevel = c.mergeLevel});
        // Two sturdy enemies and one that a single hit kills with health to spare (only what it
        // had left counts).
        std::vector<EnemyPoolable*> enemies = {world.Enemy(45, 300), world.Enemy(48, 5), world.Enemy(52, 300)};
        std::vector<float> before;
        if (c.ownShots) {
            world.StartWave();
            // The started wave brings an enemy that the test did not spawn. It has to join the
            // list, or damage dealt to it would be in the statistics but missing from the sum of
            // health taken.
            for (EnemyPoolable* e : world.w.path->GetAllEnemies())
                if (std::find(enemies.begin(), enemies.end(), e) == enemies.end()) enemies.push_back(e);
            // Read two frames into the wave, before any hit: the nearest enemy is about 5.4 away,
            // and a bullet at speed 40 needs more than 0.1 s to reach it.
            for (EnemyPoolable* e : enemies) before.push_back(e->unit->currentHealth);
            // Three seconds cover the slowest of the cases, including their delays, repeated
            // pulses and bounces.
            world.w.h.StepSeconds(3, 0.01);
        } else {
            world.Settle();
            for (EnemyPoolable* e : enemies) before.push_back(e->unit->currentHealth);
            world.Target(enemies[0]);
            ASSERT_TRUE(world.Special()->TryPerformSpecialAttack());
            world.w.h.StepSeconds(3, 0.01);
        }
        // Negative health counts as zero, so a hit of 20 on the enemy with 5 health adds 5. The
        // statistics must count in the same way for the totals to agree.
        double taken = 0;
        for (size_t i = 0; i < enemies.size(); ++i)
            taken += before[i] - std::max(0.0f, enemies[i]->unit->currentHealth);

        const DamageStatistics& stats = *DamageStatistics::Instance();
        EXPECT_NEAR(stats.TotalDamage(), taken, 1e-3);
        // Freeze and tangle must take no health at all, while the other cases must take some;
        // without this check a case in which nothing was hit would pass with zero on both sides.
        EXPECT_EQ(taken > 0, c.damages);
        // The retired damage is added to that of the listed heroes, so that the sum matches the
        // total even when some damage no longer belongs to a row.
        double perHero = stats.RetiredDamage();
        for (const DamageStatistics::HeroRow& row : stats.Heroes()) perHero += row.levelDamage;
        EXPECT_NEAR(perHero, stats.TotalDamage(), 1e-6);
        if (!c.damages) {
            // An attack that does no damage must not leave an entry with zero in the list of
            // types.
            EXPECT_TRUE(stats.Types().empty());
            continue;
        }
        // One hero fought, so one row is expected for it. A helper that lost track of its owner on
        // the way to the enemy would show up here as a missing or a second row.
        ASSERT_EQ(stats.Heroes().size(), 1u);
        const DamageStatistics::HeroRow& row = stats.Heroes()[0];
        EXPECT_EQ(row.heroType, &world.stat);
        EXPECT_EQ(row.mergeLevel, c.mergeLevel);
        EXPECT_NEAR(row.waveDamage, row.levelDamage, 1e-6) << "one wave (or none) so far";
        ASSERT_EQ(stats.Types().size(), 1u);
        EXPECT_EQ(stats.Types()[0].heroType, &world.stat);
        // The whole amount has to stand under the hero's own merge level, which serves as the
        // index. The cases use levels 0 to 3, so damage booked under a fixed level would be
        // noticed.
        EXPECT_NEAR(stats.Types()[0].byMergeLevel[static_cast<size_t>(c.mergeLevel)], taken, 1e-3);
    }
}
