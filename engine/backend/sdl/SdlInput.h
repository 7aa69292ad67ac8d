// Turns SDL mouse, touch and key events into the engine's raw input events (Input::Inject…).
//
// What it implements: the left mouse button as a finger, touch fingers, mouse position and
// buttons, the keys of engine::Key; window coordinates mapped to screen pixels (origin
// bottom-left). SDL makes up mouse events from touches and may make up touches from the mouse;
// those copies are dropped, so a finger arrives once. What it does not: text input, gestures,
// the mouse wheel.
#pragma once

#include <cstdint>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

namespace engine {

class SdlInput {
public:
    // `windowSize`: the window in the coordinates SDL reports mouse events in; `screenSize`:
    // Screen::width() × Screen::height() for the same area.
    void SetMapping(glm::vec2 windowSize, glm::vec2 screenSize);
    // Injects what `event` means for the engine; false for events that are not input.
    bool Handle(const SDL_Event& event);
    // Releases every finger and button (the window lost focus mid-press).
    void ReleaseAll();

    glm::vec2 WindowToScreen(float x, float y) const;
    // SDL touch coordinates are normalised to the window.
    glm::vec2 NormalizedToScreen(float x, float y) const;

    // The engine finger the left mouse button drives while held, or −1.
    int mouseFinger() const { return mouseFinger_; }

private:
    int AllocateFinger();
    void FreeFinger(int id);

    glm::vec2 windowSize_{540.0f, 960.0f};
    glm::vec2 screenSize_{540.0f, 960.0f};
    int mouseFinger_ = -1;
    struct TouchFinger {
        SDL_TouchID touch;
        SDL_FingerID finger;
        int id;
    };
    std::vector<TouchFinger> touches_;
    uint32_t usedIds_ = 0;  // one bit per engine finger id in use
};

}  // namespace engine
