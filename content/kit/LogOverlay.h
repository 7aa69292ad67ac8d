// The development log overlay: a small "Log" button that opens the list of log lines with filters,
// a detail view and copying. Built only in development builds (`--dev`); it survives scene loads.
#pragma once

#include "engine/Scene.h"

namespace game {

void BuildLogOverlay(engine::Scene& scene);

}  // namespace game
