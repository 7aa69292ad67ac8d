// The game executable: reads the command line, prepares the data directory and runs the game in
// a window where a display exists, otherwise headless.
#include <cstdio>

#include "app/CommandLine.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
    const gk::app::CommandLine line = gk::app::ParseCommandLine(argc, argv);
    if (line.exitCode) {
        std::fputs(line.output.c_str(), *line.exitCode == 0 ? stdout : stderr);
        return *line.exitCode;
    }
    return gk::app::Run(line.options);
}
