// Headless harness.
#include "engine/backend/headless/Harness.h"

namespace engine {

// Wraps one engine for tests: it steps frames of a chosen length and keeps the log lines written
// meanwhile for the queries. Printing is switched off before the engine is built, so its start-up
// lines stay quiet too. The listener is added after that, so lines_ begins with what is logged
// once the engine exists.
Harness::Harness(bool quiet) {
    if (quiet) Log::SetStderrEnabled(false);
    engine_ = std::make_unique<Engine>();
    // Tests run on the main thread; lines from other threads are captured too, under the log's lock.
    listener_ = Log::AddListener([this](LogType type, std::string_view text, bool) {
        lines_.push_back({type, std::string(text)});
    });
}

Harness::~Harness() {
    // The engine goes first, while the listener and lines_ can still take what it logs on the way
    // down.
    engine_.reset();
    Log::RemoveListener(listener_);
    Log::SetStderrEnabled(true);
}

Scene& Harness::BuildScene(const SceneBuilder& builder, std::string name) {
    return engine_->BuildScene(std::move(name), builder);
}

void Harness::Step(int frames, double frameSeconds) {
    for (int i = 0; i < frames; ++i) engine_->Step(frameSeconds);
}

void Harness::StepSeconds(double seconds, double frameSeconds) {
    double left = seconds;
    // The tolerance keeps a rounding remainder from becoming an extra frame. 0.1 s in frames of
    // 0.04 runs 0.04, 0.04 and 0.02.
    while (left > 1e-12) {
        const double dt = left < frameSeconds ? left : frameSeconds;
        engine_->Step(dt);
        left -= dt;
    }
}

void Harness::SetTimeScale(float scale) { Time::SetTimeScale(scale); }

bool Harness::HasLog(std::string_view fragment) const { return CountLogs(fragment) > 0; }

bool Harness::HasLog(LogType type, std::string_view fragment) const { return CountLogs(type, fragment) > 0; }

size_t Harness::CountLogs(std::string_view fragment) const {
    size_t n = 0;
    for (const LogLine& l : lines_) n += l.text.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}

size_t Harness::CountLogs(LogType type, std::string_view fragment) const {
    size_t n = 0;
    for (const LogLine& l : lines_) n += l.type == type && l.text.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace engine
