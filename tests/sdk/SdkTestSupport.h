// Pieces shared by the SDK tests: a clean registry per test, and a recorder of the start-up
// pipeline's step events.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/MainThreadQueue.h"
#include "engine/Time.h"
#include "engine/backend/headless/Harness.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconEnvironment.h"
#include "tests/common/ScopedDataDirectory.h"

namespace sdk_test {

// Every test starts and ends with an empty registry and main-thread queue, on a device, with its own
// data directory.
class SdkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        beacon::Beacon::ResetRegistry();
        engine::MainThreadQueue::Clear();
        beacon::BeaconEnvironment::SetDevelopmentHost(false);
        beacon::BeaconEnvironment::SetDevelopmentBuild(false);
    }
    void TearDown() override {
        beacon::Beacon::ResetRegistry();
        engine::MainThreadQueue::Clear();
        beacon::BeaconEnvironment::SetDevelopmentHost(false);
        beacon::BeaconEnvironment::SetDevelopmentBuild(false);
    }

    // Steps frames of 1/60 s until `done` or `maxSeconds` of real time.
    template <class Done>
    bool StepUntil(Done done, double maxSeconds = 30) {
        const double until = engine::Time::unscaledTime() + maxSeconds;
        while (!done()) {
            if (engine::Time::unscaledTime() >= until) return false;
            h.Step();
        }
        return true;
    }

    gk::test::ScopedDataDirectory dir;
    engine::Harness h;
};

// One step event as a listener saw it.
struct StepSeen {
    float progress;
    std::string description;
    double gameTime;
};

// Subscribes to all 20 step events for its lifetime.
class StepRecorder {
public:
    StepRecorder() {
        for (beacon::StepEvent* event : beacon::Beacon::StepEventsInOrder())
            tokens_.push_back(event->Subscribe([this](float progress, const std::string& description) {
                seen.push_back({progress, description, engine::Time::time()});
            }));
    }
    ~StepRecorder() {
        const auto events = beacon::Beacon::StepEventsInOrder();
        for (size_t i = 0; i < events.size(); ++i) events[i]->Unsubscribe(tokens_[i]);
    }
    StepRecorder(const StepRecorder&) = delete;
    StepRecorder& operator=(const StepRecorder&) = delete;

    std::vector<StepSeen> seen;

private:
    std::vector<beacon::StepEvent::Token> tokens_;
};

}  // namespace sdk_test
