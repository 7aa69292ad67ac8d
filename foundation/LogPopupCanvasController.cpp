// Log overlay detail view.
#include "foundation/LogPopupCanvasController.h"

#include "engine/GameObject.h"
#include "foundation/CanvasVisibilityController.h"

namespace game {

// Shows the full text of one log entry on a popup canvas and hides it again. ShowFullLog opens the
// view before filling it, and the exit button ends in DisablePopUpCanvas. A step whose reference
// is empty does nothing.
void LogPopupCanvasController::OnCreate() {
    MonoSingleton::OnCreate();
    // A duplicate is already marked for destruction here, so it skips the child search.
    if (IsStray()) return;
    if (!canvasVisibility) canvasVisibility = gameObject().GetComponentInChildren<CanvasVisibilityController>(true);
}

void LogPopupCanvasController::ShowFullLog(std::string_view fullLogString) {
    EnablePopUpCanvas();
    if (engine::Text* text = logText.Get()) text->SetText(fullLogString);
}

void LogPopupCanvasController::EnablePopUpCanvas() {
    if (CanvasVisibilityController* view = canvasVisibility.Get()) view->Show();
}

void LogPopupCanvasController::DisablePopUpCanvas() {
    if (CanvasVisibilityController* view = canvasVisibility.Get()) view->Hide();
}

void LogPopupCanvasController::ExitButtonClicked() { DisablePopUpCanvas(); }

}  // namespace game
