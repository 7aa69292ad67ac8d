// Finger-phase tables shared by the input tests of the headless and the window backend: a case is
// a list of frames, each with the raw events queued before it and the touches expected after it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/Input.h"

namespace gk::test {

inline const char* PhaseName(engine::TouchPhase p) {
    switch (p) {
    case engine::TouchPhase::Began: return "Began";
    case engine::TouchPhase::Moved: return "Moved";
    case engine::TouchPhase::Stationary: return "Stationary";
    case engine::TouchPhase::Ended: return "Ended";
    case engine::TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

// "id:Phase@x,y" for every touch of the frame, space separated, followed by "+dx,dy" for a touch
// that moved when `withDelta`; "-" for none.
inline std::string DescribeTouches(bool withDelta) {
    std::string out;
    for (const engine::Touch& t : engine::Input::touches()) {
        if (!out.empty()) out += ' ';
        out += fmt::format("{}:{}@{},{}", t.fingerId, PhaseName(t.phase), t.position.x, t.position.y);
        if (withDelta && t.deltaPosition != glm::vec2(0.0f))
            out += fmt::format("+{},{}", t.deltaPosition.x, t.deltaPosition.y);
    }
    return out.empty() ? "-" : out;
}

template <class Events>
struct FingerFrame {
    Events events;  // queued before the frame
    std::string expected;
};

template <class Events>
struct FingerCase {
    const char* name;
    std::vector<FingerFrame<Events>> frames;
};

// Plays the frames in turn, `play(events)` queuing one frame's events and stepping that frame, and
// checks the touches after each.
template <class Events, class Play>
void ExpectFingerFrames(const std::vector<FingerFrame<Events>>& frames, bool withDelta, Play play) {
    for (size_t i = 0; i < frames.size(); ++i) {
        play(frames[i].events);
        EXPECT_EQ(DescribeTouches(withDelta), frames[i].expected) << "frame " << i;
    }
}

}  // namespace gk::test
