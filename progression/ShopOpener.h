// A button that opens the shop: a tap switches the menu to the store tab.
#pragma once

#include "engine/Component.h"
#include "engine/Wiring.h"
#include "interface/MenuSelectorManager.h"

namespace game {

class ShopOpener : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override { w.RequiredInScene<MenuSelectorManager>(); }

    // Binds the click of the button on the same object.
    void OnCreate() override;
    void OnClick();
};

}  // namespace game
