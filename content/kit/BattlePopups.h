// The battle's popups with their buttons, reward lists and effects, under the battle's popup
// canvas: the tapped hero's numbers, the end-of-level popups (revive, fail, win) and the offer
// to unlock a locked cell.
#pragma once

#include "engine/Transform.h"

namespace game {

class ContentDatabase;

void BuildBattlePopups(engine::Transform& canvas, const ContentDatabase& content);

}  // namespace game
