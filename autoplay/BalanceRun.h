// Runs the bot headless on a range of seeds, many at a time, for the balance report.
//
// Every seed is played in a child process forked from the caller, at most `jobs` at once, each
// with a fresh data directory (a new player) under a temporary directory that is removed
// afterwards; the child sends its levels back through a pipe and exits. Processes rather than
// threads because the engine and the game keep their state in process globals (the current
// engine, the scene singletons, preferences, the data directory, the shared random generator,
// the calendar override, save health): a forked child has all of it to itself, exactly as a
// `gridkeep --headless --seed N` run would, so a seed plays the same whatever runs beside it.
//
// The caller must not be running other threads that hold locks the child needs (the
// game's own workers start inside each child). Open preferences are closed before forking: a
// database connection must not be shared with a child.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "autoplay/BalanceReport.h"

namespace game::autoplay {

struct BalanceRunOptions {
    uint64_t firstSeed = 1;
    uint64_t lastSeed = 1;
    int levels = 1;  // levels after the tutorial each seed's bot wins (lost ones replayed)
    int jobs = 0;    // seeds played at once; 0: one per processor
    // Where the seeds' data directories go (each in a new directory below it); empty: the
    // system's temporary directory.
    std::string tempRoot;
    // Told each seed as it finishes, in the order they finish (from the calling thread).
    std::function<void(const SeedOutcome&, int finished, int total)> onSeedFinished;
};

// Plays every seed; the report is the same for the same options, whatever `jobs` is.
BalanceReport RunBalance(const BalanceRunOptions& options);

// One seed in this process: a fresh data directory `dataDir`, the content loaded, the game
// played headless by the bot. Changes the process's globals; RunBalance calls it in each child.
SeedOutcome PlaySeed(uint64_t seed, int levels, const std::string& dataDir);

}  // namespace game::autoplay
