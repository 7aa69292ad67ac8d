// The interface touch dispatcher: delivers each finger's press, release, click and drag to widgets.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;
struct Touch;

// Rules, for each finger on its own (a second finger can tap a button while the first drags):
//   - a finger that goes down hits the front-most touch target under it (see UiSystem::Raycast);
//     the press goes to the nearest object from the target upwards with a pointer-down handler
//     (or, lacking one, with a click handler);
//   - the release (or a cancel) goes to the pressed object wherever the finger is;
//   - a click fires on release only when the finger is still over the pressed object's click
//     handler, never on a cancel;
//   - drags go to the nearest drag handler once the finger moved dragThreshold pixels.
// Fingers that hit no widget are left to world input (ask IsPointerOverInterface or
// StartedOnInterface). Events are delivered in the frame's input phase, before the updates.
//
// Dispatching runs while at least one dispatcher is active and enabled; the state it keeps is the
// engine's, so any active dispatcher answers the queries and nothing is delivered twice when
// scenes that each carry one are combined.
class UiInputDispatcher : public Behaviour {
public:
    UiInputDispatcher();
    ~UiInputDispatcher() override;

    // Every dispatcher that exists, active or not, in creation order.
    static const std::vector<UiInputDispatcher*>& All();
    // The first active and enabled dispatcher, or nullptr.
    static UiInputDispatcher* current();

    // The finger is over a touch target (as of this frame's input phase).
    bool IsPointerOverInterface(int fingerId) const;
    // The finger went down on a touch target (the interface took it).
    bool StartedOnInterface(int fingerId) const;
    // A touch target lies under the screen point now.
    bool IsOverInterface(glm::vec2 screen) const;
    // The object the finger pressed, or nullptr.
    GameObject* PressedObject(int fingerId) const;

    float dragThreshold() const;
    void SetDragThreshold(float pixels);
};

// Runs the dispatch once per frame after InputSystem and keeps each finger's state.
class UiPointerSystem : public EngineSystem {
public:
    static constexpr float DEFAULT_DRAG_THRESHOLD = 10.0f;

    UiPointerSystem();
    int order() const override { return -100; }
    void OnInput() override;

private:
    friend class UiInputDispatcher;
    struct Pointer {
        int fingerId = -1;
        Ref<GameObject> press;
        Ref<GameObject> click;
        Ref<GameObject> drag;
        glm::vec2 pressPosition{0.0f};
        bool startedOver = false;
        bool over = false;
        bool dragging = false;
        bool seen = false;
    };
    Pointer* Find(int fingerId);
    const Pointer* Find(int fingerId) const;
    void Began(const Touch& touch);
    void Moved(const Touch& touch, Pointer& p);
    void Ended(const Touch& touch, Pointer& p, bool canceled);
    GameObject* HitObject(glm::vec2 screen);

    std::vector<Pointer> pointers_;
    float dragThreshold_ = DEFAULT_DRAG_THRESHOLD;
};

}  // namespace engine
