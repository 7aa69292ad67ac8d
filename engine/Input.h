// Fingers, mouse buttons and a few keys, advanced once per frame from raw events the backend queues.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Engine.h"

namespace engine {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen as seen during the current frame. A finger reports Began in the frame
// it went down, Moved or Stationary while held, Ended or Canceled in the frame it went up, and is
// gone the frame after.
struct Touch {
    int fingerId = -1;
    glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
    glm::vec2 deltaPosition{0.0f};  // movement since the previous frame
    glm::vec2 startPosition{0.0f};  // where the finger went down
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;               // 2 for the second of two quick taps at the same spot, and so on
    double startTime = 0;           // real time at which the finger went down
    bool valid = false;             // false for the empty touch GetTouch returns out of range

    bool IsPressed() const { return phase == TouchPhase::Began || phase == TouchPhase::Moved || phase == TouchPhase::Stationary; }
    bool IsEnded() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

// Keys kept for development shortcuts and the desktop build.
enum class Key : uint8_t { Space, Escape, Return, Backspace, Tab, Left, Right, Up, Down, F1, F2, F3, Count };

enum class MouseButton : uint8_t { Left, Right, Middle, Count };

// Read anywhere on the main thread; the values change only at the start of a frame.
class Input {
public:
    static int touchCount();
    // An empty touch (valid = false) for an index out of range.
    static Touch GetTouch(int index);
    static std::span<const Touch> touches();
    // The touch of a finger that is down (or went up this frame), or nullptr.
    static const Touch* FindTouch(int fingerId);
    // With touch off, touches() is empty and injected finger events are dropped.
    static bool touchEnabled();
    static void SetTouchEnabled(bool enabled);

    static glm::vec2 mousePosition();
    static bool GetMouseButton(MouseButton button);
    static bool GetMouseButtonDown(MouseButton button);  // went down this frame
    static bool GetMouseButtonUp(MouseButton button);    // went up this frame

    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);

    // Raw events from the backend (or a test), applied at the next frame's input phase in order.
    // A press and release of the same finger in one frame still shows Began first and Ended in
    // the frame after, so no tap is lost.
    static void InjectPress(int fingerId, glm::vec2 position);
    static void InjectMove(int fingerId, glm::vec2 position);
    static void InjectRelease(int fingerId, glm::vec2 position);
    static void InjectCancel(int fingerId);
    static void InjectMouseMove(glm::vec2 position);
    static void InjectMouseButton(MouseButton button, bool down);
    static void InjectKey(Key key, bool down);
};

// Owns the input state of one engine. Each frame, before the updates: drops fingers that ended
// the frame before, applies the queued raw events, and cancels every finger while the application
// has no focus or is in the background (nothing new is accepted until it returns).
class InputSystem : public EngineSystem {
public:
    InputSystem();
    int order() const override { return -200; }  // before the interface dispatcher
    void OnInput() override;

    // Taps closer than this in time and distance count up tapCount.
    static constexpr double MULTI_TAP_SECONDS = 0.3;
    static constexpr float MULTI_TAP_PIXELS = 40.0f;

private:
    friend class Input;
    enum class EventType : uint8_t { Press, Move, Release, Cancel, MouseMove, MouseButton, Key };
    struct RawEvent {
        EventType type;
        int id;  // finger, button or key
        glm::vec2 position;
        bool down;
    };
    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
    };

    void Queue(const RawEvent& event);
    // False when the event has to wait for the next frame.
    bool Apply(const RawEvent& event, double now);
    Touch* Find(int fingerId);
    void CancelAll();
    bool IsDeferred(const RawEvent& event) const;

    std::vector<Touch> touches_;
    std::vector<RawEvent> queue_;
    std::vector<RawEvent> applying_;
    std::vector<RawEvent> deferred_;
    ButtonState mouse_[static_cast<int>(MouseButton::Count)];
    ButtonState keys_[static_cast<int>(Key::Count)];
    glm::vec2 mousePosition_{0.0f};
    bool touchEnabled_ = true;

    // The last finger that went up, for tap counting.
    glm::vec2 lastTapPosition_{0.0f};
    double lastTapTime_ = -1e9;
    int lastTapCount_ = 0;
};

}  // namespace engine
