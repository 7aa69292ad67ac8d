// The developer panel's layout: two columns of action buttons, the level stepper, the clock and the
// reset at the bottom.
#include "content/kit/DeveloperPanelKit.h"

#include <string>

#include "content/database/ContentDatabase.h"
#include "content/kit/InterfaceKit.h"
#include "engine/Application.h"
#include "progression/DeveloperPanel.h"
#include "progression/DeveloperPanelOpener.h"

namespace game {

namespace {

namespace palette = ui::palette;

// Lays out the developer panel from a table: one loop turns the rows of ACTION_BUTTONS into
// buttons and files them in the DeveloperPanel by action. The level labels, the hero cards and the
// close button follow. BuildDeveloperPanel is the entry point and makes the opener and the panel
// together, or neither.
constexpr glm::vec2 PANEL_SIZE{920.0f, 1560.0f};
constexpr glm::vec2 WIDE{400.0f, 120.0f};
constexpr glm::vec2 LONG{600.0f, 120.0f};
constexpr glm::vec2 SQUARE{120.0f, 120.0f};
constexpr int CAPTION_SIZE = 40;  // two words fit one line of a WIDE button
constexpr float LEFT = 0.26f;     // column anchors in the panel
constexpr float RIGHT = 0.74f;
const glm::vec4 DEV_COLOR{0.55f, 0.30f, 0.75f, 1.0f};

// Rows in canvas units from the panel's top, as anchors.
constexpr float Row(float fromTop) { return 1.0f - fromTop / PANEL_SIZE.y; }

// One row of the layout table. The name becomes the button's object name and also the stem for
// finding its caption, so changing it affects lookups by name.
struct ActionButton {
    DeveloperAction action;
    const char* name;
    const char* caption;
    glm::vec2 anchor;
    glm::vec2 size;
    glm::vec4 color;
};

// Anchors are fractions of the panel: Row(250) is 1 - 250 / 1560, about 0.84 of the height from
// the bottom. The order of rows is free, since buttons are filed by their action and not by
// position.
const ActionButton ACTION_BUTTONS[] = {
    {DeveloperAction::AddGold, "DevAddGold", "+1000 gold", {LEFT, Row(250)}, WIDE, palette::ACCENT},
    {DeveloperAction::AddGems, "DevAddGems", "+100 gems", {RIGHT, Row(250)}, WIDE, palette::ACCENT},
    {DeveloperAction::AddEnergy, "DevAddEnergy", "+50 energy", {LEFT, Row(400)}, WIDE, palette::ACCENT},
    {DeveloperAction::AddFragments, "DevAddFragments", "+10 cards each", {RIGHT, Row(400)}, WIDE, palette::ACCENT},
    {DeveloperAction::UnlockHeroes, "DevUnlockHeroes", "Unlock heroes", {LEFT, Row(550)}, WIDE, palette::CONFIRM},
    {DeveloperAction::LevelUpCards, "DevLevelUpCards", "Cards +1 level", {RIGHT, Row(550)}, WIDE, palette::CONFIRM},
    {DeveloperAction::PreviousLevel, "DevPreviousLevel", "-", {0.12f, Row(760)}, SQUARE, palette::PANEL_LIGHT},
    {DeveloperAction::NextLevel, "DevNextLevel", "+", {0.88f, Row(760)}, SQUARE, palette::PANEL_LIGHT},
    {DeveloperAction::JumpToLevel, "DevJumpToLevel", "Jump to level", {0.5f, Row(900)}, LONG, palette::CONFIRM},
    {DeveloperAction::ClockHourForward, "DevClockHour", "Clock +1 hour", {LEFT, Row(1060)}, WIDE, DEV_COLOR},
    {DeveloperAction::ClockDayForward, "DevClockDay", "Clock +1 day", {RIGHT, Row(1060)}, WIDE, DEV_COLOR},
    {DeveloperAction::ResetProgress, "DevReset", "Reset progress", {0.5f, Row(1210)}, LONG, palette::CANCEL},
};
// Only the number of rows is compared, so each action must still appear exactly once: a duplicate
// would overwrite one slot and leave another without its button.
static_assert(std::size(ACTION_BUTTONS) == DEVELOPER_ACTION_COUNT, "one button per developer action");

void BuildPanel(engine::Transform& popups, const ContentDatabase& content) {
    ui::PopupFrame frame = ui::MakePopupFrame(popups, "DeveloperPanel", "Developer", PANEL_SIZE);
    auto& panel = frame.object->AddComponent<DeveloperPanel>();
    for (const ActionButton& entry : ACTION_BUTTONS) {
        engine::Button& button =
            ui::MakeButton(*frame.panel, entry.name, entry.caption, entry.anchor, entry.size, entry.color);
        // Stored before the caption lookup, so a button without a caption still reaches the panel.
        panel.buttons[static_cast<size_t>(entry.action)] = &button;
        // The caption is a child named after the button, "DevReset" giving "DevResetCaption". If
        // the child or its Text is absent, only the caption's styling is skipped.
        engine::Transform* caption = button.transform().Find(std::string(entry.name) + "Caption");
        engine::Text* text = caption ? caption->gameObject().GetComponent<engine::Text>() : nullptr;
        if (!text) continue;
        // The square "-" and "+" buttons keep the default size; the smaller one is for captions of
        // several words.
        if (entry.size != SQUARE) text->SetFontSize(CAPTION_SIZE);
        if (entry.action == DeveloperAction::ResetProgress) panel.resetCaption = text;
    }
    ui::MakeLabel(*frame.panel, "DevLevelStepperTitle", "Level counter", 36, {0.5f, Row(690)}, {560.0f, 50.0f});
    // Starts empty and shares the 760 row with the "-" and "+" buttons on either side.
    panel.levelText =
        &ui::MakeLabel(*frame.panel, "DevLevelText", "", 48, {0.5f, Row(760)}, {560.0f, 80.0f}, glm::vec2(0.0f),
                       engine::TextAnchor::MiddleCenter, palette::TEXT, true);
    // These are pointers to the content's own cards and not copies, so the content must live as
    // long as the panel uses them.
    for (const auto& kind : content.heroes()) panel.cards.push_back(&kind->card);

    engine::Button& close = ui::MakeButton(*frame.panel, "DevClose", "Close", {0.5f, 0.0f}, {400.0f, 130.0f},
                                           palette::PANEL_LIGHT, {0.0f, 110.0f});
    ui::AddPopupHider(close);
}

}  // namespace

void BuildDeveloperPanel(engine::Transform& safeArea, engine::Transform& popups, const ContentDatabase& content) {
    // Leaves before anything is created, so outside a development build the scene holds neither
    // the button nor the panel.
    if (!engine::Application::isDevelopmentBuild()) return;
    engine::Button& opener = ui::MakeButton(safeArea, "DeveloperButton", "DEV", {1.0f, 1.0f}, {130.0f, 90.0f},
                                            DEV_COLOR, {-90.0f, -350.0f});
    opener.gameObject().AddComponent<DeveloperPanelOpener>();
    BuildPanel(popups, content);
}

}  // namespace game
