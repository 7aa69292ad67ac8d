// Hiding all popups.
#include "interface/PopupManager.h"

namespace game {

void PopupManager::OnCreate() { MonoSingleton::OnCreate(); }

void PopupManager::HideAllPopups() { AllPopupsHiddenEvent.Raise(); }

}  // namespace game
