// Single-finger touch tracking.
#include "heroes/InputManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Time.h"

namespace game {

namespace {
// The tolerance is relative, about one millionth of the larger value, with a tiny floor so that
// values near zero can still match.
bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_MIN * 8.0f);
}

// Exponential approach towards `to` at rate `lambda` per second, per component.
glm::vec3 Decay(const glm::vec3& from, const glm::vec3& to, float lambda, float dt) {
    // The share covered depends on elapsed time, not on frame count: at rate 10, one step of 0.1 s
    // covers about 63%, and two steps of 0.05 s end at the same place.
    const float t = std::clamp(1.0f - std::exp(-lambda * dt), 0.0f, 1.0f);
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) out[i] = Approximately(from[i], to[i]) ? to[i] : from[i] + (to[i] - from[i]) * t;
    return out;
}
}  // namespace

glm::vec3 InputManager::NormalizedPosition(glm::vec2 screen) {
    // The lower bound of 1 avoids dividing by zero. On a 1080 x 1920 screen, pixel (540, 1920)
    // becomes about (0.5, 1.78).
    const float width = static_cast<float>(std::max(engine::Screen::width(), 1));
    return {screen.x / width, screen.y / width, 0.0f};
}

void InputManager::OnCreate() {
    MonoSingleton::OnCreate();
    if (IsStray()) return;
    engine::Input::SetTouchEnabled(true);
    activeFinger = -1;
    touchData = TouchData{};
    touchState = TouchState::None;
    initialTouchPos = trailingTouchPos = glm::vec3(0.0f);
}

// When the finger is gone the copy keeps its last position and is only marked invalid, so the end
// event can still report where it was.
const engine::Touch* InputManager::TrackedTouch() {
    if (activeFinger < 0) return nullptr;
    const engine::Touch* touch = engine::Input::FindTouch(activeFinger);
    if (touch) lastTouch_ = *touch;
    else lastTouch_.valid = false;
    return touch;
}

void InputManager::OnPointerDown(int fingerId) {
    if (activeFinger >= 0) return;
    const engine::Touch* chosen = nullptr;
    for (const engine::Touch& t : engine::Input::touches()) {
        if (!t.IsPressed()) continue;
        if (t.fingerId == fingerId) {
            chosen = &t;
            break;
        }
        // Fallback when the requested id isn't pressed: the first finger that began this frame,
        // else the first one pressed. With finger 0 resting and finger 1 just down, finger 1 wins.
        if (!chosen || (t.phase == engine::TouchPhase::Began && chosen->phase != engine::TouchPhase::Began)) chosen = &t;
    }
    if (!chosen) {
        engine::Log::Warning("OnPointerDown is called but there is no finger!");
        return;
    }
    activeFinger = chosen->fingerId;
    lastTouch_ = *chosen;
    touchState = TouchState::Start;
    fingerScreenPos = glm::vec3(chosen->position, 0.0f);
    initialTouchPos = NormalizedPosition(chosen->position);
    // Both start equal, so the start event carries zero deltas.
    trailingTouchPos = initialTouchPos;
    touchData = GenerateTouchData();
    TouchStartEvent.Raise(touchData);
    delayFrameMarker = engine::Time::frameCount();
}

InputManager::TouchData InputManager::GenerateTouchData() const {
    TouchData data;
    if (activeFinger < 0) return data;
    data.initialPos = initialTouchPos;
    data.currentPos = NormalizedPosition(lastTouch_.position);
    data.absoluteDelta = data.currentPos - initialTouchPos;
    data.frameDelta = data.currentPos - trailingTouchPos;
    data.currentFinger = lastTouch_;
    return data;
}

void InputManager::OnUpdate() {
    // Without this a touch would raise start and continue in the same frame.
    if (engine::Time::frameCount() == delayFrameMarker) return;  // began in this frame's input phase
    if (activeFinger >= 0) {
        const engine::Touch* touch = TrackedTouch();
        if (!touch || touch->IsEnded()) {
            EndTouch();
            return;
        }
    }
    switch (touchState) {
        case TouchState::End:
            // End stays readable until this update, which then clears the state and the data.
            touchState = TouchState::None;
            touchData = TouchData{};
            return;
        case TouchState::None: return;
        case TouchState::Start: touchState = TouchState::Continue; break;
        case TouchState::Continue: break;
    }
    if (activeFinger < 0) return;
    fingerScreenPos = glm::vec3(lastTouch_.position, 0.0f);
    touchData = GenerateTouchData();
    TouchContinueEvent.Raise(touchData);
    // The trailing position moves only after the event, or frameDelta would lose this frame's
    // movement. A smoothing of 0.1 gives a rate of 10 per second.
    if (frameDeltaSmoothing > 0)
        trailingTouchPos = Decay(trailingTouchPos, touchData.currentPos, 1.0f / frameDeltaSmoothing, engine::Time::deltaTime());
    else
        trailingTouchPos = touchData.currentPos;
}

void InputManager::EndTouch() {
    // Release, focus loss and OnUpdate can all end the same touch; this lets only the first raise
    // the event.
    if (touchState == TouchState::End || touchState == TouchState::None) return;
    TrackedTouch();
    touchData = GenerateTouchData();
    fingerScreenPos = glm::vec3(lastTouch_.position, 0.0f);
    // Cleared after the data is built, since GenerateTouchData returns empty data without a
    // finger, and before the event, so a listener calling EndTouch again does nothing.
    activeFinger = -1;
    touchState = TouchState::End;
    TouchEndEvent.Raise(touchData);
}

void InputManager::OnApplicationFocus(bool focused) {
    if (!focused) EndTouch();
}

}  // namespace game
