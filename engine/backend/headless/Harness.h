// Test and headless-run harness: owns an engine, builds scenes from lambdas, steps exact frames,
// captures log lines and simulates focus and background changes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

struct LogLine {
    LogType type;
    std::string text;
};

class Harness {
public:
    // With `quiet`, log lines are captured but not printed.
    explicit Harness(bool quiet = true);
    ~Harness();

    Engine& engine() { return *engine_; }

    Scene& BuildScene(const SceneBuilder& builder, std::string name = "Test");
    // Runs `frames` frames of `frameSeconds` real time each.
    void Step(int frames = 1, double frameSeconds = 1.0 / 60.0);
    // Runs frames of `frameSeconds` until `seconds` of real time have passed (the last may be shorter).
    void StepSeconds(double seconds, double frameSeconds = 1.0 / 60.0);
    void SetTimeScale(float scale);

    void SetFocus(bool focused) { engine_->SetApplicationFocus(focused); }
    void SetBackground(bool background) { engine_->SetApplicationPause(background); }

    const std::vector<LogLine>& logs() const { return lines_; }
    bool HasLog(std::string_view fragment) const;
    bool HasLog(LogType type, std::string_view fragment) const;
    size_t CountLogs(std::string_view fragment) const;
    size_t CountLogs(LogType type, std::string_view fragment) const;
    void ClearLogs() { lines_.clear(); }

private:
    std::unique_ptr<Engine> engine_;
    std::vector<LogLine> lines_;
    uint64_t listener_ = 0;
};

}  // namespace engine
