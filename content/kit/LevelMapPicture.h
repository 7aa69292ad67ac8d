// The level card's pictures: per level, a small drawing of its map's path and the kinds of enemies
// its waves send.
#pragma once

#include "engine/Transform.h"

namespace game {

class ContentDatabase;
class LevelCardPreview;

// Adds one picture per level of `content` to `card` (filled by each picture: its lower part) and
// the preview that shows the current level's.
LevelCardPreview& BuildLevelMapPictures(engine::Transform& card, const ContentDatabase& content);

}  // namespace game
