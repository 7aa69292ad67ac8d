// A tappable button: raises onClick when a tap that began on it ends on it.
#pragma once

#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    // Raised during the frame's input phase, on the main thread, when a finger that pressed this
    // button is lifted over it while the button is interactable. Subscribers that are Objects are
    // dropped automatically when destroyed; others unsubscribe by token before they go away.
    Event<> onClick;

    void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace engine
