// The levels' battle scene.
#include "content/scenes/BattleScene.h"

#include "content/kit/BattleBoard.h"

namespace game {

void BuildBattleScene(engine::Scene& scene, const ContentDatabase& content) {
    BattleOptions options;
    options.heroBoard = true;
    options.playerLevel = true;
    // Entered from the menu (or resumed), the level and its progress come from the saved records.
    options.freshStart = false;
    (void)BuildBattleBoard(scene, content, options);
}

}  // namespace game
