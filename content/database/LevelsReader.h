// Reads levels.json: the spawners with their waves, and the levels in play order with their
// scene, spawner, scenery and rewards.
#pragma once

#include <string>
#include <vector>

#include "battle/LevelInfo.h"
#include "battle/SpawnerSO.h"
#include "content/database/ContentReader.h"
#include "progression/ItemSO.h"

namespace game {

class ContentDatabase;
struct ContentFilesRead;

class LevelsReader {
public:
    // Read after every file it refers to; `read` says which of those could be read at all.
    LevelsReader(ContentDatabase& db, const ContentFilesRead& read) : db_(db), read_(read) {}
    void Read(ContentReader& r);

    // Also read for the tutorial's level in tutorial.json.
    Wave ReadWave(ContentReader& r, const engine::JsonValue& entry, const std::string& at);
    // A level's name, scenery and rewards: what every level has besides its scene and waves.
    LevelInfo ReadLevelBasics(ContentReader& r, const engine::JsonValue& entry, const std::string& at);
    // The level's "map", checked against battle.json's maps.
    std::string ReadMapName(ContentReader& r, const engine::JsonValue& entry, const std::string& at);

private:
    void ReadSpawner(ContentReader& r, const engine::JsonValue& entry, const std::string& at);
    void ReadLevel(ContentReader& r, const engine::JsonValue& entry, const std::string& at);
    std::vector<Item> ReadRewards(ContentReader& r, const engine::JsonValue& entry, const std::string& at,
                                  const char* field, size_t minSize);

    ContentDatabase& db_;
    const ContentFilesRead& read_;
};

}  // namespace game
