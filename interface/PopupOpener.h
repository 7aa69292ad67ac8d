// Opens a popup kind from a button: the generic opener the popup-owning code derives from.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Wiring.h"
#include "engine/ui/Button.h"

namespace game {

// On a button; a tap calls Show on the scene's single instance of `T`.
template <class T>
class PopupOpener : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override { w.RequiredInScene<T>(); }
    void OnCreate() override {
        if (auto* button = this->template GetComponent<engine::Button>())
            button->onClick.template Subscribe<&PopupOpener::OnClick>(this);
        else
            engine::Log::Error("Popup opener on " + this->gameObject().name() + " has no button");
    }

    void OnClick() {
        if (T* popup = T::Instance()) popup->Show();
        else engine::Log::Error("Popup opener on " + this->gameObject().name() + " found no popup to open");
    }
};

}  // namespace game
