// The game executable: parses the command line, prepares the data directory and runs the game in
// a window where a display exists, otherwise headless.
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "app/GameApp.h"

// Binds each command-line option to a field of Options, lets CLI11 check and fill them, and passes
// the result to Run, whose status becomes the exit status of the process. Options that are not
// given keep the defaults from the struct.
int main(int argc, char** argv) {
    gk::app::Options options;
    CLI::App cli{"Gridkeep: a tower-defence game with merging"};
    cli.add_option("--data-dir", options.dataDir, "Directory for save files and preferences")
        ->default_str(options.dataDir);
    cli.add_flag("--headless", options.headless,
                 "Run without a window (also the default with no display): the bot plays the first levels");
    cli.add_flag("--autoplay", options.autoplay, "Let the bot play (in the window too); headless it always does");
    // The range starts at 1, so a value of 0 in Options can only mean that the option was not
    // given; --frames works the same way.
    cli.add_option("--levels", options.levels, "Levels the bot plays (default: 3 headless, until closed in a window)")
        ->check(CLI::Range(1, 10'000));
    cli.add_option("--report", options.report, "Write the bot's report of each level to this JSON file");
    cli.add_option("--scene", options.scene,
                   "Start in the scene of this name instead of the game's start (e.g. menu, battle-sandbox, demo)");
    cli.add_option("--screenshot", options.screenshot, "Render offscreen and write the last frame as a PNG")
        ->check([](const std::string& path) {
            // CLI11 takes an empty string as accepted and any other as the error text. The length
            // test refuses a bare ".png" with no name before it.
            return path.size() > 4 && path.substr(path.size() - 4) == ".png" ? std::string() : "must end in .png";
        });
    cli.add_option("--frames", options.frames, "Frames to run before the screenshot or the end of a headless run")
        ->check(CLI::Range(1, 10'000'000));
    cli.add_option("--seed", options.seed, "Seed of the shared random generator (default: from the clock)");
    cli.add_flag("--dev", options.dev, "Development build: log overlay and drawing statistics");
    cli.add_flag("--verbose", options.verbose, "Print information log lines too");
    cli.add_flag("--list-scenes", options.listScenes, "List the scenes --scene accepts and exit");
    // On a parse error or --help this macro returns from main with CLI11's own exit code, so Run
    // is not reached.
    CLI11_PARSE(cli, argc, argv);
    return gk::app::Run(options);
}
