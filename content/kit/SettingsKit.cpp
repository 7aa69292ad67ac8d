// Settings popup and opener.
#include "content/kit/SettingsKit.h"

#include <string>

#include "content/kit/ContentSprites.h"
#include "content/kit/InterfaceKit.h"
#include "engine/ui/Toggle.h"
#include "interface/SettingsPopup.h"
#include "interface/SettingsPopupOpener.h"

namespace game::ui {

namespace {

constexpr glm::vec2 SWITCH_SIZE{220.0f, 100.0f};

// A captioned on/off switch: the green face shows while on.
engine::Toggle& MakeSwitch(engine::Transform& panel, const std::string& name, const std::string& caption, float y) {
    MakeLabel(panel, name + "Caption", caption, 52, {0.5f, y}, {420.0f, 100.0f}, {-150.0f, 0.0f},
              engine::TextAnchor::MiddleLeft);
    engine::Image& back = MakeImage(panel, name, {0.5f, y}, SWITCH_SIZE, palette::PANEL_LIGHT, "rounded",
                                    {220.0f, 0.0f});
    back.SetRaycastTarget(true);
    auto& toggle = back.gameObject().AddComponent<engine::Toggle>();
    engine::Image& on = MakeImage(back.transform(), name + "On", glm::vec2(0.5f), SWITCH_SIZE - glm::vec2(12.0f),
                                  palette::CONFIRM, "rounded");
    MakeLabel(on.transform(), name + "OnCaption", "ON", 44, glm::vec2(0.5f), SWITCH_SIZE, glm::vec2(0),
              engine::TextAnchor::MiddleCenter, palette::TEXT, true);
    toggle.SetGraphic(&on);
    return toggle;
}

}  // namespace

engine::GameObject& MakeSettingsPopup(engine::Transform& canvas) {
    PopupFrame frame = MakePopupFrame(canvas, "SettingsPopup", "Settings", {820.0f, 980.0f});
    engine::Toggle& sound = MakeSwitch(*frame.panel, "SoundToggle", "Sound", 0.72f);
    engine::Toggle& haptic = MakeSwitch(*frame.panel, "VibrationToggle", "Vibration", 0.56f);
    engine::Button& home = MakeButton(*frame.panel, "HomeButton", "Home", {0.5f, 0.36f}, {520.0f, 140.0f},
                                      palette::CANCEL);
    engine::Button& resume = MakeButton(*frame.panel, "ResumeButton", "Resume", {0.5f, 0.0f}, {420.0f, 130.0f},
                                        palette::CONFIRM, {0.0f, 120.0f});
    // Closes the popup in every scene (the menu has no Resume).
    engine::Button& close = MakeButton(*frame.panel, "CloseButton", "X", {1.0f, 1.0f}, {100.0f, 100.0f},
                                       palette::PANEL_LIGHT, {-70.0f, -70.0f});
    AddPopupHider(close);

    auto& popup = frame.object->AddComponent<SettingsPopup>();
    popup.soundToggle = &sound;
    popup.hapticToggle = &haptic;
    popup.homeButton = &home;
    popup.resumeButton = &resume;
    return *frame.object;
}

engine::Button& MakeSettingsOpener(engine::Transform& parent, glm::vec2 anchor, glm::vec2 offset) {
    engine::Button& button = MakeButton(parent, "SettingsButton", "", anchor, {130.0f, 130.0f}, palette::PANEL_LIGHT,
                                        offset);
    MakeImage(button.transform(), "Gear", glm::vec2(0.5f), {90.0f, 90.0f}, palette::TEXT, GEAR_SPRITE);
    button.gameObject().AddComponent<SettingsPopupOpener>();
    return button;
}

}  // namespace game::ui
