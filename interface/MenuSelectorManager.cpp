// Tab selection of the menu scene.
#include "interface/MenuSelectorManager.h"

#include <vector>

#include "engine/Log.h"

namespace game {

namespace {
// Keeps one tab selected and announces changes. A switch looks up the target in menuDict, restyles
// the old and the new tab, records the type and then tells the subscribers. The map is filled in
// OnStart, so until then a switch to another type finds no tab and is only logged.
void LogMissingTab(MenuType menuType) {
    engine::Log::Error("MenuSelectorManager | no tab for menu " + MenuTypeName(menuType));
}
}  // namespace

void MenuSelectorManager::OnCreate() {
    MonoSingleton::OnCreate();
    if (IsStray()) return;
    menuDict.clear();
}

void MenuSelectorManager::OnStart() {
    if (IsStray()) return;
    std::vector<MenuButtonController*> tabs;
    gameObject().GetComponentsInChildren<MenuButtonController>(tabs);
    for (MenuButtonController* tab : tabs) menuDict[tab->menuType] = tab;
    if (MenuButtonController* tab = FindTab(currentMenu)) tab->SetToSelected();
    else LogMissingTab(currentMenu);
}

MenuButtonController* MenuSelectorManager::FindTab(MenuType menuType) const {
    const auto it = menuDict.find(menuType);
    // Null covers both a type without an entry and an entry whose reference is empty.
    return it == menuDict.end() ? nullptr : it->second.Get();
}

void MenuSelectorManager::SwitchToMenu(MenuType menuType) {
    if (menuType == currentMenu) return;
    // Looked up before anything changes, so a bad type leaves the current tab and screen as they are.
    MenuButtonController* target = FindTab(menuType);
    if (!target) {
        LogMissingTab(menuType);
        return;
    }
    if (MenuButtonController* current = FindTab(currentMenu)) current->SetToDeselected();
    target->SetToSelected();
    // Recorded before the event, so a subscriber that reads currentMenu sees the new type, and a
    // nested call for the same type returns at once.
    currentMenu = menuType;
    SwitchedToMenuEvent.Raise(menuType);
}

void MenuSelectorManager::SetVisible(bool state) {
    if (engine::GameObject* bar = holder.Get()) bar->SetActive(state);
    else engine::Log::Error("MenuSelectorManager | no tab bar to show or hide");
}

}  // namespace game
