// A filter toggle of the log overlay with a counter of the messages of its severity.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/Text.h"

namespace game {

class LogDisplayManager;

// Counts on the main thread from LogDisplayManager::LogsReceivedEvent while enabled; an Error
// toggle also counts exceptions. The overlay's clear button resets the count.
class LogToggleController : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("stackTxt", stackTxt);
    }
    // Content settings.
    engine::LogType buttonLogType = engine::LogType::Log;
    engine::Ref<engine::Text> stackTxt;

    int stackCount = 0;
    std::string capitalLetter;  // the counter's prefix, from buttonLogType at first run

    static std::string CapitalLetterFor(engine::LogType type);
    bool Counts(engine::LogType type) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    void OnLogsReceived(engine::LogType type, int count);
    void OnClearButtonClicked();
    void SubscribeToMessages();

    engine::Ref<LogDisplayManager> countingFrom;
};

}  // namespace game
