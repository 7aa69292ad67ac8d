// The battle's speed button: toggles the chosen speed between 1× and 2× and shows the chosen one.
// Always shown in the battle, so the speed can be picked before a wave; it takes effect while a
// wave runs (GameSpeed).
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class GameSpeedButton : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredFound("speedButton", speedButton);
        w.Required("speedLabel", speedLabel);
        w.Optional("background", background);
    }
    engine::Ref<engine::Button> speedButton;  // among the children, found when created
    engine::Ref<engine::Text> speedLabel;
    engine::Ref<engine::Image> background;    // takes fastColor at double speed
    glm::vec4 normalColor{1.0f};
    glm::vec4 fastColor{1.0f};

    void OnCreate() override;
    // Shows what the preferences hold (a setting of an earlier run included).
    void OnStart() override;
    void OnTapSpeed();
    void ShowChosenSpeed();

    // "1×" or "2×".
    static std::string LabelFor(int speed);
};

}  // namespace game
