// Loading and checking the content data files.
#include "content/database/ContentDatabase.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

#include "battle/EnemyPathManager.h"
#include "content/database/ContentReader.h"
#include "content/kit/BattleEffects.h"
#include "content/kit/HeroSymbols.h"
#include "content/kit/DamageTextTemplate.h"
#include "engine/Files.h"

namespace game {

namespace {

using engine::JsonValue;

constexpr float POSITIVE = 0.001f;  // the smallest value accepted where zero would be meaningless
constexpr float MIN_POINT_DISTANCE = 0.01f;
constexpr int MAX_POOL_SIZE = 1000;
constexpr int MAX_HEARTS = 10;
constexpr int BATTLE_GRID_CELLS = 10;  // the battle grid is 5 columns by 2 rows
constexpr ResourceType ALL_CURRENCIES[] = {ResourceType::Gold, ResourceType::Gem, ResourceType::Energy};

template <class E>
struct Named {
    const char* name;
    E value;
};

constexpr Named<EnemyType> ENEMY_TYPES[] = {
    {"Base", EnemyType::Base}, {"Elite", EnemyType::Elite}, {"Boss", EnemyType::Boss}};
constexpr Named<TargetingType> TARGETING[] = {
    {"Foremost", TargetingType::Foremost}, {"HighestHp", TargetingType::HighestHp}, {"Random", TargetingType::Random}};
constexpr Named<SpecialAttackKind> SPECIAL_KINDS[] = {{"AreaDamageSpawn", SpecialAttackKind::AreaDamageSpawn},
                                                      {"AreaDamage", SpecialAttackKind::AreaDamage},
                                                      {"Druid", SpecialAttackKind::Druid},
                                                      {"FireMage", SpecialAttackKind::FireMage},
                                                      {"FrostMage", SpecialAttackKind::FrostMage},
                                                      {"LightningMage", SpecialAttackKind::LightningMage},
                                                      {"ProjectileSpawn", SpecialAttackKind::ProjectileSpawn},
                                                      {"ShooterSling", SpecialAttackKind::ShooterSling},
                                                      {"TargetChaserSpawn", SpecialAttackKind::TargetChaserSpawn}};
constexpr Named<ProjectileKind> PROJECTILES[] = {{"HomingBullet", ProjectileKind::HomingBullet},
                                                 {"LobbedMissile", ProjectileKind::LobbedMissile},
                                                 {"Chaser", ProjectileKind::Chaser}};
constexpr int MAX_FOOTPRINT = 2;
constexpr int MAX_SPECIAL_COUNT = 20;

constexpr Named<engine::PrimitiveShape> SHAPES[] = {{"Box", engine::PrimitiveShape::Box},
                                                    {"Sphere", engine::PrimitiveShape::Sphere},
                                                    {"Cylinder", engine::PrimitiveShape::Cylinder},
                                                    {"Capsule", engine::PrimitiveShape::Capsule}};

// "A, B or C"
template <class E, size_t N>
std::string Choices(const Named<E> (&table)[N]) {
    std::string out;
    for (size_t i = 0; i < N; ++i) {
        if (i > 0) out += i + 1 == N ? " or " : ", ";
        out += table[i].name;
    }
    return out;
}

// A required name from a fixed list; empty after reporting an unknown or missing one.
template <class E, size_t N>
std::optional<E> ReadChoice(ContentReader& r, const JsonValue& object, const std::string& path, const char* field,
                            const Named<E> (&table)[N], const char* what) {
    const std::string text = r.String(object, path, field, std::nullopt);
    if (text.empty()) return std::nullopt;
    for (const auto& entry : table)
        if (text == entry.name) return entry.value;
    r.Error(ContentReader::Join(path, field),
            "unknown " + std::string(what) + " \"" + text + "\" (expected " + Choices(table) + ")");
    return std::nullopt;
}

// Members outside `known` are reported: a misspelt optional field would otherwise be ignored
// silently and its default used.
void CheckFields(ContentReader& r, const JsonValue& object, const std::string& path,
                 std::initializer_list<const char*> known) {
    if (!object.is_object()) return;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const bool listed = std::any_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; });
        if (!listed) r.Error(ContentReader::Join(path, it.key().c_str()), "unknown field");
    }
}

// A required member that must be an object; null (reported) otherwise.
const JsonValue* Section(ContentReader& r, const JsonValue& parent, const std::string& path, const char* name) {
    const std::string at = ContentReader::Join(path, name);
    if (!parent.is_object()) return nullptr;
    auto it = parent.find(name);
    if (it == parent.end() || it->is_null()) {
        r.Error(at, "missing required field");
        return nullptr;
    }
    return r.ExpectObject(*it, at) ? &*it : nullptr;
}

// Elements of an array that are objects; the others are reported.
template <class Fn>
void ForEachObject(ContentReader& r, const JsonValue& array, const std::string& path, Fn fn) {
    for (size_t i = 0; i < array.size(); ++i) {
        const std::string at = ContentReader::Index(path, i);
        if (r.ExpectObject(array[i], at)) fn(array[i], at);
    }
}

std::optional<ResourceType> CurrencyFromName(std::string_view name) {
    for (ResourceType type : ALL_CURRENCIES)
        if (ResourceTypeName(type) == name) return type;
    return std::nullopt;
}

}  // namespace

// One pass over the files in dependency order: currencies, enemies, battle board, levels, heroes. A
// reference into a file that could not be read at all is not reported again (the file's own
// error says it all).
class ContentDatabase::Loader {
public:
    Loader(ContentDatabase& db, std::string directory, std::vector<std::string>& errors)
        : db(db), directory(std::move(directory)), errors(errors) {}

    void Run() {
        ReadCurrencies();
        ReadEnemies();
        ReadBattle();
        ReadHeroes();
        ReadLevels();  // after the heroes: rewards may be hero cards
        ReadEconomy();
        MakeSharedPools();
    }

private:
    bool Open(ContentReader& r) {
        if (!r.Load(engine::Files::JoinPath(directory, r.file()))) return false;
        return r.ExpectObject(r.root(), "");
    }

    // A currency named by a field: a ResourceType that currencies.json lists.
    std::optional<ResourceType> ReadCurrencyRef(ContentReader& r, const JsonValue& object, const std::string& path,
                                                const char* field) {
        const std::string name = r.String(object, path, field, std::nullopt);
        if (name.empty()) return std::nullopt;
        const std::optional<ResourceType> type = CurrencyFromName(name);
        if (type && (!currenciesRead || db.FindCurrency(*type))) return type;
        r.Error(ContentReader::Join(path, field), "unknown currency \"" + name + "\"");
        return std::nullopt;
    }

    void ReadCurrencies() {
        ContentReader r(CURRENCIES_FILE, errors);
        if (!Open(r)) return;
        currenciesRead = true;
        CheckFields(r, r.root(), "", {"currencies"});
        const JsonValue& list = r.Array(r.root(), "", "currencies", true, 1);
        ForEachObject(r, list, "currencies", [&](const JsonValue& entry, const std::string& at) {
            CheckFields(r, entry, at, {"name", "icon", "startingCount"});
            const std::string name = r.String(entry, at, "name", std::nullopt);
            const std::string icon = r.String(entry, at, "icon", std::nullopt);
            const int startingCount = r.Int(entry, at, "startingCount", std::nullopt, 0);
            if (name.empty()) return;
            const std::optional<ResourceType> type = CurrencyFromName(name);
            if (!type) {
                r.Error(ContentReader::Join(at, "name"),
                        "unknown currency \"" + name + "\" (expected Gold, Gem or Energy)");
                return;
            }
            if (db.FindCurrency(*type)) {
                r.Error(ContentReader::Join(at, "name"), "\"" + name + "\" is listed twice");
                return;
            }
            auto item = std::make_unique<ResourceItemSO>();
            item->resourceType = *type;
            item->itemName = name;
            item->itemIcon = icon;
            db.currencies_.push_back(CurrencySettings{*type, name, icon, startingCount, item.get()});
            db.resourceItems_.push_back(std::move(item));
        });
        if (!list.empty())
            for (ResourceType type : ALL_CURRENCIES)
                if (!db.FindCurrency(type)) r.Error("currencies", "no entry for " + ResourceTypeName(type));
    }

    void ReadHeroes() {
        ContentReader r(HEROES_FILE, errors);
        if (!Open(r)) return;
        CheckFields(r, r.root(), "", {"heroes"});
        const JsonValue& list = r.Array(r.root(), "", "heroes", true, 1);
        ForEachObject(r, list, "heroes", [&](const JsonValue& entry, const std::string& at) { ReadHero(r, entry, at); });
        heroesRead = true;
        MakeHeroCardItems();
    }

    // Each hero's card fragments as a reward item, and a card of any hero drawn at random.
    void MakeHeroCardItems() {
        auto random = std::make_unique<RandomHeroCardItemSO>();
        random->itemName = "Random hero card";
        random->itemIcon = "star";
        for (const auto& kind : db.heroes_) {
            auto item = std::make_unique<HeroCardItemSO>();
            item->heroCardSO = &kind->card;
            item->itemName = kind->name + " card";
            item->itemIcon = kind->card.heroIcon;
            random->heroCardItems.push_back(item.get());
            db.heroCardItems_.push_back(std::move(item));
        }
        db.randomHeroCardItem_ = std::move(random);
    }

    // [columns, rows], each 1 or 2.
    glm::ivec2 ReadFootprint(ContentReader& r, const JsonValue& entry, const std::string& at) {
        const std::string path = ContentReader::Join(at, "footprint");
        const JsonValue& size = r.Array(entry, at, "footprint", true, 2);
        if (size.empty()) return {1, 1};
        glm::ivec2 out{1, 1};
        if (size.size() != 2) r.Error(path, "must hold exactly [columns, rows]");
        for (size_t i = 0; i < 2 && i < size.size(); ++i) {
            const JsonValue& v = size[i];
            if (!v.is_number_integer() || v.get<int64_t>() < 1 || v.get<int64_t>() > MAX_FOOTPRINT) {
                r.Error(ContentReader::Index(path, i), "must be a whole number from 1 to " + std::to_string(MAX_FOOTPRINT));
                continue;
            }
            out[static_cast<int>(i)] = static_cast<int>(v.get<int64_t>());
        }
        return out;
    }

    void ReadHero(ContentReader& r, const JsonValue& entry, const std::string& at) {
        CheckFields(r, entry, at,
                    {"name", "targeting", "baseDamage", "fireRate", "bulletSpeed", "bonuses", "special", "projectile",
                     "footprint", "look", "card", "bulletPoolSize"});
        auto kind = std::make_unique<HeroKind>();
        HeroKind& k = *kind;
        HeroStatSO& stat = k.stat;
        k.name = r.String(entry, at, "name", std::nullopt);
        stat.targetingType = ReadChoice(r, entry, at, "targeting", TARGETING, "targeting rule").value_or(TargetingType::Foremost);
        stat.baseDamage = r.Float(entry, at, "baseDamage", std::nullopt, POSITIVE);
        stat.fireRate = r.Float(entry, at, "fireRate", std::nullopt, POSITIVE, 50.0f);
        stat.bulletSpeed = r.Float(entry, at, "bulletSpeed", std::nullopt, POSITIVE, 200.0f);
        k.bulletPoolSize = r.Int(entry, at, "bulletPoolSize", 8, 1, MAX_POOL_SIZE);
        if (const JsonValue* b = Section(r, entry, at, "bonuses")) {
            const std::string p = ContentReader::Join(at, "bonuses");
            CheckFields(r, *b, p,
                        {"levelDamageMultiplier", "sizeDamageBonus", "mergeLevelDamageBonus", "mergeLevelFireRateBonus",
                         "specialAttackDamageRate", "specialAttackCooldown", "sizeSpecialCooldownReduction"});
            stat.levelDamageMultiplier = r.Float(*b, p, "levelDamageMultiplier", std::nullopt, 1.0f, 10.0f);
            stat.sizeDamageBonus = r.Float(*b, p, "sizeDamageBonus", std::nullopt, 0.0f, 10.0f);
            stat.mergeLevelDamageBonus = r.Float(*b, p, "mergeLevelDamageBonus", std::nullopt, 0.0f, 10.0f);
            stat.mergeLevelFireRateBonus = r.Float(*b, p, "mergeLevelFireRateBonus", std::nullopt, 0.0f, 10.0f);
            stat.specialAttackDamageRate = r.Float(*b, p, "specialAttackDamageRate", std::nullopt, 0.0f, 100.0f);
            stat.specialAttackCooldown = r.Float(*b, p, "specialAttackCooldown", std::nullopt, POSITIVE, 600.0f);
            // Below 1 per cell so that even a 2 x 2 hero keeps some cooldown.
            stat.sizeSpecialCooldownReduction = r.Float(*b, p, "sizeSpecialCooldownReduction", std::nullopt, 0.0f, 0.3f);
        }
        if (const JsonValue* sp = Section(r, entry, at, "special")) {
            const std::string p = ContentReader::Join(at, "special");
            CheckFields(r, *sp, p, {"kind", "radius", "duration", "count"});
            k.special = ReadChoice(r, *sp, p, "kind", SPECIAL_KINDS, "special attack kind").value_or(k.special);
            k.tuning.radius = r.Float(*sp, p, "radius", k.tuning.radius, 0.1f, 20.0f);
            k.tuning.duration = r.Float(*sp, p, "duration", k.tuning.duration, 0.1f, 30.0f);
            k.tuning.count = r.Int(*sp, p, "count", k.tuning.count, k.special == SpecialAttackKind::ProjectileSpawn ? 0 : 1,
                                   MAX_SPECIAL_COUNT);
        }
        const std::optional<ProjectileKind> projectile = ReadChoice(r, entry, at, "projectile", PROJECTILES, "projectile");
        k.projectile = ProjectileOf(k.special);
        if (projectile && *projectile != k.projectile)
            r.Error(ContentReader::Join(at, "projectile"),
                    "does not match the special attack (it fires " + std::string(PROJECTILES[static_cast<int>(k.projectile)].name) + ")");
        stat.heroGridSize = ReadFootprint(r, entry, at);
        if (const JsonValue* look = Section(r, entry, at, "look")) {
            const std::string p = ContentReader::Join(at, "look");
            CheckFields(r, *look, p, {"shape", "color", "symbol"});
            k.look.shape = ReadChoice(r, *look, p, "shape", SHAPES, "shape").value_or(k.look.shape);
            k.look.color = r.Color(*look, p, "color", std::nullopt);
            k.look.symbol = r.String(*look, p, "symbol", std::nullopt);
            const std::vector<std::string>& symbols = HeroSymbolNames();
            if (!k.look.symbol.empty() && std::find(symbols.begin(), symbols.end(), k.look.symbol) == symbols.end())
                r.Error(ContentReader::Join(p, "symbol"), "no symbol is painted under the name \"" + k.look.symbol + "\"");
        }
        if (const JsonValue* card = Section(r, entry, at, "card")) {
            const std::string p = ContentReader::Join(at, "card");
            CheckFields(r, *card, p, {"unlocked", "icon", "specialIcon", "description", "totalCardAmount"});
            k.card.unlockState = r.Bool(*card, p, "unlocked", std::nullopt);
            k.card.heroIcon = r.String(*card, p, "icon", std::nullopt);
            k.card.specialAttackIcon = r.String(*card, p, "specialIcon", std::nullopt);
            k.card.abilityDescription = r.String(*card, p, "description", std::string());
            const std::string listAt = ContentReader::Join(p, "totalCardAmount");
            const JsonValue& amounts = r.Array(*card, p, "totalCardAmount", true, 1);
            for (size_t i = 0; i < amounts.size(); ++i) {
                const JsonValue& v = amounts[i];
                if (!v.is_number_integer() || v.get<int64_t>() < 1 || v.get<int64_t>() > 1000000) {
                    r.Error(ContentReader::Index(listAt, i), "must be a whole number from 1 to 1000000");
                    continue;
                }
                k.card.totalCardAmount.push_back(static_cast<int>(v.get<int64_t>()));
            }
        }

        if (k.name.empty()) return;
        if (db.FindHero(k.name)) {
            r.Error(ContentReader::Join(at, "name"), "\"" + k.name + "\" is used by an earlier hero");
            return;
        }
        for (const auto& other : db.heroes_)
            if (other->look.symbol == k.look.symbol && !k.look.symbol.empty())
                r.Error(ContentReader::Join(ContentReader::Join(at, "look"), "symbol"),
                        "\"" + k.look.symbol + "\" already marks " + other->name);
        BuildHeroTemplates(k);
        db.heroDatabase_.heroList.push_back(&k.stat);
        db.heroes_.push_back(std::move(kind));
    }

    // Made whatever the files said, so that a scene can still be built from defaults. Enemy
    // templates already point at the death effect's recipe: only its address was needed.
    void MakeSharedPools() {
        db.deathFXTemplate_ = MakeEnemyDeathFXTemplate(db.deathEffect_.lifeTime, db.deathEffect_.spinSpeed);
        db.deathFXRecipe_ = PoolRecipe{"EnemyDeathFX", db.deathEffect_.poolSize, &db.deathFXTemplate_};
        const DamageTextSettings& text = db.battle_.damageText;
        db.damageTextTemplate_ = MakeDamageTextTemplate(text);
        db.damageTextRecipe_ = PoolRecipe{"DamageText", text.poolSize, &db.damageTextTemplate_};
    }

    void ReadEnemies() {
        ContentReader r(ENEMIES_FILE, errors);
        if (!Open(r)) return;
        enemiesRead = true;
        CheckFields(r, r.root(), "", {"deathEffect", "enemies"});

        if (const JsonValue* fx = Section(r, r.root(), "", "deathEffect")) {
            CheckFields(r, *fx, "deathEffect", {"lifeTime", "spinSpeed", "poolSize"});
            DeathEffectSettings& s = db.deathEffect_;
            s.lifeTime = r.Float(*fx, "deathEffect", "lifeTime", std::nullopt, POSITIVE);
            s.spinSpeed = r.Float(*fx, "deathEffect", "spinSpeed", std::nullopt);
            s.poolSize = r.Int(*fx, "deathEffect", "poolSize", std::nullopt, 1, MAX_POOL_SIZE);
        }

        const JsonValue& list = r.Array(r.root(), "", "enemies", true, 1);
        ForEachObject(r, list, "enemies",
                      [&](const JsonValue& entry, const std::string& at) { ReadEnemy(r, entry, at); });
    }

    void ReadEnemy(ContentReader& r, const JsonValue& entry, const std::string& at) {
        CheckFields(r, entry, at,
                    {"name", "type", "look", "drop", "attackCooldown", "poolSize", "orientationSmoothing",
                     "healthBarSmoothing"});
        EnemyDefinition d;
        d.name = r.String(entry, at, "name", std::nullopt);
        const std::optional<EnemyType> type = ReadChoice(r, entry, at, "type", ENEMY_TYPES, "enemy type");
        d.type = type.value_or(EnemyType::Base);
        d.look = DefaultEnemyLook(d.type);
        if (const JsonValue* look = Section(r, entry, at, "look")) {
            const std::string lookAt = ContentReader::Join(at, "look");
            CheckFields(r, *look, lookAt, {"shape", "color", "size"});
            d.look.shape = ReadChoice(r, *look, lookAt, "shape", SHAPES, "shape").value_or(d.look.shape);
            d.look.color = r.Color(*look, lookAt, "color", std::nullopt);
            d.look.size = r.Float(*look, lookAt, "size", std::nullopt, 0.1f, 10.0f);
        }
        if (const JsonValue* drop = Section(r, entry, at, "drop")) {
            const std::string dropAt = ContentReader::Join(at, "drop");
            CheckFields(r, *drop, dropAt, {"currency", "amount"});
            d.dropType = ReadCurrencyRef(r, *drop, dropAt, "currency").value_or(ResourceType::Gold);
            d.dropAmount = r.Int(*drop, dropAt, "amount", std::nullopt, 0);
        }
        if (d.type == EnemyType::Boss) {
            d.attackCooldown = r.Float(entry, at, "attackCooldown", std::nullopt, 0.1f);
        } else if (entry.contains("attackCooldown")) {
            // Only bosses stay at the castle and attack; anything else would be silently ignored.
            r.Error(ContentReader::Join(at, "attackCooldown"), "only a Boss has an attack cooldown");
        }
        d.orientationSmoothing = r.Float(entry, at, "orientationSmoothing", 10.0f, POSITIVE);
        d.healthBarSmoothing = r.Float(entry, at, "healthBarSmoothing", 10.0f, POSITIVE);
        d.deathFXRecipe = &db.deathFXRecipe_;
        d.hitFXRecipe = &HitFXRecipe();
        const int poolSize = r.Int(entry, at, "poolSize", std::nullopt, 1, MAX_POOL_SIZE);

        if (d.name.empty()) return;
        if (db.FindEnemy(d.name)) {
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
        kind->recipe = PoolRecipe{d.name, poolSize, &kind->enemyTemplate};
        db.enemies_.push_back(std::move(kind));
    }

    void ReadEconomy() {
        ContentReader r(ECONOMY_FILE, errors);
        if (!Open(r)) return;
        EconomySettings& e = db.economy_;
        const JsonValue& root = r.root();
        CheckFields(r, root, "", {"energy", "revive", "adPlacements", "testAds"});
        if (const JsonValue* energy = Section(r, root, "", "energy")) {
            CheckFields(r, *energy, "energy",
                        {"levelStartingCost", "minutePerEnergy", "adPurchaseEnergyGain", "gemPurchaseEnergyGain",
                         "gemPurchaseCost"});
            e.energy.levelStartingCost = r.Int(*energy, "energy", "levelStartingCost", std::nullopt, 0, 1000);
            e.energy.minutePerEnergy = r.Int(*energy, "energy", "minutePerEnergy", std::nullopt, 1, 24 * 60);
            e.energy.adPurchaseEnergyGain = r.Int(*energy, "energy", "adPurchaseEnergyGain", std::nullopt, 1, 1000);
            e.energy.gemPurchaseEnergyGain = r.Int(*energy, "energy", "gemPurchaseEnergyGain", std::nullopt, 1, 1000);
            e.energy.gemPurchaseCost = r.Int(*energy, "energy", "gemPurchaseCost", std::nullopt, 0, 100000);
        }
        if (const JsonValue* revive = Section(r, root, "", "revive")) {
            CheckFields(r, *revive, "revive", {"cost", "currency"});
            e.revive.cost = r.Int(*revive, "revive", "cost", std::nullopt, 0, 100000);
            if (auto type = ReadCurrencyRef(r, *revive, "revive", "currency")) e.revive.currency = *type;
        }
        if (const JsonValue* ads = Section(r, root, "", "adPlacements")) {
            CheckFields(r, *ads, "adPlacements", {"revive", "doubleReward", "energy", "unlockCell"});
            AdPlacements& p = e.placements;
            p.revive = r.String(*ads, "adPlacements", "revive", std::nullopt);
            p.doubleReward = r.String(*ads, "adPlacements", "doubleReward", std::nullopt);
            p.energy = r.String(*ads, "adPlacements", "energy", std::nullopt);
            p.unlockCell = r.String(*ads, "adPlacements", "unlockCell", std::nullopt);
        }
        if (const JsonValue* test = Section(r, root, "", "testAds")) {
            CheckFields(r, *test, "testAds", {"mode", "countdownSeconds", "answerDelayMilliseconds"});
            const std::string mode = r.String(*test, "testAds", "mode", std::string("fill"));
            if (mode == "fill") e.testAds.mode = platform::TestAdMode::Fill;
            else if (mode == "fail") e.testAds.mode = platform::TestAdMode::Fail;
            else if (mode == "noFill") e.testAds.mode = platform::TestAdMode::NoFill;
            else r.Error("testAds.mode", "unknown mode \"" + mode + "\" (expected fill, fail or noFill)");
            e.testAds.countdownSeconds = r.Float(*test, "testAds", "countdownSeconds", std::nullopt, 0.0f, 120.0f);
            e.testAds.answerDelayMs = r.Int(*test, "testAds", "answerDelayMilliseconds", std::nullopt, 0, 10000);
        }
    }

    void ReadBattle() {
        ContentReader r(BATTLE_FILE, errors);
        if (!Open(r)) return;
        battleRead = true;
        BattleSettings& b = db.battle_;
        const JsonValue& root = r.root();
        CheckFields(r, root, "",
                    {"path", "castle", "damageText", "camera", "ambiance", "environments", "placeholderTurret",
                     "lockedCells", "autoStart"});
        b.autoStart = r.Bool(root, "", "autoStart", true);

        ReadPath(r, root);

        if (const JsonValue* castle = Section(r, root, "", "castle")) {
            CheckFields(r, *castle, "castle", {"maxHp", "fullHeartSprite", "emptyHeartSprite", "damageFlashColor"});
            b.castle.maxHp = r.Int(*castle, "castle", "maxHp", std::nullopt, 1, MAX_HEARTS);
            b.castle.fullHeartSprite = r.String(*castle, "castle", "fullHeartSprite", std::nullopt);
            b.castle.emptyHeartSprite = r.String(*castle, "castle", "emptyHeartSprite", std::nullopt);
            b.castle.damageFlashColor = r.Color(*castle, "castle", "damageFlashColor", std::nullopt);
        }

        if (const JsonValue* text = Section(r, root, "", "damageText")) {
            DamageTextSettings& t = b.damageText;
            CheckFields(r, *text, "damageText", {"speed", "showTime", "fadeTime", "fontSize", "poolSize"});
            t.speed = r.Float(*text, "damageText", "speed", std::nullopt, 0.0f);
            t.showTime = r.Float(*text, "damageText", "showTime", std::nullopt, POSITIVE);
            t.fadeTime = r.Float(*text, "damageText", "fadeTime", std::nullopt, POSITIVE);
            t.fontSize = r.Int(*text, "damageText", "fontSize", std::nullopt, 8, 200);
            t.poolSize = r.Int(*text, "damageText", "poolSize", std::nullopt, 1, MAX_POOL_SIZE);
            if (t.fadeTime > t.showTime) {
                r.Error("damageText.fadeTime", "must not be longer than showTime");
                t.fadeTime = t.showTime;
            }
        }

        if (const JsonValue* camera = Section(r, root, "", "camera")) {
            CheckFields(r, *camera, "camera", {"position", "lookAt", "fieldOfView"});
            b.camera.position = r.Vec3(*camera, "camera", "position", std::nullopt);
            b.camera.lookAt = r.Vec3(*camera, "camera", "lookAt", std::nullopt);
            b.camera.fieldOfView = r.Float(*camera, "camera", "fieldOfView", std::nullopt, 10.0f, 120.0f);
            if (glm::distance(b.camera.position, b.camera.lookAt) < MIN_POINT_DISTANCE)
                r.Error("camera.lookAt", "must differ from the camera's position");
        }

        if (const JsonValue* a = Section(r, root, "", "ambiance")) {
            AmbianceSettings& s = b.ambiance;
            CheckFields(r, *a, "ambiance",
                        {"skyColor", "horizonColor", "groundColor", "shadowColor", "fogColor", "linearFogStart",
                         "linearFogDepth"});
            s.skyColor = r.Color(*a, "ambiance", "skyColor", std::nullopt);
            s.horizonColor = r.Color(*a, "ambiance", "horizonColor", std::nullopt);
            s.groundColor = r.Color(*a, "ambiance", "groundColor", std::nullopt);
            s.shadowColor = r.Color(*a, "ambiance", "shadowColor", std::nullopt);
            s.fogColor = r.Color(*a, "ambiance", "fogColor", std::nullopt);
            s.linearFogStart = r.Float(*a, "ambiance", "linearFogStart", std::nullopt, 0.0f);
            s.linearFogDepth = r.Float(*a, "ambiance", "linearFogDepth", std::nullopt, POSITIVE);
        }

        const JsonValue& environments = r.Array(root, "", "environments", true, 1);
        ForEachObject(r, environments, "environments", [&](const JsonValue& entry, const std::string& at) {
            CheckFields(r, entry, at, {"name", "groundColor", "pathColor"});
            EnvironmentSettings e;
            e.name = r.String(entry, at, "name", std::nullopt);
            e.groundColor = r.Color(entry, at, "groundColor", std::nullopt);
            e.pathColor = r.Color(entry, at, "pathColor", std::nullopt);
            b.environments.push_back(std::move(e));
        });

        const JsonValue& locked = r.Array(root, "", "lockedCells", false);
        ForEachObject(r, locked, "lockedCells", [&](const JsonValue& entry, const std::string& at) {
            CheckFields(r, entry, at, {"cellIndex", "unlockCost"});
            LockedCellSettings cell;
            cell.cellIndex = r.Int(entry, at, "cellIndex", std::nullopt, 1, BATTLE_GRID_CELLS);
            cell.unlockCost = r.Int(entry, at, "unlockCost", std::nullopt, 0, 100000);
            for (const LockedCellSettings& other : b.lockedCells)
                if (other.cellIndex == cell.cellIndex) r.Error(ContentReader::Join(at, "cellIndex"), "is locked twice");
            b.lockedCells.push_back(cell);
        });

        if (const JsonValue* turret = Section(r, root, "", "placeholderTurret")) {
            CheckFields(r, *turret, "placeholderTurret", {"position", "interval", "damage", "color"});
            b.turret.position = r.Vec3(*turret, "placeholderTurret", "position", std::nullopt);
            b.turret.interval = r.Float(*turret, "placeholderTurret", "interval", std::nullopt, 0.05f);
            b.turret.damage = r.Float(*turret, "placeholderTurret", "damage", std::nullopt, POSITIVE);
            b.turret.color = r.Color(*turret, "placeholderTurret", "color", std::nullopt);
        }
    }

    void ReadPath(ContentReader& r, const JsonValue& root) {
        const JsonValue& points = r.Array(root, "", "path", true, 2);
        std::vector<glm::vec3>& path = db.battle_.path;
        for (size_t i = 0; i < points.size(); ++i) {
            const std::string at = ContentReader::Index("path", i);
            const JsonValue& p = points[i];
            const bool numbers = p.is_array() && p.size() == 3 &&
                                 std::all_of(p.begin(), p.end(), [](const JsonValue& v) { return v.is_number(); });
            if (!numbers) {
                r.Error(at, "expected [x, y, z]");
                continue;
            }
            const glm::vec3 point(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
            // A zero-length segment gives walking enemies no direction to face.
            if (!path.empty() && glm::distance(path.back(), point) < MIN_POINT_DISTANCE) {
                r.Error(at, "repeats the point before it; consecutive points must differ");
                continue;
            }
            path.push_back(point);
        }
    }

    void ReadLevels() {
        ContentReader r(LEVELS_FILE, errors);
        if (!Open(r)) return;
        CheckFields(r, r.root(), "", {"spawners", "levels"});
        const JsonValue& spawners = r.Array(r.root(), "", "spawners", true, 1);
        ForEachObject(r, spawners, "spawners",
                      [&](const JsonValue& entry, const std::string& at) { ReadSpawner(r, entry, at); });
        const JsonValue& levels = r.Array(r.root(), "", "levels", true, 1);
        ForEachObject(r, levels, "levels",
                      [&](const JsonValue& entry, const std::string& at) { ReadLevel(r, entry, at); });
    }

    void ReadSpawner(ContentReader& r, const JsonValue& entry, const std::string& at) {
        CheckFields(r, entry, at, {"name", "waves"});
        auto spawner = std::make_unique<SpawnerSO>();
        spawner->name = r.String(entry, at, "name", std::nullopt);
        const std::string wavesAt = ContentReader::Join(at, "waves");
        ForEachObject(
            r, r.Array(entry, at, "waves", true, 1), wavesAt,
            [&](const JsonValue& w, const std::string& wAt) { spawner->waves.push_back(ReadWave(r, w, wAt)); });
        if (spawner->name.empty()) return;
        if (db.FindSpawner(spawner->name)) {
            r.Error(ContentReader::Join(at, "name"), "\"" + spawner->name + "\" is used by an earlier spawner");
            return;
        }
        db.spawners_.push_back(std::move(spawner));
    }

    Wave ReadWave(ContentReader& r, const JsonValue& entry, const std::string& at) {
        CheckFields(r, entry, at, {"spawnGap", "enemySpeed", "eliteEnemySpeedMultiplier", "goldReward", "enemySpawns"});
        Wave wave;
        wave.spawnGap = r.Float(entry, at, "spawnGap", std::nullopt, 0.0f);
        wave.enemySpeed = r.Float(entry, at, "enemySpeed", std::nullopt, POSITIVE);
        wave.eliteEnemySpeedMultiplier = r.Float(entry, at, "eliteEnemySpeedMultiplier", 1.0f, POSITIVE);
        wave.goldReward = r.Int(entry, at, "goldReward", std::nullopt, 0);
        const std::string groupsAt = ContentReader::Join(at, "enemySpawns");
        long long total = 0;
        ForEachObject(r, r.Array(entry, at, "enemySpawns", true, 1), groupsAt,
                      [&](const JsonValue& g, const std::string& gAt) {
                          CheckFields(r, g, gAt, {"enemy", "count", "health"});
                          EnemySpawnInfo group;
                          const std::string name = r.String(g, gAt, "enemy", std::nullopt);
                          if (const EnemyKind* kind = db.FindEnemy(name))
                              group.enemyRecipe = &kind->recipe;
                          else if (!name.empty() && enemiesRead)
                              r.Error(ContentReader::Join(gAt, "enemy"), "unknown enemy \"" + name + "\"");
                          group.count = r.Int(g, gAt, "count", std::nullopt, 1, EnemyPathManager::MAX_BUFFER_SIZE);
                          group.health = r.Float(g, gAt, "health", std::nullopt, POSITIVE);
                          total += group.count;
                          wave.enemySpawns.push_back(group);
                      });
        // The path registry answers for at most this many living enemies.
        if (total > EnemyPathManager::MAX_BUFFER_SIZE)
            r.Error(groupsAt, "spawns " + std::to_string(total) + " enemies; at most " +
                                  std::to_string(EnemyPathManager::MAX_BUFFER_SIZE) + " can be alive at once");
        return wave;
    }

    void ReadLevel(ContentReader& r, const JsonValue& entry, const std::string& at) {
        CheckFields(r, entry, at,
                    {"name", "sceneBuildIndex", "spawner", "environmentVariant", "successRewards", "failRewards"});
        LevelInfo level;
        level.name = r.String(entry, at, "name", std::nullopt);
        level.sceneBuildIndex = r.Int(entry, at, "sceneBuildIndex", std::nullopt, FIRST_BATTLE_SCENE);
        const std::string spawner = r.String(entry, at, "spawner", std::nullopt);
        level.spawner = db.FindSpawner(spawner);
        if (!level.spawner && !spawner.empty())
            r.Error(ContentReader::Join(at, "spawner"), "unknown spawner \"" + spawner + "\"");
        level.environmentVariant = r.Int(entry, at, "environmentVariant", std::nullopt, 0);
        const size_t environments = db.battle_.environments.size();
        if (battleRead && environments > 0 && static_cast<size_t>(level.environmentVariant) >= environments) {
            r.Error(ContentReader::Join(at, "environmentVariant"),
                    "no such environment (battle.json has " + std::to_string(environments) + ")");
            level.environmentVariant = 0;
        }
        level.successRewards = ReadRewards(r, entry, at, "successRewards", 1);
        level.failRewards = ReadRewards(r, entry, at, "failRewards", 0);
        if (level.name.empty()) return;
        if (db.FindLevel(level.name)) {
            r.Error(ContentReader::Join(at, "name"), "\"" + level.name + "\" is used by an earlier level");
            return;
        }
        db.levels_.push_back(std::move(level));
    }

    std::vector<Item> ReadRewards(ContentReader& r, const JsonValue& entry, const std::string& at, const char* field,
                                  size_t minSize) {
        std::vector<Item> items;
        const std::string listAt = ContentReader::Join(at, field);
        ForEachObject(r, r.Array(entry, at, field, true, minSize), listAt,
                      [&](const JsonValue& e, const std::string& eAt) {
                          CheckFields(r, e, eAt, {"currency", "heroCard", "amount"});
                          const int amount = r.Int(e, eAt, "amount", std::nullopt, 1);
                          // A currency, or fragments of a hero card ("random": of any hero).
                          if (e.contains("heroCard")) {
                              if (e.contains("currency"))
                                  r.Error(eAt, "names both a currency and a hero card; a reward is one of them");
                              const std::string hero = r.String(e, eAt, "heroCard", std::nullopt);
                              if (ItemSO* card = FindHeroCardItem(hero)) items.push_back(Item{card, amount});
                              else if (heroesRead && !hero.empty())
                                  r.Error(ContentReader::Join(eAt, "heroCard"),
                                          "unknown hero \"" + hero + "\" (a hero's name or \"random\")");
                              return;
                          }
                          const std::optional<ResourceType> type = ReadCurrencyRef(r, e, eAt, "currency");
                          if (const CurrencySettings* currency = type ? db.FindCurrency(*type) : nullptr)
                              items.push_back(Item{currency->item, amount});
                      });
        return items;
    }

    ItemSO* FindHeroCardItem(const std::string& hero) const {
        if (hero == "random") return db.randomHeroCardItem_.get();
        for (const auto& item : db.heroCardItems_)
            if (item->heroCardSO && item->heroCardSO->GetName() == hero) return item.get();
        return nullptr;
    }

    static constexpr int FIRST_BATTLE_SCENE = 3;

    ContentDatabase& db;
    std::string directory;
    std::vector<std::string>& errors;
    bool currenciesRead = false;
    bool enemiesRead = false;
    bool battleRead = false;
    bool heroesRead = false;
};

ContentDatabase::ContentDatabase() = default;
ContentDatabase::~ContentDatabase() = default;

std::string ContentDatabase::DefaultDirectory() { return GK_CONTENT_DIR; }

LoadResult ContentDatabase::Load(const std::string& directory) {
    LoadResult result;
    if (loaded_) {
        result.errors.push_back("content: already loaded; records in use are never replaced");
        return result;
    }
    loaded_ = true;
    Loader(*this, directory, result.errors).Run();
    result.ok = result.errors.empty();
    return result;
}

const EnemyKind* ContentDatabase::FindEnemy(std::string_view name) const {
    for (const auto& kind : enemies_)
        if (kind->name == name) return kind.get();
    return nullptr;
}

const SpawnerSO* ContentDatabase::FindSpawner(std::string_view name) const {
    for (const auto& spawner : spawners_)
        if (spawner->name == name) return spawner.get();
    return nullptr;
}

const LevelInfo* ContentDatabase::FindLevel(std::string_view name) const {
    for (const LevelInfo& level : levels_)
        if (level.name == name) return &level;
    return nullptr;
}

const HeroKind* ContentDatabase::FindHero(std::string_view name) const {
    for (const auto& kind : heroes_)
        if (kind->name == name) return kind.get();
    return nullptr;
}

const CurrencySettings* ContentDatabase::FindCurrency(ResourceType type) const {
    for (const CurrencySettings& currency : currencies_)
        if (currency.type == type) return &currency;
    return nullptr;
}

}  // namespace game
