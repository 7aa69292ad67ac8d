// The game executable: parses the command line, prepares the data directory and runs the game.
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "content/SpineDemo.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Preferences.h"

int main(int argc, char** argv) {
    CLI::App app{"Gridkeep: a tower-defence game with merging"};
    std::string dataDir = engine::Files::DefaultDataDirectory();
    bool headless = false;
    bool verbose = false;
    app.add_option("--data-dir", dataDir, "Directory for save files and preferences")->capture_default_str();
    app.add_flag("--headless", headless, "Run without a window");
    app.add_flag("--verbose", verbose, "Print information log lines too");
    CLI11_PARSE(app, argc, argv);

    engine::Log::SetStderrMinimum(verbose ? engine::LogType::Log : engine::LogType::Warning);
    engine::IoResult dir = engine::Files::SetDataDirectory(dataDir);
    if (!dir.ok) {
        std::fprintf(stderr, "gridkeep: cannot use data directory %s: %s\n", dataDir.c_str(), dir.error.c_str());
        return 1;
    }
    (void)engine::Preferences::Open(dataDir);
    std::printf("Gridkeep headless run (data in %s)\n", dataDir.c_str());
    const game::SpineDemoResult result = game::RunSpineDemo(dataDir);
    engine::Preferences::Close();
    return result.ok ? 0 : 1;
}
