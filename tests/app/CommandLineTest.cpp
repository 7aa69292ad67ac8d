// The command line: seeds in range, options that would do nothing in the chosen mode refused or
// warned about, and the report file checked before the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "app/CommandLine.h"
#include "tests/common/TempDirectory.h"

using gk::app::CheckOptions;
using gk::app::CommandLine;
using gk::app::ParseCommandLine;

namespace {

// Checks how command lines are read and judged without starting the game. Launch plays the part of
// the program's start: it parses the arguments, stops there if parsing already settled the exit
// code, and otherwise checks the options against the mode and the presence of a display. Its
// Outcome holds one exit code and one message, which the tables below compare case by case. The
// last two tests use real directories, to show that output paths are checked beforehand and that
// the check leaves no files behind.
enum class Display { None, Present };

// Merges the two stages, parsing and checking, into one result, so a test need not know which of
// them refused the arguments.
struct Outcome {
    int exitCode = 0;      // 0: the game runs
    std::string message;   // the error or the warning ("" for none)
    gk::app::Options options;
};

// Reads `args` as the game would and checks them in the mode they choose; with no --scene the run
// starts at the game's start.
Outcome Launch(std::vector<std::string> args, Display display = Display::None) {
    // The parser expects the program's name as the first argument, as main receives it; without it
    // the first real option would be taken for the name.
    args.insert(args.begin(), "gridkeep");
    std::vector<const char*> argv;
    // The pointers refer to the strings in args, so args must not change from here until parsing
    // is done.
    for (const std::string& a : args) argv.push_back(a.c_str());
    const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    Outcome outcome;
    // Copied before the exit code is looked at, so the options are there for a refused command
    // line too.
    outcome.options = line.options;
    // A set exit code means that parsing ended the run, so the options are not checked against
    // each other afterwards.
    if (line.exitCode) {
        outcome.exitCode = *line.exitCode;
        outcome.message = line.output;
        return outcome;
    }
    // The last argument says that the run starts at the game's start, which holds when no scene
    // was named.
    const gk::app::OptionCheck check =
        CheckOptions(line.options, display == Display::Present, line.options.scene.empty());
    outcome.exitCode = check.exitCode;
    // An error hides the warnings, and of several warnings only the first is kept, so a test
    // cannot see a second one through Outcome.
    outcome.message = !check.error.empty() ? check.error : check.warnings.empty() ? "" : check.warnings.front();
    return outcome;
}

}  // namespace

// The limits lie side by side: 18446744073709551615 is 2^64 - 1 and fits, while one more must be
// refused rather than wrap round to 0. Signs, spaces, fractions, hexadecimal and trailing letters
// are refused too.
TEST(CommandLine, SeedsFromZeroToTheLargest64BitNumberAreAcceptedAndNothingElse) {
    const struct {
        const char* seed;
        std::optional<uint64_t> expected;  // empty: refused
    } cases[] = {
        {"0", 0},
        {"5", 5},
        {"18446744073709551615", std::numeric_limits<uint64_t>::max()},
        {"18446744073709551616", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"-1", std::nullopt},
        {"+5", std::nullopt},
        {"5x", std::nullopt},
        {"abc", std::nullopt},
        {"1.5", std::nullopt},
        {" 5", std::nullopt},
        {"0x10", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("--seed '") + c.seed + "'");
        // Joined with "=" into one argument, so that values such as "-1", " 5" and the empty
        // string reach the option as its value.
        const Outcome outcome = Launch({std::string("--seed=") + c.seed});
        if (c.expected) {
            EXPECT_EQ(outcome.exitCode, 0) << outcome.message;
            EXPECT_EQ(outcome.options.seed, c.expected);
        } else {
            EXPECT_NE(outcome.exitCode, 0);
            // The message must name the option, so that the player can tell which argument was
            // refused.
            EXPECT_NE(outcome.message.find("--seed"), std::string::npos) << outcome.message;
        }
    }
    // Written as two arguments, a negative seed is refused too (not taken for an option).
    EXPECT_NE(Launch({"--seed", "-1"}).exitCode, 0);
    // Without the option the seed stays empty, which keeps "no seed given" apart from the valid
    // seed 0.
    EXPECT_EQ(Launch({}).options.seed, std::nullopt);
}

// Both ends belong to the range: "7" is read as 7 to 7, and "0-99999" holds 100,000 seeds, while
// "0-100000" holds one more and is refused. The range ending at 2^64 - 1 guards against size
// arithmetic that overflows at the top.
TEST(CommandLine, BalanceSeedsAreARangeOrOneSeed) {
    using Range = std::pair<uint64_t, uint64_t>;
    const struct {
        const char* text;
        std::optional<Range> expected;  // empty: refused
    } cases[] = {
        {"1-20", Range{1, 20}},
        {"7", Range{7, 7}},
        {"3-3", Range{3, 3}},
        {"0-99999", Range{0, 99'999}},  // the most seeds a run takes
        {"0-100000", std::nullopt},
        {"18446744073709551614-18446744073709551615", Range{std::numeric_limits<uint64_t>::max() - 1,
                                                            std::numeric_limits<uint64_t>::max()}},
        {"5-3", std::nullopt},
        {"1-", std::nullopt},
        {"-5", std::nullopt},
        {"1-2-3", std::nullopt},
        {"a-b", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("--seeds '") + c.text + "'");
        // Compares the whole optional, so a refused text must give an empty result and not some
        // default range.
        EXPECT_EQ(gk::app::ParseSeedRange(c.text), c.expected);
    }
    // The table calls the range parser directly; this goes through the command line to show that
    // both ends arrive in the options. "." serves as an output directory that exists, so the test
    // needs a writable working directory.
    const Outcome read = Launch({"--balance", "--seeds", "4-9", "--out", "."});
    EXPECT_EQ(read.exitCode, 0) << read.message;
    EXPECT_EQ(read.options.firstSeed, 4u);
    EXPECT_EQ(read.options.lastSeed, 9u);
    // A reversed range must be refused by the command line as well, with a message that names the
    // option.
    EXPECT_NE(Launch({"--balance", "--seeds", "9-4", "--out", "."}).message.find("--seeds"), std::string::npos);
}

// The same arguments can be right in one mode and wrong in another: "--frames 10" gives 2 without
// a display, where the bot plays headless, but 0 with one, or when a scene is named. In this table
// 2 stands for options that do not fit together or lack something they need, 105 for a value out
// of bounds, 109 for an unknown option and 114 for a missing value. A warning keeps the exit code
// at 0.
TEST(CommandLine, AnOptionWithoutEffectInTheChosenModeIsAnErrorOrAWarning) {
    const struct {
        std::vector<std::string> args;
        Display display;
        int exitCode;
        const char* message;  // a part of the error or warning; "" for none
    } cases[] = {
        {{}, Display::None, 0, ""},
        {{"--frames", "10"}, Display::None, 2, "--frames has no effect when the bot plays headless"},
        {{"--frames", "10", "--headless"}, Display::Present, 2, "--frames has no effect"},
        {{"--frames", "10", "--scene", "battle-sandbox"}, Display::None, 0, ""},
        {{"--frames", "10", "--screenshot", "shot.png"}, Display::None, 0, ""},
        {{"--frames", "10"}, Display::Present, 0, ""},
        {{"--autoplay", "--scene", "menu"}, Display::Present, 2, "--autoplay: the bot plays the whole game, not the scene 'menu'"},
        {{"--autoplay", "--scene", "battle"}, Display::None, 2, "not the scene 'battle'"},
        {{"--autoplay"}, Display::None, 0, "warning: --autoplay has no effect headless"},
        {{"--autoplay", "--headless"}, Display::Present, 0, "warning: --autoplay has no effect headless"},
        {{"--autoplay"}, Display::Present, 0, ""},
        {{"--autoplay", "--screenshot", "shot.png"}, Display::None, 0, ""},
        {{"--scene", ""}, Display::None, 2, "--scene needs a scene name"},
        {{"--scene="}, Display::Present, 114, "--scene: 1 required TEXT missing"},
        {{"--levels", "2", "--scene", "menu"}, Display::None, 2, "--report and --levels are for the bot"},
        {{"--levels", "2"}, Display::Present, 2, "--report and --levels are for the bot"},
        {{"--levels", "2", "--autoplay"}, Display::Present, 0, ""},
        {{"--levels", "0"}, Display::None, 105, "--levels"},
        {{"--frames", "0", "--scene", "menu"}, Display::None, 105, "--frames"},
        {{"--screenshot", "shot.jpg"}, Display::None, 105, "must end in .png"},
        {{"--no-such-option"}, Display::None, 109, "--no-such-option"},
        {{"--balance", "--out", "."}, Display::None, 0, ""},
        {{"--balance", "--out", ".", "--levels", "4", "--headless", "--verbose"}, Display::Present, 0, ""},
        {{"--balance"}, Display::None, 2, "--balance needs --out DIR"},
        {{"--seeds", "1-5"}, Display::None, 2, "--seeds and --out are for --balance"},
        {{"--out", "."}, Display::Present, 2, "--seeds and --out are for --balance"},
        {{"--balance", "--out", ".", "--seed", "3"}, Display::None, 2, "--balance plays every seed headless as a new "
                                                                       "player and takes no --seed"},
        {{"--balance", "--out", ".", "--scene", "menu", "--frames", "5", "--data-dir", "."}, Display::None, 2,
         "takes no --scene, --frames, --data-dir"},
        {{"--balance", "--out", ".", "--report", "r.json", "--autoplay"}, Display::None, 2,
         "takes no --autoplay, --report"},
    };
    for (const auto& c : cases) {
        // The arguments are put back together as a command line, with the display state, so that a
        // failure shows which case it belongs to.
        std::string line;
        for (const std::string& a : c.args) line += " " + a;
        SCOPED_TRACE("gridkeep" + line + (c.display == Display::Present ? " (display)" : " (no display)"));
        const Outcome outcome = Launch(c.args, c.display);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.message;
        // An empty expectation needs its own comparison: searching for "" succeeds in any text, so
        // an unexpected warning would go unnoticed.
        if (*c.message == '\0') EXPECT_EQ(outcome.message, "");
        else EXPECT_NE(outcome.message.find(c.message), std::string::npos) << outcome.message;
    }
}

// Only the last part of the path may be missing: "new" is accepted because its parent exists,
// while "missing/new" is refused.
TEST(CommandLine, TheBalanceDirectoryIsCheckedBeforeTheRunAndNotCreated) {
    gk::test::TempDirectory dir;
    std::filesystem::create_directory(dir.path() / "existing");
    { std::ofstream(dir.path() / "file") << "x"; }
    // The paths cover an existing directory, one still to be made, a plain file in its place, a
    // missing parent, and a place under /proc, where not even the super-user can create a
    // directory.
    const struct {
        std::string out;
        const char* message;  // a part of the error; "" for none
    } cases[] = {
        {dir.File("existing"), ""},
        {dir.File("new"), ""},
        {dir.File("file"), "it is not a directory"},
        {dir.File("missing/new"), "there is no directory"},
        {"/proc/gridkeep-balance", "cannot write the balance report"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        const Outcome outcome = Launch({"--balance", "--out", c.out});
        if (*c.message == '\0') {
            EXPECT_EQ(outcome.exitCode, 0) << outcome.message;
        } else {
            EXPECT_EQ(outcome.exitCode, 2);
            // The general part must quote the path as it was given, and the check below looks for
            // the particular reason. The /proc case expects just the general text, so its reason
            // is left open.
            EXPECT_NE(outcome.message.find("cannot write the balance report into '" + c.out + "'"), std::string::npos)
                << outcome.message;
            EXPECT_NE(outcome.message.find(c.message), std::string::npos) << outcome.message;
        }
    }
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) left.push_back(entry.path().filename());
    // Directory entries come in no fixed order, so they are sorted before the comparison.
    std::sort(left.begin(), left.end());
    // "new" passed the check above and yet must not be here, which shows that accepting a path
    // does not create it.
    EXPECT_EQ(left, (std::vector<std::string>{"existing", "file"}));
    // The listing above does not look inside "existing", so a file left there by a trial write
    // would show up only here.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "existing"));
}

// Follows the balance directory's test, but the path names a file: an existing directory is
// refused here, where the balance output accepts one.
TEST(CommandLine, TheReportIsCheckedToBeWritableBeforeTheRun) {
    gk::test::TempDirectory dir;
    std::filesystem::create_directory(dir.path() / "taken");
    const struct {
        std::string report;
        const char* message;  // a part of the error; "" for none
    } cases[] = {
        {dir.File("report.json"), ""},
        {dir.File("taken"), "it is a directory"},
        {dir.File("missing/report.json"), "there is no directory"},
        {"/proc/gridkeep-report.json", "cannot write the report"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        // With --headless the bot plays, which --report needs; otherwise the option itself would
        // be refused before its path mattered.
        const Outcome outcome = Launch({"--headless", "--report", c.report});
        if (*c.message == '\0') {
            EXPECT_EQ(outcome.exitCode, 0) << outcome.message;
        } else {
            EXPECT_EQ(outcome.exitCode, 2);
            EXPECT_NE(outcome.message.find("cannot write the report '" + c.report + "'"), std::string::npos)
                << outcome.message;
            // Separates the causes, so a directory in the file's place is not reported as a
            // missing parent.
            EXPECT_NE(outcome.message.find(c.message), std::string::npos) << outcome.message;
        }
    }
    // The check leaves nothing behind, and writes no report of its own.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) left.push_back(entry.path().filename());
    // "report.json" was accepted above, so its absence shows that the check removes whatever it
    // may have written. A single name is expected, so no sorting is needed.
    EXPECT_EQ(left, std::vector<std::string>{"taken"});

    // A directory the process may not write to (the super-user may write anywhere).
    if (geteuid() != 0) {
        // Replaces the rights with read and enter only: the directory can still be found and
        // looked into, and creating a file in it is what fails.
        std::filesystem::permissions(dir.path() / "taken", std::filesystem::perms::owner_read |
                                                                std::filesystem::perms::owner_exec);
        const Outcome outcome = Launch({"--headless", "--report", dir.File("taken/report.json")});
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_NE(outcome.message.find("Permission denied"), std::string::npos) << outcome.message;
        // Gives the rights back while the directory still exists. The checks above are EXPECT
        // ones, which let the test go on after a failure, so this line is reached even then.
        std::filesystem::permissions(dir.path() / "taken", std::filesystem::perms::owner_all);
    }
}
