// One row of the log overlay: a message shortened to fit, coloured by severity, with a repeat count.
#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/Text.h"

namespace game {

class LogDisplayManager;

// Created by LogDisplayManager from its row template, which sets the content fields.
class LogElementController : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("logText", logText);
        w.Required("stackText", stackText);
    }
    static constexpr std::string_view suffix = "...";
    static constexpr float DESTROY_DELAY_SECONDS = 0.1f;

    // Content settings.
    engine::Ref<engine::Text> logText;
    engine::Ref<engine::Text> stackText;  // the repeat count
    glm::vec4 errorTextColor{1.0f, 0.35f, 0.35f, 1.0f};
    int maxCharCount = 300;  // code points shown before the suffix; negative counts as 0

    engine::LogType logType = engine::LogType::Log;
    int stackCount = 0;
    std::string fullLog;

    // Count 1, follows the manager's filter toggles, and starts hidden when its severity is blocked.
    void Initialize(std::string_view logString, engine::LogType type);
    void SetLogText(std::string_view logString, engine::LogType type);
    void IncrementStackCount();
    void ShowFullLogButtonClicked();
    // Stops following the toggles and hides the row at once; the object is destroyed 0.1 s of real
    // time later (also while the game is paused).
    void DestroySelf();

    // The first maxCharCount code points followed by the suffix when the text has at least that
    // many; otherwise the text itself. Cuts only between UTF-8 code points.
    static std::string Shorten(std::string_view text, int maxCharCount);
    glm::vec4 ColorFor(engine::LogType type) const;
    // The count as shown on rows and filter counters: decimal, "99+" from 100 on.
    static std::string CountText(int count);

private:
    void OnLogTypeDisplayToggled(engine::LogType type);

    engine::Ref<LogDisplayManager> manager;
};

}  // namespace game
