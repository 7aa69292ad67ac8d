// The bot's finger: gestures queued as raw touch events, one event per frame, injected through
// the same input path the window's mouse and touch screen use.
#pragma once

#include <deque>

#include <glm/glm.hpp>

namespace game::autoplay {

class FingerScript {
public:
    static constexpr int FINGER_ID = 0;

    // Down, up, then `settleFrames` idle frames before the next gesture.
    void Tap(glm::vec2 screen, int settleFrames = 6);
    // Down at `from`, evenly spaced moves to `to` over `moveFrames`, up at `to`, then settling.
    void Drag(glm::vec2 from, glm::vec2 to, int moveFrames = 8, int settleFrames = 6);
    void Wait(int frames);

    // Injects this frame's event, if any; call once before each frame.
    void BeforeFrame();
    bool busy() const { return !steps_.empty(); }
    void Clear();

private:
    enum class Kind { Press, Move, Release, Idle };
    struct Step {
        Kind kind;
        glm::vec2 position;
    };
    std::deque<Step> steps_;
    bool pressed_ = false;
};

}  // namespace game::autoplay
