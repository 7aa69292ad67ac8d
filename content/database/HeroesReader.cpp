// Reading heroes.json.
#include "content/database/HeroesReader.h"

#include <algorithm>
#include <string_view>

#include "content/database/ContentDatabase.h"
#include "content/database/ContentLimits.h"
#include "content/kit/HeroIcons.h"
#include "content/kit/HeroSymbols.h"

namespace game {

namespace {
// Turns the entries of heroes.json into hero kinds owned by the content database. Read takes the
// shared footprint outline first, because ReadHero copies those two numbers into each hero's look,
// then reads the heroes in file order, and builds the card reward items last from the finished
// list. A faulty value is reported through the ContentReader and reading goes on, so one pass can
// report several mistakes. ReadHero compares a hero only with those already stored, so a clash is
// reported at the later entry.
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
// ReadHero's mismatch message indexes this table with the numeric value of the ProjectileKind, so
// the rows must stay in the enum's order. The two tables above are only searched by name.
constexpr Named<ProjectileKind> PROJECTILES[] = {{"HomingBullet", ProjectileKind::HomingBullet},
                                                 {"LobbedMissile", ProjectileKind::LobbedMissile},
                                                 {"Chaser", ProjectileKind::Chaser}};
// The upper limit of 0.3 on sizeSpecialCooldownReduction counts on 2 x 2 being the largest
// footprint, so the two have to change together.
constexpr int MAX_FOOTPRINT = 2;
constexpr int MAX_SPECIAL_COUNT = 20;

// A card's icon: painted from the hero's look under a name that starts with `prefix`.
std::string ReadIcon(ContentReader& r, const engine::JsonValue& card, const std::string& at, const char* field,
                     std::string_view prefix) {
    std::string icon = r.String(card, at, field, std::nullopt);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // "starts with" test. An empty name skips it, and a name with the wrong start is reported but
    // still returned.
    if (!icon.empty() && icon.rfind(prefix, 0) != 0)
        r.Error(ContentReader::Join(at, field), "no icon is painted under the name \"" + icon +
                                                    "\" (the names of these icons start with \"" +
                                                    std::string(prefix) + "\")");
    return icon;
}
}  // namespace

void HeroesReader::Read(ContentReader& r) {
    // Without this object the outline keeps the member defaults, width 0.14 and alpha 0.95.
    if (const engine::JsonValue* outline = r.Object(r.root(), "", "footprintOutline")) {
        outlineWidth_ = r.Float(*outline, "footprintOutline", "width", std::nullopt, 0.02f, 0.9f);
        outlineAlpha_ = r.Float(*outline, "footprintOutline", "alpha", std::nullopt, 0.05f, 1.0f);
    }
    const engine::JsonValue& list = r.Array(r.root(), "", "heroes", true, 1);
    r.ForEachObject(list, "heroes",
                    [&](const engine::JsonValue& entry, const std::string& at) { ReadHero(r, entry, at); });
    // Has to follow the loop above: the items are made from the stored heroes, so one added later
    // would have neither a card item nor a place in the random draw.
    MakeHeroCardItems();
}

// Each hero's card fragments as a reward item, and a card of any hero drawn at random.
void HeroesReader::MakeHeroCardItems() {
    auto random = std::make_unique<RandomHeroCardItemSO>();
    random->itemName = "Random hero card";
    random->itemIcon = "star";
    for (const auto& kind : db_.heroes_) {
        auto item = std::make_unique<HeroCardItemSO>();
        // Points into the hero kind held by the database. Each kind is a separate allocation, so
        // the address holds while the list of heroes grows, but the kind must outlive the item.
        item->heroCardSO = &kind->card;
        item->itemName = kind->name + " card";
        item->itemIcon = kind->card.heroIcon;
        // The random card keeps plain pointers and the database owns the items. The pointer has to
        // be taken before the move on the next line, which leaves `item` null.
        random->heroCardItems.push_back(item.get());
        db_.heroCardItems_.push_back(std::move(item));
    }
    db_.randomHeroCardItem_ = std::move(random);
}

// [columns, rows], each 1 or 2.
glm::ivec2 HeroesReader::ReadFootprint(ContentReader& r, const engine::JsonValue& entry, const std::string& at) {
    const std::string path = ContentReader::Join(at, "footprint");
    const engine::JsonValue& size = r.Array(entry, at, "footprint", true, 2);
    // An empty list falls back to a single cell, with no further error from here.
    if (size.empty()) return {1, 1};
    glm::ivec2 out{1, 1};
    // A wrong length is reported, but the first two entries are still read: [2] gives 2 x 1, and
    // [2, 1, 2] gives 2 x 1 as well.
    if (size.size() != 2) r.Error(path, "must hold exactly [columns, rows]");
    for (size_t i = 0; i < 2 && i < size.size(); ++i) {
        const engine::JsonValue& v = size[i];
        // The type is tested first because get is only meaningful on a number. The range is tested
        // in 64 bits, before narrowing: 4294967297 cut down to a 32-bit int would become 1 and
        // pass.
        if (!v.is_number_integer() || v.get<int64_t>() < 1 || v.get<int64_t>() > MAX_FOOTPRINT) {
            r.Error(ContentReader::Index(path, i), "must be a whole number from 1 to " + std::to_string(MAX_FOOTPRINT));
            // The faulty side keeps its 1, so [3, 2] reports the first entry and gives 1 x 2.
            continue;
        }
        out[static_cast<int>(i)] = static_cast<int>(v.get<int64_t>());
    }
    return out;
}

// Fills a new hero kind field by field and stores it at the end. Only an empty or already used
// name keeps the hero out; other faults are reported and the hero is stored with whatever was read
// or fell back. The special attack has to be read before the projectile, which is derived from it.
void HeroesReader::ReadHero(ContentReader& r, const engine::JsonValue& entry, const std::string& at) {
    auto kind = std::make_unique<HeroKind>();
    HeroKind& k = *kind;
    HeroStatSO& stat = k.stat;
    k.name = r.String(entry, at, "name", std::nullopt);
    stat.targetingType = r.Choice(entry, at, "targeting", TARGETING, "targeting rule").value_or(TargetingType::Foremost);
    stat.baseDamage = r.Float(entry, at, "baseDamage", std::nullopt, POSITIVE);
    stat.fireRate = r.Float(entry, at, "fireRate", std::nullopt, POSITIVE, 50.0f);
    stat.bulletSpeed = r.Float(entry, at, "bulletSpeed", std::nullopt, POSITIVE, 200.0f);
    k.bulletPoolSize = r.Int(entry, at, "bulletPoolSize", 8, 1, MAX_POOL_SIZE);
    if (const engine::JsonValue* b = r.Object(entry, at, "bonuses")) {
        const std::string p = ContentReader::Join(at, "bonuses");
        stat.levelDamageMultiplier = r.Float(*b, p, "levelDamageMultiplier", std::nullopt, 1.0f, 10.0f);
        stat.sizeDamageBonus = r.Float(*b, p, "sizeDamageBonus", std::nullopt, 0.0f, 10.0f);
        stat.mergeLevelDamageBonus = r.Float(*b, p, "mergeLevelDamageBonus", std::nullopt, 0.0f, 10.0f);
        stat.mergeLevelFireRateBonus = r.Float(*b, p, "mergeLevelFireRateBonus", std::nullopt, 0.0f, 10.0f);
        stat.specialAttackDamageRate = r.Float(*b, p, "specialAttackDamageRate", std::nullopt, 0.0f, 100.0f);
        stat.specialAttackCooldown = r.Float(*b, p, "specialAttackCooldown", std::nullopt, POSITIVE, 600.0f);
        // Below 1 per cell so that even a 2 x 2 hero keeps some cooldown.
        stat.sizeSpecialCooldownReduction = r.Float(*b, p, "sizeSpecialCooldownReduction", std::nullopt, 0.0f, 0.3f);
    }
    if (const engine::JsonValue* sp = r.Object(entry, at, "special")) {
        const std::string p = ContentReader::Join(at, "special");
        // Read before the count below, whose lower limit depends on it: ProjectileSpawn accepts 0,
        // while the other kinds need at least 1. An unknown kind leaves the default in place, and
        // the tuning fields fall back to their own defaults in the same way.
        k.special = r.Choice(*sp, p, "kind", SPECIAL_KINDS, "special attack kind").value_or(k.special);
        k.tuning.radius = r.Float(*sp, p, "radius", k.tuning.radius, 0.1f, 20.0f);
        k.tuning.duration = r.Float(*sp, p, "duration", k.tuning.duration, 0.1f, 30.0f);
        k.tuning.count = r.Int(*sp, p, "count", k.tuning.count, k.special == SpecialAttackKind::ProjectileSpawn ? 0 : 1,
                               MAX_SPECIAL_COUNT);
    }
    // The file's projectile is only a cross-check. The hero takes the one ProjectileOf gives for
    // its special attack, and a differing entry is reported without being used. If no valid choice
    // was read, there is nothing to compare.
    const std::optional<ProjectileKind> projectile = r.Choice(entry, at, "projectile", PROJECTILES, "projectile");
    k.projectile = ProjectileOf(k.special);
    if (projectile && *projectile != k.projectile)
        r.Error(ContentReader::Join(at, "projectile"),
                "does not match the special attack (it fires " + std::string(PROJECTILES[static_cast<int>(k.projectile)].name) + ")");
    stat.heroGridSize = ReadFootprint(r, entry, at);
    if (const engine::JsonValue* look = r.Object(entry, at, "look")) {
        const std::string p = ContentReader::Join(at, "look");
        k.look.shape = r.Choice(*look, p, "shape", SHAPES, "shape").value_or(k.look.shape);
        k.look.color = r.Color(*look, p, "color", std::nullopt);
        // The outline is shared by the heroes but copied into each look, so a look carries what is
        // needed to paint it.
        k.look.outlineWidth = outlineWidth_;
        k.look.outlineAlpha = outlineAlpha_;
        k.look.symbol = r.String(*look, p, "symbol", std::nullopt);
        const std::vector<std::string>& symbols = HeroSymbolNames();
        // An unpainted symbol is reported but stays in the look, so the duplicate check further
        // down still sees it.
        if (!k.look.symbol.empty() && std::find(symbols.begin(), symbols.end(), k.look.symbol) == symbols.end())
            r.Error(ContentReader::Join(p, "symbol"), "no symbol is painted under the name \"" + k.look.symbol + "\"");
    }
    if (const engine::JsonValue* card = r.Object(entry, at, "card")) {
        const std::string p = ContentReader::Join(at, "card");
        k.card.unlockState = r.Bool(*card, p, "unlocked", std::nullopt);
        k.card.heroIcon = ReadIcon(r, *card, p, "icon", HERO_ICON_PREFIX);
        k.card.specialAttackIcon = ReadIcon(r, *card, p, "specialIcon", SPECIAL_ICON_PREFIX);
        k.card.abilityDescription = r.String(*card, p, "description", std::string());
        const std::string listAt = ContentReader::Join(p, "totalCardAmount");
        const engine::JsonValue& amounts = r.Array(*card, p, "totalCardAmount", true, 1);
        // Faulty amounts are left out rather than replaced, which moves later ones forward: [10,
        // 0, 30] reports index 1 and stores 10 and 30, with 30 now at index 1.
        for (size_t i = 0; i < amounts.size(); ++i) {
            const engine::JsonValue& v = amounts[i];
            if (!v.is_number_integer() || v.get<int64_t>() < 1 || v.get<int64_t>() > 1000000) {
                r.Error(ContentReader::Index(listAt, i), "must be a whole number from 1 to 1000000");
                continue;
            }
            k.card.totalCardAmount.push_back(static_cast<int>(v.get<int64_t>()));
        }
    }

    // A hero is looked up by name, so one without a name is dropped here, after its other fields
    // have been checked.
    if (k.name.empty()) return;
    // The earlier hero stays, and this one is freed when `kind` goes out of scope.
    if (db_.FindHero(k.name)) {
        r.Error(ContentReader::Join(at, "name"), "\"" + k.name + "\" is used by an earlier hero");
        return;
    }
    // A shared symbol is an error but does not stop the hero from being stored, so later heroes
    // are compared with it too.
    for (const auto& other : db_.heroes_)
        if (other->look.symbol == k.look.symbol && !k.look.symbol.empty())
            r.Error(ContentReader::Join(ContentReader::Join(at, "look"), "symbol"),
                    "\"" + k.look.symbol + "\" already marks " + other->name);
    // Each icon is painted from its own hero's look: a name two cards give would show only one.
    const std::string cardAt = ContentReader::Join(at, "card");
    // Hero icons are compared with hero icons and special icons with special icons. Both clashes
    // can be reported for the same pair of heroes.
    for (const auto& other : db_.heroes_) {
        if (!k.card.heroIcon.empty() && k.card.heroIcon == other->card.heroIcon)
            r.Error(ContentReader::Join(cardAt, "icon"),
                    "\"" + k.card.heroIcon + "\" is already the icon of " + other->name);
        if (!k.card.specialAttackIcon.empty() && k.card.specialAttackIcon == other->card.specialAttackIcon)
            r.Error(ContentReader::Join(cardAt, "specialIcon"),
                    "\"" + k.card.specialAttackIcon + "\" is already the special icon of " + other->name);
    }
    // Runs once the fields are filled and the name is accepted, so a rejected hero never gets
    // templates.
    BuildHeroTemplates(k);
    // The list holds a plain pointer into the kind. Moving `kind` on the next line hands over
    // ownership without moving the object, so the pointer stays valid.
    db_.heroDatabase_.heroList.push_back(&k.stat);
    db_.heroes_.push_back(std::move(kind));
}


}  // namespace game
