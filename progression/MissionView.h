// One row of the missions popup: the mission's text, a progress bar with "n/target", the stage's
// reward and the claim button; a claimed one-time mission is shown done.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "interface/UIShiny.h"

namespace game {

class MissionSO;

class MissionView : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("complateObj", complateObj);
        w.Required("tickObj", tickObj);
        w.Required("amountReward", amountReward);
        w.Required("description", description);
        w.Required("progressText", progressText);
        w.Optional("shiny", shiny);
        w.Required("button", button);
        w.Required("slider", slider);
        w.Required("bg", bg);
        w.Required("rewardIcon", rewardIcon);
        w.Optional("rewarBg", rewarBg);
    }

    // Content settings.
    glm::vec4 defaultColor{1.0f};  // background while the stage is under way
    glm::vec4 claimColor{1.0f};    // background while its reward can be claimed
    engine::Ref<engine::GameObject> complateObj;  // overlay shown once a one-time mission is claimed
    engine::Ref<engine::GameObject> tickObj;
    engine::Ref<engine::Text> amountReward;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::Text> progressText;  // "n/target"
    engine::Ref<UIShiny> shiny;              // plays while the reward can be claimed
    engine::Ref<engine::Button> button;      // the claim button
    engine::Ref<engine::Slider> slider;      // 0 … 1
    engine::Ref<engine::Image> bg;
    engine::Ref<engine::Image> rewardIcon;
    engine::Ref<engine::Image> rewarBg;  // keeps its own sprite when the item has no backdrop

    // The mission shown; a content record, never destroyed.
    MissionSO* displayedMission = nullptr;

    void OnCreate() override;
    // Redraws each time the missions popup opens.
    void OnStart() override;

    // Draws `mission` as it stands now.
    void ShowMission(MissionSO* mission);
    void UpdateMission() { ShowMission(displayedMission); }
    // Background colour, claim button and shine for a stage that can (true) or cannot be claimed.
    void MissionState(bool state);
    // Claims the stage (nothing when it cannot be claimed), redraws and updates the badge.
    void OnTapButton();

    // What the row shows, for the bot and the tests.
    bool IsClaimable() const;
    bool IsShownDone() const;
};

}  // namespace game
