// The platform log: fan-out to listeners under one mutex.
#include "engine/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace {

// Holds the state behind a process-wide log that prints each message to standard error if enabled,
// then passes it to the listeners in registration order. One mutex covers both steps, so messages
// from different threads reach all outputs in the same order. The main thread is whichever thread
// first touches this state, until MarkMainThread replaces it.
struct LogState {
    std::mutex mutex;
    std::vector<std::pair<uint64_t, Log::Listener>> listeners;
    uint64_t nextToken = 1;
    std::atomic<bool> stderrEnabled{true};
    std::atomic<int> stderrMinimumRank{0};
    std::thread::id mainThread = std::this_thread::get_id();
};

LogState& State() {
    static LogState* state = new LogState();  // never destroyed: threads may log during exit
    return *state;
}

// Rank by importance: 0 = Info ... 3 = Error/Exception/Assert.
int Rank(LogType type) {
    switch (type) {
        case LogType::Log: return 0;
        case LogType::Warning: return 1;
        // Error, Assert and Exception share this rank, so choosing one of them as the minimum
        // still prints the other two.
        default: return 2;
    }
}

}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error: return "error";
        case LogType::Assert: return "assert";
        case LogType::Warning: return "warning";
        case LogType::Log: return "info";
        case LogType::Exception: return "exception";
    }
    return "info";
}

void Log::Info(std::string_view message) { Write(LogType::Log, message); }
void Log::Warning(std::string_view message) { Write(LogType::Warning, message); }
void Log::Error(std::string_view message) { Write(LogType::Error, message); }
void Log::Exception(std::string_view message) { Write(LogType::Exception, message); }

void Log::Write(LogType type, std::string_view message) {
    LogState& state = State();
    const bool main = std::this_thread::get_id() == state.mainThread;
    // Held while listeners run and not recursive, so a listener must not add or remove listeners
    // either.
    std::lock_guard lock(state.mutex);
    if (state.stderrEnabled.load() && Rank(type) >= state.stderrMinimumRank.load()) {
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", LogTypeName(type), static_cast<int>(message.size()), message.data());
    }
    for (auto& [token, listener] : state.listeners) listener(type, message, main);
}

uint64_t Log::AddListener(Listener listener) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    const uint64_t token = state.nextToken++;
    state.listeners.emplace_back(token, std::move(listener));
    return token;
}

void Log::RemoveListener(uint64_t token) {
    LogState& state = State();
    // Waits for a write in progress, so the removed listener is no longer running once this
    // returns.
    std::lock_guard lock(state.mutex);
    // Tokens count up from 1, so 0 or an already removed token matches nothing.
    std::erase_if(state.listeners, [token](const auto& entry) { return entry.first == token; });
}

void Log::SetStderrEnabled(bool enabled) { State().stderrEnabled = enabled; }
// Filters standard error only: Warning stores 1, which hides Log at rank 0, while listeners still
// get it.
void Log::SetStderrMinimum(LogType minimum) { State().stderrMinimumRank = Rank(minimum); }

void Log::MarkMainThread() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.mainThread = std::this_thread::get_id();
}

bool Log::IsMainThread() { return std::this_thread::get_id() == State().mainThread; }

}  // namespace engine
