// Hero panel builders.
#include "content/kit/HeroPanelKit.h"

#include <string>

#include "content/database/ContentDatabase.h"
#include "content/database/MissionEvent.h"
#include "content/kit/HeroCardView.h"
#include "content/kit/InterfaceKit.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "interface/ButtonInteraction.h"
#include "interface/Notification.h"
#include "interface/UIShiny.h"
#include "progression/CardDisplayPopup.h"
#include "progression/HeroCardController.h"
#include "progression/HeroCardItemDisplayer.h"
#include "progression/HeroCardSO.h"
#include "progression/HeroPanelManager.h"
#include "progression/HeroUpgradeChecker.h"
#include "progression/UnitCardUpgradeDisplayPopup.h"
#include "progression/UnitUpgradePopup.h"

namespace game {

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
namespace palette = ui::palette;

// Five cards a row: however the ten heroes split between the sections, they take three rows.
const HeroCardStyle PANEL_CARD{{184.0f, 300.0f}, true, false, 1};
// Five cards of 184 and four gaps of 14 take 976 of the panel's 1000 units; a sixth column would
// need 1174. Check this sum when changing the card width or the spacing.
constexpr int PANEL_COLUMNS = 5;
constexpr float PANEL_SPACING = 14.0f;
constexpr float PANEL_WIDTH = 1000.0f;
constexpr float SECTION_TITLE_HEIGHT = 70.0f;
constexpr float ARROW_BOUNCE = 8.0f;  // canvas units

// Neither name nor caption: the upgrade popup shows the name in its title and the level in a label
// of its own, so Show fills only the colours and the icon here.
const HeroCardStyle POPUP_CARD{{300.0f, 300.0f}, false, false, 1};
const HeroCardStyle RECEIVED_CARD{{220.0f, 300.0f}, true, true, 1};

constexpr glm::vec4 BAR_BACK{0.05f, 0.06f, 0.1f, 0.9f};
constexpr glm::vec4 UPGRADE_GREEN{0.35f, 0.9f, 0.4f, 1.0f};
constexpr glm::vec4 LOCK_COLOR{0.85f, 0.86f, 0.9f, 1.0f};

HeroCardTone ToneOf(const HeroCardSO& card) {
    return card.GetUnlockState() ? HeroCardTone::Owned : HeroCardTone::Locked;
}

// A padlock drawn from a ring (the shackle) over a rounded body.
GameObject& MakePadlock(Transform& parent, float size, glm::vec2 offset) {
    // Everything hangs under one rect, so the returned object shows or hides the whole padlock.
    // The body comes after the ring to cover its lower part: in shares of the height the ring
    // spans 0.31 to 0.93 and the body 0.04 to 0.60, which leaves only the upper arc visible as the
    // shackle.
    RectTransform& lock = ui::MakeRect(parent, "Padlock", glm::vec2(0.5f), glm::vec2(size), offset);
    ui::MakeImage(lock, "Shackle", {0.5f, 0.62f}, glm::vec2(size * 0.62f), LOCK_COLOR, "ring");
    engine::Image& body = ui::MakeImage(lock, "Body", {0.5f, 0.32f}, {size * 0.8f, size * 0.56f}, LOCK_COLOR, "rounded");
    ui::MakeImage(body.transform(), "Keyhole", glm::vec2(0.5f), glm::vec2(size * 0.16f), palette::PANEL, "circle");
    return lock.gameObject();
}

// A filled bar with its text on top; returns the fill.
engine::Image& MakeProgressBar(Transform& parent, const std::string& name, glm::vec2 size, glm::vec2 offset,
                               engine::Text*& label) {
    // Anchored to the parent's bottom edge, so the offset's y is the height of the bar's centre
    // above it. The fill is 6 units smaller each way, which leaves a border of 3 of the dark back
    // around it.
    engine::Image& back = ui::MakeImage(parent, name, {0.5f, 0.0f}, size, BAR_BACK, "rounded", offset);
    engine::Image& fill = ui::MakeImage(back.transform(), name + "Fill", glm::vec2(0.5f), size - glm::vec2(6.0f),
                                        palette::CONFIRM, "rounded");
    fill.SetType(engine::ImageType::Filled);
    fill.SetFillMethod(engine::FillMethod::Horizontal);
    // Starts empty; whoever receives the fill sets its amount later. The fill's rect keeps its
    // full size, as progress is shown through the fill amount and not by resizing.
    fill.SetFillAmount(0.0f);
    // Made after the fill and under the same back, so the text is drawn over the bar. The caller
    // gets it through the reference parameter, set by the time this function returns.
    label = &ui::MakeLabel(back.transform(), name + "Text", "", static_cast<int>(size.y * 0.78f), glm::vec2(0.5f),
                           size, glm::vec2(0.0f), engine::TextAnchor::MiddleCenter, palette::TEXT, true);
    return fill;
}

// The panel's card view: the shared hero card with the level, the fragment bar, the padlock and
// the upgrade arrow on it, tappable as a whole.
const engine::Template& PanelCardTemplate() {
    // A function-local static is built on the first call and lives until the program ends, so the
    // panel manager can keep its address. The builder dereferences the parent and so must be given
    // one.
    static const engine::Template templ{"HeroPanelCard", [](Transform* parent) -> GameObject& {
        HeroCardView& view = BuildHeroCard(*parent, "HeroPanelCard", PANEL_CARD);
        Transform& card = view.transform();
        const float w = PANEL_CARD.size.x;
        // These parts use the room under the name that the style's missing caption leaves. On the
        // card of 184 × 300 the name's box ends about 110 above the bottom edge, the level spans
        // 100 down to 60 and the bar 52 down to 16. A lower card or a larger icon would make them
        // collide.
        engine::Text& level = ui::MakeLabel(card, "Level", "", 30, {0.5f, 0.0f}, {w - 16.0f, 40.0f}, {0.0f, 80.0f},
                                            engine::TextAnchor::MiddleCenter, palette::ACCENT, true);
        engine::Text* detail = nullptr;
        engine::Image& fill = MakeProgressBar(card, "Fragments", {w - 28.0f, 36.0f}, {0.0f, 34.0f}, detail);
        GameObject& lock = MakePadlock(card, 90.0f, {0.0f, 40.0f});
        engine::Image& arrow = ui::MakeImage(card, "UpgradeArrow", {1.0f, 1.0f}, {56.0f, 56.0f}, UPGRADE_GREEN,
                                             "arrow-up", {-30.0f, -34.0f});

        // The button sits on the same object as the frame, so the frame must accept raycasts for a
        // tap anywhere on the card to reach it.
        if (engine::Image* frame = view.frame.Get()) frame->SetRaycastTarget(true);
        auto& button = card.gameObject().AddComponent<engine::Button>();
        card.gameObject().AddComponent<ButtonInteraction>();

        auto& controller = card.gameObject().AddComponent<HeroCardController>();
        controller.button = &button;
        // The controller shares the view's own icon and name, not copies of them, so what either
        // one sets on these parts shows on the same card.
        controller.heroIcon = view.icon;
        controller.nameText = view.nameText;
        controller.levelText = &level;
        controller.cardDetailText = detail;
        controller.progressFill = &fill;
        controller.lockHolder = &lock;
        controller.arrow = &arrow.transform();
        controller.arrowBounce = ARROW_BOUNCE;
        // The callback is stored in the controller, so it captures a Ref and tests it on each call
        // instead of relying on the view still being there. It passes an empty caption because the
        // level and the fragments have their own labels.
        engine::Ref<HeroCardView> viewRef(&view);
        controller.paintCard = [viewRef](const HeroCardSO& shown) {
            if (HeroCardView* v = viewRef.Get()) v->Show(shown, "", ToneOf(shown));
        };
        return card.gameObject();
    }};
    return templ;
}

// A received card: a layout cell holding the hero card that flies into it.
const engine::Template& ReceivedCardTemplate() {
    static const engine::Template templ{"ReceivedCard", [](Transform* parent) -> GameObject& {
        // The grid places the cell, while the card is a child of it and can be moved on its own.
        // Putting the displayer's cardItem on the cell itself would set the animation against the
        // layout.
        RectTransform& cell = ui::MakeRect(*parent, "ReceivedCard", glm::vec2(0.5f), RECEIVED_CARD.size);
        HeroCardView& view = BuildHeroCard(cell, "Card", RECEIVED_CARD);
        auto& displayer = cell.gameObject().AddComponent<HeroCardItemDisplayer>();
        displayer.itemIcon = view.icon;
        displayer.itemName = view.nameText;
        displayer.itemAmount = view.captionText;
        displayer.cardItem = &view.transform();
        engine::Ref<HeroCardView> viewRef(&view);
        // Dereferences the item's heroCardSO, so an item must carry its card. No tone is passed,
        // so a received card is drawn as owned.
        displayer.paintCard = [viewRef](const HeroCardItem& item) {
            if (HeroCardView* v = viewRef.Get()) v->Show(*item.heroCardSO, HeroCardAmountCaption(item.amount));
        };
        return cell.gameObject();
    }};
    return templ;
}

// Adds two siblings to the panel, the title and then the grid, which the panel's vertical layout
// stacks in that order. It returns the grid, as that is where the cards go.
RectTransform& MakeCardSection(Transform& panel, const std::string& name, const std::string& title) {
    engine::Text& caption = ui::MakeLabel(panel, name + "Title", title, 44, {0.5f, 1.0f},
                                          {PANEL_WIDTH, SECTION_TITLE_HEIGHT}, glm::vec2(0.0f),
                                          engine::TextAnchor::MiddleLeft, palette::ACCENT, true);
    // The panel's column controls the heights of its children, so the title's height has to be
    // given as a layout preference; the size passed to MakeLabel does not hold it.
    caption.gameObject().AddComponent<engine::LayoutElement>().SetPreferredHeight(SECTION_TITLE_HEIGHT);
    RectTransform& cards = ui::MakeRect(panel, name, {0.5f, 1.0f}, {PANEL_WIDTH, PANEL_CARD.size.y});
    auto& grid = cards.gameObject().AddComponent<engine::GridLayoutGroup>();
    grid.SetCellSize(PANEL_CARD.size);
    grid.SetSpacing(glm::vec2(PANEL_SPACING));
    grid.SetConstraint(engine::GridConstraint::FixedColumnCount);
    grid.SetConstraintCount(PANEL_COLUMNS);
    grid.SetChildAlignment(engine::TextAnchor::UpperLeft);
    return cards;
}

// One row of the upgrade screens: a caption on the left, its value on the right.
engine::Text& MakeStatRow(Transform& parent, const std::string& name, const std::string& caption, glm::vec2 anchor,
                          float width) {
    // The offsets keep both texts 24 units from the row's ends. At width 760 the caption's box
    // runs from 24 to 404 and the value's from 280 to 736. They overlap in the middle and rely on
    // their opposite alignments, so a long value needs a short caption.
    RectTransform& row = ui::MakeRect(parent, name, anchor, {width, 76.0f});
    ui::MakeImage(row, name + "Back", glm::vec2(0.5f), {width, 70.0f}, palette::PANEL_LIGHT, "rounded");
    ui::MakeLabel(row, name + "Caption", caption, 40, {0.0f, 0.5f}, {width * 0.5f, 70.0f}, {width * 0.25f + 24.0f, 0.0f},
                  engine::TextAnchor::MiddleLeft);
    return ui::MakeLabel(row, name + "Value", "", 40, {1.0f, 0.5f}, {width * 0.6f, 70.0f}, {-width * 0.3f - 24.0f, 0.0f},
                         engine::TextAnchor::MiddleRight, palette::ACCENT, true);
}

UnitUpgradePopup& BuildUpgradePopup(Transform& canvas, const ContentDatabase& content) {
    ui::PopupFrame frame = ui::MakePopupFrame(canvas, "UnitUpgradePopup", "", {900.0f, 1380.0f});
    Transform& panel = *frame.panel;
    HeroCardView& card = BuildHeroCard(panel, "UpgradeCard", POPUP_CARD, {0.5f, 1.0f}, {0.0f, -310.0f});
    // At 340 the streak is taller than the card's 300, so it still spans the card from top to
    // bottom once tilted by 20 degrees.
    engine::Image& gleam = ui::MakeImage(card.transform(), "Gleam", glm::vec2(0.5f), {50.0f, 340.0f},
                                         glm::vec4(1.0f, 1.0f, 1.0f, 0.35f), "particle");
    gleam.transform().SetLocalEulerAngles({0.0f, 0.0f, -20.0f});
    auto& shiny = card.gameObject().AddComponent<UIShiny>();
    shiny.highlight = engine::GetRectTransform(gleam.gameObject());
    engine::Text& level = ui::MakeLabel(panel, "UpgradeLevel", "", 46, {0.5f, 1.0f}, {600.0f, 70.0f}, {0.0f, -500.0f},
                                        engine::TextAnchor::MiddleCenter, palette::TEXT, true);
    engine::Text* fragments = nullptr;
    // MakeProgressBar measures from the bottom, while the card and the level above are placed from
    // the top: 1380 - 580 puts the bar's centre 580 below the top of the panel, under the level at
    // 500. Change the 1380 together with the popup's height.
    engine::Image& fragmentFill =
        MakeProgressBar(panel, "UpgradeFragments", {520.0f, 56.0f}, {0.0f, 1380.0f - 580.0f}, fragments);

    constexpr float ROW_WIDTH = 760.0f;
    // The rows are 0.06 of the panel's height apart, about 83 units of 1380, which clears their
    // height of 76.
    engine::Text& damage = MakeStatRow(panel, "DamageRow", "Damage", {0.5f, 0.5f}, ROW_WIDTH);
    engine::Text& fireRate = MakeStatRow(panel, "FireRateRow", "Shots", {0.5f, 0.44f}, ROW_WIDTH);
    engine::Text& cells = MakeStatRow(panel, "CellsRow", "Cells", {0.5f, 0.38f}, ROW_WIDTH);
    engine::Image& special = ui::MakeImage(panel, "SpecialIcon", {0.0f, 0.29f}, {110.0f, 110.0f}, glm::vec4(1.0f), "",
                                           {130.0f, 0.0f});
    engine::Text& ability = ui::MakeLabel(panel, "AbilityText", "", 36, {0.5f, 0.29f}, {600.0f, 110.0f}, {60.0f, 0.0f},
                                          engine::TextAnchor::MiddleLeft);

    engine::Button& upgrade = ui::MakeButton(panel, "UpgradeButton", "", {0.5f, 0.0f}, {520.0f, 150.0f},
                                             palette::CONFIRM, {0.0f, 270.0f});
    // "Upgrade" on the left, the price with the gold icon on the right.
    if (Transform* caption = upgrade.transform().Find("UpgradeButtonCaption")) {
        caption->gameObject().GetComponent<engine::Text>()->SetText("Upgrade");
        caption->gameObject().GetComponent<engine::Text>()->SetFontSize(54);
        engine::GetRectTransform(caption->gameObject())->SetAnchoredPosition({-80.0f, 0.0f});
    }
    const CurrencySettings* gold = content.FindCurrency(ResourceType::Gold);
    ui::MakeImage(upgrade.transform(), "UpgradeCostIcon", {0.5f, 0.5f}, {60.0f, 60.0f}, glm::vec4(1.0f),
                  gold ? gold->icon : "coin", {110.0f, 0.0f});
    // Starts at 140, where the 60-unit icon centred on 110 ends, and runs to 260, the right edge
    // of the button of 520. A wider price box needs the caption and the icon moved left.
    engine::Text& cost = ui::MakeLabel(upgrade.transform(), "UpgradeCost", "", 44, {0.5f, 0.5f}, {120.0f, 70.0f},
                                       {200.0f, 0.0f}, engine::TextAnchor::MiddleLeft, palette::TEXT, true);
    engine::Button& close = ui::MakeButton(panel, "UpgradeCloseButton", "Close", {0.5f, 0.0f}, {360.0f, 120.0f},
                                           palette::CANCEL, {0.0f, 110.0f});
    ui::AddPopupHider(close);

    auto& popup = frame.object->AddComponent<UnitUpgradePopup>();
    popup.upgradeButton = &upgrade;
    popup.shiny = &shiny;
    popup.heroIcon = card.icon;
    popup.specialAttackIcon = &special;
    popup.nameLabel = frame.title;
    popup.levelCounter = &level;
    popup.damageCounter = &damage;
    popup.fireRateCounter = &fireRate;
    popup.gridSizeCounter = &cells;
    popup.abilityDescCounter = &ability;
    // Set by MakeProgressBar through its reference parameter, so the bar must be built before this
    // line.
    popup.cardDetailCounter = fragments;
    popup.cardProgressFill = &fragmentFill;
    popup.upgradeCostCounter = &cost;
    // The same colour the cost label was built with, so an affordable price looks as it did at the
    // start; change both together.
    popup.affordableCostColor = palette::TEXT;
    popup.mission = content.MissionFor(MissionEvent::CardUpgraded);
    engine::Ref<HeroCardView> cardRef(&card);
    // A null card leaves the last drawing in place. The tone is worked out on each event, since
    // the popup can show a locked hero as well as an owned one.
    popup.CardDisplayEvent.Subscribe([cardRef](HeroCardSO* shown) {
        if (HeroCardView* v = cardRef.Get(); v && shown) v->Show(*shown, "", ToneOf(*shown));
    }, &card);
    return popup;
}

void BuildCelebrationPopup(Transform& canvas, UnitUpgradePopup& upgrade) {
    ui::PopupFrame frame = ui::MakePopupFrame(canvas, "UnitCardUpgradeDisplayPopup", "Level up!", {900.0f, 1300.0f});
    Transform& panel = *frame.panel;
    HeroCardView& card = BuildHeroCard(panel, "CelebrationCard", {{300.0f, 380.0f}, true, false, 1}, {0.5f, 1.0f},
                                       {0.0f, -370.0f});
    RectTransform& grid = ui::MakeRect(panel, "CelebrationStats", {0.5f, 0.0f}, {760.0f, 340.0f}, {0.0f, 420.0f});
    constexpr float ROW_WIDTH = 760.0f;
    // The rows are a quarter of the grid's 340 apart, 85 units for a height of 76, and the outer
    // two end just inside the grid. Their shared parent lets the popup take the whole table as
    // gridRect.
    engine::Text& level = MakeStatRow(grid, "LevelRow", "Level", {0.5f, 0.88f}, ROW_WIDTH);
    engine::Text& damage = MakeStatRow(grid, "DamageRow", "Damage", {0.5f, 0.63f}, ROW_WIDTH);
    engine::Text& fireRate = MakeStatRow(grid, "FireRateRow", "Shots", {0.5f, 0.38f}, ROW_WIDTH);
    engine::Text& cells = MakeStatRow(grid, "CellsRow", "Cells", {0.5f, 0.13f}, ROW_WIDTH);
    engine::Button& next = ui::MakeButton(panel, "CelebrationContinueButton", "Continue", {0.5f, 0.0f}, {420.0f, 130.0f},
                                          palette::CONFIRM, {0.0f, 120.0f});

    auto& popup = frame.object->AddComponent<UnitCardUpgradeDisplayPopup>();
    popup.continueButton = &next;
    popup.cardIcon = card.icon;
    popup.cardRect = engine::GetRectTransform(card.gameObject());
    popup.gridRect = &grid;
    popup.nameLabel = card.nameText;
    popup.levelCounter = &level;
    popup.damageCounter = &damage;
    popup.fireRateCounter = &fireRate;
    popup.gridSizeCounter = &cells;
    // The card celebrated is the one the upgrade popup shows: its colours follow that popup.
    engine::Ref<HeroCardView> cardRef(&card);
    upgrade.CardDisplayEvent.Subscribe([cardRef](HeroCardSO* shown) {
        // Drawn as owned whatever the card's state, unlike in the upgrade popup: a celebrated
        // level-up is never shown dimmed.
        if (HeroCardView* v = cardRef.Get(); v && shown) v->Show(*shown, "", HeroCardTone::Owned);
    }, &card);
}

void BuildCardDisplayPopup(Transform& canvas) {
    ui::PopupFrame frame = ui::MakePopupFrame(canvas, "CardDisplayPopup", "New cards!", {940.0f, 1100.0f});
    Transform& panel = *frame.panel;
    // Three columns of 220 with gaps of 20 take 700 of the 860 units, and two rows of 300 take 620
    // of the 640. Six cards fit; a seventh would start a row below the holder.
    RectTransform& holder = ui::MakeRect(panel, "ReceivedCards", glm::vec2(0.5f), {860.0f, 640.0f}, {0.0f, 20.0f});
    auto& grid = holder.gameObject().AddComponent<engine::GridLayoutGroup>();
    grid.SetCellSize(RECEIVED_CARD.size);
    grid.SetSpacing(glm::vec2(20.0f));
    grid.SetConstraint(engine::GridConstraint::FixedColumnCount);
    grid.SetConstraintCount(3);
    // Filled from the top left: a card received later never moves the places of those flying in.
    grid.SetChildAlignment(engine::TextAnchor::UpperLeft);
    // A small rect without an image: it only marks a position, at the bottom centre of the panel,
    // that the popup gets as zonePos.
    RectTransform& zone = ui::MakeRect(panel, "CardsFrom", {0.5f, 0.0f}, glm::vec2(10.0f), {0.0f, 120.0f});
    engine::Button& done = ui::MakeButton(panel, "CardDisplayDoneButton", "Done", {0.5f, 0.0f}, {420.0f, 130.0f},
                                          palette::CONFIRM, {0.0f, 110.0f});
    auto& popup = frame.object->AddComponent<CardDisplayPopup>();
    popup.doneButton = &done;
    popup.cardItemDisplayerTemplate = &ReceivedCardTemplate();
    popup.zonePos = &zone;
}

}  // namespace

void BuildHeroPanel(RectTransform& screen, const ContentDatabase& content) {
    // High enough for the fullest case, three rows of cards: 900 for the rows, 14 for the gap
    // inside the section with two of them, 140 for the titles and 36 for the column's spacing make
    // 1090 of 1220.
    RectTransform& panel = ui::MakeRect(screen, "HeroPanel", {0.5f, 1.0f}, {PANEL_WIDTH, 1220.0f}, {0.0f, -780.0f});
    auto& column = panel.gameObject().AddComponent<engine::VerticalLayoutGroup>();
    column.SetSpacing(12.0f);
    column.SetChildControlHeight(true);
    column.SetChildControlWidth(true);
    column.SetChildForceExpandWidth(true);
    // Height left over stays below the sections instead of being shared out, so the locked heroes
    // follow right after the owned ones.
    column.SetChildForceExpandHeight(false);
    column.SetChildAlignment(engine::TextAnchor::UpperCenter);
    RectTransform& owned = MakeCardSection(panel, "OwnedCards", "Your heroes");
    RectTransform& notOwned = MakeCardSection(panel, "NotOwnedCards", "Locked heroes");

    auto& manager = panel.gameObject().AddComponent<HeroPanelManager>();
    // The manager gets pointers into the content's hero entries, not copies, so the content must
    // outlive the panel. The list keeps the content's order.
    for (const auto& kind : content.heroes()) manager.heroList.push_back(&kind->card);
    manager.heroCardTemplate = &PanelCardTemplate();
    manager.ownedCardParent = &owned;
    manager.notOwnedCardParent = &notOwned;
}

void BuildHeroPanelPopups(Transform& canvas, const ContentDatabase& content) {
    // Built first because the celebration popup subscribes to this popup's CardDisplayEvent to
    // learn which card to draw.
    UnitUpgradePopup& upgrade = BuildUpgradePopup(canvas, content);
    BuildCelebrationPopup(canvas, upgrade);
    BuildCardDisplayPopup(canvas);
}

void AddHeroUpgradeBadge(Transform& tab) {
    engine::Image& badge = ui::MakeImage(tab, "UpgradeBadge", {1.0f, 1.0f}, {64.0f, 64.0f}, palette::CANCEL, "circle",
                                         {-36.0f, -30.0f});
    ui::MakeLabel(badge.transform(), "UpgradeBadgeMark", "!", 44, glm::vec2(0.5f), {64.0f, 64.0f}, glm::vec2(0.0f),
                  engine::TextAnchor::MiddleCenter, palette::TEXT, true);
    // The alert is the badge's transform, and the "!" is a child of the badge, so both appear and
    // vanish together. Notification is added and wired before the checker joins it on the same
    // tab.
    auto& notification = tab.gameObject().AddComponent<Notification>();
    notification.alert = &badge.transform();
    tab.gameObject().AddComponent<HeroUpgradeChecker>();
}

}  // namespace game
