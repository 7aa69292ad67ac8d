// The popup that presents hero cards just received (the simplest real view: a grid of cards, each
// with the hero's picture, name and the number of fragments, and a Done button).
#pragma once

#include "engine/Transform.h"

namespace game {

// Builds the CardDisplayPopup under the popup canvas.
void BuildCardDisplayPopup(engine::Transform& canvas);

}  // namespace game
