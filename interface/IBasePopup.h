// What every popup offers: Show, Hide and the events its companion components listen to.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class IBasePopup {
public:
    virtual ~IBasePopup() = default;

    // Raised at the end of every Show / Hide (also a repeated one). Listeners on the popup's own
    // objects die with it; others are dropped automatically when they are destroyed.
    engine::Event<> PopupShownEvent;
    engine::Event<> PopupHiddenEvent;

    virtual void Show() = 0;
    virtual void Hide() = 0;

    // The component behind the popup, so that it can be held weakly.
    virtual engine::Component& popupComponent() = 0;

    // The popup on `object` or the nearest one above it, or nullptr.
    static IBasePopup* FindInParents(const engine::GameObject& object);
};

// A weak handle on a popup: reads as empty once the popup's component is destroyed.
class PopupRef {
public:
    PopupRef() = default;
    explicit PopupRef(IBasePopup* popup)
        : component_(popup ? &popup->popupComponent() : nullptr), popup_(popup) {}

    IBasePopup* Get() const { return component_.Get() ? popup_ : nullptr; }
    IBasePopup* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    engine::Ref<engine::Component> component_;
    IBasePopup* popup_ = nullptr;
};

}  // namespace game
