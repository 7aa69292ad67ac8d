// The daily-reward popup and its menu button.
#include "content/kit/DailyKit.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "content/database/ContentDatabase.h"
#include "content/kit/InterfaceKit.h"
#include "interface/ComfortSettings.h"
#include "interface/Notification.h"
#include "progression/DailyPopup.h"
#include "progression/DailyPopupOpener.h"
#include "progression/DailyRewardController.h"

namespace game::ui {

namespace {

constexpr glm::vec2 PANEL_SIZE{980.0f, 1380.0f};
constexpr glm::vec2 DAY_SIZE{280.0f, 330.0f};
constexpr glm::vec2 LAST_DAY_SIZE{880.0f, 250.0f};  // the week's last day spans the row
constexpr int COLUMNS = 3;
constexpr float COLUMN_GAP = 300.0f;
constexpr float ROW_GAP = 350.0f;
constexpr float FIRST_ROW_Y = 300.0f;  // above the panel's centre
constexpr float LAST_ROW_GAP = 40.0f;
constexpr float GLOW_MARGIN = 28.0f;
// A regular letter's width, in font sizes, with room for wide ones: measured on the drawn font.
constexpr float REGULAR_CHAR_WIDTH = 0.62f;

const glm::vec4 DAY_BG{0.24f, 0.30f, 0.44f, 1.0f};
const glm::vec4 LOCK_SHADE{0.05f, 0.06f, 0.10f, 0.55f};
const glm::vec4 BADGE_RED{0.90f, 0.22f, 0.22f, 1.0f};

// Where a day tile puts its parts: the six small tiles stack them, the wide last one lines them up.
struct Placement {
    glm::vec2 anchor;
    glm::vec2 offset;
};
struct TileLayout {
    Placement caption, icon, amount, itemName;
};
constexpr TileLayout TALL_TILE{{{0.5f, 1.0f}, {0.0f, -42.0f}},
                               {{0.5f, 0.5f}, {0.0f, 20.0f}},
                               {{0.5f, 0.0f}, {0.0f, 78.0f}},
                               {{0.5f, 0.0f}, {0.0f, 34.0f}}};
constexpr TileLayout WIDE_TILE{{{0.17f, 0.5f}, {0.0f, 0.0f}},
                               {{0.45f, 0.5f}, {0.0f, 0.0f}},
                               {{0.75f, 0.5f}, {0.0f, 24.0f}},
                               {{0.75f, 0.5f}, {0.0f, -28.0f}}};

// One day: the highlight behind, the tappable face with caption, picture and amount, the tick and
// the lock over all of it. The lock is a sibling of the face, so a tap on it reaches no button.
DailyRewardController& MakeDay(engine::Transform& panel, int day, glm::vec2 size, glm::vec2 offset,
                               DailyRewardSO& reward) {
    const std::string name = "Day" + std::to_string(day);
    engine::RectTransform& root = MakeRect(panel, name, glm::vec2(0.5f), size, offset);
    auto& view = root.gameObject().AddComponent<DailyRewardController>();

    engine::Image& glow = MakeImage(root, name + "Highlight", glm::vec2(0.5f), size + glm::vec2(GLOW_MARGIN),
                                    palette::ACCENT, "rounded");
    glow.SetRaycastTarget(false);
    view.aveliableBorder = &glow.gameObject();
    view.focus = &glow;

    engine::Button& face = MakeButton(root, name + "Button", "", glm::vec2(0.5f), size, DAY_BG);
    view.button = &face;
    view.rewardBg = face.gameObject().GetComponent<engine::Image>();
    const TileLayout& at = size.x > size.y ? WIDE_TILE : TALL_TILE;
    MakeLabel(face.transform(), name + "Caption", "Day " + std::to_string(day), 44, at.caption.anchor,
              {240.0f, 70.0f}, at.caption.offset, engine::TextAnchor::MiddleCenter, palette::TEXT, true);
    view.rewardIcon = &MakeImage(face.transform(), name + "Icon", at.icon.anchor, {130.0f, 130.0f}, glm::vec4(1.0f),
                                 "", at.icon.offset);
    view.rewardIcon->SetRaycastTarget(false);
    view.rewardText = &MakeLabel(face.transform(), name + "Amount", "", 48, at.amount.anchor, {260.0f, 64.0f},
                                 at.amount.offset, engine::TextAnchor::MiddleCenter, palette::ACCENT, true);
    // What the picture stands for ("Random hero card"), which a currency's coin does not need but a
    // card's portrait does.
    const std::string itemName = reward.item.itemSO ? reward.item.itemSO->GetName() : std::string();
    // A long name takes a smaller font, so that it keeps to one line with larger text too.
    const float fitting = 270.0f / (static_cast<float>(std::max<size_t>(itemName.size(), 1)) * REGULAR_CHAR_WIDTH *
                                    ComfortSettings::LARGER_TEXT_SCALE);
    MakeLabel(face.transform(), name + "ItemName", itemName, std::min(28, static_cast<int>(fitting)),
              at.itemName.anchor, {270.0f, 44.0f},
              at.itemName.offset, engine::TextAnchor::MiddleCenter, palette::TEXT);

    engine::Image& lock = MakeImage(root, name + "Lock", glm::vec2(0.5f), size, LOCK_SHADE, "rounded");
    view.lockHolder = &lock.gameObject();
    engine::Image& tick = MakeImage(root, name + "Check", {1.0f, 1.0f}, {72.0f, 72.0f}, palette::CONFIRM, "check",
                                    {-22.0f, -22.0f});
    tick.SetRaycastTarget(false);
    view.check = &tick.gameObject();
    view.dailyRewardSO = &reward;
    return view;
}

}  // namespace

void MakeDailyPopup(engine::Transform& canvas, const ContentDatabase& content) {
    PopupFrame frame = MakePopupFrame(canvas, "DailyPopup", "Daily rewards", PANEL_SIZE);
    engine::Text& status = MakeLabel(*frame.panel, "DailyStatus", "", 40, {0.5f, 1.0f}, {900.0f, 70.0f},
                                     {0.0f, -165.0f});
    auto& popup = frame.object->AddComponent<DailyPopup>();
    popup.statusText = &status;
    // Short enough for one line of the panel with larger text.
    popup.readyMessage = "Tap the glowing day to claim it!";
    popup.waitingMessage = "Day {day} comes after midnight.";
    const auto& rewards = content.dailyRewards();
    const int count = static_cast<int>(rewards.size());
    for (int i = 0; i < count; ++i) {
        // A last day alone in its row spans it.
        const bool last = i == count - 1 && i % COLUMNS == 0;
        const float rowY = FIRST_ROW_Y - ROW_GAP * static_cast<float>(i / COLUMNS);
        const glm::vec2 offset =
            last ? glm::vec2(0.0f, rowY + ROW_GAP - (DAY_SIZE.y + LAST_DAY_SIZE.y) * 0.5f - LAST_ROW_GAP)
                 : glm::vec2(COLUMN_GAP * static_cast<float>(i % COLUMNS - 1), rowY);
        popup.dailyRewards.push_back(&MakeDay(*frame.panel, i + 1, last ? LAST_DAY_SIZE : DAY_SIZE, offset,
                                              *rewards[static_cast<size_t>(i)]));
    }
    engine::Button& close = MakeButton(*frame.panel, "DailyCloseButton", "Close", {0.5f, 0.0f}, {400.0f, 130.0f},
                                       palette::CANCEL, {0.0f, 90.0f});
    AddPopupHider(close);
}

engine::Button& MakeDailyPopupOpener(engine::Transform& parent, glm::vec2 anchor, glm::vec2 offset) {
    engine::Button& button = MakeButton(parent, "DailyPopupOpener", "", anchor, {150.0f, 150.0f},
                                        palette::PANEL_LIGHT, offset);
    MakeImage(button.transform(), "DailyIcon", {0.5f, 0.6f}, {84.0f, 84.0f}, palette::ACCENT, "star")
        .SetRaycastTarget(false);
    MakeLabel(button.transform(), "DailyLabel", "Daily", 34, {0.5f, 0.0f}, {150.0f, 50.0f}, {0.0f, 26.0f},
              engine::TextAnchor::MiddleCenter, palette::TEXT, true);
    engine::Image& badge = MakeImage(button.transform(), "DailyBadge", {1.0f, 1.0f}, {56.0f, 56.0f}, BADGE_RED,
                                     "circle", {-10.0f, -10.0f});
    badge.SetRaycastTarget(false);
    MakeLabel(badge.transform(), "DailyBadgeMark", "!", 40, glm::vec2(0.5f), {56.0f, 56.0f},
              glm::vec2(0.0f), engine::TextAnchor::MiddleCenter, palette::TEXT, true);
    button.gameObject().AddComponent<Notification>().alert = &badge.transform();
    button.gameObject().AddComponent<DailyPopupOpener>();
    return button;
}

}  // namespace game::ui
