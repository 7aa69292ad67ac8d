// The game's command line: its options, how they are read, and which combinations are refused or
// warned about before anything runs (an option that would do nothing is never silently ignored).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gk::app {

// Exit status of a command line the game refuses after reading it.
constexpr int USAGE_ERROR = 2;

struct Options {
    std::string dataDir;
    bool headless = false;
    std::string scene;
    std::string screenshot;
    int frames = 0;
    std::optional<uint64_t> seed;
    bool dev = false;
    bool verbose = false;
    bool listScenes = false;
    bool autoplay = false;      // the bot plays (always so headless, unless a scene is chosen)
    int levels = 0;             // levels the bot plays; 0: three headless, until closed in a window
    std::string report;         // JSON report of the bot's levels
    bool devHost = false;       // the SDK takes its development-host shortcuts
    std::string beaconUrl;      // both base URLs of the SDK's backend (https); empty: the content's
    std::string caFile;         // extra trusted certificate authorities for that backend (PEM)
    // The balance report: the bot on every seed firstSeed…lastSeed, written into balanceDir.
    bool balance = false;
    uint64_t firstSeed = 1;
    uint64_t lastSeed = 20;
    std::string balanceDir;

    Options();
};

// A read command line: run with `options`, or, with an exit code, print `output` and stop (help
// and the version on standard output when the code is 0, an error on standard error otherwise).
struct CommandLine {
    Options options;
    std::optional<int> exitCode;
    std::string output;
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// A whole number 0…2^64−1 written in decimal digits only; empty for anything else (a sign, a
// fraction, spaces, an overflow).
std::optional<uint64_t> ParseSeed(const std::string& text);

// The most seeds one balance run takes.
constexpr uint64_t MAX_BALANCE_SEEDS = 100'000;
// "A-B" (A ≤ B, at most MAX_BALANCE_SEEDS of them) or a single seed "A"; empty for anything else.
std::optional<std::pair<uint64_t, uint64_t>> ParseSeedRange(const std::string& text);

// How the game runs: in a window, offscreen for a screenshot, or headless; and whether the bot
// plays. `wholeGame`: the run starts at the game's start (no --scene, or its first scene).
struct RunMode {
    bool offscreen = false;
    bool windowed = false;
    bool botPlays = false;
};
RunMode ChooseMode(const Options& options, bool hasDisplay, bool wholeGame);

// What is wrong with a read command line in the mode it chooses. An error stops the run with
// `exitCode`; warnings are printed and the run goes on. The report file is probed (a file created
// and removed beside it), so that a run never ends unable to write what it measured.
struct OptionCheck {
    std::string error;
    int exitCode = 0;
    std::vector<std::string> warnings;
};
[[nodiscard]] OptionCheck CheckOptions(const Options& options, bool hasDisplay, bool wholeGame);

// Empty when `dir` can hold the balance report's files (it exists or can be created in a
// directory that exists, and something can be written there); else why not. Leaves nothing behind.
std::string BalanceDirProblem(const std::string& dir);

// Empty when `path` can be written as the report (atomically, beside its final name); else why not.
std::string ReportPathProblem(const std::string& path);

}  // namespace gk::app
