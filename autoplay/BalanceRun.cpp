// The balance run's process pool: one forked child per seed, its levels sent back as JSON.
#include "autoplay/BalanceRun.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "autoplay/AutoplayRun.h"
#include "content/database/ContentDatabase.h"
#include "content/scenes/GameScenes.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "foundation/SaveUtility.h"

namespace game::autoplay {

namespace {

namespace fs = std::filesystem;
using CalendarTime = std::chrono::system_clock::time_point;

// What a child sends back: only what the balance report reads, doubles at full precision.
std::string ToWire(const SeedOutcome& outcome) {
    // An explicit array, so that an outcome without levels is sent as [] and not as null.
    nlohmann::json levels = nlohmann::json::array();
    for (const LevelReport& l : outcome.levels)
        levels.push_back({{"level", l.level},
                          {"result", l.result},
                          {"castle_hp", l.castleHp},
                          {"castle_max_hp", l.castleMaxHp},
                          {"game_seconds", l.gameSeconds},
                          {"gold_left", l.goldLeft}});
    return nlohmann::json{{"seed", outcome.seed},
                          {"stop_reason", outcome.stopReason},
                          {"failed", outcome.failed},
                          {"failure", outcome.failure},
                          {"levels", std::move(levels)}}
        .dump();
}

// Reads what ToWire wrote. Text cut short, a missing key and a value of the wrong type all throw a
// JSON exception and end as nullopt, so a half-sent report is never taken for a whole one. The
// keys must match ToWire's; LevelReport fields that are not sent keep their defaults.
std::optional<SeedOutcome> FromWire(const std::string& text) {
    try {
        const nlohmann::json json = nlohmann::json::parse(text);
        SeedOutcome outcome;
        outcome.seed = json.at("seed").get<uint64_t>();
        outcome.stopReason = json.at("stop_reason").get<std::string>();
        outcome.failed = json.at("failed").get<bool>();
        outcome.failure = json.at("failure").get<std::string>();
        for (const nlohmann::json& l : json.at("levels")) {
            LevelReport level;
            level.level = l.at("level").get<int64_t>();
            level.result = l.at("result").get<std::string>();
            level.castleHp = l.at("castle_hp").get<int>();
            level.castleMaxHp = l.at("castle_max_hp").get<int>();
            level.gameSeconds = l.at("game_seconds").get<double>();
            level.goldLeft = l.at("gold_left").get<int64_t>();
            outcome.levels.push_back(std::move(level));
        }
        return outcome;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

SeedOutcome Failed(uint64_t seed, std::string why) {
    SeedOutcome outcome;
    outcome.seed = seed;
    outcome.failed = true;
    outcome.failure = std::move(why);
    return outcome;
}

// A pipe may take only part of the text at once, and a full one blocks until the parent reads, so
// this goes on from where the last write ended. A write interrupted by a signal is simply tried
// again.
bool WriteAll(int fd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = write(fd, text.data() + sent, text.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// A seed being played in a child process.
struct Worker {
    // One entry per live child. The output arrives in pieces over several rounds of polling and is
    // parsed only once the child has closed its end.
    pid_t pid = -1;
    int fd = -1;  // read end of the child's pipe
    uint64_t seed = 0;
    std::string received;
};

// The child's side: plays the seed, writes its outcome, and leaves without running the parent's
// exit handlers (they belong to the parent's own state, e.g. a test program's).
[[noreturn]] void RunChild(int fd, uint64_t seed, int levels, const std::string& dataDir, CalendarTime calendar) {
    SeedOutcome outcome;
    try {
        // Set before the run, so that RunHeadless finds an override in place and keeps this date
        // instead of freezing its own.
        engine::Clock::SetOverride(calendar);
        outcome = PlaySeed(seed, levels, dataDir);
    } catch (const std::exception& e) {
        // An exception still becomes a report: the child then exits with 0 and the parent gets the
        // reason as text, not just an exit status.
        outcome = Failed(seed, fmt::format("the run threw: {}", e.what()));
    }
    const bool sent = WriteAll(fd, ToWire(outcome));
    close(fd);
    // _exit does not flush the standard streams, so what the child printed has to be flushed here.
    std::fflush(nullptr);
    _exit(sent ? 0 : 1);
}

// Turns a wait status into a reason, or into an empty string for a normal exit with status 0.
// Status 1, for example, is what RunChild leaves when its report could not be sent.
std::string ExitProblem(int status) {
    if (WIFSIGNALED(status)) return fmt::format("its process was killed by signal {} ({})", WTERMSIG(status),
                                                strsignal(WTERMSIG(status)));
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        return fmt::format("its process exited with status {}", WEXITSTATUS(status));
    return {};
}

// A new directory below `root` (the system's temporary directory when empty) for the seeds.
std::optional<fs::path> MakeRunDirectory(const std::string& root) {
    std::error_code ec;
    const fs::path base = root.empty() ? fs::temp_directory_path(ec) : fs::path(root);
    if (ec) return std::nullopt;
    // mkdtemp needs the six X at the end and overwrites them in place, so afterwards the string
    // holds the name of the directory it made.
    std::string pattern = (base / "gridkeep-balance-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return std::nullopt;
    return fs::path(pattern);
}

}  // namespace

// Works on process-wide state: the data directory, the preferences, the global save tables, the
// random generator and the headless flag. Two seeds can therefore not be played side by side in
// one process, and a caller finds all of these changed afterwards.
SeedOutcome PlaySeed(uint64_t seed, int levels, const std::string& dataDir) {
    engine::Preferences::Close();
    if (const engine::IoResult dir = engine::Files::SetDataDirectory(dataDir); !dir.ok)
        return Failed(seed, fmt::format("cannot use the data directory: {}", dir.error));
    if (const engine::IoResult prefs = engine::Preferences::Open(dataDir); !prefs.ok)
        return Failed(seed, fmt::format("cannot open the preferences: {}", prefs.error));
    SaveUtility::ResetGlobals();  // the global tables are read again, from the new directory
    engine::Random::Seed(seed);
    engine::Application::SetHeadless(true);

    SeedOutcome outcome;
    outcome.seed = seed;
    // Outlives the engine in the block below, whose scenes are registered with it.
    ContentDatabase content;
    if (const LoadResult loaded = content.Load(); !loaded.ok) {
        engine::Preferences::Close();
        return Failed(seed, "the game's content has errors: " + (loaded.errors.empty() ? "" : loaded.errors.front()));
    }
    {
        // As `gridkeep --headless` sets the game up.
        engine::Engine engine;
        SandboxOptions sandbox;
        sandbox.heroBoard = false;
        sandbox.autoStartWaves = true;
        RegisterGameScenes(engine, content, sandbox, true);
        engine::Screen::SetSize(540, 960);
        RunOptions run;
        run.seed = seed;
        run.bot.levels = levels;
        run.bot.KeepRevivePrice(content.economy());
        const RunResult result = RunHeadless(engine, run);
        outcome.levels = result.report.levels;
        // A run that ended early is a finding: its levels are kept and `failed` stays false.
        if (!result.completed) outcome.stopReason = result.error;
    }
    // The engine's block has ended, so its scenes were torn down while the preferences were still
    // open.
    engine::Preferences::Close();
    return outcome;
}

BalanceReport RunBalance(const BalanceRunOptions& options) {
    // Both ends count: seeds 1 to 20 make 20. A reversed range gives 0 here, where the unsigned
    // subtraction would wrap to a huge number.
    const uint64_t count = options.lastSeed >= options.firstSeed ? options.lastSeed - options.firstSeed + 1 : 0;
    const int total = static_cast<int>(count);
    // No more workers than seeds, and at least one even when hardware_concurrency cannot tell and
    // returns 0. With 20 seeds, no jobs asked for and 8 hardware threads, 8 run at a time.
    const int jobs = std::max(1, std::min(total, options.jobs > 0 ? options.jobs
                                                                   : static_cast<int>(std::thread::hardware_concurrency())));
    std::vector<SeedOutcome> outcomes;
    const std::optional<fs::path> runDir = MakeRunDirectory(options.tempRoot);
    if (!runDir) {
        for (int i = 0; i < total; ++i)
            outcomes.push_back(Failed(options.firstSeed + static_cast<uint64_t>(i),
                                      fmt::format("cannot create a temporary directory: {}", std::strerror(errno))));
        return BalanceReport::FromSeeds(options.firstSeed, options.lastSeed, options.levels, std::move(outcomes));
    }
    // Every seed sees the same calendar, so that dates the game keeps do not depend on when the
    // machine got round to the seed.
    const CalendarTime calendar = std::chrono::floor<std::chrono::seconds>(engine::Clock::NowTimePoint());
    // Closed before the first fork, so that no child inherits the parent's open preferences. They
    // are not opened again here.
    engine::Preferences::Close();

    std::vector<Worker> running;
    int started = 0;
    // Outcomes gather in the order the seeds finish, so their number after the push is also the
    // progress count.
    const auto finish = [&](SeedOutcome outcome) {
        outcomes.push_back(std::move(outcome));
        if (options.onSeedFinished) options.onSeedFinished(outcomes.back(), static_cast<int>(outcomes.size()), total);
    };
    // Each round first fills the free places with new children, then waits for output and collects
    // the children that are done. A seed that cannot be started is recorded as failed, and the
    // others go on.
    while (started < total || !running.empty()) {
        while (started < total && static_cast<int>(running.size()) < jobs) {
            const uint64_t seed = options.firstSeed + static_cast<uint64_t>(started++);
            const std::string dataDir = (*runDir / fmt::format("seed-{}", seed)).string();
            int fds[2];
            if (pipe2(fds, O_CLOEXEC) != 0) {
                finish(Failed(seed, fmt::format("cannot open a pipe: {}", std::strerror(errno))));
                continue;
            }
            std::fflush(nullptr);  // or the child would print what the parent buffered once more
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                // Never returns, so the child cannot go on into the parent's loop.
                RunChild(fds[1], seed, options.levels, dataDir, calendar);
            }
            // The parent must drop its write end before the next fork. If it or a later child
            // still held a copy, the read below would never see the end of this child's output.
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                finish(Failed(seed, fmt::format("cannot start a process: {}", std::strerror(errno))));
                continue;
            }
            running.push_back(Worker{pid, fds[0], seed, {}});
        }
        // Reached when the last seeds could not be started; a poll of nothing without a timeout
        // would never return.
        if (running.empty()) continue;

        // Rebuilt each round in the order of `running`, so polled[i] belongs to running[i].
        std::vector<pollfd> polled;
        for (const Worker& w : running) polled.push_back(pollfd{w.fd, POLLIN, 0});
        if (poll(polled.data(), polled.size(), -1) < 0) {
            if (errno == EINTR) continue;
            std::perror("gridkeep: poll");
        }
        // Goes backwards because a finished worker is erased on the way: that shifts only the
        // entries after it, which have been handled already, and the lower indices still match
        // `polled`.
        for (size_t i = polled.size(); i-- > 0;) {
            if (polled[i].revents == 0) continue;
            Worker& w = running[i];
            char buffer[16384];
            const ssize_t n = read(w.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            // One read per round and worker; anything beyond the buffer makes the next poll return
            // at once.
            if (n > 0) {
                w.received.append(buffer, static_cast<size_t>(n));
                continue;
            }
            // End of the child's output: it has exited or is about to.
            close(w.fd);
            int status = 0;
            // Collects the exit status, without which the child would stay behind as a zombie.
            while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {}
            std::optional<SeedOutcome> outcome = FromWire(w.received);
            // The exit status outranks the text: a child that crashed counts as failed even if its
            // report can be read.
            if (const std::string problem = ExitProblem(status); !problem.empty())
                finish(Failed(w.seed, problem));
            else if (!outcome || outcome->seed != w.seed)
                finish(Failed(w.seed, "its process sent no readable report"));
            else
                finish(std::move(*outcome));
            // Comes last, because `w` refers into this vector and its seed is used above.
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    std::error_code ec;
    // With an error code, a directory that cannot be removed does not throw and cost the finished
    // report.
    fs::remove_all(*runDir, ec);
    return BalanceReport::FromSeeds(options.firstSeed, options.lastSeed, options.levels, std::move(outcomes));
}

}  // namespace game::autoplay
