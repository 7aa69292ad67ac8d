// Speed button.
#include "battle/GameSpeedButton.h"

#include <fmt/format.h>

#include "battle/GameSpeed.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace game {

// Flips the stored speed on a tap, then redraws label and tint from the preferences; no copy is
// kept here that could drift from the stored value.
void GameSpeedButton::OnCreate() {
    speedButton = gameObject().GetComponentInChildren<engine::Button>(true);
    if (engine::Button* button = speedButton.Get()) button->onClick.Subscribe<&GameSpeedButton::OnTapSpeed>(this);
    else engine::Log::Error("GameSpeedButton | No button among the children of " + gameObject().name());
}

void GameSpeedButton::OnStart() { ShowChosenSpeed(); }

void GameSpeedButton::OnTapSpeed() {
    GameSpeed::ToggleChosenSpeed();
    // Must follow the toggle, since the display reads the preference back: a tap at 1 stores 2,
    // then shows "2×".
    ShowChosenSpeed();
}

void GameSpeedButton::ShowChosenSpeed() {
    const int speed = GameSpeed::GetChosenSpeed();
    if (engine::Text* label = speedLabel.Get()) label->SetText(LabelFor(speed));
    if (engine::Image* image = background.Get()) image->SetColor(speed == GameSpeed::FAST ? fastColor : normalColor);
}

std::string GameSpeedButton::LabelFor(int speed) { return fmt::format("{}\u00d7", speed); }

}  // namespace game
