// Shared helpers of the tests that run the game's own content: the shipped content loaded once
// per test program, and the error lines a harness captured.
#pragma once

#include <string>

#include "content/database/ContentDatabase.h"
#include "engine/backend/headless/Harness.h"

namespace gk::test {

// The shipped data files, loaded at first use; a load error fails the calling test.
const game::ContentDatabase& ShippedContent();

// Every error and exception line `h` captured, one per line ("" when there were none).
std::string ErrorLogs(const engine::Harness& h);

}  // namespace gk::test
