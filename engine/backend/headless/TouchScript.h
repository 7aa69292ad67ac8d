// Scripted fingers for tests and the headless run: queue raw finger events and step the harness.
#pragma once

#include <glm/glm.hpp>

#include "engine/backend/headless/Harness.h"

namespace engine {

// Positions are screen pixels (origin bottom-left). The single-event calls only queue; the
// gestures (Tap, Drag) also step frames so that each event lands in a frame of its own.
class TouchScript {
public:
    explicit TouchScript(Harness& harness, double frameSeconds = 1.0 / 60.0)
        : harness_(harness), frameSeconds_(frameSeconds) {}

    TouchScript& Press(int fingerId, glm::vec2 position);
    TouchScript& Move(int fingerId, glm::vec2 position);
    TouchScript& Release(int fingerId, glm::vec2 position);
    TouchScript& Cancel(int fingerId);
    TouchScript& Step(int frames = 1);

    // Down, one frame, up, one frame.
    TouchScript& Tap(glm::vec2 position, int fingerId = 0);
    // Down at `from`, `moveFrames` frames of evenly spaced moves ending at `to`, then up at `to`;
    // one frame per event.
    TouchScript& Drag(glm::vec2 from, glm::vec2 to, int moveFrames = 4, int fingerId = 0);

private:
    Harness& harness_;
    double frameSeconds_;
};

}  // namespace engine
