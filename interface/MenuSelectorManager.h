// The menu scene's tab bar: which tab is selected, and the switch between tabs.
#pragma once

#include <map>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "foundation/MonoSingleton.h"
#include "interface/MenuButtonController.h"
#include "interface/MenuType.h"

namespace game {

// Per-scene singleton; the tabs are found below its object at its first run.
class MenuSelectorManager : public MonoSingleton<MenuSelectorManager> {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("holder", holder);
    }
    // Raised after each switch, with the new tab's type. Subscribers: the strip's
    // MenuPanelSwitcher (same scene). Not raised at the first run.
    engine::Event<MenuType> SwitchedToMenuEvent;

    MenuType currentMenu = MenuType::Hero;  // content setting: the tab selected at the first run
    engine::Ref<engine::GameObject> holder;  // content setting: the tab bar
    std::map<MenuType, engine::Ref<MenuButtonController>> menuDict;

    void OnCreate() override;
    // Collects the active tabs below this object (a later one of a type replaces an earlier one)
    // and selects the tab of currentMenu, without an event: the scene is built showing its screen.
    void OnStart() override;

    // Selects the tab of `menuType` and raises SwitchedToMenuEvent. Does nothing for the current
    // tab; a type without a tab is a content error: logged, and nothing changes.
    void SwitchToMenu(MenuType menuType);
    // Shows or hides the tab bar.
    void SetVisible(bool state);

private:
    MenuButtonController* FindTab(MenuType menuType) const;
};

}  // namespace game
