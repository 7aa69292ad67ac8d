// Settings popup and opener.
#include "content/kit/SettingsKit.h"

#include <string>
#include <utility>

#include "content/kit/ContentSprites.h"
#include "content/kit/InterfaceKit.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "interface/SettingsPopup.h"
#include "interface/SettingsPopupOpener.h"

namespace game::ui {

namespace {

// Builds the settings popup and the gear button that opens it. The popup is a column of five
// identical switches followed by Home, with Resume at the bottom and a close button in the corner.
// The switches and the two action buttons are wired to a SettingsPopup component, while closing is
// handled by a hider on the close button itself. A switch keeps its own look in step with its
// state, so the popup component has no captions to manage.
constexpr glm::vec2 SWITCH_SIZE{220.0f, 100.0f};
constexpr glm::vec2 PANEL_SIZE{1000.0f, 1340.0f};
constexpr float FIRST_SWITCH_TOP = 230.0f;  // from the panel's top edge, below the title
// Centres land at 230, 380, 530, 680 and 830 below the panel's top. With switches 100 high that
// leaves 50 between neighbours.
constexpr float SWITCH_SPACING = 150.0f;

// A captioned on/off switch `top` below the panel's top edge: the green face and ON show while on. The
// caption has room for its words at the larger text size.
engine::Toggle& MakeSwitch(engine::Transform& panel, const std::string& name, const std::string& caption, float top) {
    // From the panel's middle the caption spans -460 to 200 and the switch 230 to 450, which
    // leaves 30 between them and 50 to the panel's right edge.
    MakeLabel(panel, name + "Caption", caption, 52, {0.5f, 1.0f}, {660.0f, 100.0f}, {-130.0f, -top},
              engine::TextAnchor::MiddleLeft);
    engine::Image& back = MakeImage(panel, name, {0.5f, 1.0f}, SWITCH_SIZE, palette::PANEL_LIGHT, "rounded",
                                    {340.0f, -top});
    // The toggle is on this image, so this is the part that has to receive the touches.
    back.SetRaycastTarget(true);
    auto& toggle = back.gameObject().AddComponent<engine::Toggle>();
    MakeLabel(back.transform(), name + "OffCaption", "OFF", 44, glm::vec2(0.5f), SWITCH_SIZE, glm::vec2(0),
              engine::TextAnchor::MiddleCenter, palette::TEXT, true);
    // Made after the OFF label, the green face covers it while on. Being 12 smaller in both
    // directions, it leaves a rim of 6 of the background showing.
    engine::Image& on = MakeImage(back.transform(), name + "On", glm::vec2(0.5f), SWITCH_SIZE - glm::vec2(12.0f),
                                  palette::CONFIRM, "rounded");
    engine::Text& onCaption = MakeLabel(on.transform(), name + "OnCaption", "ON", 44, glm::vec2(0.5f), SWITCH_SIZE,
                                        glm::vec2(0), engine::TextAnchor::MiddleCenter, palette::TEXT, true);
    toggle.SetGraphic(&on);
    // The toggle switches only the green face; its word goes with it, so an off switch reads OFF.
    onCaption.gameObject().SetActive(toggle.isOn());
    // The handler runs on changes, which is why the starting state is applied separately above. It
    // captures a reference to the caption component, not to a local object, so it remains usable
    // after this function returns while the caption exists.
    toggle.onValueChanged.Subscribe([&onCaption](bool state) { onCaption.gameObject().SetActive(state); }, &onCaption);
    return toggle;
}

}  // namespace

engine::GameObject& MakeSettingsPopup(engine::Transform& canvas) {
    PopupFrame frame = MakePopupFrame(canvas, "SettingsPopup", "Settings", PANEL_SIZE);
    float top = FIRST_SWITCH_TOP;
    // Returns the current position and moves `top` one step down. The order of the calls below is
    // thus the order on screen, and a switch added among them shifts everything after it.
    const auto next = [&top] { return std::exchange(top, top + SWITCH_SPACING); };
    engine::Toggle& sound = MakeSwitch(*frame.panel, "SoundToggle", "Sound", next());
    engine::Toggle& haptic = MakeSwitch(*frame.panel, "VibrationToggle", "Vibration", next());
    engine::Toggle& motion = MakeSwitch(*frame.panel, "ReducedMotionToggle", "Reduced motion", next());
    engine::Toggle& text = MakeSwitch(*frame.panel, "LargerTextToggle", "Larger text", next());
    engine::Toggle& numbers = MakeSwitch(*frame.panel, "DamageNumbersToggle", "Damage numbers", next());
    // After five switches `top` is 980, so Home is centred at 1010 and ends at 1080. Resume hangs
    // from the bottom edge and starts at 1155, so a sixth switch would push Home, then ending at
    // 1230, into it.
    engine::Button& home = MakeButton(*frame.panel, "HomeButton", "Home", {0.5f, 1.0f}, {520.0f, 140.0f},
                                      palette::CANCEL, {0.0f, -(top + 30.0f)});
    engine::Button& resume = MakeButton(*frame.panel, "ResumeButton", "Resume", {0.5f, 0.0f}, {420.0f, 130.0f},
                                        palette::CONFIRM, {0.0f, 120.0f});
    // Closes the popup in every scene (the menu has no Resume).
    engine::Button& close = MakeButton(*frame.panel, "CloseButton", "X", {1.0f, 1.0f}, {100.0f, 100.0f},
                                       palette::PANEL_LIGHT, {-70.0f, -70.0f});
    AddPopupHider(close);

    // The close button is absent from this wiring because its hider already does the work.
    auto& popup = frame.object->AddComponent<SettingsPopup>();
    popup.soundToggle = &sound;
    popup.hapticToggle = &haptic;
    popup.reducedMotionToggle = &motion;
    popup.largerTextToggle = &text;
    popup.damageNumbersToggle = &numbers;
    popup.homeButton = &home;
    popup.resumeButton = &resume;
    return *frame.object;
}

engine::Button& MakeSettingsOpener(engine::Transform& parent, glm::vec2 anchor, glm::vec2 offset) {
    engine::Button& button = MakeButton(parent, "SettingsButton", "", anchor, {130.0f, 130.0f}, palette::PANEL_LIGHT,
                                        offset);
    // The button has no caption of its own; the gear drawn over it is what identifies it.
    MakeImage(button.transform(), "Gear", glm::vec2(0.5f), {90.0f, 90.0f}, palette::TEXT, GEAR_SPRITE);
    button.gameObject().AddComponent<SettingsPopupOpener>();
    return button;
}

}  // namespace game::ui
