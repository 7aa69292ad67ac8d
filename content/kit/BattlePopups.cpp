// The battle's popups.
#include "content/kit/BattlePopups.h"

#include <string>

#include "battle/FailPopup.h"
#include "battle/LevelDamageStatsView.h"
#include "battle/RevivePopup.h"
#include "battle/WinPopup.h"
#include "content/database/ContentDatabase.h"
#include "content/kit/InterfaceKit.h"
#include "content/kit/RewardView.h"
#include "content/kit/MissionsKit.h"
#include "engine/GameObject.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "heroes/GameplayHeroInfoPopup.h"
#include "heroes/GridCellUnlockPopup.h"
#include "heroes/HeroMergeController.h"
#include "monetization/AdsManager.h"
#include "monetization/GameEvents.h"
#include "interface/UIShiny.h"
#include "progression/ItemLister.h"

namespace game {

namespace {

using engine::GameObject;
namespace palette = ui::palette;

// Builds the battle's five popups as object trees under one canvas. Each builder makes a popup
// frame, fills its panel with labels, images and buttons, then adds the popup's component to the
// frame's object and hands it pointers to those pieces. Prices, currencies, ad placements and the
// win mission come from the content database, while many labels start empty because their text is
// not known at build time. The reward list, balance row and statistics view are helpers shared
// between popups, and nothing is kept here once the builders return.
ItemLister& BuildRewardList(engine::Transform& panel, float y) {
    engine::RectTransform& row = ui::MakeRect(panel, "Rewards", {0.5f, y}, {760.0f, 290.0f});
    auto& layout = row.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    layout.SetSpacing(20.0f);
    layout.SetChildAlignment(engine::TextAnchor::MiddleCenter);
    auto& lister = row.gameObject().AddComponent<ItemLister>();
    // The row is layout group and item holder in one, so reward views placed under it are spaced
    // and centred without further code.
    lister.itemHolder = &row;
    lister.itemDisplayerTemplate = &RewardViewTemplate();
    return lister;
}

// The player's balance of one currency: "You have", the currency's icon and the number, so it does
// not read as a second price. Returns the number's label.
engine::Text& BuildBalanceRow(engine::Transform& panel, float y, const ContentDatabase& content, ResourceType type) {
    // Three pieces placed from the row's centre: the caption ends at -130 + 150 = 20, the icon
    // covers 28 to 92 and the number starts at 200 - 100 = 100. Widening one piece means moving
    // its neighbours.
    engine::RectTransform& row = ui::MakeRect(panel, "BalanceRow", {0.5f, y}, {780.0f, 70.0f});
    ui::MakeLabel(row, "BalanceCaption", "You have", 40, glm::vec2(0.5f), {300.0f, 70.0f}, {-130.0f, 0.0f},
                  engine::TextAnchor::MiddleRight);
    // The lookup can come back null, so the icon name below is read only through a check; the row
    // is built either way.
    const CurrencySettings* currency = content.FindCurrency(type);
    ui::MakeImage(row, "BalanceIcon", glm::vec2(0.5f), {64.0f, 64.0f}, glm::vec4(1.0f), currency ? currency->icon : "",
                  {60.0f, 0.0f});
    return ui::MakeLabel(row, "Balance", "", 44, glm::vec2(0.5f), {200.0f, 70.0f}, {200.0f, 0.0f},
                         engine::TextAnchor::MiddleLeft, palette::TEXT, true);
}

// The "Stats" button at the bottom left of an end popup's panel, and the view it opens over the
// popup's content: the level's damage per hero type.
void BuildLevelStatsView(engine::Transform& panel, glm::vec2 panelSize, float buttonY) {
    // The labels are created once, here, so the view has exactly eight rows to write into. The
    // height below follows from this number.
    constexpr int ROWS = 8;
    constexpr float ROW_HEIGHT = 56.0f;
    engine::Button& button = ui::MakeButton(panel, "StatsButton", LevelDamageStatsView::SHOW_CAPTION, {0.0f, 0.0f},
                                            {180.0f, 110.0f}, palette::PANEL_LIGHT, {120.0f, buttonY});
    // 130 for the title, 8 * 56 = 448 for the rows and 70 for the total give a height of 648. The
    // lower edge sits 80 above the buttons' centre line: in the win popup that is 110 + 80 = 190,
    // clear of the Continue button, whose top is at 175, and the upper edge is at 838 of 1200.
    const glm::vec2 size{panelSize.x - 60.0f, 130.0f + ROWS * ROW_HEIGHT + 70.0f};
    // Above the buttons, under the title; it takes the touches meant for what it covers.
    engine::Image& view = ui::MakeImage(panel, "LevelStats", {0.5f, 0.0f}, size, palette::PANEL_LIGHT, "",
                                        {0.0f, buttonY + 80.0f + 0.5f * size.y});
    view.SetRaycastTarget(true);
    engine::Transform& body = view.transform();
    ui::MakeLabel(body, "Title", "Damage by hero type", 44, {0.5f, 1.0f}, {size.x - 40.0f, 70.0f}, {0.0f, -55.0f},
                  engine::TextAnchor::MiddleCenter, palette::ACCENT, true);
    // The component sits on the panel and not on the view it opens, so deactivating the view's
    // object leaves the component active.
    auto& stats = panel.gameObject().AddComponent<LevelDamageStatsView>();
    stats.statsButton = &button;
    // The button's caption is a child of the button, so it is looked up there; true includes
    // inactive objects in the search.
    stats.buttonLabel = button.gameObject().GetComponentInChildren<engine::Text>(true);
    stats.view = engine::GetRectTransform(view.gameObject());
    // Row centres run from -130 for row 0 to -130 - 7 * 56 = -522 for row 7, measured from the
    // top. The last row ends at -550, which is 98 above the bottom edge, and the total's label
    // reaches up to 50 + 35 = 85, so the two do not overlap.
    for (int i = 0; i < ROWS; ++i)
        stats.rows.emplace_back(&ui::MakeLabel(body, "Row" + std::to_string(i), "", 38, {0.5f, 1.0f},
                                               {size.x - 80.0f, ROW_HEIGHT},
                                               {0.0f, -130.0f - ROW_HEIGHT * static_cast<float>(i)},
                                               engine::TextAnchor::MiddleLeft));
    stats.totalText = &ui::MakeLabel(body, "Total", "", 42, {0.5f, 0.0f}, {size.x - 80.0f, 70.0f}, {0.0f, 50.0f},
                                     engine::TextAnchor::MiddleRight, palette::TEXT, true);
}

// Offers two ways to go on, paying or watching an ad, and one to give up. The component gets all
// three buttons, and none of them is given a popup hider here.
void BuildRevivePopup(engine::Transform& canvas, const ContentDatabase& content) {
    const ReviveSettings& revive = content.economy().revive;
    ui::PopupFrame frame = ui::MakePopupFrame(canvas, "RevivePopup", "The castle has fallen!", {880.0f, 980.0f});
    ui::MakeLabel(*frame.panel, "ReviveQuestion", "Rebuild it and fight on?", 48, {0.5f, 0.78f}, {780.0f, 90.0f});
    engine::Text& balance = BuildBalanceRow(*frame.panel, 0.68f, content, revive.currency);

    // The button has no caption of its own: the currency icon at its left edge and the cost in its
    // middle, both children of the button, take that place.
    engine::Button& gems = ui::MakeButton(*frame.panel, "GemReviveButton", "", {0.5f, 0.52f}, {620.0f, 150.0f},
                                          palette::ACCENT);
    engine::Image& icon = ui::MakeImage(gems.transform(), "CurrencyIcon", {0.0f, 0.5f}, {90.0f, 90.0f},
                                        glm::vec4(1.0f), "", {90.0f, 0.0f});
    engine::Text& cost = ui::MakeLabel(gems.transform(), "Cost", "", 56, glm::vec2(0.5f), {300.0f, 90.0f},
                                       glm::vec2(0.0f), engine::TextAnchor::MiddleCenter, palette::TEXT, true);
    engine::Button& ad = ui::MakeButton(*frame.panel, "AdReviveButton", "Watch ad", {0.5f, 0.34f},
                                        {620.0f, 150.0f}, palette::CONFIRM);
    engine::Button& cancel = ui::MakeButton(*frame.panel, "CancelButton", "No thanks", {0.5f, 0.0f},
                                            {420.0f, 120.0f}, palette::CANCEL, {0.0f, 110.0f});

    auto& popup = frame.object->AddComponent<RevivePopup>();
    popup.requestParameters = AdRequest{AdType::Rewarded, content.economy().placements.revive};
    // Cost and currency come from the same settings record that chose the balance row's icon. Keep
    // them together, or the popup would show a balance in one currency and charge in another.
    popup.reviveCost = revive.cost;
    popup.costType = revive.currency;
    popup.gemReviveButton = &gems;
    popup.adReviveButton = &ad;
    popup.cancelButton = &cancel;
    popup.currencyIcon = &icon;
    popup.costText = &cost;
    popup.gemDisplayText = &balance;
}

// Needs no content: it has no price, no ad and no mission, only the rewards, the statistics and
// the way out.
void BuildFailPopup(engine::Transform& canvas) {
    constexpr glm::vec2 SIZE{860.0f, 1000.0f};
    ui::PopupFrame frame = ui::MakePopupFrame(canvas, "FailPopup", "Defeat", SIZE);
    // Room for a second line: with larger text the sentence wraps.
    ui::MakeLabel(*frame.panel, "FailMessage", "The enemies took the castle.", 46, {0.5f, 0.74f}, {760.0f, 140.0f});
    ItemLister& rewards = BuildRewardList(*frame.panel, 0.48f);
    engine::Button& next = ui::MakeButton(*frame.panel, "ContinueButton", "Continue", {0.5f, 0.0f},
                                          {420.0f, 130.0f}, palette::CONFIRM, {0.0f, 120.0f});
    // The 120 repeats the Continue button's height above the panel's bottom, so both buttons share
    // a line. The Stats button ends at x = 210 and Continue starts at 430 - 210 = 220, so a
    // narrower panel would make them collide.
    BuildLevelStatsView(*frame.panel, SIZE, 120.0f);
    auto& popup = frame.object->AddComponent<FailPopup>();
    popup.continueButton = &next;
    popup.rewardLister = &rewards;
}

void BuildWinPopup(engine::Transform& canvas, const ContentDatabase& content) {
    constexpr glm::vec2 SIZE{880.0f, 1200.0f};
    ui::PopupFrame frame = ui::MakePopupFrame(canvas, "WinPopup", "Victory!", SIZE);
    // A shine that sweeps over the banner behind the title.
    engine::Image& banner = ui::MakeImage(*frame.panel, "Banner", {0.5f, 1.0f}, {820.0f, 130.0f},
                                          glm::vec4(1.0f, 1.0f, 1.0f, 0.0f), "", {0.0f, -80.0f});
    // Siblings are drawn in order, and the title already exists in the frame, so the banner has to
    // move to the front of the list to end up behind it. The banner's own colour is fully
    // transparent; only the gleam on it is seen.
    banner.transform().SetAsFirstSibling();
    // A soft, slanted streak of light rather than a flat rectangle.
    engine::Image& gleam = ui::MakeImage(banner.transform(), "Gleam", glm::vec2(0.5f), {60.0f, 150.0f},
                                         glm::vec4(1.0f, 1.0f, 1.0f, 0.4f), "particle");
    gleam.transform().SetLocalEulerAngles({0.0f, 0.0f, -20.0f});
    auto& shiny = banner.gameObject().AddComponent<UIShiny>();
    // The highlight is the streak, not the banner, so the banner stays in place while its child
    // moves.
    shiny.highlight = engine::GetRectTransform(gleam.gameObject());

    // Room for a second line: with larger text the sentence wraps.
    ui::MakeLabel(*frame.panel, "WinMessage", "The castle stands. Your rewards:", 44, {0.5f, 0.80f},
                  {780.0f, 140.0f});
    ItemLister& rewards = BuildRewardList(*frame.panel, 0.60f);
    engine::Button& doubling = ui::MakeButton(*frame.panel, "DoubleRewardButton", "Watch ad: x2",
                                              {0.5f, 0.39f}, {640.0f, 140.0f}, palette::ACCENT);
    // The mission this win counts towards, and how far it has come.
    engine::RectTransform& mission = ui::MakeRect(*frame.panel, "Mission", {0.5f, 0.25f}, {780.0f, 80.0f});
    // The description takes the left 340 of the 780 wide row, and the bar the right 420, from 360
    // to 780, which leaves 20 between them.
    engine::Text& missionText = ui::MakeLabel(mission, "MissionDescription", "", 40, {0.0f, 0.5f}, {340.0f, 80.0f},
                                              {170.0f, 0.0f}, engine::TextAnchor::MiddleLeft);
    engine::Slider& missionBar = ui::MakeProgressBar(mission, {1.0f, 0.5f}, {420.0f, 56.0f}, {-210.0f, 0.0f});
    engine::Text& missionProgress =
        ui::MakeLabel(missionBar.transform(), "MissionProgress", "", 38, glm::vec2(0.5f), {420.0f, 56.0f},
                      glm::vec2(0.0f), engine::TextAnchor::MiddleCenter, palette::TEXT, true);
    engine::Button& next = ui::MakeButton(*frame.panel, "ContinueButton", "Continue", {0.5f, 0.0f},
                                          {420.0f, 130.0f}, palette::CONFIRM, {0.0f, 110.0f});

    // Called with this popup's own size and the Continue button's height, 110 here against 120 in
    // the fail popup.
    BuildLevelStatsView(*frame.panel, SIZE, 110.0f);

    // Attached to the popup's object and not to its panel, next to the component that receives it
    // below.
    GameObject& sparks = engine::CreateGameObject("Confetti", &frame.object->transform());
    auto& fx = sparks.AddComponent<engine::ParticleEffect>();
    fx.main.duration = 2.0f;
    fx.main.loop = false;
    // The effect must not start when its object wakes; it waits until it is played through the
    // pointer given to the popup.
    fx.main.playOnAwake = false;
    // Runs on unscaled time, so the confetti still moves if the game's time scale is zero while
    // the popup is open.
    fx.main.useUnscaledTime = true;
    fx.main.startLifetime = {0.8f, 1.6f};
    fx.main.startSpeed = {3.0f, 6.0f};
    fx.main.startSize = {0.2f, 0.5f};
    fx.main.startColor = palette::ACCENT;
    fx.emission.bursts = {{0.0f, 60}};

    auto& popup = frame.object->AddComponent<WinPopup>();
    // The ad request is fixed when the popup is built; a changed placement in the content reaches
    // only popups built afterwards.
    popup.requestParameters = AdRequest{AdType::Rewarded, content.economy().placements.doubleReward};
    popup.continueButton = &next;
    popup.doubleRewardButton = &doubling;
    popup.particle = &fx;
    popup.uIShiny = &shiny;
    // The mission is found by the event it counts, a won level, so the content decides which
    // mission the bar shows.
    popup.levelClearMissionSO = content.MissionFor(MissionEvent::LevelWon);
    popup.missionDescription = &missionText;
    popup.missionProgressText = &missionProgress;
    popup.missionSlider = &missionBar;
    popup.rewardLister = &rewards;
}

// Offers a locked cell for gems or for an ad. Ads and event logging reach the component as
// callbacks, set at the end.
void BuildUnlockPopup(engine::Transform& canvas, const ContentDatabase& content) {
    ui::PopupFrame frame = ui::MakePopupFrame(canvas, "GridCellUnlockPopup", "Locked cell", {860.0f, 860.0f});
    ui::MakeLabel(*frame.panel, "UnlockQuestion", "Open this cell for your heroes?", 46, {0.5f, 0.78f},
                  {760.0f, 90.0f});
    // The currency is gems by name, here and in costType below, and not read from the economy
    // settings as in the revive popup. Both places have to change together.
    engine::Text& balance = BuildBalanceRow(*frame.panel, 0.68f, content, ResourceType::Gem);
    // The gem button sits in a holder of its own, which the popup hides for a free lock.
    engine::RectTransform& holder = ui::MakeRect(*frame.panel, "GemButtonHolder", {0.5f, 0.52f}, {620.0f, 150.0f});
    engine::Button& gems = ui::MakeButton(holder, "GemButton", "", glm::vec2(0.5f), {620.0f, 150.0f}, palette::ACCENT);
    engine::Image& icon = ui::MakeImage(gems.transform(), "CostIcon", {0.0f, 0.5f}, {90.0f, 90.0f}, glm::vec4(1.0f),
                                        "", {90.0f, 0.0f});
    engine::Text& cost = ui::MakeLabel(gems.transform(), "Cost", "", 56, glm::vec2(0.5f), {300.0f, 90.0f},
                                       glm::vec2(0.0f), engine::TextAnchor::MiddleCenter, palette::TEXT, true);
    engine::Button& ad = ui::MakeButton(*frame.panel, "AdButton", "Watch ad", {0.5f, 0.32f}, {620.0f, 150.0f},
                                        palette::CONFIRM);
    engine::Button& close = ui::MakeButton(*frame.panel, "CloseButton", "Not now", {0.5f, 0.0f}, {420.0f, 120.0f},
                                           palette::CANCEL, {0.0f, 110.0f});
    // Closing needs nothing from the popup's component, so the button gets a general hider and is
    // not handed over below.
    ui::AddPopupHider(close);

    auto& popup = frame.object->AddComponent<GridCellUnlockPopup>();
    popup.costType = ResourceType::Gem;
    popup.gemButton = &gems;
    popup.adButton = &ad;
    popup.costIcon = &icon;
    popup.costText = &cost;
    popup.gemDisplayText = &balance;
    const AdRequest request{AdType::Rewarded, content.economy().placements.unlockCell};
    // The callback below is stored in the popup itself and outlives this function. It therefore
    // carries a handle, resolved with Get() at the moment an ad is requested, and its own copy of
    // the request.
    engine::Ref<GridCellUnlockPopup> self(&popup);
    popup.showRewardedAd = [request, self](GridCellUnlockPopup::AdResultCallback done) {
        // The popup wants a plain yes or no: only Success becomes true, and every other result
        // becomes false, so the cell is not reported as earned.
        AdsManager::ShowAd(request, [done](AdResult result) { done(result == AdResult::Success); }, self.Get());
    };
    popup.logGridUnlocked = [](std::string_view how) { GameEvents::LogGridUnlocked(how); };
}

// One number of the hero: a caption on the left, the value on the right.
engine::Text& StatRow(engine::Transform& panel, const std::string& name, const std::string& caption, float y) {
    // The caption covers -350 to 10 from the centre and the value 30 to 350, so they keep 20
    // apart. Both use the same y, a fraction of the panel's height.
    ui::MakeLabel(panel, name + "Caption", caption, 44, {0.5f, y}, {360.0f, 70.0f}, {-170.0f, 0.0f},
                  engine::TextAnchor::MiddleLeft);
    return ui::MakeLabel(panel, name, "", 48, {0.5f, y}, {320.0f, 70.0f}, {190.0f, 0.0f},
                         engine::TextAnchor::MiddleRight, palette::ACCENT, true);
}

// The frame is made with an empty title, because its title label serves as the hero's name label.
void BuildHeroInfoPopup(engine::Transform& canvas) {
    ui::PopupFrame frame = ui::MakePopupFrame(canvas, "GameplayHeroInfoPopup", "", {860.0f, 1100.0f});
    engine::Image& icon = ui::MakeImage(*frame.panel, "HeroIcon", {0.5f, 0.78f}, {170.0f, 170.0f}, palette::TEXT);
    auto& popup = frame.object->AddComponent<GameplayHeroInfoPopup>();
    popup.heroIcon = &icon;
    popup.nameLabel = frame.title;
    // One star per level from 0 to the top level, centred.
    constexpr int STARS = HeroMergeController::MAX_MERGE_LEVEL + 1;
    // Stars are 90 apart and 70 wide, shifted by half the row's length so that the middle of the
    // row is at x = 0. Three stars, for example, would stand at -90, 0 and 90. The index in the
    // list is the merge level.
    for (int i = 0; i < STARS; ++i)
        popup.mergeLevelStars.emplace_back(&ui::MakeImage(*frame.panel, "Star" + std::to_string(i), {0.5f, 0.66f},
                                                          {70.0f, 70.0f}, palette::ACCENT, "star",
                                                          {90.0f * (static_cast<float>(i) - 0.5f * (STARS - 1)), 0.0f}));
    // The three rows are 0.07 of the height apart, 77 on this 1100 high panel, just more than
    // their own height of 70. A lower panel would make them overlap.
    popup.damageCounter = &StatRow(*frame.panel, "Damage", "Damage", 0.56f);
    popup.fireRateCounter = &StatRow(*frame.panel, "FireRate", "Fire rate", 0.49f);
    popup.gridSizeCounter = &StatRow(*frame.panel, "GridSize", "Cells", 0.42f);
    popup.specialAttackIcon =
        &ui::MakeImage(*frame.panel, "SpecialAttackIcon", {0.5f, 0.32f}, {90.0f, 90.0f}, palette::TEXT, "",
                       {-330.0f, 0.0f});
    // The text starts at 50 - 310 = -260, to the right of the icon, which ends at -330 + 45 =
    // -285. It is 200 high to hold several lines, and its top at 419 stays just below the Cells
    // row, which ends at 427.
    popup.abilityDescCounter = &ui::MakeLabel(*frame.panel, "AbilityDescription", "", 38, {0.5f, 0.29f},
                                              {620.0f, 200.0f}, {50.0f, 0.0f}, engine::TextAnchor::MiddleLeft);
    engine::Button& close = ui::MakeButton(*frame.panel, "CloseButton", "Close", {0.5f, 0.0f}, {400.0f, 120.0f},
                                           palette::CONFIRM, {0.0f, 100.0f});
    ui::AddPopupHider(close);
}

}  // namespace

// Each call builds a new set of popups, so call it once per canvas. The order also matters for
// drawing: popups later in the canvas are drawn over earlier ones if two are open at once, which
// puts the end-of-level popups above the hero's numbers and the unlock offer.
void BuildBattlePopups(engine::Transform& canvas, const ContentDatabase& content) {
    BuildHeroInfoPopup(canvas);
    BuildUnlockPopup(canvas, content);
    BuildRevivePopup(canvas, content);
    BuildFailPopup(canvas);
    BuildWinPopup(canvas, content);
}

}  // namespace game
