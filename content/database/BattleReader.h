// Reads battle.json: the enemies' path, the castle, damage numbers, camera, ambiance, scenery
// variants, locked cells, the sandbox's placeholder turret, the drag's feedback and the eraser's
// caption.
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
    void ReadDragFeedback(ContentReader& r, const engine::JsonValue& root);

    ContentDatabase& db_;
};

}  // namespace game
