// Follows one finger from the moment it presses the touch surface until it lifts, as start,
// continue and end events with normalized positions.
#pragma once

#include <cstdint>
#include <limits>

#include <glm/glm.hpp>

#include "engine/Event.h"
#include "engine/Input.h"
#include "foundation/MonoSingleton.h"

namespace game {

// Normalized positions are screen pixels divided by the screen width, for x and y alike (x runs
// 0..1, y 0..height/width), z = 0.
class InputManager : public MonoSingleton<InputManager> {
public:
    enum class TouchState : int32_t { Start = 0, Continue = 1, End = 2, None = 3 };

    struct TouchData {
        glm::vec3 initialPos{0.0f};
        glm::vec3 currentPos{0.0f};
        glm::vec3 absoluteDelta{0.0f};  // currentPos − initialPos
        glm::vec3 frameDelta{0.0f};     // currentPos − the trailing position
        engine::Touch currentFinger;    // valid = false when no finger is tracked
    };
    using TouchDelegate = engine::Event<TouchData>;

    // Every tracked touch raises one start, one continue in every later frame it goes on, and one
    // end. Listeners live in the same scene and never unsubscribe.
    TouchDelegate TouchStartEvent;
    TouchDelegate TouchContinueEvent;
    TouchDelegate TouchEndEvent;

    float frameDeltaSmoothing = 0;  // content: smoothing of the trailing position; ≤ 0 is none

    TouchState touchState = TouchState::None;
    glm::vec3 fingerScreenPos{0.0f};  // pixels, z = 0
    TouchData touchData;              // of the last raised event
    uint64_t delayFrameMarker = std::numeric_limits<uint64_t>::max();  // frame in which the touch began
    glm::vec3 initialTouchPos{0.0f};
    glm::vec3 trailingTouchPos{0.0f};
    int activeFinger = -1;  // finger id, −1 for none

    void OnCreate() override;
    void OnUpdate() override;
    // Losing focus ends the touch as a release would.
    void OnApplicationFocus(bool focused) override;

    // Begins tracking a finger when none is tracked. The touch surface passes the finger that
    // pressed it; otherwise a finger that went down this frame is preferred over one that was
    // already resting (on a button, say).
    void OnPointerDown(int fingerId = -1);
    void OnPointerUp() { EndTouch(); }
    void EndTouch();
    TouchData GenerateTouchData() const;

    static glm::vec3 NormalizedPosition(glm::vec2 screen);

private:
    // The tracked finger's touch this frame, refreshing the copy kept for when it is gone.
    const engine::Touch* TrackedTouch();
    engine::Touch lastTouch_;
};

}  // namespace game
