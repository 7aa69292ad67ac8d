// The battle's end-of-level popups (revive, fail, win) with their buttons, reward lists and
// effects, under the battle's popup canvas.
#pragma once

#include "engine/Transform.h"

namespace game {

class ContentDatabase;

void BuildEndOfLevelPopups(engine::Transform& canvas, const ContentDatabase& content);

}  // namespace game
