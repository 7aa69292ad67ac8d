// The full-screen interface rectangle that holds the scene's world-pinned labels (WorldLabel),
// drawn under the buttons and popups of its canvas.
#pragma once

#include "foundation/MonoSingleton.h"

namespace game {

class WorldLabelLayer : public MonoSingleton<WorldLabelLayer> {};

}  // namespace game
