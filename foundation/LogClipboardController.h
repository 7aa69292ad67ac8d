// The log overlay's copy button: copies a label's current text to the clipboard.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/Text.h"

namespace game {

// On the object carrying the engine Button; subscribes to its click at creation.
class LogClipboardController : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("labelToCopy", labelToCopy);
    }
    engine::Ref<engine::Text> labelToCopy;  // content setting

    void CopyToClipboard();

protected:
    void OnCreate() override;
};

}  // namespace game
