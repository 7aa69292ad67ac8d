// Input state: raw events become per-frame finger phases, button and key edges.
#include "engine/Input.h"

#include <algorithm>

namespace engine {

namespace {

// Turns queued raw events into touch, button and key state that stays constant between input
// phases, apart from switching touch off. The Inject functions only append to a queue; once per
// frame OnInput clears the previous frame's edges, then passes the events to Apply in order. An
// event that would hide a change already made this frame goes back into the queue for the next
// one. The static Input functions read and write the InputSystem of the current engine.
InputSystem& System() { return Engine::Current().GetSystem<InputSystem>(); }

// Relies on Press, Move, Release and Cancel being the first four values of EventType, 0 to 3.
// Reordering that enum breaks the test.
bool IsFingerEvent(uint8_t type) { return type <= 3; }

}  // namespace

InputSystem::InputSystem() {
    // Reserved so that steady-state frames never allocate.
    touches_.reserve(16);
    // queue_ and applying_ swap buffers every frame, so both get the same capacity.
    queue_.reserve(64);
    applying_.reserve(64);
    deferred_.reserve(16);
}

void InputSystem::Queue(const RawEvent& event) { queue_.push_back(event); }

Touch* InputSystem::Find(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void InputSystem::CancelAll() {
    for (Touch& t : touches_) {
        // A touch that already ended keeps its phase, so Ended does not turn into Canceled.
        if (t.IsEnded()) continue;
        t.phase = TouchPhase::Canceled;
        t.deltaPosition = glm::vec2(0.0f);
    }
}

// Keeps events of one finger, button or key in order once an earlier one has been put off. For
// down, up, down in one frame, the up waits; without this check the second down would find the key
// still held and be dropped as no change. Finger events of any kind block each other, while
// buttons and keys must match in type as well as id.
bool InputSystem::IsDeferred(const RawEvent& event) const {
    const bool finger = IsFingerEvent(static_cast<uint8_t>(event.type));
    for (const RawEvent& d : deferred_) {
        if (d.id != event.id) continue;
        if (finger && IsFingerEvent(static_cast<uint8_t>(d.type))) return true;
        if (!finger && d.type == event.type) return true;
    }
    return false;
}

// True means the event is used up, even if it had no effect; false leaves the state untouched and
// asks OnInput to keep it.
bool InputSystem::Apply(const RawEvent& e, double now) {
    switch (e.type) {
    case EventType::Press: {
        if (!touchEnabled_) return true;
        if (Touch* t = Find(e.id)) {
            if (t->IsEnded()) return false;  // the same finger down again: next frame
            // Down twice without an up: the backend lost the release; treat it as a move.
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            // Began outlasts moves within the same frame, so readers do not miss the frame in
            // which the finger went down.
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            return true;
        }
        Touch t;
        t.fingerId = e.id;
        t.position = t.startPosition = e.position;
        t.phase = TouchPhase::Began;
        t.startTime = now;
        t.valid = true;
        // Time and distance run from the last release to this press, whichever finger made it.
        // After a first tap released at 10.0 s, a press at 10.2 s and 30 pixels away gets tapCount
        // 2; at 10.4 s it starts again at 1.
        const bool repeat = now - lastTapTime_ <= MULTI_TAP_SECONDS &&
                            glm::length(e.position - lastTapPosition_) <= MULTI_TAP_PIXELS;
        t.tapCount = repeat ? lastTapCount_ + 1 : 1;
        touches_.push_back(t);
        return true;
    }
    case EventType::Move: {
        Touch* t = Find(e.id);
        if (!t) return true;  // a move of a finger that is not down
        if (t->IsEnded()) return false;
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        return true;
    }
    case EventType::Release:
    case EventType::Cancel: {
        Touch* t = Find(e.id);
        if (!t) return true;
        // A second release of a finger that has already ended also waits; next frame the touch is
        // gone and the event is dropped.
        if (t->phase == TouchPhase::Began || t->IsEnded()) return false;  // went down this frame
        if (e.type == EventType::Release) {
            // The release position counts as movement, so the final delta includes the last
            // stretch of a drag.
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            t->phase = TouchPhase::Ended;
            // Recorded for releases only, so a canceled touch does not count towards a later
            // multi-tap.
            lastTapTime_ = now;
            lastTapPosition_ = t->position;
            lastTapCount_ = t->tapCount;
        } else {
            t->phase = TouchPhase::Canceled;
        }
        return true;
    }
    case EventType::MouseMove:
        mousePosition_ = e.position;
        return true;
    case EventType::MouseButton:
    case EventType::Key: {
        ButtonState& b = e.type == EventType::Key ? keys_[e.id] : mouse_[e.id];
        if (e.down == b.held) return true;      // no change
        // For a press and release in one frame, `down` shows now and `up` in the next frame.
        if (b.down || b.up) return false;       // already changed this frame: show one edge per frame
        b.held = e.down;
        (e.down ? b.down : b.up) = true;
        return true;
    }
    }
    return true;
}

void InputSystem::OnInput() {
    Engine& engine = Engine::Current();
    const double now = engine.time().unscaledTime;

    // Ended touches have been visible for one full frame by now. They must go before events are
    // applied, or a new press of the same finger would keep being put off.
    std::erase_if(touches_, [](const Touch& t) { return t.IsEnded(); });
    for (Touch& t : touches_) {
        // Touches that get no event this frame stay Stationary with zero movement.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    for (ButtonState& b : mouse_) b.down = b.up = false;
    for (ButtonState& b : keys_) b.down = b.up = false;

    // Emptying queue_ before the loop lets deferred events go in first, ahead of anything injected
    // later, which preserves their order.
    applying_.swap(queue_);
    queue_.clear();
    if (!engine.hasFocus() || engine.isPaused()) {
        // Fingers on a window that lost focus never come back up: end them now, accept nothing new.
        applying_.clear();
        CancelAll();
        for (ButtonState& b : mouse_)
            if (b.held) b = {false, false, true};
        // Held keys report one `up` edge; with `held` now false, the next frame clears it and
        // nothing repeats.
        for (ButtonState& b : keys_)
            if (b.held) b = {false, false, true};
        return;
    }

    deferred_.clear();
    for (const RawEvent& e : applying_) {
        // IsDeferred must come first, because Apply changes state as soon as it accepts an event.
        if (IsDeferred(e) || !Apply(e, now)) {
            // deferred_ blocks later events in this pass only, while queue_ carries the event into
            // the next frame.
            deferred_.push_back(e);
            queue_.push_back(e);
        }
    }
    applying_.clear();
}

// ---- Input ----

int Input::touchCount() { return System().touchEnabled_ ? static_cast<int>(System().touches_.size()) : 0; }

Touch Input::GetTouch(int index) {
    const auto list = touches();
    if (index < 0 || index >= static_cast<int>(list.size())) return Touch{};
    return list[static_cast<size_t>(index)];
}

// The span views the live list, so it must not be kept past the next input phase or a call that
// turns touch off. GetTouch returns a copy instead.
std::span<const Touch> Input::touches() {
    InputSystem& s = System();
    if (!s.touchEnabled_) return {};
    return std::span<const Touch>(s.touches_.data(), s.touches_.size());
}

const Touch* Input::FindTouch(int fingerId) {
    for (const Touch& t : touches())
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool Input::touchEnabled() { return System().touchEnabled_; }

void Input::SetTouchEnabled(bool enabled) {
    InputSystem& s = System();
    // Touches vanish without a Canceled phase. A finger still down when touch is turned on again
    // stays unseen until its next press, since Apply ignores moves and releases of unknown
    // fingers.
    if (s.touchEnabled_ && !enabled) s.touches_.clear();
    s.touchEnabled_ = enabled;
}

glm::vec2 Input::mousePosition() { return System().mousePosition_; }
bool Input::GetMouseButton(MouseButton b) { return System().mouse_[static_cast<int>(b)].held; }
bool Input::GetMouseButtonDown(MouseButton b) { return System().mouse_[static_cast<int>(b)].down; }
bool Input::GetMouseButtonUp(MouseButton b) { return System().mouse_[static_cast<int>(b)].up; }
bool Input::GetKey(Key k) { return System().keys_[static_cast<int>(k)].held; }
bool Input::GetKeyDown(Key k) { return System().keys_[static_cast<int>(k)].down; }
bool Input::GetKeyUp(Key k) { return System().keys_[static_cast<int>(k)].up; }

void Input::InjectPress(int fingerId, glm::vec2 position) {
    System().Queue({InputSystem::EventType::Press, fingerId, position, true});
}
void Input::InjectMove(int fingerId, glm::vec2 position) {
    System().Queue({InputSystem::EventType::Move, fingerId, position, true});
}
void Input::InjectRelease(int fingerId, glm::vec2 position) {
    System().Queue({InputSystem::EventType::Release, fingerId, position, false});
}
void Input::InjectCancel(int fingerId) {
    // The zero position is a filler: Apply does not read the position of a Cancel.
    System().Queue({InputSystem::EventType::Cancel, fingerId, glm::vec2(0.0f), false});
}
void Input::InjectMouseMove(glm::vec2 position) {
    System().Queue({InputSystem::EventType::MouseMove, 0, position, false});
}
void Input::InjectMouseButton(MouseButton button, bool down) {
    // The id later indexes a fixed array of Count entries, so out-of-range values are dropped
    // before they are queued.
    if (button >= MouseButton::Count) return;
    System().Queue({InputSystem::EventType::MouseButton, static_cast<int>(button), glm::vec2(0.0f), down});
}
void Input::InjectKey(Key key, bool down) {
    if (key >= Key::Count) return;
    System().Queue({InputSystem::EventType::Key, static_cast<int>(key), glm::vec2(0.0f), down});
}

}  // namespace engine
