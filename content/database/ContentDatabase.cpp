// Loading the content data files: each file is read by its own reader, in dependency order.
#include "content/database/ContentDatabase.h"

#include "content/database/BattleReader.h"
#include "content/database/ContentReader.h"
#include "content/database/CurrenciesReader.h"
#include "content/database/DailyReader.h"
#include "content/database/EconomyReader.h"
#include "content/database/EnemiesReader.h"
#include "content/database/HeroesReader.h"
#include "content/database/LevelsReader.h"
#include "content/database/OffersReader.h"
#include "content/database/MissionsReader.h"
#include "content/database/SdkConfigReader.h"
#include "content/database/TutorialReader.h"
#include "content/kit/DamageTextTemplate.h"
#include "engine/Files.h"

namespace game {

namespace {

// Reads one data file with `read(reader)` and reports whatever it holds beyond what was read.
// False when the file could not be read at all.
template <class Read>
bool ReadFile(const std::string& directory, const char* file, std::vector<std::string>& errors, Read read) {
    ContentReader r(file, errors);
    // The order matters: the root is looked at once the text has parsed. Either failure has
    // already added its own error, so the caller needs only the flag.
    if (!r.Load(engine::Files::JoinPath(directory, file)) || !r.ExpectObject(r.root(), "")) return false;
    read(r);
    // Must follow read(r), since a field counts as unknown unless the reader asked for it.
    r.ReportUnread();
    // True even when fields were faulty: the flag says the file could be read, while the faults
    // sit in `errors`.
    return true;
}

}  // namespace

ContentDatabase::ContentDatabase() = default;
ContentDatabase::~ContentDatabase() = default;

// Enemy templates already point at the death effect's recipe: only its address was needed.
void ContentDatabase::MakeSharedPools() {
    // Each recipe keeps the address of a template member, so the template is a member of the
    // database and not a local. Later changes to the settings do not reach these pools unless this
    // runs again.
    deathFXTemplate_ = MakeEnemyDeathFXTemplate(deathEffect_.lifeTime, deathEffect_.spinSpeed);
    deathFXRecipe_ = PoolRecipe{"EnemyDeathFX", deathEffect_.poolSize, &deathFXTemplate_};
    const DamageTextSettings& text = battle_.damageText;
    damageTextTemplate_ = MakeDamageTextTemplate(text);
    damageTextRecipe_ = PoolRecipe{"DamageText", text.poolSize, &damageTextTemplate_};
}

std::string ContentDatabase::DefaultDirectory() { return GK_CONTENT_DIR; }

LoadResult ContentDatabase::Load(const std::string& directory) {
    LoadResult result;
    if (loaded_) {
        // A named string: GCC 12 at -O3 misreads the literal's copy as out of bounds.
        static const std::string ALREADY_LOADED = "content: already loaded; records in use are never replaced";
        result.errors.push_back(ALREADY_LOADED);
        return result;
    }
    // Set before any file is read, so a load that fails also uses up the one attempt.
    loaded_ = true;
    std::vector<std::string>& errors = result.errors;
    // Starts all false. Each flag is set before the readers that take it are built, so moving a
    // file up the list would make its reader see false for files not read yet.
    ContentFilesRead read;
    read.currencies =
        ReadFile(directory, CURRENCIES_FILE, errors, [&](ContentReader& r) { CurrenciesReader(*this).Read(r); });
    // Takes the currencies flag, so it must come after that file.
    read.enemies = ReadFile(directory, ENEMIES_FILE, errors,
                            [&](ContentReader& r) { EnemiesReader(*this, read.currencies).Read(r); });
    read.battle = ReadFile(directory, BATTLE_FILE, errors, [&](ContentReader& r) { BattleReader(*this).Read(r); });
    read.heroes = ReadFile(directory, HEROES_FILE, errors, [&](ContentReader& r) { HeroesReader(*this).Read(r); });
    // After the heroes: rewards may be hero cards.
    ReadFile(directory, LEVELS_FILE, errors, [&](ContentReader& r) { LevelsReader(*this, read).Read(r); });
    // This file and those below get no flag of their own, so their results are dropped; a failure
    // still shows up in `errors`.
    ReadFile(directory, TUTORIAL_FILE, errors, [&](ContentReader& r) { TutorialReader(*this, read).Read(r); });
    ReadFile(directory, ECONOMY_FILE, errors, [&](ContentReader& r) { EconomyReader(*this, read.currencies).Read(r); });
    ReadFile(directory, OFFERS_FILE, errors, [&](ContentReader& r) { OffersReader(*this, read).Read(r); });
    ReadFile(directory, MISSIONS_FILE, errors, [&](ContentReader& r) { MissionsReader(*this, read).Read(r); });
    ReadFile(directory, DAILY_FILE, errors, [&](ContentReader& r) { DailyReader(*this, read).Read(r); });
    ReadFile(directory, SDK_FILE, errors, [&](ContentReader& r) { SdkConfigReader(sdk_).Read(r); });
    // Runs last because it uses the pool sizes, times and text settings that the readers may have
    // changed from their defaults.
    MakeSharedPools();
    // A single fault in any file makes the whole load fail, even if every file could be opened.
    result.ok = result.errors.empty();
    return result;
}

// A linear search, as in the other Find methods: the first match wins. The record is held by a
// unique_ptr, so its address stays the same when the list grows.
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

const MapSettings* ContentDatabase::FindMap(std::string_view name) const {
    for (const MapSettings& map : battle_.maps)
        if (map.name == name) return &map;
    return nullptr;
}

const MapSettings& ContentDatabase::LevelMap(const LevelInfo* level) const {
    // Static, so that the returned reference outlives the call when there are no maps.
    static const MapSettings none;
    // A null level is treated like one without an entry: both give end().
    const auto named = level ? levelMaps_.find(level->name) : levelMaps_.end();
    // A level whose map name matches no record falls through to the first map as well.
    if (const MapSettings* map = named != levelMaps_.end() ? FindMap(named->second) : nullptr) return *map;
    return battle_.maps.empty() ? none : battle_.maps.front();
}

// Points into the vector itself, so the address holds only while levels_ is not resized or
// reassigned.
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

// Found by type, not by name as the others are.
const CurrencySettings* ContentDatabase::FindCurrency(ResourceType type) const {
    for (const CurrencySettings& currency : currencies_)
        if (currency.type == type) return &currency;
    return nullptr;
}

}  // namespace game
