// The log overlay's detail view: the full text of one row.
#pragma once

#include <string_view>

#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/Text.h"
#include "foundation/MonoSingleton.h"

namespace game {

class CanvasVisibilityController;

class LogPopupCanvasController : public MonoSingleton<LogPopupCanvasController> {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredFound("logText", logText);
        w.RequiredFound("canvasVisibility", canvasVisibility);
    }
    // Content settings.
    engine::Ref<engine::Text> logText;
    // Found among the children (inactive ones included) when left empty.
    engine::Ref<CanvasVisibilityController> canvasVisibility;

    // Shows the view with the text.
    void ShowFullLog(std::string_view fullLogString);
    void EnablePopUpCanvas();
    void DisablePopUpCanvas();
    void ExitButtonClicked();

protected:
    void OnCreate() override;
};

}  // namespace game
