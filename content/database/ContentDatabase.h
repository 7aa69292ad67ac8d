// The game's content records, loaded once from the data files and validated: enemy kinds with
// their templates and pools, hero types with their cards and templates, wave sets, levels and
// their rewards, currencies, the shop's offers and the battle's board settings. Records are
// referenced by pointer and identified by name.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "battle/EnemyTemplates.h"
#include "battle/EnemyType.h"
#include "battle/LevelInfo.h"
#include "battle/SpawnerSO.h"
#include "content/database/BattleSettings.h"
#include "content/database/EconomySettings.h"
#include "content/database/OfferSettings.h"
#include "content/database/MissionEvent.h"
#include "content/database/TutorialSettings.h"
#include "content/kit/HeroTemplates.h"
#include "engine/Template.h"
#include "foundation/PoolRecipe.h"
#include "progression/DailyRewardSO.h"
#include "progression/HeroCardItemSO.h"
#include "progression/HeroDatabaseSO.h"
#include "progression/MissionSO.h"
#include "progression/RandomHeroCardItemSO.h"
#include "progression/ResourceItemSO.h"
#include "progression/ResourceType.h"
#include "sdk/BeaconConfigObject.h"

namespace game {

// Every fault found while loading, each naming its file and field ("levels.json:
// spawners[0].waves[2].spawnGap: must be at least 0 (got -1)"). The game refuses to start
// unless `ok`.
struct LoadResult {
    bool ok = false;
    std::vector<std::string> errors;
};

// One kind of enemy and the pool its waves spawn from.
struct EnemyKind {
    std::string name;
    EnemyType type = EnemyType::Base;
    EnemyLook look;
    int dropAmount = 0;
    ResourceType dropType = ResourceType::Gold;
    float attackCooldown = 0;  // bosses only
    int poolSize = 1;          // copies made before the first wave
    engine::Template enemyTemplate;
    PoolRecipe recipe;  // of enemyTemplate
};

struct CurrencySettings {
    ResourceType type = ResourceType::Gold;
    std::string name;  // the ResourceType's name
    std::string icon;  // sprite of the counter's icon
    int startingCount = 0;
    ResourceItemSO* item = nullptr;  // the currency as a reward item
};

struct DeathEffectSettings {
    float lifeTime = 0.5f;
    float spinSpeed = 360.0f;
    int poolSize = 8;
};

// Which data files could be read at all: a reference into a file that could not be read is not
// reported again (the file's own error says it all).
struct ContentFilesRead {
    bool currencies = false;
    bool enemies = false;
    bool battle = false;
    bool heroes = false;
};

// Owns the records. Load has one reader per data file fill them (CurrenciesReader, EnemiesReader,
// BattleReader, HeroesReader, LevelsReader, EconomyReader, OffersReader, MissionsReader,
// DailyReader), in that order: later files refer to earlier ones.
// BattleReader, HeroesReader, LevelsReader, TutorialReader, EconomyReader), in that order: later files refer to
// earlier ones.
class ContentDatabase {
public:
    // The data files, relative to the content directory.
    static constexpr const char* CURRENCIES_FILE = "currencies.json";
    static constexpr const char* ENEMIES_FILE = "enemies.json";
    static constexpr const char* BATTLE_FILE = "battle.json";
    static constexpr const char* LEVELS_FILE = "levels.json";
    static constexpr const char* HEROES_FILE = "heroes.json";
    static constexpr const char* ECONOMY_FILE = "economy.json";
    static constexpr const char* OFFERS_FILE = "offers.json";
    static constexpr const char* MISSIONS_FILE = "missions.json";
    static constexpr const char* DAILY_FILE = "daily.json";
    static constexpr const char* TUTORIAL_FILE = "tutorial.json";
    static constexpr const char* SDK_FILE = "sdk.json";

    ContentDatabase();
    ~ContentDatabase();
    // Records are referenced by address, so the database never moves.
    ContentDatabase(const ContentDatabase&) = delete;
    ContentDatabase& operator=(const ContentDatabase&) = delete;

    // The directory of the shipped data files.
    static std::string DefaultDirectory();

    // Reads and checks every data file in `directory`, reporting every fault at once. Loads once:
    // a second call fails without touching the records. After a failed load the records that did
    // read are kept with sane defaults, but the game must not run on them.
    [[nodiscard]] LoadResult Load(const std::string& directory = DefaultDirectory());
    bool isLoaded() const { return loaded_; }

    const std::vector<std::unique_ptr<EnemyKind>>& enemies() const { return enemies_; }
    const std::vector<std::unique_ptr<SpawnerSO>>& spawners() const { return spawners_; }
    // In play order, the tutorial's level (tutorial.json) first; copied into the scene's
    // LevelStatusManager.
    const std::vector<LevelInfo>& levels() const { return levels_; }
    const std::vector<CurrencySettings>& currencies() const { return currencies_; }
    const BattleSettings& battle() const { return battle_; }
    const DeathEffectSettings& deathEffect() const { return deathEffect_; }
    const EconomySettings& economy() const { return economy_; }
    const TutorialSettings& tutorial() const { return tutorial_; }
    // Hero types in roster order, and the roster's list of them.
    const std::vector<std::unique_ptr<HeroKind>>& heroes() const { return heroes_; }
    const HeroDatabaseSO& heroDatabase() const { return heroDatabase_; }
    // The shop's offers in display order.
    const std::vector<OfferSettings>& offers() const { return offers_; }
    // In the missions popup's order; progress lives in the save store, so the records are const.
    const std::vector<std::unique_ptr<MissionSO>>& missions() const { return missions_; }
    // The mission counting `event` (null only after a failed load), for its holder to count on.
    MissionSO* MissionFor(MissionEvent event) const { return missionFor_[static_cast<size_t>(event)]; }
    // The daily-reward week, day 1 first (seven once loaded without errors).
    const std::vector<std::unique_ptr<DailyRewardSO>>& dailyRewards() const { return dailyRewards_; }
    // The publisher SDK's configuration (sdk.json); the command line may point it at another backend.
    const beacon::BeaconConfigObject& sdk() const { return sdk_; }
    beacon::BeaconConfigObject& sdk() { return sdk_; }

    // Null when no record has that name.
    const EnemyKind* FindEnemy(std::string_view name) const;
    const SpawnerSO* FindSpawner(std::string_view name) const;
    const LevelInfo* FindLevel(std::string_view name) const;
    const MapSettings* FindMap(std::string_view name) const;
    // The map `level` is played on (levels.json names it; found by the level's name, so copies of
    // the record do too); the first map without a level. A map with no path when there are none.
    const MapSettings& LevelMap(const LevelInfo* level) const;
    const CurrencySettings* FindCurrency(ResourceType type) const;
    const HeroKind* FindHero(std::string_view name) const;

    // Pools shared by every battle scene: each enemy's death effect and the floating damage numbers
    // (a rectangle under a full-screen canvas must be their pool's parent).
    const PoolRecipe& deathFXRecipe() const { return deathFXRecipe_; }
    const PoolRecipe& damageTextRecipe() const { return damageTextRecipe_; }

private:
    friend class BattleReader;
    friend class CurrenciesReader;
    friend class DailyReader;
    friend class EconomyReader;
    friend class EnemiesReader;
    friend class HeroesReader;
    friend class ItemReader;
    friend class LevelsReader;
    friend class MissionsReader;
    friend class OffersReader;
    friend class TutorialReader;

    // Made whatever the files said, so that a scene can still be built from defaults.
    void MakeSharedPools();

    bool loaded_ = false;
    std::vector<std::unique_ptr<EnemyKind>> enemies_;
    std::vector<std::unique_ptr<SpawnerSO>> spawners_;
    std::vector<LevelInfo> levels_;
    std::map<std::string, std::string, std::less<>> levelMaps_;  // level name → map name
    std::vector<CurrencySettings> currencies_;
    std::vector<std::unique_ptr<ResourceItemSO>> resourceItems_;
    BattleSettings battle_;
    DeathEffectSettings deathEffect_;
    EconomySettings economy_;
    TutorialSettings tutorial_;
    std::vector<std::unique_ptr<HeroKind>> heroes_;
    HeroDatabaseSO heroDatabase_;
    std::vector<std::unique_ptr<HeroCardItemSO>> heroCardItems_;  // one per hero, in roster order
    std::unique_ptr<RandomHeroCardItemSO> randomHeroCardItem_;
    std::vector<OfferSettings> offers_;
    std::vector<std::unique_ptr<MissionSO>> missions_;
    MissionSO* missionFor_[MISSION_EVENT_COUNT] = {};
    std::vector<std::unique_ptr<DailyRewardSO>> dailyRewards_;
    beacon::BeaconConfigObject sdk_;

    engine::Template deathFXTemplate_;
    PoolRecipe deathFXRecipe_;
    engine::Template damageTextTemplate_;
    PoolRecipe damageTextRecipe_;
};

}  // namespace game
