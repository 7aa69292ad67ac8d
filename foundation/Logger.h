// Library logging: `Logger` discards everything (library code can report without a sink);
// `NamedLogger` writes "name | message" to the platform log.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

class Logger {
public:
    enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

    static void Log(std::string_view) {}
    static void Log(std::string_view, LogLevel) {}
    static void Log(std::string_view, LogLevel, const engine::GameObject*) {}
};

class NamedLogger {
public:
    explicit NamedLogger(std::string name) : name(std::move(name)) {}

    void Log(std::string_view message) const;
    void LogWarning(std::string_view message) const;
    void LogError(std::string_view message) const;

    std::string name;

private:
    std::string Compose(std::string_view message) const;
};

}  // namespace game
