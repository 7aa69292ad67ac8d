// Shared helpers of the tests that run the game's own content: the shipped content loaded once
// per test program, the error lines a harness captured, lists of lines made readable, and a player
// past the tutorial.
#pragma once

#include <string>
#include <vector>

#include "content/database/ContentDatabase.h"
#include "engine/backend/headless/Harness.h"

namespace gk::test {

// The shipped data files, loaded at first use; a load error fails the calling test.
const game::ContentDatabase& ShippedContent();

// The lines, each ended by a newline ("" when there are none): readable in a failed expectation.
std::string JoinedLines(const std::vector<std::string>& lines);

// Every error and exception line `h` captured, one per line ("" when there were none).
std::string ErrorLogs(const engine::Harness& h);

// Makes the stored player one who has finished the tutorial, with level 1 next (unless a level
// counter is stored already): for tests of the levels after it.
void SkipTutorial();

}  // namespace gk::test
