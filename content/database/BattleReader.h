// Reads battle.json: the enemies' path, the castle, damage numbers, camera, ambiance, scenery
// variants, locked cells and the sandbox's placeholder turret.
#pragma once

#include "content/database/ContentReader.h"

namespace game {

class ContentDatabase;

class BattleReader {
public:
    explicit BattleReader(ContentDatabase& db) : db_(db) {}
    void Read(ContentReader& r);

private:
    void ReadPath(ContentReader& r, const engine::JsonValue& root);

    ContentDatabase& db_;
};

}  // namespace game
