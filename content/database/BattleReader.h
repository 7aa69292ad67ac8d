// Reads battle.json: the maps (the enemies' paths and scenery), the castle, damage numbers, camera, ambiance,
// scenery variants, locked cells, the sandbox's placeholder turret, the drag's feedback and the eraser's caption.
#pragma once

#include <string>

#include "content/database/BattleSettings.h"
#include "content/database/ContentReader.h"

namespace game {

class ContentDatabase;

class BattleReader {
public:
    explicit BattleReader(ContentDatabase& db) : db_(db) {}
    void Read(ContentReader& r);

private:
    void ReadMaps(ContentReader& r, const engine::JsonValue& root);
    // False when the path has a fault (reported).
    bool ReadPath(ContentReader& r, const engine::JsonValue& entry, const std::string& at, MapSettings& map);
    void ReadScenery(ContentReader& r, const engine::JsonValue& entry, const std::string& at, MapSettings& map,
                     bool pathSound);
    void ReadDragFeedback(ContentReader& r, const engine::JsonValue& root);

    ContentDatabase& db_;
};

}  // namespace game
