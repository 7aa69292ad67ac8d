// Start-up of the game process: data directory, preferences, scenes, and the chosen run mode.
#pragma once

#include "app/CommandLine.h"

namespace gk::app {

// Returns the process exit status; errors are printed on standard error.
int Run(const Options& options);

}  // namespace gk::app
