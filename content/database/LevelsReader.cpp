// Reading levels.json.
#include "content/database/LevelsReader.h"

#include "battle/EnemyPathManager.h"
#include "content/database/ContentDatabase.h"
#include "content/database/ContentLimits.h"
#include "content/database/ItemReader.h"
#include "content/scenes/GameScenes.h"

namespace game {

// Loads the spawners and then the levels into the database, in file order. The spawners must come
// first, because ReadLevel looks up each level's spawner among those already stored. Names of
// enemies, maps and environments are checked against what other readers stored before, and those
// checks are silent when the file concerned could not be read. ReadWave, ReadLevelBasics and
// ReadMapName store nothing themselves, so they also serve callers that keep the result elsewhere.
void LevelsReader::Read(ContentReader& r) {
    const engine::JsonValue& spawners = r.Array(r.root(), "", "spawners", true, 1);
    r.ForEachObject(spawners, "spawners",
                    [&](const engine::JsonValue& entry, const std::string& at) { ReadSpawner(r, entry, at); });
    const engine::JsonValue& levels = r.Array(r.root(), "", "levels", true, 1);
    r.ForEachObject(levels, "levels",
                    [&](const engine::JsonValue& entry, const std::string& at) { ReadLevel(r, entry, at); });
}

void LevelsReader::ReadSpawner(ContentReader& r, const engine::JsonValue& entry, const std::string& at) {
    auto spawner = std::make_unique<SpawnerSO>();
    spawner->name = r.String(entry, at, "name", std::nullopt);
    const std::string wavesAt = ContentReader::Join(at, "waves");
    r.ForEachObject(
        r.Array(entry, at, "waves", true, 1), wavesAt,
        [&](const engine::JsonValue& w, const std::string& wAt) { spawner->waves.push_back(ReadWave(r, w, wAt)); });
    // The waves have been checked by now, so their faults are reported even for a spawner that is
    // dropped for its name.
    if (spawner->name.empty()) return;
    if (db_.FindSpawner(spawner->name)) {
        r.Error(ContentReader::Join(at, "name"), "\"" + spawner->name + "\" is used by an earlier spawner");
        return;
    }
    db_.spawners_.push_back(std::move(spawner));
}

// Reads the timing and the enemy groups of one wave, adding up the groups' counts to check the
// wave as a whole. The wave is returned even when something in it was reported.
Wave LevelsReader::ReadWave(ContentReader& r, const engine::JsonValue& entry, const std::string& at) {
    Wave wave;
    wave.spawnGap = r.Float(entry, at, "spawnGap", std::nullopt, 0.0f);
    wave.enemySpeed = r.Float(entry, at, "enemySpeed", std::nullopt, POSITIVE);
    wave.eliteEnemySpeedMultiplier = r.Float(entry, at, "eliteEnemySpeedMultiplier", 1.0f, POSITIVE);
    wave.goldReward = r.Int(entry, at, "goldReward", std::nullopt, 0);
    const std::string groupsAt = ContentReader::Join(at, "enemySpawns");
    // Each count is limited on its own, but the number of groups is not, so the sum is kept in a
    // wider type than int.
    long long total = 0;
    r.ForEachObject(r.Array(entry, at, "enemySpawns", true, 1), groupsAt,
                    [&](const engine::JsonValue& g, const std::string& gAt) {
                        EnemySpawnInfo group;
                        const std::string name = r.String(g, gAt, "enemy", std::nullopt);
                        // The group points at the recipe inside the stored enemy kind, so that
                        // kind must outlive the wave.
                        if (const EnemyKind* kind = db_.FindEnemy(name))
                            group.enemyRecipe = &kind->recipe;
                        else if (!name.empty() && read_.enemies)
                            r.Error(ContentReader::Join(gAt, "enemy"), "unknown enemy \"" + name + "\"");
                        group.count = r.Int(g, gAt, "count", std::nullopt, 1, EnemyPathManager::MAX_BUFFER_SIZE);
                        group.health = r.Float(g, gAt, "health", std::nullopt, POSITIVE);
                        total += group.count;
                        // A group with an unknown enemy is added too, and its count is part of the
                        // total.
                        wave.enemySpawns.push_back(group);
                    });
    // The path registry answers for at most this many living enemies.
    if (total > EnemyPathManager::MAX_BUFFER_SIZE)
        r.Error(groupsAt, "spawns " + std::to_string(total) + " enemies; at most " +
                              std::to_string(EnemyPathManager::MAX_BUFFER_SIZE) + " can be alive at once");
    return wave;
}

void LevelsReader::ReadLevel(ContentReader& r, const engine::JsonValue& entry, const std::string& at) {
    LevelInfo level = ReadLevelBasics(r, entry, at);
    // Levels are played in the battle scene only: another scene would never start the level (the
    // game would wait on it for ever). The battle sandbox is a development scene, not a level's.
    level.sceneBuildIndex = r.Int(entry, at, "sceneBuildIndex", std::nullopt, BATTLE_SCENE, BATTLE_SCENE);
    const std::string spawner = r.String(entry, at, "spawner", std::nullopt);
    // Spawners come from this same file, so an unknown name is reported without asking whether
    // another file was read. The level is still stored, with a null spawner.
    level.spawner = db_.FindSpawner(spawner);
    if (!level.spawner && !spawner.empty())
        r.Error(ContentReader::Join(at, "spawner"), "unknown spawner \"" + spawner + "\"");
    const std::string map = ReadMapName(r, entry, at);
    if (level.name.empty()) return;
    if (db_.FindLevel(level.name)) {
        r.Error(ContentReader::Join(at, "name"), "\"" + level.name + "\" is used by an earlier level");
        return;
    }
    // The map is kept beside the level under its name. This must come before the next line, which
    // moves the level and its name away.
    db_.levelMaps_[level.name] = map;
    db_.levels_.push_back(std::move(level));
}

std::string LevelsReader::ReadMapName(ContentReader& r, const engine::JsonValue& entry, const std::string& at) {
    std::string map = r.String(entry, at, "map", std::nullopt);
    // When battle.json could not be read, the name is returned unchecked, since each map would
    // otherwise be reported as unknown.
    if (read_.battle && !map.empty() && !db_.FindMap(map))
        r.Error(ContentReader::Join(at, "map"), "unknown map \"" + map + "\"");
    return map;
}

LevelInfo LevelsReader::ReadLevelBasics(ContentReader& r, const engine::JsonValue& entry, const std::string& at) {
    LevelInfo level;
    level.name = r.String(entry, at, "name", std::nullopt);
    level.environmentVariant = r.Int(entry, at, "environmentVariant", std::nullopt, 0);
    const size_t environments = db_.battle_.environments.size();
    // Valid variants run from 0 to one below the number of environments. With 3 environments, 2 is
    // accepted, while 3 is reported and replaced by 0, so the index stays usable.
    if (read_.battle && environments > 0 && static_cast<size_t>(level.environmentVariant) >= environments) {
        r.Error(ContentReader::Join(at, "environmentVariant"),
                "no such environment (battle.json has " + std::to_string(environments) + ")");
        level.environmentVariant = 0;
    }
    // Winning must give at least one reward, while the list for failing may be empty.
    level.successRewards = ReadRewards(r, entry, at, "successRewards", 1);
    level.failRewards = ReadRewards(r, entry, at, "failRewards", 0);
    return level;
}

// Collects the rewards that resolve to an item. The others are left out, so the result can be
// shorter than the list in the file.
std::vector<Item> LevelsReader::ReadRewards(ContentReader& r, const engine::JsonValue& entry, const std::string& at,
                                            const char* field, size_t minSize) {
    std::vector<Item> items;
    const ItemReader itemReader(db_, read_);
    const std::string listAt = ContentReader::Join(at, field);
    r.ForEachObject(r.Array(entry, at, field, true, minSize), listAt,
                    [&](const engine::JsonValue& e, const std::string& eAt) {
                        if (std::optional<Item> item = itemReader.Read(r, e, eAt)) items.push_back(*item);
                    });
    return items;
}

}  // namespace game
