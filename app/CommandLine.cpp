// Reading and checking the command line.
#include "app/CommandLine.h"

#include <charconv>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <tuple>

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "engine/Files.h"

namespace gk::app {

// Turns argv into Options, picks the run mode and decides which command lines are refused.
// ParseCommandLine lets CLI11 fill the options and rejects what is wrong whatever the machine.
// CheckOptions then judges what depends on the display and the scene, through the mode ChooseMode
// derives, and probes where reports will be written. Nothing is printed here: refusals travel back
// as an exit code and a text.
Options::Options() : dataDir(engine::Files::DefaultDataDirectory()) {}

std::optional<uint64_t> ParseSeed(const std::string& text) {
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no sign, no spaces and no prefix, and reports an overflow.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The stop test refuses trailing characters: "12x" parses as 12 but stops at the x, before the
    // end.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::optional<std::pair<uint64_t, uint64_t>> ParseSeedRange(const std::string& text) {
    // Splits at the first dash. "1-2-3" leaves "2-3" for the second half, which ParseSeed refuses,
    // and "-5" leaves an empty first half. Without a dash the first substr takes the whole text
    // and the range is that one seed.
    const size_t dash = text.find('-');
    const std::optional<uint64_t> first = ParseSeed(text.substr(0, dash));
    const std::optional<uint64_t> last = dash == std::string::npos ? first : ParseSeed(text.substr(dash + 1));
    // The order matters: once last is known not to be below first, the unsigned subtraction cannot
    // wrap. Both ends count, so 1-100000 has a difference of 99999 and passes, while 0-100000 is
    // one seed too many. Comparing the difference avoids adding 1, which would wrap to 0 for the
    // full 64-bit range.
    if (!first || !last || *last < *first || *last - *first >= MAX_BALANCE_SEEDS) return std::nullopt;
    return std::pair{*first, *last};
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine result;
    // CLI11 keeps references to these fields and writes into them during parse, so they must be
    // the ones that are returned.
    Options& options = result.options;
    // Both seed options are read as text, checked by their validators and converted after parsing;
    // a text still empty then means the option was not given.
    std::string seedText;
    std::string seedsText;
    CLI::App cli{"Gridkeep: a tower-defence game with merging"};
    cli.add_option("--data-dir", options.dataDir, "Directory for save files and preferences")
        ->default_str(options.dataDir);
    cli.add_flag("--headless", options.headless,
                 "Run without a window (also the default with no display): the bot plays the first levels");
    cli.add_flag("--autoplay", options.autoplay,
                 "Let the bot play in the window or on a --screenshot run. Headless it always plays (a warning); "
                 "with a --scene other than the game's start it cannot play (an error)");
    // The range applies only to a value that was given, so the default 0 survives as "not given";
    // CheckOptions relies on that here and for --frames.
    cli.add_option("--levels", options.levels,
                   "Levels after the tutorial the bot wins, lost ones replayed (default: 3 headless and for each "
                   "seed of --balance, until closed in a window); an error where the bot does not play")
        ->check(CLI::Range(1, 10'000));
    cli.add_option("--report", options.report,
                   "Write the bot's report of each level to this JSON file; checked to be writable before the run, "
                   "an error where the bot does not play");
    cli.add_option("--scene", options.scene,
                   "Start in the scene of this name instead of the game's start (e.g. menu, battle-sandbox, demo); "
                   "an empty name is an error");
    cli.add_option("--screenshot", options.screenshot, "Render offscreen and write the last frame as a PNG")
        ->check([](const std::string& path) {
            // CLI11 takes an empty string from a check as success and other text as the error. The
            // size test refuses a bare ".png", which has no name before the extension.
            return path.size() > 4 && path.substr(path.size() - 4) == ".png" ? std::string() : "must end in .png";
        });
    cli.add_option("--frames", options.frames,
                   "Frames to run before the screenshot, the end of a headless --scene run or the window's close; "
                   "an error when the bot plays headless (it stops after --levels)")
        ->check(CLI::Range(1, 10'000'000));
    cli.add_option("--seed", seedText, "Seed of the shared random generator, 0 to 18446744073709551615 "
                                       "(default: from the clock)")
        ->check(CLI::Validator(
            [](std::string& text) {
                return ParseSeed(text) ? std::string() : "must be a whole number from 0 to 18446744073709551615";
            },
            "SEED"));
    cli.add_flag("--dev", options.dev,
                 "Development build: log overlay, drawing statistics and the menu's developer panel");
    cli.add_flag("--verbose", options.verbose, "Print information log lines too");
    cli.add_flag("--dev-host", options.devHost,
                 "Development host: the publisher SDK sends no analytics and advertisements succeed at once");
    cli.add_option("--beacon-url", options.beaconUrl,
                   "Base URL of the publisher's analytics backend (https only), e.g. https://127.0.0.1:8443")
        ->check(CLI::Validator(
            [](std::string& text) { return text.rfind("https://", 0) == 0 ? std::string() : "must start with https://"; },
            "URL"));
    cli.add_option("--ca-file", options.caFile,
                   "PEM file of certificate authorities trusted for --beacon-url besides the system's")
        ->check(CLI::ExistingFile);
    cli.add_flag("--list-scenes", options.listScenes, "List the scenes --scene accepts and exit");
    cli.add_flag("--balance", options.balance,
                 "The balance report: the bot plays --levels levels on every seed of --seeds, a new player each, "
                 "several seeds at once; writes balance.json and balance.png into --out");
    cli.add_option("--seeds", seedsText, "Seeds of --balance: A-B or a single seed (default: 1-20)")
        ->check(CLI::Validator(
            [](std::string& text) {
                return ParseSeedRange(text) ? std::string()
                                            : fmt::format("must be A-B with A <= B (at most {} seeds) or one seed",
                                                          MAX_BALANCE_SEEDS);
            },
            "A-B"));
    cli.add_option("--out", options.balanceDir,
                   "Directory for the files of --balance (created if missing; its parent must exist)");

    try {
        // Asking for help also arrives as a ParseError, with exit code 0, so the handler below
        // serves both help and real mistakes.
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        std::ostringstream out, err;
        // Passing streams makes exit write there instead of to the terminal, which leaves the
        // printing to the caller.
        result.exitCode = cli.exit(e, out, err);
        result.output = out.str() + err.str();
        return result;
    }
    // Only count can tell an empty --scene from an absent one: both leave the field empty, and an
    // empty scene means the game's start.
    if (cli.count("--scene") > 0 && options.scene.empty()) {
        result.exitCode = USAGE_ERROR;
        result.output = "gridkeep: --scene needs a scene name (--list-scenes lists them)\n";
        return result;
    }
    if (!seedText.empty()) options.seed = ParseSeed(seedText);
    // The dereference relies on the --seeds validator having accepted this same text through
    // ParseSeedRange.
    if (!seedsText.empty()) std::tie(options.firstSeed, options.lastSeed) = *ParseSeedRange(seedsText);
    const auto usage = [&](std::string message) {
        result.exitCode = USAGE_ERROR;
        result.output = "gridkeep: " + message + "\n";
        return result;
    };
    // The seed fields have working defaults, 1 and 20, so their values cannot show whether --seeds
    // was given.
    if (!options.balance && (cli.count("--seeds") > 0 || cli.count("--out") > 0))
        return usage("--seeds and --out are for --balance");
    if (options.balance) {
        // Each seed is a new player headless in a directory of its own, seeded by its number.
        std::string refused;
        // Collects each refused option that was given, so that one message names them all, for
        // example "--scene, --seed".
        for (const char* name : {"--scene", "--screenshot", "--frames", "--autoplay", "--report", "--seed",
                                 "--data-dir", "--beacon-url", "--ca-file", "--list-scenes"})
            if (cli.count(name) > 0) refused += (refused.empty() ? "" : ", ") + std::string(name);
        if (!refused.empty())
            return usage(fmt::format("--balance plays every seed headless as a new player and takes no {}", refused));
    }
    return result;
}

RunMode ChooseMode(const Options& options, bool hasDisplay, bool wholeGame) {
    RunMode mode;
    // A screenshot path wins over --headless and over a display, so offscreen and windowed are
    // never both true; when both are false the run is headless.
    mode.offscreen = !options.screenshot.empty();
    mode.windowed = !mode.offscreen && !options.headless && hasDisplay;
    // The bot plays the whole game headless, or in the window or offscreen when asked to.
    mode.botPlays = wholeGame && (options.autoplay || (!mode.windowed && !mode.offscreen));
    return mode;
}

std::string ReportPathProblem(const std::string& path) {
    namespace fs = std::filesystem;
    // The overloads taking ec do not throw. A query that fails answers false, and the later steps
    // decide.
    std::error_code ec;
    const fs::path file(path);
    if (fs::is_directory(file, ec)) return "it is a directory";
    if (fs::exists(file, ec) && !fs::is_regular_file(file, ec)) return "it is not a regular file";
    // A bare name such as "report.json" has an empty parent path, which stands for the current
    // directory.
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (!fs::is_directory(dir, ec)) return fmt::format("there is no directory '{}'", dir.string());
    // A real file beside it, as the atomic write makes one: permission bits tell nothing about a
    // read-only file system or the super-user.
    std::string probe = (dir / ".gridkeep-report-XXXXXX").string();
    // mkstemp replaces the X's in place with a name not yet in use, so no existing file is touched
    // and probe then holds the name to unlink.
    const int fd = mkstemp(probe.data());
    if (fd < 0) return std::strerror(errno);
    close(fd);
    unlink(probe.c_str());
    return {};
}

std::string BalanceDirProblem(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (dir.empty()) return "the directory name is empty";
    const fs::path path(dir);
    if (fs::exists(path, ec) && !fs::is_directory(path, ec)) return "it is not a directory";
    // An existing directory is probed through the report's own path, which also catches a
    // balance.json that is itself a directory.
    if (fs::is_directory(path, ec)) return ReportPathProblem((path / "balance.json").string());
    // Created by the run: its parent must take a new directory.
    const fs::path parent = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (!fs::is_directory(parent, ec)) return fmt::format("there is no directory '{}'", parent.string());
    // Proven by making one (and removing it): permission bits say yes to the super-user anywhere.
    std::string probe = (parent / ".gridkeep-balance-XXXXXX").string();
    // Like mkstemp, mkdtemp writes the chosen name into probe, and rmdir below needs it.
    if (!mkdtemp(probe.data())) return std::strerror(errno);
    rmdir(probe.c_str());
    return {};
}

OptionCheck CheckOptions(const Options& options, bool hasDisplay, bool wholeGame) {
    OptionCheck check;
    // Balance runs are headless by definition, so this branch ends before a mode is chosen and
    // ignores the display and scene arguments.
    if (options.balance) {
        if (options.balanceDir.empty())
            check.error = "gridkeep: --balance needs --out DIR for balance.json and balance.png";
        else if (const std::string problem = BalanceDirProblem(options.balanceDir); !problem.empty())
            check.error = fmt::format("gridkeep: cannot write the balance report into '{}': {}", options.balanceDir,
                                      problem);
        check.exitCode = check.error.empty() ? 0 : USAGE_ERROR;
        return check;
    }
    const RunMode mode = ChooseMode(options, hasDisplay, wholeGame);
    const bool headlessGame = !mode.windowed && !mode.offscreen;
    const auto refuse = [&](std::string message) {
        check.error = "gridkeep: " + std::move(message);
        check.exitCode = USAGE_ERROR;
        return check;
    };
    // Tested before the general bot check below, which would also refuse --autoplay with --levels
    // on another scene but could not name the scene.
    if (options.autoplay && !wholeGame)
        return refuse(fmt::format("--autoplay: the bot plays the whole game, not the scene '{}'", options.scene));
    // Covers a window or a screenshot without --autoplay, as well as a scene other than the game's
    // start.
    if (!mode.botPlays && (!options.report.empty() || options.levels > 0))
        return refuse("--report and --levels are for the bot: play headless or with --autoplay, without --scene");
    if (mode.botPlays && headlessGame && options.frames > 0)
        return refuse("--frames has no effect when the bot plays headless (it stops after --levels levels); "
                      "use --frames with --scene or --screenshot");
    // The probe touches the disk, so it comes after the refusals that need only the options.
    if (mode.botPlays && !options.report.empty())
        if (const std::string problem = ReportPathProblem(options.report); !problem.empty())
            return refuse(fmt::format("cannot write the report '{}': {}", options.report, problem));
    // Only a warning, since the bot plays either way; --autoplay with another scene was already
    // refused above.
    if (options.autoplay && headlessGame)
        check.warnings.push_back("gridkeep: warning: --autoplay has no effect headless: the bot always plays there");
    return check;
}

}  // namespace gk::app
