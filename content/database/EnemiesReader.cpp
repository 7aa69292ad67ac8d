// Reading enemies.json.
#include "content/database/EnemiesReader.h"

#include "content/database/ContentDatabase.h"
#include "content/database/ContentLimits.h"
#include "content/database/CurrenciesReader.h"
#include "content/database/WorldLabelReader.h"
#include "content/kit/BattleEffects.h"

namespace game {

namespace {
// Reads the death effect settings and the enemy list into db_, with one EnemyKind per accepted
// enemy. The model scale, health bar look and boss label look are shared: they are read into
// members first, and ReadEnemy copies them into each definition, so the enemies array has to come
// last. Drop currencies are looked up in db_, which therefore needs its currencies beforehand.
constexpr Named<EnemyType> ENEMY_TYPES[] = {
    {"Base", EnemyType::Base}, {"Elite", EnemyType::Elite}, {"Boss", EnemyType::Boss}};
constexpr Named<EnemyTrim> TRIMS[] = {{"Plain", EnemyTrim::Plain},
                                      {"Shield", EnemyTrim::Shield},
                                      {"Pauldrons", EnemyTrim::Pauldrons},
                                      {"Horns", EnemyTrim::Horns}};
}  // namespace

void EnemiesReader::Read(ContentReader& r) {
    if (const engine::JsonValue* fx = r.Object(r.root(), "", "deathEffect")) {
        DeathEffectSettings& s = db_.deathEffect_;
        s.lifeTime = r.Float(*fx, "deathEffect", "lifeTime", std::nullopt, POSITIVE);
        s.spinSpeed = r.Float(*fx, "deathEffect", "spinSpeed", std::nullopt);
        s.poolSize = r.Int(*fx, "deathEffect", "poolSize", std::nullopt, 1, MAX_POOL_SIZE);
    }
    modelScale_ = r.Float(r.root(), "", "modelScale", std::nullopt, 0.1f, 10.0f);
    if (const engine::JsonValue* bar = r.Object(r.root(), "", "healthBar")) ReadHealthBar(r, *bar);
    if (const engine::JsonValue* label = r.Object(r.root(), "", "bossNameLabel"))
        bossNameLabel_ = ReadWorldLabelLook(r, *label, "bossNameLabel");
    const engine::JsonValue& list = r.Array(r.root(), "", "enemies", true, 1);
    r.ForEachObject(list, "enemies",
                    [&](const engine::JsonValue& entry, const std::string& at) { ReadEnemy(r, entry, at); });
}

// Fills the shared healthBar_ member rather than any one enemy; width and height end up as the x
// and y of its size.
void EnemiesReader::ReadHealthBar(ContentReader& r, const engine::JsonValue& bar) {
    EnemyHealthBarLook& b = healthBar_;
    b.back = r.Color(bar, "healthBar", "back", std::nullopt);
    b.full = r.Color(bar, "healthBar", "full", std::nullopt);
    b.half = r.Color(bar, "healthBar", "half", std::nullopt);
    b.empty = r.Color(bar, "healthBar", "empty", std::nullopt);
    b.size.x = r.Float(bar, "healthBar", "width", std::nullopt, POSITIVE);
    b.size.y = r.Float(bar, "healthBar", "height", std::nullopt, POSITIVE);
    b.bossScale = r.Float(bar, "healthBar", "bossScale", std::nullopt, POSITIVE);
}

// Collects everything in a local definition first and touches db_.enemies_ only at the end. Just
// an empty or repeated name rejects the entry; with other faults the enemy is still added, using
// fallback values.
void EnemiesReader::ReadEnemy(ContentReader& r, const engine::JsonValue& entry, const std::string& at) {
    EnemyDefinition d;
    d.name = r.String(entry, at, "name", std::nullopt);
    d.type = r.Choice(entry, at, "type", ENEMY_TYPES, "enemy type").value_or(EnemyType::Base);
    // Needs the type set above. The default look also supplies the shape and trim used when the
    // file's own are missing or unknown.
    d.look = DefaultEnemyLook(d.type);
    if (const engine::JsonValue* look = r.Object(entry, at, "look")) {
        const std::string lookAt = ContentReader::Join(at, "look");
        d.look.shape = r.Choice(*look, lookAt, "shape", SHAPES, "shape").value_or(d.look.shape);
        d.look.color = r.Color(*look, lookAt, "color", std::nullopt);
        d.look.size = r.Float(*look, lookAt, "size", std::nullopt, 0.1f, 10.0f);
        d.look.trim = r.Choice(*look, lookAt, "trim", TRIMS, "trim").value_or(d.look.trim);
    }
    if (const engine::JsonValue* drop = r.Object(entry, at, "drop")) {
        const std::string dropAt = ContentReader::Join(at, "drop");
        d.dropType = CurrenciesReader::ReadReference(r, db_, currenciesListed_, *drop, dropAt, "currency")
                         .value_or(ResourceType::Gold);
        d.dropAmount = r.Int(*drop, dropAt, "amount", std::nullopt, 0);
    }
    // An unknown type has become Base by now, so a misspelt "Bos" with an attackCooldown gives two
    // errors: the unknown type and the cooldown. Has also counts the field as read, which keeps
    // ReportUnread from naming it as well.
    if (d.type == EnemyType::Boss) {
        d.attackCooldown = r.Float(entry, at, "attackCooldown", std::nullopt, 0.1f);
    } else if (r.Has(entry, "attackCooldown")) {
        // Only bosses stay at the castle and attack; anything else would be silently ignored.
        r.Error(ContentReader::Join(at, "attackCooldown"), "only a Boss has an attack cooldown");
    }
    d.orientationSmoothing = r.Float(entry, at, "orientationSmoothing", 10.0f, POSITIVE);
    d.healthBarSmoothing = r.Float(entry, at, "healthBarSmoothing", 10.0f, POSITIVE);
    d.look.modelScale = modelScale_;
    d.healthBar = healthBar_;
    d.nameLabel = bossNameLabel_;
    // Both recipes are passed by address, not copied, so db_ must stay where it is while these
    // pointers are in use.
    d.deathFXRecipe = &db_.deathFXRecipe_;
    d.hitFXRecipe = &HitFXRecipe();
    // Read ahead of the name checks so that a rejected entry still has its pool size checked and
    // marked as read.
    const int poolSize = r.Int(entry, at, "poolSize", std::nullopt, 1, MAX_POOL_SIZE);

    if (d.name.empty()) return;
    // Finds only enemies stored before this one, so the first use of a name is kept.
    if (db_.FindEnemy(d.name)) {
        r.Error(ContentReader::Join(at, "name"), "\"" + d.name + "\" is used by an earlier enemy");
        return;
    }
    auto kind = std::make_unique<EnemyKind>();
    kind->name = d.name;
    kind->type = d.type;
    kind->look = d.look;
    kind->dropAmount = d.dropAmount;
    kind->dropType = d.dropType;
    kind->attackCooldown = d.attackCooldown;
    kind->poolSize = poolSize;
    kind->enemyTemplate = MakeEnemyTemplate(d);
    // The recipe is given the address of the template inside this same EnemyKind. Moving the
    // unique_ptr into enemies_ leaves that address valid, but a copied EnemyKind would have a
    // recipe pointing into the original.
    kind->recipe = PoolRecipe{d.name, poolSize, &kind->enemyTemplate};
    db_.enemies_.push_back(std::move(kind));
}

}  // namespace game
