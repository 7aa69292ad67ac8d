// SDL event translation into engine input.
#include "engine/backend/sdl/SdlInput.h"

#include <algorithm>

#include "engine/Input.h"

namespace engine {

namespace {

// Translates SDL events into the engine's injected input, with the left mouse button and touches
// sharing one pool of 32 finger ids. Handle converts an event's position to bottom-left screen
// pixels using the sizes given to SetMapping, then injects a press, move or release under the id
// that AllocateFinger gave. An id stays taken from press to release, so moves and releases find
// the same finger. ReleaseAll cancels whatever is held and empties the pool, after which late
// release events of those fingers are ignored.
bool MapKey(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_SPACE: key = Key::Space; return true;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: key = Key::Escape; return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: key = Key::Return; return true;
        case SDLK_BACKSPACE: key = Key::Backspace; return true;
        case SDLK_TAB: key = Key::Tab; return true;
        case SDLK_LEFT: key = Key::Left; return true;
        case SDLK_RIGHT: key = Key::Right; return true;
        case SDLK_UP: key = Key::Up; return true;
        case SDLK_DOWN: key = Key::Down; return true;
        case SDLK_F1: key = Key::F1; return true;
        case SDLK_F2: key = Key::F2; return true;
        case SDLK_F3: key = Key::F3; return true;
        default: return false;
    }
}

bool MapButton(uint8_t sdl, MouseButton& button) {
    switch (sdl) {
        case SDL_BUTTON_LEFT: button = MouseButton::Left; return true;
        case SDL_BUTTON_RIGHT: button = MouseButton::Right; return true;
        case SDL_BUTTON_MIDDLE: button = MouseButton::Middle; return true;
        default: return false;
    }
}

}  // namespace

// Sizes are kept at 1 or more because WindowToScreen divides by the window size.
void SdlInput::SetMapping(glm::vec2 windowSize, glm::vec2 screenSize) {
    windowSize_ = glm::max(windowSize, glm::vec2(1.0f));
    screenSize_ = glm::max(screenSize, glm::vec2(1.0f));
}

// For a 270 × 480 window on a 540 × 960 screen the factor is 2, so (10, 20) becomes (20, 920): y
// is flipped because SDL counts it downwards.
glm::vec2 SdlInput::WindowToScreen(float x, float y) const {
    const glm::vec2 s = screenSize_ / windowSize_;
    return {x * s.x, screenSize_.y - y * s.y};
}

glm::vec2 SdlInput::NormalizedToScreen(float x, float y) const {
    return {x * screenSize_.x, (1.0f - y) * screenSize_.y};
}

// Hands out the lowest free id, or −1 when all 32 bits are taken; callers then drop the press.
int SdlInput::AllocateFinger() {
    for (int id = 0; id < 32; ++id)
        if (!(usedIds_ & (1u << id))) {
            usedIds_ |= 1u << id;
            return id;
        }
    return -1;
}

void SdlInput::FreeFinger(int id) {
    if (id >= 0 && id < 32) usedIds_ &= ~(1u << id);
}

// Fingers are cancelled instead of released, so this need not count as a completed tap. The id
// mask can be zeroed whole because the mouse finger and the touch list are its only users.
void SdlInput::ReleaseAll() {
    if (mouseFinger_ >= 0) Input::InjectCancel(mouseFinger_);
    for (const TouchFinger& f : touches_) Input::InjectCancel(f.id);
    for (int b = 0; b < static_cast<int>(MouseButton::Count); ++b)
        Input::InjectMouseButton(static_cast<MouseButton>(b), false);
    mouseFinger_ = -1;
    touches_.clear();
    usedIds_ = 0;
}

bool SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // SDL's copy of a touch
            const glm::vec2 p = WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            Input::InjectMouseMove(p);
            if (mouseFinger_ >= 0) Input::InjectMove(mouseFinger_, p);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const glm::vec2 p = WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            Input::InjectMouseMove(p);
            MouseButton button;
            if (MapButton(e.button.button, button)) Input::InjectMouseButton(button, down);
            if (e.button.button == SDL_BUTTON_LEFT) {
                if (down && mouseFinger_ < 0) {
                    // If no id is free this stays −1, and the matching button-up then skips the
                    // release.
                    mouseFinger_ = AllocateFinger();
                    if (mouseFinger_ >= 0) Input::InjectPress(mouseFinger_, p);
                } else if (!down && mouseFinger_ >= 0) {
                    Input::InjectRelease(mouseFinger_, p);
                    FreeFinger(mouseFinger_);
                    mouseFinger_ = -1;
                }
            }
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // SDL's copy of the mouse
            const glm::vec2 p = NormalizedToScreen(e.tfinger.x, e.tfinger.y);
            auto it = std::find_if(touches_.begin(), touches_.end(), [&](const TouchFinger& f) {
                return f.touch == e.tfinger.touchId && f.finger == e.tfinger.fingerId;
            });
            if (e.type == SDL_FINGERDOWN) {
                // A second down for a finger already tracked is swallowed; adding it again would
                // take an id that no release gives back.
                if (it != touches_.end()) return true;
                const int id = AllocateFinger();
                if (id < 0) return true;
                touches_.push_back({e.tfinger.touchId, e.tfinger.fingerId, id});
                Input::InjectPress(id, p);
            } else if (it != touches_.end()) {
                if (e.type == SDL_FINGERMOTION) {
                    Input::InjectMove(it->id, p);
                } else {
                    Input::InjectRelease(it->id, p);
                    // The id is freed before the erase, which invalidates the iterator.
                    FreeFinger(it->id);
                    touches_.erase(it);
                }
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so a held key reaches the engine as one press.
            if (e.key.repeat) return true;
            Key key;
            if (MapKey(e.key.keysym.sym, key)) Input::InjectKey(key, e.type == SDL_KEYDOWN);
            return true;
        }
        default: return false;
    }
}

}  // namespace engine
