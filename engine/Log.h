// The platform log: severities, thread-safe listeners, and a default sink on standard error.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Numeric values match the platform log types the overlay filters on.
enum class LogType : uint8_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);

// Listeners may be called from any thread; they run under the log's lock, so a listener must not log.
class Log {
public:
    using Listener = std::function<void(LogType type, std::string_view message, bool fromMainThread)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Exception(std::string_view message);
    static void Write(LogType type, std::string_view message);

    // Returns a token for RemoveListener. Safe from any thread.
    static uint64_t AddListener(Listener listener);
    static void RemoveListener(uint64_t token);

    // The default sink prints to standard error; tests and the headless run may silence it.
    static void SetStderrEnabled(bool enabled);
    // Lowest severity printed on standard error (Log prints everything, Warning hides Info).
    static void SetStderrMinimum(LogType minimum);

    // Marks the calling thread as the main thread (the engine does this once at start).
    static void MarkMainThread();
    static bool IsMainThread();
};

}  // namespace engine
