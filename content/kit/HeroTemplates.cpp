// Templates of the hero types.
#include "content/kit/HeroTemplates.h"

#include <algorithm>
#include <memory>

#include "content/kit/BattleEffects.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/ParticlePoolable.h"
#include "heroes/AreaDamageDealer.h"
#include "heroes/AreaDamageSpawnSpecialAttack.h"
#include "heroes/AreaDamageSpecialAttack.h"
#include "heroes/DraggableObject.h"
#include "heroes/DruidSpecialAttack.h"
#include "heroes/FireMageSpecialAttack.h"
#include "heroes/FootprintOutline.h"
#include "heroes/FreezeStatusGiver.h"
#include "heroes/FrostMageSpecialAttack.h"
#include "heroes/HeroAnimator.h"
#include "heroes/HeroAttackController.h"
#include "heroes/HeroBullet.h"
#include "heroes/HeroMergeController.h"
#include "heroes/HeroMergeFeedback.h"
#include "heroes/HeroTypeLook.h"
#include "heroes/HeroMissile.h"
#include "heroes/HeroOrientationController.h"
#include "heroes/HeroSpecialAttack.h"
#include "heroes/LightningMageSpecialAttack.h"
#include "heroes/LightningZap.h"
#include "heroes/GridController.h"
#include "heroes/MergeLevelIndicator.h"
#include "heroes/ProjectileSpawnSpecialAttack.h"
#include "heroes/ShooterSlingSpecialAttack.h"
#include "heroes/TargetChaserBullet.h"
#include "heroes/TargetChaserBulletSpawnSpecialAttack.h"

namespace game {

namespace {

// Turns a filled-in hero record into four templates: the hero, its bullet, its special attack and
// the effect that attack pools. BuildHeroTemplates only stores builders and links the record's
// parts by address; the objects are made later, when a template runs and reads the record as it is
// then. The special attack holds a pointer to a pool recipe, which in turn points to the template
// of the effect or bullet. The special and effect builders switch on the same attack kind, so a
// change to one kind's components usually concerns both.
constexpr float CELL = 2.0f;  // world size of a grid cell
// Used for the effect of every hero kind, while bullets take their pool size from the kind itself.
constexpr int EFFECT_POOL = 6;

// Neither starts by itself nor repeats: something else has to play it. Emission and particle
// settings keep their defaults unless the caller changes them.
engine::ParticleEffect& AddQuietEffect(engine::GameObject& object, float seconds) {
    auto& effect = object.AddComponent<engine::ParticleEffect>();
    effect.main.playOnAwake = false;
    effect.main.loop = false;
    effect.main.duration = seconds;
    return effect;
}

// The flash of a bullet or missile where it lands: on the projectile, so it is pooled with it.
engine::ParticleEffect& AddExplosion(engine::Transform& parent, glm::vec4 color, int count) {
    // The short duration only has to cover the burst at time 0; the sparks themselves live up to
    // 0.35 seconds.
    auto& fx = AddQuietEffect(engine::CreateGameObject("ExplosionFX", &parent), 0.1f);
    fx.main.startLifetime = {0.15f, 0.35f};
    fx.main.startSpeed = {1.5f, 4.0f};
    fx.main.startSize = {0.15f, 0.35f};
    fx.main.startColor = color;
    fx.main.maxParticles = count;
    // The projectile flies on (bounces) or waits hidden for its return: the sparks stay put.
    fx.main.simulationSpace = engine::ParticleSimulationSpace::World;
    // With no steady rate the burst is the only source, so one play gives `count` sparks, which is
    // also the particle limit.
    fx.emission.rateOverTime = 0.0f;
    fx.emission.bursts = {{0.0f, count}};
    return fx;
}

// The sound a special attack makes when it fires.
ClipTag SpecialSoundOf(SpecialAttackKind kind) {
    // There is no default case, so a kind without a line of its own ends at None below.
    switch (kind) {
        case SpecialAttackKind::FrostMage: return ClipTag::Freeze;
        case SpecialAttackKind::LightningMage: return ClipTag::Lightning;
        case SpecialAttackKind::ShooterSling: return ClipTag::RockThrow;
        case SpecialAttackKind::ProjectileSpawn:
        case SpecialAttackKind::TargetChaserSpawn: return ClipTag::ArrowShoot;
        case SpecialAttackKind::Druid: return ClipTag::SlowDebuff;
        case SpecialAttackKind::FireMage:
        case SpecialAttackKind::AreaDamageSpawn:
        case SpecialAttackKind::AreaDamage: return ClipTag::MeteorExplosion;
    }
    return ClipTag::None;
}

// The sound of a missile landing: a meteor explodes, a slung stone thuds.
ClipTag MissileHitSoundOf(SpecialAttackKind kind) {
    // Called only for the two kinds that build a missile, so everything but the meteor can count
    // as the stone.
    return kind == SpecialAttackKind::FireMage ? ClipTag::MeteorExplosion : ClipTag::RockThrow;
}

// Made once per kind and kept in its stat, so all heroes built from that kind share the one
// controller; it is handed out as const for that reason.
std::shared_ptr<const engine::AnimatorController> HeroAnimations(const std::string& name) {
    auto controller = std::make_shared<engine::AnimatorController>(name + " animations");
    controller->AddState("Idle", 1.0f, true);
    controller->AddState("Attack", 0.3f, false, "Idle");
    return controller;
}

// The parent must not be null, since the mesh takes its name from it. Every call makes a new mesh
// with the colour set in its part, so bodies share no mesh data.
engine::GameObject& AddBody(engine::Transform* parent, engine::PrimitiveShape shape, glm::vec4 color, glm::vec3 scale) {
    engine::GameObject& body = engine::CreateGameObject("Body", parent);
    auto mesh = std::make_shared<engine::Mesh>(parent->gameObject().name() + " body");
    mesh->AddPart(shape, glm::vec3(0.0f), scale, color);
    body.AddComponent<engine::MeshFilter>(std::move(mesh));
    body.AddComponent<engine::MeshRenderer>();
    return body;
}

// Builds the hero as a root with separate children for what turns (Model), what stays upright
// (Symbol, MergeStars) and what marks the cells (Indicator). The components on the root are then
// given pointers into this same tree, so each hero built is wired to its own parts.
engine::GameObject& BuildHero(engine::Transform* parent, const HeroKind& kind) {
    const glm::ivec2 size = kind.stat.heroGridSize;
    engine::GameObject& hero = engine::CreateGameObject(kind.name, parent);
    hero.SetLayer(2);  // "Ignore Raycast": the ray carrying a dragged hero passes through it
    // Stays 0.2 inside the footprint on every side, so heroes on neighbouring cells do not touch:
    // one cell gives 1.6, two give 3.6.
    hero.AddComponent<engine::BoxCollider>(glm::vec3(CELL * size.x - 0.4f, 2.0f, CELL * size.y - 0.4f));
    engine::GameObject& model = engine::CreateGameObject("Model", &hero.transform());
    model.transform().SetLocalPosition({0, 0.5f, 0});
    // Only the shorter side counts, so a long hero does not bulge over its narrow side: 1x1 and
    // 2x1 both give 0.7, 2x2 gives 1.0.
    const float girth = 0.7f + 0.3f * static_cast<float>(std::min(size.x, size.y) - 1);
    // Built white: HeroTypeLook tints it with the type's colour, which a merge may change.
    engine::GameObject& body = AddBody(&model.transform(), kind.look.shape, glm::vec4(1.0f), glm::vec3(girth, 1.0f, girth));
    body.AddComponent<HeroMergeFeedback>();
    // The attack animation plays on the turning model; a merge swaps in the new type's set.
    model.AddComponent<engine::Animator>().SetController(kind.stat.animator);
    model.AddComponent<HeroAnimator>();
    // On the hero, not its turning model, and tilted towards the board camera above and behind.
    engine::GameObject& symbol = engine::CreateGameObject("Symbol", &hero.transform());
    // Measured from the hero's root, so it does not add to the model's own lift of 0.5.
    symbol.transform().SetLocalPosition({0, 1.9f, 0});
    symbol.transform().SetLocalRotation(glm::angleAxis(glm::radians(60.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    auto& symbolSprite = symbol.AddComponent<engine::SpriteRenderer>();
    symbolSprite.sprite = kind.look.symbol;
    // Dark, so the glyph reads over the light cells as well as over the body.
    symbolSprite.color = glm::vec4(0.12f, 0.12f, 0.18f, 1.0f);
    symbolSprite.size = glm::vec2(1.5f);

    engine::GameObject& indicator = engine::CreateGameObject("Indicator", &hero.transform());
    indicator.transform().SetLocalPosition({0, DraggableObject::INDICATOR_HEIGHT, 0});
    // The drop ghost: a flat tile over the footprint's cells, tinted by the drag manager while the
    // hero is carried; clear while the hero rests.
    engine::GameObject& ghost = engine::CreateGameObject("Ghost", &indicator.transform());
    ghost.transform().SetLocalPosition({0, 0.14f, 0});  // above the cell slabs and the locks' covers
    // The quarter turn about x lays the upright sprite flat, and its height then runs along z.
    // That is why the footprint's y, which is a depth on the board, sets the sprite's height
    // below.
    ghost.transform().SetLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    auto& ghostSprite = ghost.AddComponent<engine::SpriteRenderer>();
    ghostSprite.sprite = "white";
    ghostSprite.color = glm::vec4(0.0f);
    // Leaves a margin of 0.1 on each side, so the tile ends just inside the outer edge of its
    // cells.
    ghostSprite.size = glm::vec2(GridController::GRID_CELL_SCALE * static_cast<float>(size.x) - 0.2f,
                                 GridController::GRID_CELL_SCALE * static_cast<float>(size.y) - 0.2f);
    auto& draggable = hero.AddComponent<DraggableObject>();
    draggable.gridSize = size;
    // The drag component gets the model and the indicator separately, so the carried body and the
    // mark on the board can be placed apart from each other.
    draggable.mesh = &model.transform();
    draggable.gridIndicator = &indicator.transform();
    // Each covered cell outlined in the hero's colour, on the cells under it.
    auto& outline = hero.AddComponent<FootprintOutline>();
    // The look's own alpha is dropped here in favour of outlineAlpha.
    outline.color = glm::vec4(glm::vec3(kind.look.color), kind.look.outlineAlpha);
    outline.width = kind.look.outlineWidth;
    hero.AddComponent<HeroMergeController>().mergeInfoTextRecipe = &MergeTextRecipe();
    auto& typeLook = hero.AddComponent<HeroTypeLook>();
    // The body and symbol are assigned before Show, so that the first look has a renderer and a
    // sprite to go to.
    typeLook.body = body.GetComponent<engine::MeshRenderer>();
    typeLook.symbol = &symbolSprite;
    // The hero keeps working with addresses inside the kind, here and in the attack controller, so
    // the kind has to outlive every hero built from it.
    typeLook.Show(&kind.stat);
    hero.AddComponent<HeroOrientationController>().mesh = &model.transform();
    hero.AddComponent<HeroAttackController>().statSO = &kind.stat;

    // Above the symbol, tilted towards the camera as it is, and sized so that four stars span about one
    // cell: countable at a glance without reaching over a neighbour's.
    engine::GameObject& stars = engine::CreateGameObject("MergeStars", &hero.transform());
    stars.transform().SetLocalPosition({0, 2.8f, 0});
    stars.transform().SetLocalRotation(glm::angleAxis(glm::radians(60.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    // One star per level from 0 to the top level: four at level 3.
    constexpr int STARS = HeroMergeController::MAX_MERGE_LEVEL + 1;
    constexpr float STAR_SIZE = 0.75f;
    constexpr float STAR_STEP = 0.55f;  // the points interlock a little: the row stays about one cell wide
    for (int i = 0; i < STARS; ++i) {
        engine::GameObject& star = engine::CreateGameObject("Star" + std::to_string(i), &stars.transform());
        // Centres the row on the hero for any number of stars: four stand at −0.825, −0.275, 0.275
        // and 0.825, and with their size the row is 2.4 wide.
        star.transform().SetLocalPosition({STAR_STEP * (static_cast<float>(i) - 0.5f * (STARS - 1)), 0, 0});
        auto& starSprite = star.AddComponent<engine::SpriteRenderer>();
        starSprite.sprite = "star";
        starSprite.size = glm::vec2(STAR_SIZE);
    }
    // Added after the loop, so the stars are already children of this object; no pointers to them
    // are handed over.
    stars.AddComponent<MergeLevelIndicator>();
    return hero;
}

// The root carries the trigger collider and the bullet logic. The body and the explosion are
// separate children, so the body can be hidden while the sparks still show.
engine::GameObject& BuildBullet(engine::Transform* parent, const HeroKind& kind) {
    engine::GameObject& root = engine::CreateGameObject(kind.name + "Bullet", parent);
    root.AddComponent<engine::SphereCollider>(0.3f).SetIsTrigger(true);
    auto& bullet = root.AddComponent<HeroBullet>();
    bullet.mesh = &AddBody(&root.transform(), engine::PrimitiveShape::Sphere, kind.look.color, glm::vec3(0.3f)).transform();
    bullet.explosionFX = &AddExplosion(root.transform(), kind.look.color, 8);
    return root;
}

// Builds one pooled copy of what the special attack sends out. The component added here is what
// the attack set up in BuildSpecial works with, so the two switches have to agree for each kind.
engine::GameObject& BuildEffect(engine::Transform* parent, const HeroKind& kind) {
    engine::GameObject& root = engine::CreateGameObject(kind.name + "Effect", parent);
    const SpecialAttackTuning& t = kind.tuning;
    switch (kind.special) {
        case SpecialAttackKind::AreaDamageSpawn: {
            auto& area = root.AddComponent<AreaDamageDealer>();
            area.damageCount = t.count;
            area.damageRadius = t.radius;
            break;
        }
        case SpecialAttackKind::AreaDamage: {
            // A flash on each enemy hit: plays when taken from the pool, goes back when done.
            auto& flash = AddQuietEffect(root, 0.5f);
            flash.main.startLifetime = {0.2f, 0.4f};
            flash.main.startSpeed = {1.0f, 3.0f};
            flash.main.startColor = kind.look.color;
            flash.emission.bursts = {{0.0f, 12}};
            root.AddComponent<ParticlePoolable>();
            break;
        }
        case SpecialAttackKind::Druid:
        // Both kinds share one status object. How long it holds is not set here: BuildSpecial
        // gives tuning.duration to the attack instead.
        case SpecialAttackKind::FrostMage:
            root.AddComponent<FreezeStatusGiver>();
            break;
        case SpecialAttackKind::FireMage:
        case SpecialAttackKind::ShooterSling: {
            auto& missile = root.AddComponent<HeroMissile>();
            missile.damageRadius = t.radius;
            // For missiles the tuning's duration is flight time, while the freezing and tangling
            // kinds read the same field as the length of the hold.
            missile.targetReachDuration = t.duration;
            // Only the slung stone gets a jump; the meteor's is zero.
            missile.jumpAmount = kind.special == SpecialAttackKind::ShooterSling ? 2.0f : 0.0f;
            missile.mesh = &AddBody(&root.transform(), engine::PrimitiveShape::Sphere, kind.look.color, glm::vec3(0.5f))
                                .transform();
            missile.explosionFX = &AddExplosion(root.transform(), kind.look.color, 20);
            missile.hitSound = MissileHitSoundOf(kind.special);
            break;
        }
        case SpecialAttackKind::LightningMage:
            root.AddComponent<LightningZap>();
            // One effect object per link, made in advance: a count of 3 gives Link0 to Link2, and
            // a count of zero gives none.
            for (int i = 0; i < t.count; ++i)
                AddQuietEffect(engine::CreateGameObject("Link" + std::to_string(i), &root.transform()), 0.3f);
            break;
        case SpecialAttackKind::ProjectileSpawn:
            return root;  // fires the hero's own bullets
        case SpecialAttackKind::TargetChaserSpawn: {
            auto& chaser = root.AddComponent<TargetChaserBullet>();
            // The effect sits on the root itself, not on a child, so it goes wherever the chaser
            // goes.
            chaser.bulletFX = &AddQuietEffect(root, 0.5f);
            break;
        }
    }
    return root;
}

// Builds the attack object that a hero fires from. It holds no effect objects of its own apart
// from the fire mage's FireFX, only the address of the recipe they are pooled by.
engine::GameObject& BuildSpecial(engine::Transform* parent, const HeroKind& kind) {
    engine::GameObject& root = engine::CreateGameObject(kind.name + "Special", parent);
    const PoolRecipe* effect = &kind.effectRecipe;
    switch (kind.special) {
        case SpecialAttackKind::AreaDamageSpawn:
            root.AddComponent<AreaDamageSpawnSpecialAttack>().areaDamageDealer = effect;
            break;
        case SpecialAttackKind::AreaDamage:
            root.AddComponent<AreaDamageSpecialAttack>().damageFX = effect;
            break;
        case SpecialAttackKind::Druid: {
            auto& druid = root.AddComponent<DruidSpecialAttack>();
            druid.tangleDuration = kind.tuning.duration;
            druid.tangleRecipe = effect;
            break;
        }
        case SpecialAttackKind::FireMage: {
            auto& fire = root.AddComponent<FireMageSpecialAttack>();
            fire.meteorRecipe = effect;
            // This one belongs to the attack itself and is built along with it, whereas the meteor
            // comes from the pool.
            fire.fireFX = &AddQuietEffect(engine::CreateGameObject("FireFX", &root.transform()), 0.5f);
            break;
        }
        case SpecialAttackKind::FrostMage: {
            auto& frost = root.AddComponent<FrostMageSpecialAttack>();
            frost.freezeDuration = kind.tuning.duration;
            frost.iceRecipe = effect;
            break;
        }
        case SpecialAttackKind::LightningMage:
            root.AddComponent<LightningMageSpecialAttack>().zapRecipe = effect;
            break;
        case SpecialAttackKind::ProjectileSpawn: {
            auto& spawn = root.AddComponent<ProjectileSpawnSpecialAttack>();
            spawn.projectileBounce = kind.tuning.count;
            spawn.projectileSpeed = kind.stat.bulletSpeed;
            // The effect recipe is left aside here: this attack takes the hero's ordinary bullets,
            // with the stat's speed, and reads the tuning's count as bounces.
            spawn.projectileRecipe = &kind.stat.bulletRecipe;
            break;
        }
        case SpecialAttackKind::ShooterSling:
            root.AddComponent<ShooterSlingSpecialAttack>().slingRecipe = effect;
            break;
        case SpecialAttackKind::TargetChaserSpawn:
            root.AddComponent<TargetChaserBulletSpawnSpecialAttack>().chaserBullet = effect;
            break;
    }
    // Looked up by the base class, so whichever attack the switch added gets its sound in this one
    // place.
    if (auto* special = root.GetComponent<HeroSpecialAttack>()) special->soundEffect = SpecialSoundOf(kind.special);
    return root;
}

}  // namespace

// The default also takes in kinds that send no projectile of their own, such as Druid, so
// HomingBullet does not prove that the special attack shoots.
ProjectileKind ProjectileOf(SpecialAttackKind kind) {
    switch (kind) {
        case SpecialAttackKind::FireMage:
        case SpecialAttackKind::ShooterSling: return ProjectileKind::LobbedMissile;
        case SpecialAttackKind::TargetChaserSpawn: return ProjectileKind::Chaser;
        default: return ProjectileKind::HomingBullet;
    }
}

// The name, look, attack kind, tuning, pool size and the stat's own numbers must be filled in
// before this call, because names, colours and the pool size are passed on here. Tuning is
// different: the builders read it from the kind each time they run.
void BuildHeroTemplates(HeroKind& kind) {
    const HeroKind* k = &kind;
    // The builders capture the kind's address and not a copy, which is what ties them to its place
    // in memory.
    kind.heroTemplate = {kind.name, [k](engine::Transform* p) -> engine::GameObject& { return BuildHero(p, *k); }};
    kind.bulletTemplate = {kind.name + "Bullet", [k](engine::Transform* p) -> engine::GameObject& { return BuildBullet(p, *k); }};
    kind.specialTemplate = {kind.name + "Special", [k](engine::Transform* p) -> engine::GameObject& { return BuildSpecial(p, *k); }};
    kind.effectTemplate = {kind.name + "Effect", [k](engine::Transform* p) -> engine::GameObject& { return BuildEffect(p, *k); }};
    kind.stat.name = kind.name;
    kind.stat.bulletColor = kind.look.color;
    kind.stat.heroColor = kind.look.color;
    kind.stat.symbolSprite = kind.look.symbol;
    kind.stat.heroTemplate = &kind.heroTemplate;
    kind.stat.specialAttackTemplate = &kind.specialTemplate;
    // The recipe refers to the bullet template by address and repeats its name, so a renamed kind
    // needs this call again to keep the two alike.
    kind.stat.bulletRecipe = PoolRecipe{kind.name + "Bullet", kind.bulletPoolSize, &kind.bulletTemplate};
    kind.effectRecipe = PoolRecipe{kind.name + "Effect", EFFECT_POOL, &kind.effectTemplate};
    // Stat and card point at each other, so either one leads to the other.
    kind.stat.heroCardSO = &kind.card;
    kind.stat.animator = HeroAnimations(kind.name);
    kind.card.heroName = kind.name;
    kind.card.statSO = &kind.stat;
    // Comes last, when the name, colours, templates, recipe and card of the stat are all in place.
    kind.stat.UpdatePreviews();
}

}  // namespace game
