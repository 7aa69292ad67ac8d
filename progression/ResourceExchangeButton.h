// A button that pays a price in one currency and tells its owner when the payment went through.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/ResourceController.h"
#include "progression/ResourceType.h"

namespace game {

class ResourceExchangeButton : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override;
    // Raised after a successful payment. The owner (usually the popup holding the button)
    // subscribes bound to itself; both live in the same scene.
    engine::Event<> ExchangeButtonPressedEvent;

    // Content settings.
    int costAmount = 0;
    ResourceType resourceType = ResourceType::Gem;  // the currency of the price
    engine::Ref<engine::Button> exchangeButton;
    engine::Ref<engine::Image> resourceIcon;  // shows the currency's icon
    engine::Ref<engine::Text> costText;       // "x" + costAmount

    // Run-time: the price's controller, taken at the first run (or by an earlier UpdateButtonState).
    engine::Ref<ResourceController> resource;

    void OnCreate() override;
    void OnStart() override;

    // Makes the button tappable exactly when the balance covers costAmount. Not refreshed after a
    // payment by the button itself: its owner calls this (e.g. whenever it is shown).
    void UpdateButtonState();
    // Pays costAmount; raises ExchangeButtonPressedEvent on success, does nothing otherwise.
    void OnTapExchange();

private:
    ResourceController* Resource();
};

}  // namespace game
