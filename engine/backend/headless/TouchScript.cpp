// Scripted fingers.
#include "engine/backend/headless/TouchScript.h"

#include "engine/Input.h"

namespace engine {

// Forwards finger events to Input and returns *this, so a gesture reads as one chain. Frames
// advance through Step alone, which uses the frame length given at construction. Tap and Drag are
// built from these calls, with a Step after each event.
TouchScript& TouchScript::Press(int fingerId, glm::vec2 position) {
    Input::InjectPress(fingerId, position);
    return *this;
}

TouchScript& TouchScript::Move(int fingerId, glm::vec2 position) {
    Input::InjectMove(fingerId, position);
    return *this;
}

TouchScript& TouchScript::Release(int fingerId, glm::vec2 position) {
    Input::InjectRelease(fingerId, position);
    return *this;
}

TouchScript& TouchScript::Cancel(int fingerId) {
    Input::InjectCancel(fingerId);
    return *this;
}

TouchScript& TouchScript::Step(int frames) {
    harness_.Step(frames, frameSeconds_);
    return *this;
}

TouchScript& TouchScript::Tap(glm::vec2 position, int fingerId) {
    return Press(fingerId, position).Step().Release(fingerId, position).Step();
}

TouchScript& TouchScript::Drag(glm::vec2 from, glm::vec2 to, int moveFrames, int fingerId) {
    Press(fingerId, from).Step();
    for (int i = 1; i <= moveFrames; ++i) {
        // With 4 move frames f is 0.25, 0.5, 0.75, 1; with 0 the loop is skipped and the finger
        // lifts at `to` without a move.
        const float f = static_cast<float>(i) / static_cast<float>(moveFrames);
        Move(fingerId, from + (to - from) * f).Step();
    }
    return Release(fingerId, to).Step();
}

}  // namespace engine
