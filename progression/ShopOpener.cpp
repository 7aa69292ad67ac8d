// Opening the shop.
#include "progression/ShopOpener.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"

namespace game {

// Subscribes to the button on the same object at creation; each tap then asks the menu selector
// for the store tab, and a missing button or menu is logged as an error.
void ShopOpener::OnCreate() {
    if (auto* button = GetComponent<engine::Button>()) button->onClick.Subscribe<&ShopOpener::OnClick>(this);
    else engine::Log::Error("ShopOpener on " + gameObject().name() + " has no button");
}

void ShopOpener::OnClick() {
    if (MenuSelectorManager* menu = MenuSelectorManager::Instance()) menu->SwitchToMenu(MenuType::Store);
    else engine::Log::Error("ShopOpener on " + gameObject().name() + " found no menu to switch");
}

}  // namespace game
