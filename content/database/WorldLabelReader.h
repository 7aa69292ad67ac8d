// Reading the look of a world-pinned label, shared by the data files that pin one.
#pragma once

#include <string>

#include "content/database/ContentReader.h"
#include "interface/WorldLabelLook.h"

namespace game {

// Every field is required: fontSize, color, backing, width, height, worldHeight (world units
// above the object's anchor point) and screenOffset (canvas units, + up).
[[nodiscard]] WorldLabelLook ReadWorldLabelLook(ContentReader& r, const engine::JsonValue& label, const std::string& at);

}  // namespace game
