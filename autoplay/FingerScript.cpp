// Queued finger gestures.
#include "autoplay/FingerScript.h"

#include "engine/Input.h"

namespace game::autoplay {

// The steps go behind whatever is already queued. With the default settling a tap takes eight
// frames: press, release and six idle ones.
void FingerScript::Tap(glm::vec2 screen, int settleFrames) {
    steps_.push_back({Kind::Press, screen});
    steps_.push_back({Kind::Release, screen});
    Wait(settleFrames);
}

void FingerScript::Drag(glm::vec2 from, glm::vec2 to, int moveFrames, int settleFrames) {
    steps_.push_back({Kind::Press, from});
    // Starts at 1 because the press already stands at the start point. With eight moves the first
    // covers 1/8 of the way and the last lands exactly on the target. With no move frames the
    // loop, and so the division, is skipped.
    for (int i = 1; i <= moveFrames; ++i)
        steps_.push_back({Kind::Move, from + (to - from) * (static_cast<float>(i) / static_cast<float>(moveFrames))});
    steps_.push_back({Kind::Release, to});
    Wait(settleFrames);
}

void FingerScript::Wait(int frames) {
    for (int i = 0; i < frames; ++i) steps_.push_back({Kind::Idle, glm::vec2(0)});
}

void FingerScript::BeforeFrame() {
    if (steps_.empty()) return;
    // Copied, not referenced, because pop_front destroys the element.
    const Step step = steps_.front();
    steps_.pop_front();
    switch (step.kind) {
        case Kind::Press:
            engine::Input::InjectPress(FINGER_ID, step.position);
            pressed_ = true;
            break;
        case Kind::Move: engine::Input::InjectMove(FINGER_ID, step.position); break;
        case Kind::Release:
            engine::Input::InjectRelease(FINGER_ID, step.position);
            pressed_ = false;
            break;
        case Kind::Idle: break;
    }
}

void FingerScript::Clear() {
    // A finger left down would hold a drag for ever.
    if (pressed_) engine::Input::InjectCancel(FINGER_ID);
    // Reset together with the queue, so a second Clear does not inject another cancel.
    pressed_ = false;
    steps_.clear();
}

}  // namespace game::autoplay
