// The missions popup, its rows and the menu's missions button.
#include "content/kit/MissionsKit.h"

#include <string>

#include "content/database/ContentDatabase.h"
#include "content/kit/InterfaceKit.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "interface/Notification.h"
#include "interface/UIShiny.h"
#include "progression/MissionPopup.h"
#include "progression/MissionPopupOpener.h"
#include "progression/MissionView.h"

namespace game {

namespace {

using engine::GameObject;
namespace palette = ui::palette;

// Builds the missions popup, the menu button that opens it, and the two widgets they lean on, the
// attention badge and the progress bar. The popup is assembled without rows: it gets the content's
// missions, a row template and the list object to hold the rows. A row is put together part by
// part and then wired by pointer into a MissionView, whose texts and reward icon start out blank.
// The badge and the bar are declared in the header, so they can be built apart from the popup.
constexpr glm::vec2 ROW_SIZE{860.0f, 220.0f};
constexpr glm::vec2 PANEL_SIZE{940.0f, 1360.0f};
const glm::vec4 ROW_CLAIM_COLOR{0.25f, 0.46f, 0.32f, 1.0f};
const glm::vec4 BAR_BACK{0.08f, 0.1f, 0.16f, 1.0f};
const glm::vec4 BADGE_RED{0.9f, 0.22f, 0.2f, 1.0f};

// One mission row: text and progress bar on the left, the stage's reward and the claim button on
// the right, and the "done" overlay with its tick over everything.
GameObject& BuildMissionRow(engine::Transform* parent) {
    // The background is the row's root: the other parts hang under it, and the view and the shine
    // sit on it as components.
    engine::Image& bg = ui::MakeImage(*parent, "MissionRow", glm::vec2(0.5f), ROW_SIZE, palette::PANEL_LIGHT, "rounded");
    // The shine sweeps under the row's content.
    engine::Image& gleam = ui::MakeImage(bg.transform(), "Gleam", glm::vec2(0.5f), {70.0f, ROW_SIZE.y + 20.0f},
                                         glm::vec4(1.0f, 1.0f, 1.0f, 0.25f), "particle");
    // The strip is 240 tall against the row's 220. Tilted by 20 degrees its length still covers
    // about 240 * cos 20 = 226, so it reaches from edge to edge while it sweeps.
    gleam.transform().SetLocalEulerAngles({0.0f, 0.0f, -20.0f});
    auto& shiny = bg.gameObject().AddComponent<UIShiny>();
    shiny.highlight = engine::GetRectTransform(gleam.gameObject());

    // Offsets place centres, so in the 860 wide row the text runs from 35 to 475, the reward back
    // from 485 to 635 and the claim button from 650 to 840. The gaps are 10 and 15, so widening
    // one column means moving its neighbours.
    engine::Text& description = ui::MakeLabel(bg.transform(), "Description", "", 36, {0.0f, 1.0f}, {440.0f, 80.0f},
                                              {255.0f, -62.0f}, engine::TextAnchor::MiddleLeft, palette::TEXT, true);
    engine::Slider& bar = ui::MakeProgressBar(bg.transform(), {0.0f, 0.0f}, {430.0f, 56.0f}, {250.0f, 64.0f});
    // Parented to the bar after its fill was made, so the text lies over the fill and moves with
    // the bar.
    engine::Text& progress = ui::MakeLabel(bar.transform(), "ProgressText", "", 38, glm::vec2(0.5f), {430.0f, 56.0f},
                                           glm::vec2(0.0f), engine::TextAnchor::MiddleCenter, palette::TEXT, true);

    engine::Image& rewardBack = ui::MakeImage(bg.transform(), "RewardBg", {1.0f, 0.5f}, {150.0f, 170.0f},
                                              palette::PANEL, "rounded", {-300.0f, 0.0f});
    // No sprite is named here; the view receives the image and can set the mission's picture. The
    // white tint leaves that picture's own colours unchanged.
    engine::Image& icon = ui::MakeImage(rewardBack.transform(), "RewardIcon", {0.5f, 0.62f}, {90.0f, 90.0f},
                                        glm::vec4(1.0f));
    engine::Text& amount = ui::MakeLabel(rewardBack.transform(), "RewardAmount", "", 40, {0.5f, 0.0f},
                                         {150.0f, 56.0f}, {0.0f, 34.0f}, engine::TextAnchor::MiddleCenter,
                                         palette::TEXT, true);
    engine::Button& claim = ui::MakeButton(bg.transform(), "ClaimButton", "Claim", {1.0f, 0.5f}, {190.0f, 120.0f},
                                           palette::CONFIRM, {-115.0f, 0.0f});
    // A smaller caption than a button's usual, so that the word keeps to the button with larger text.
    if (engine::Text* caption = claim.gameObject().GetComponentInChildren<engine::Text>()) caption->SetFontSize(42);

    // Shown once a one-time mission is claimed; it also takes the touches meant for the row.
    engine::Image& done = ui::MakeImage(bg.transform(), "Completed", glm::vec2(0.5f), ROW_SIZE, palette::SHADE,
                                        "rounded");
    done.SetRaycastTarget(true);
    ui::MakeLabel(done.transform(), "CompletedCaption", "Completed", 44, {1.0f, 0.5f}, {260.0f, 70.0f},
                  {-330.0f, 0.0f}, engine::TextAnchor::MiddleCenter, palette::TEXT, true);
    // The tick takes the claim button's place, at the same anchor and offset. It is a sibling of
    // the shade and not its child, so the two have to be shown and hidden separately.
    engine::Image& tick = ui::MakeImage(bg.transform(), "Tick", {1.0f, 0.5f}, {110.0f, 110.0f}, palette::CONFIRM,
                                        "check", {-115.0f, 0.0f});
    // A new row starts as unclaimed, so shade and tick begin hidden; the view holds both pointers
    // to switch them.
    done.gameObject().SetActive(false);
    tick.gameObject().SetActive(false);

    // The locals above are references to components in the scene, so the addresses stored here
    // stay good after this function returns, for as long as the row's objects live.
    auto& view = bg.gameObject().AddComponent<MissionView>();
    view.defaultColor = palette::PANEL_LIGHT;
    view.claimColor = ROW_CLAIM_COLOR;
    view.complateObj = &done.gameObject();
    view.tickObj = &tick.gameObject();
    view.amountReward = &amount;
    view.description = &description;
    view.progressText = &progress;
    view.shiny = &shiny;
    view.button = &claim;
    view.slider = &bar;
    view.bg = &bg;
    view.rewardIcon = &icon;
    view.rewarBg = &rewardBack;
    return bg.gameObject();
}

const engine::Template& MissionRowTemplate() {
    // Built on the first call and kept until the program ends. The popup stores a pointer to it,
    // which a template local to the call would leave dangling.
    static const engine::Template templ{"MissionRow", BuildMissionRow};
    return templ;
}

}  // namespace

void BuildMissionPopup(engine::Transform& canvas, const ContentDatabase& content) {
    ui::PopupFrame frame = ui::MakePopupFrame(canvas, "MissionPopup", "Missions", PANEL_SIZE);
    // The list covers 160 to 1160 below the panel's top, and the close button starts at 1185. Four
    // rows need 4 * 220 + 3 * 24 = 952 of its 1000; a fifth would need 1196.
    engine::RectTransform& list = ui::MakeRect(*frame.panel, "MissionList", {0.5f, 1.0f}, {ROW_SIZE.x, 1000.0f},
                                               {0.0f, -660.0f});
    auto& layout = list.gameObject().AddComponent<engine::VerticalLayoutGroup>();
    layout.SetSpacing(24.0f);
    layout.SetChildAlignment(engine::TextAnchor::UpperCenter);
    engine::Button& close = ui::MakeButton(*frame.panel, "CloseButton", "Close", {0.5f, 0.0f}, {400.0f, 130.0f},
                                           palette::CANCEL, {0.0f, 110.0f});
    ui::AddPopupHider(close);

    auto& popup = frame.object->AddComponent<MissionPopup>();
    // The popup gets plain pointers in content order and owns none of them, so the content must
    // outlive it. With no missions the vector stays empty.
    for (const auto& mission : content.missions()) popup.missionSOs.push_back(mission.get());
    popup.missionViewTemplate = &MissionRowTemplate();
    popup.missonHolder = &list;
}

engine::Button& BuildMissionsButton(engine::Transform& parent, glm::vec2 anchor, glm::vec2 offset) {
    // The button's own caption is left empty because the word is a separate, smaller label at the
    // bottom edge, and the icon is raised by 8 to make room for it.
    engine::Button& button = ui::MakeButton(parent, "MissionsButton", "", anchor, {130.0f, 130.0f},
                                            palette::PANEL_LIGHT, offset);
    ui::MakeImage(button.transform(), "MissionsIcon", glm::vec2(0.5f), {84.0f, 84.0f}, palette::ACCENT, "check",
                  {0.0f, 8.0f});
    // Wider than the button, so the word still fits on one line with larger text.
    ui::MakeLabel(button.transform(), "MissionsCaption", "Missions", 26, {0.5f, 0.0f}, {170.0f, 36.0f},
                  {0.0f, 20.0f}, engine::TextAnchor::MiddleCenter, palette::TEXT, true);
    ui::MakeNotificationBadge(button);
    // The opener is given no reference to the popup here, so the button can be built without
    // having the popup at hand.
    button.gameObject().AddComponent<MissionPopupOpener>();
    return button;
}

void ui::MakeNotificationBadge(engine::Button& button) {
    // The centre lies 8 inside the corner on both axes and the radius is 28, so the badge sticks
    // out 20 beyond the button's top and right edges.
    engine::Image& alert = MakeImage(button.transform(), "Badge", {1.0f, 1.0f}, {56.0f, 56.0f}, BADGE_RED, "circle",
                                     {-8.0f, -8.0f});
    MakeLabel(alert.transform(), "BadgeMark", "!", 40, glm::vec2(0.5f), {56.0f, 56.0f}, glm::vec2(0.0f),
              engine::TextAnchor::MiddleCenter, palette::TEXT, true);
    // Notification gets the circle's transform, and the mark is a child of the circle, so whatever
    // moves or hides the badge takes the "!" along.
    button.gameObject().AddComponent<Notification>().alert = &alert.transform();
}

engine::Slider& ui::MakeProgressBar(engine::Transform& parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
    engine::Image& back = MakeImage(parent, "ProgressBar", anchor, size, BAR_BACK, "rounded", offset);
    // The slider stretches the fill over the bar's share of the value.
    engine::RectTransform& fill = MakeFill(back.transform(), "Fill");
    auto& fillImage = fill.gameObject().AddComponent<engine::Image>();
    fillImage.SetSprite("rounded");
    fillImage.SetColor(palette::ACCENT);
    // The slider sits on the background's object, so the transform of the returned slider is the
    // whole bar, which is what BuildMissionRow uses to lay its text over it.
    auto& slider = back.gameObject().AddComponent<engine::Slider>();
    // The bar displays a value and must not be dragged; code sets the value through the returned
    // slider.
    slider.SetInteractable(false);
    slider.SetFillRect(&fill);
    return slider;
}

}  // namespace game
