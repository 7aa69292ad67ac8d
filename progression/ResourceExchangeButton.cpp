// Pay-with-currency button.
#include "progression/ResourceExchangeButton.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "progression/ResourceManager.h"

namespace game {

// Turns a tap into a payment: OnTapExchange asks the currency's controller to spend costAmount and
// raises ExchangeButtonPressedEvent only if that succeeds. The icon and the tappable state come
// from the same controller, which Resource looks up on first need and keeps.
void ResourceExchangeButton::OnCreate() {
    if (engine::Button* button = exchangeButton.Get())
        button->onClick.Subscribe<&ResourceExchangeButton::OnTapExchange>(this);
    else
        engine::Log::Error("ResourceExchangeButton | " + gameObject().name() + " has no exchangeButton");
}

void ResourceExchangeButton::OnStart() {
    ResourceController* controller = Resource();
    if (engine::Text* text = costText.Get()) text->SetText("x" + std::to_string(costAmount));
    else engine::Log::Error("ResourceExchangeButton | " + gameObject().name() + " has no costText");
    if (engine::Image* icon = resourceIcon.Get()) {
        // The sprite name is filled in by the controller's EnsureLoaded, so the controller must
        // have loaded before this point.
        if (controller) icon->SetSprite(controller->iconSprite);
    } else {
        engine::Log::Error("ResourceExchangeButton | " + gameObject().name() + " has no resourceIcon");
    }
    UpdateButtonState();
}

void ResourceExchangeButton::UpdateButtonState() {
    engine::Button* button = exchangeButton.Get();
    if (!button) return;
    const ResourceController* controller = Resource();
    // Without a controller the button stays disabled. A price of 10 enables it at a balance of 10,
    // not at 9.
    button->SetInteractable(controller && controller->GetResource() >= costAmount);
}

void ResourceExchangeButton::OnTapExchange() {
    ResourceController* controller = Resource();
    // TrySpendResource checks the balance again, since it may have changed after the button was
    // last refreshed.
    if (!controller || !controller->TrySpendResource(costAmount)) return;
    ExchangeButtonPressedEvent.Raise();
}

// May return null, which callers must handle. A failed lookup is not remembered, so the next call
// tries again.
ResourceController* ResourceExchangeButton::Resource() {
    if (ResourceController* controller = resource.Get()) return controller;
    // The owner may ask for the button's state before the button's own first run.
    ResourceManager* resources = ResourceManager::Instance();
    if (!resources) {
        engine::Log::Error("ResourceExchangeButton | The scene has no ResourceManager");
        return nullptr;
    }
    resource = resources->GetResource(resourceType);
    return resource.Get();
}

void ResourceExchangeButton::DeclareWiring(engine::Wiring& w) const {
    w.Required("exchangeButton", exchangeButton);
    w.Required("resourceIcon", resourceIcon);
    w.Required("costText", costText);
    w.RequiredFound("resource", resource);
    w.RequiredInScene<ResourceManager>();
}

}  // namespace game
