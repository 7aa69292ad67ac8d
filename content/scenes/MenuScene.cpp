// The menu scene: top bar of currencies, the strip of store, fight and hero screens, the tab bar,
// the missions and daily buttons, and the popups (energy, resume, missions, daily, the hero panel's, toast).
#include "content/scenes/MenuScene.h"

#include <string>

#include "battle/LevelStatusManager.h"
#include "battle/ResumeGamePopup.h"
#include "content/database/ContentDatabase.h"
#include "content/kit/ContentSprites.h"
#include "content/kit/HeroPanelKit.h"
#include "content/kit/HeroIcons.h"
#include "content/kit/CurrencyCounter.h"
#include "content/kit/DailyKit.h"
#include "content/kit/DeveloperPanelKit.h"
#include "content/kit/GameSounds.h"
#include "content/kit/InterfaceKit.h"
#include "content/kit/LevelMapPicture.h"
#include "content/kit/MissionsKit.h"
#include "content/kit/SceneKit.h"
#include "content/kit/SettingsKit.h"
#include "content/kit/ShopKit.h"
#include "engine/GameObject.h"
#include "heroes/TutorialManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiInputDispatcher.h"
#include "interface/GlobalAudioManager.h"
#include "interface/MenuButtonController.h"
#include "interface/MenuPanelSwitcher.h"
#include "interface/MenuSelectorManager.h"
#include "interface/NotchSafeArea.h"
#include "interface/PopupManager.h"
#include "progression/CardCollectionManager.h"
#include "progression/EnergyPopup.h"
#include "progression/EnergyPopupOpener.h"
#include "progression/LevelDisplayer.h"
#include "progression/LevelSelectionController.h"
#include "progression/PassiveEnergyGainController.h"
#include "progression/ResourceExchangeButton.h"
#include "progression/ResourceManager.h"
#include "progression/ShopOpener.h"

namespace game {

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
namespace palette = ui::palette;

// Assembles the menu from the loaded content: first the managers without a view, then the main
// canvas, then a second canvas for the popups. Each builder creates its widgets and hands their
// addresses to a controller component on the same screen, tab or popup; the controllers do the
// work once the scene runs. Settings such as costs and gains are copied from the content's economy
// at build time. The top bar is built before the energy regeneration, because it supplies the
// counter and the countdown that the regeneration is attached to.
constexpr float STRIP_WIDTH = 1080.0f;  // the canvas reference width: one screen
constexpr float TOP_BAR_HEIGHT = 150.0f;
// Taller than the top bar by 60, so the free area between the bars is centred 30 above the middle:
// (210 − 150) × 0.5. The strip is shifted up by that amount, and follows if either height changes.
constexpr float TAB_BAR_HEIGHT = 210.0f;
// A tab at rest. Three of them and the two gaps of 8 between them take 3 × 320 + 16 = 976 of the
// reference width of 1080.
constexpr float TAB_WIDTH = 320.0f;
constexpr float TAB_SELECTED_WIDTH = 440.0f;
// Below the entry scene's canvases at 100 and 110, which survive into the menu, so the loading
// screen and the save notice stay in front of an open popup.
constexpr int POPUP_CANVAS_ORDER = 10;

const glm::vec4 BACKGROUND{0.16f, 0.22f, 0.33f, 1.0f};
const glm::vec4 TAB_IDLE{0.22f, 0.27f, 0.38f, 1.0f};
const glm::vec4 TAB_ACTIVE{0.98f, 0.75f, 0.22f, 1.0f};

RectTransform& Stretch(Transform& parent, const std::string& name) { return ui::MakeFill(parent, name); }

void BuildWorld(engine::Scene& scene, const ContentDatabase& content) {
    // The camera only clears the screen behind the interface and places the energy's flying icons.
    world::MakeCamera(scene, {0.0f, 10.0f, -10.0f}, glm::vec3(0.0f));
    scene.CreateObject("PopupManager").AddComponent<PopupManager>();
    scene.CreateObject("GlobalAudioManager").AddComponent<GlobalAudioManager>().clipConfigs =
        GameClipConfigs();
    // The mission is looked up by its event, so the collection manager is tied to whichever
    // mission the content links to unlocking a hero.
    scene.CreateObject("CardCollectionManager").AddComponent<CardCollectionManager>().mission =
        content.MissionFor(MissionEvent::HeroUnlocked);
    scene.CreateObject("EventSystem").AddComponent<engine::UiInputDispatcher>();
}

// ---- top bar ----

ResourceController* BuildTopBar(Transform& safeArea, const ContentDatabase& content, GameObject*& energyTimer) {
    engine::Transform& bar = BuildCurrencyRow(safeArea);
    // Stays null, as does the caller's `energyTimer`, when the content has no energy currency. The
    // caller has to check for that.
    ResourceController* energy = nullptr;
    // This list sets the order of the counters from the first to the last, whatever order the
    // content keeps its currencies in.
    for (ResourceType type : {ResourceType::Energy, ResourceType::Gold, ResourceType::Gem}) {
        const CurrencySettings* currency = content.FindCurrency(type);
        // A currency the content does not define is left out of the bar, without an empty place or
        // an error.
        if (!currency) continue;
        ResourceController& counter = BuildCurrencyCounter(bar, *currency);
        if (type == ResourceType::Gem) {
            // A "+" on the gem counter opens the shop.
            engine::Button& shop = ui::MakeButton(counter.transform(), "ShopOpener", "+", {1.0f, 0.5f},
                                                  {84.0f, 84.0f}, palette::CONFIRM, {-50.0f, 0.0f});
            shop.gameObject().AddComponent<ShopOpener>();
        }
        // Gold and gems are finished here; what follows belongs to the energy counter alone.
        if (type != ResourceType::Energy) continue;
        energy = &counter;
        // A "+" on the energy counter opens the energy popup; the countdown sits under it.
        engine::Button& plus = ui::MakeButton(counter.transform(), "EnergyPopupOpener", "+", {1.0f, 0.5f},
                                              {84.0f, 84.0f}, palette::CONFIRM, {-50.0f, 0.0f});
        plus.gameObject().AddComponent<EnergyPopupOpener>();
        // The out parameter points to the holder of both the dark back and the text, so the two
        // can be handled as one object. It is anchored to the counter's lower edge and moved 34
        // down from there.
        energyTimer = &ui::MakeRect(counter.transform(), "PassiveTimer", {0.5f, 0.0f}, {260.0f, 50.0f},
                                    {0.0f, -34.0f})
                           .gameObject();
        ui::MakeImage(energyTimer->transform(), "TimerBack", glm::vec2(0.5f), {200.0f, 46.0f},
                      glm::vec4(0.0f, 0.0f, 0.0f, 0.5f), "rounded");
        ui::MakeLabel(energyTimer->transform(), "TimerText", "", 34, glm::vec2(0.5f), {200.0f, 46.0f});
    }
    return energy;
}

// ---- screens ----

RectTransform& BuildScreen(Transform& strip, const std::string& name, const std::string& title) {
    // All screens start at the centre, on top of each other; BuildMenuScene moves the outer two
    // aside afterwards. Each is exactly one strip width wide, so a shift by that width sets it
    // edge to edge with its neighbour.
    RectTransform& screen = ui::MakeRect(strip, name, glm::vec2(0.5f), {STRIP_WIDTH, 1400.0f}, {0.0f, 0.0f});
    ui::MakeLabel(screen, name + "Title", title, 80, {0.5f, 1.0f}, {900.0f, 120.0f}, {0.0f, -90.0f},
                  engine::TextAnchor::MiddleCenter, palette::ACCENT, true);
    return screen;
}

void BuildFightScreen(RectTransform& screen, const ContentDatabase& content) {
    const EnergySettings& energy = content.economy().energy;
    // The level card: the level's caption over a picture of its map and the enemies it sends.
    engine::Image& card = ui::MakeImage(screen, "LevelCard", {0.5f, 0.62f}, {820.0f, 600.0f}, palette::PANEL_LIGHT,
                                        "rounded");
    // Left empty on purpose: the text belongs to LevelDisplayer, which gets its address below.
    engine::Text& caption = ui::MakeLabel(card.transform(), "LevelCaption", "", 64, {0.5f, 1.0f},
                                          {760.0f, 100.0f}, {0.0f, -62.0f}, engine::TextAnchor::MiddleCenter,
                                          palette::TEXT, true);
    BuildLevelMapPictures(card.transform(), content);
    // The loop below adds one background entry per level, in the content's order. Levels that
    // share a battle scene therefore add entries with the same index.
    auto& displayer = card.gameObject().AddComponent<LevelDisplayer>();
    displayer.bg = &card;
    displayer.levelText = &caption;
    // Scenery colours stand for the level's background: one per battle scene.
    for (const LevelInfo& level : content.levels())
        displayer.levelBG.push_back(LevelBackground{"rounded", level.sceneBuildIndex});

    engine::Button& play = ui::MakeButton(screen, "PlayButton", "Play", {0.5f, 0.3f}, {600.0f, 200.0f},
                                          palette::CONFIRM);
    // The price shown here and the cost given to the selection controller come from the same
    // setting, so they cannot disagree. The label's text is fixed at build time.
    ui::MakeLabel(play.transform(), "PlayCost", std::to_string(energy.levelStartingCost) + " energy", 40,
                  {0.5f, 0.0f}, {500.0f, 60.0f}, {0.0f, -50.0f});
    auto& selection = screen.gameObject().AddComponent<LevelSelectionController>();
    selection.playButton = &play;
    selection.levelStartingCost = energy.levelStartingCost;
}

// ---- tabs ----

void BuildTab(Transform& bar, MenuType type, const std::string& caption, const std::string& icon) {
    // The object's name is built from the caption: "Heroes" gives "HeroesTab". BuildTabBar looks
    // that name up to place the upgrade badge, so a changed caption would make the badge disappear
    // without an error.
    GameObject& tab = engine::CreateUiObject(caption + "Tab", &bar);
    engine::GetRectTransform(tab)->SetSizeDelta({TAB_WIDTH, TAB_BAR_HEIGHT - 40.0f});
    // The bar's layout group works with preferred sizes, so the tab states its size here as well
    // as on its own rect: 320 wide and 210 − 40 = 170 high.
    auto& element = tab.AddComponent<engine::LayoutElement>();
    element.SetPreferredWidth(TAB_WIDTH);
    element.SetPreferredHeight(TAB_BAR_HEIGHT - 40.0f);
    auto& background = Stretch(tab.transform(), "Background").gameObject().AddComponent<engine::Image>();
    background.SetSprite("rounded");
    background.SetColor(TAB_IDLE);
    background.SetRaycastTarget(true);
    // The button sits on the background child, while the controller below sits on the tab itself.
    // The background is the part that takes the touch.
    background.gameObject().AddComponent<engine::Button>();
    GameObject& highlight = ui::MakeImage(tab.transform(), "Highlight", {0.5f, 1.0f}, {200.0f, 12.0f},
                                          glm::vec4(1.0f), "rounded", {0.0f, -10.0f})
                                .gameObject();
    engine::Image& iconImage = ui::MakeImage(tab.transform(), "Icon", {0.5f, 0.5f}, {96.0f, 96.0f}, glm::vec4(1.0f),
                                             icon, {0.0f, 18.0f});
    ui::MakeLabel(tab.transform(), "Caption", caption, 40, {0.5f, 0.0f}, {TAB_WIDTH, 60.0f}, {0.0f, 36.0f},
                  engine::TextAnchor::MiddleCenter, palette::TEXT, true);

    auto& controller = tab.AddComponent<MenuButtonController>();
    controller.menuType = type;
    // A selected tab grows from 320 × 170 to 440 × 200, which still leaves 10 of the bar's height
    // free.
    controller.targetButtonWidth = TAB_SELECTED_WIDTH;
    controller.targetButtonHeight = TAB_BAR_HEIGHT - 10.0f;
    controller.buttonAnimationTime = 0.2f;
    controller.buttonEaseType = engine::Ease::OutCubic;
    controller.targetIconHeight = 44.0f;
    controller.targetIconSize = 1.3f;
    // Longer than the tab's own 0.2 s, and with an easing that overshoots its target before it
    // settles, so the icon seems to spring up.
    controller.iconAnimationTime = 0.3f;
    controller.iconEaseType = engine::Ease::OutBack;
    controller.highlight = &highlight;
    controller.assignedIcon = &iconImage;
    controller.bg = &background;
    // Both states use the same sprite, so the background tells them apart by colour, not by shape.
    controller.activeBG = "rounded";
    controller.passiveBG = "rounded";
    controller.activeColor = TAB_ACTIVE;
    controller.passiveColor = TAB_IDLE;
}

void BuildTabBar(Transform& safeArea) {
    RectTransform& bar = *engine::GetRectTransform(engine::CreateUiObject("MenuSelectorManager", &safeArea));
    // Anchored along the whole lower edge. With stretched anchors the width in the size delta is
    // an addition to the parent's width, so 0 means exactly as wide as the safe area.
    bar.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    bar.SetPivot({0.5f, 0.0f});
    bar.SetSizeDelta({0.0f, TAB_BAR_HEIGHT});
    engine::Image& back = bar.gameObject().AddComponent<engine::Image>();
    back.SetColor(glm::vec4(0.08f, 0.1f, 0.16f, 0.95f));
    auto& layout = bar.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    layout.SetSpacing(8.0f);
    layout.SetChildAlignment(engine::TextAnchor::MiddleCenter);
    // The tabs follow the same order as the screens in the strip: store, fight, heroes.
    BuildTab(bar, MenuType::Store, "Store", "gem");
    BuildTab(bar, MenuType::Fight, "Fight", "shield");
    BuildTab(bar, MenuType::Hero, "Heroes", "star");
    if (Transform* heroesTab = bar.Find("HeroesTab")) AddHeroUpgradeBadge(*heroesTab);
    // Added after the tabs, so they are already children of the bar it receives as its holder.
    auto& selector = bar.gameObject().AddComponent<MenuSelectorManager>();
    selector.currentMenu = MenuType::Fight;  // the menu opens on the level button
    selector.holder = &bar.gameObject();
}

// ---- popups ----

void BuildEnergyPopup(Transform& canvas, const ContentDatabase& content) {
    // The popup's text, costs and gains all come from this one record, which the passive
    // regeneration also reads, so the announced minutes match the real ones.
    const EnergySettings& energy = content.economy().energy;
    ui::PopupFrame frame = ui::MakePopupFrame(canvas, "EnergyPopup", "Energy", {860.0f, 900.0f});
    ui::MakeLabel(*frame.panel, "EnergyInfo",
                  "One energy comes back every " + std::to_string(energy.minutePerEnergy) + " minutes.", 40,
                  {0.5f, 0.8f}, {760.0f, 100.0f});

    // The caption is moved left to make room for the gain beside it. It is found by its object
    // name; if there is no such child, the move is skipped and the button still works.
    engine::Button& ad = ui::MakeButton(*frame.panel, "AdButton", "Watch ad", {0.5f, 0.6f}, {620.0f, 150.0f},
                                        palette::CONFIRM);
    // The caption and the gain ("Watch ad +10") are centred as one line on the button.
    if (engine::Transform* caption = ad.transform().Find("AdButtonCaption"))
        engine::GetRectTransform(caption->gameObject())->SetAnchoredPosition({-45.0f, 0.0f});
    engine::Text& adGain = ui::MakeLabel(ad.transform(), "AdGain", "", 40, {0.5f, 0.5f}, {140.0f, 80.0f},
                                         {215.0f, 0.0f}, engine::TextAnchor::MiddleLeft);

    // Has no caption of its own: an icon, the cost and the gain are separate children, laid out
    // from left to right.
    engine::Button& gems = ui::MakeButton(*frame.panel, "GemButton", "", {0.5f, 0.38f}, {620.0f, 150.0f},
                                          palette::ACCENT);
    engine::Image& gemIcon = ui::MakeImage(gems.transform(), "GemIcon", {0.0f, 0.5f}, {90.0f, 90.0f},
                                           glm::vec4(1.0f), "", {80.0f, 0.0f});
    engine::Text& gemCost = ui::MakeLabel(gems.transform(), "GemCost", "", 48, {0.5f, 0.5f}, {240.0f, 80.0f},
                                          {-40.0f, 0.0f});
    engine::Text& gemGain = ui::MakeLabel(gems.transform(), "GemGain", "", 40, {1.0f, 0.5f}, {140.0f, 80.0f},
                                          {-90.0f, 0.0f});
    // The exchange component holds the price and the currency, and gets the icon and cost text to
    // go with them. The popup is later given this component instead of the plain button.
    auto& exchange = gems.gameObject().AddComponent<ResourceExchangeButton>();
    exchange.costAmount = energy.gemPurchaseCost;
    exchange.resourceType = ResourceType::Gem;
    exchange.exchangeButton = &gems;
    exchange.resourceIcon = &gemIcon;
    exchange.costText = &gemCost;

    engine::Button& close = ui::MakeButton(*frame.panel, "CloseButton", "Close", {0.5f, 0.0f}, {400.0f, 130.0f},
                                           palette::CANCEL, {0.0f, 120.0f});
    // Closing is handled entirely by this helper; the popup component gets no pointer to the
    // button.
    ui::AddPopupHider(close);

    auto& popup = frame.object->AddComponent<EnergyPopup>();
    // A rewarded advertisement, under the placement that the economy data names for energy.
    popup.requestParameters = AdRequest{AdType::Rewarded, content.economy().placements.energy};
    popup.adPurchaseEnergyGain = energy.adPurchaseEnergyGain;
    popup.gemPurchaseEnergyGain = energy.gemPurchaseEnergyGain;
    popup.adButton = &ad;
    popup.gemButton = &exchange;
    popup.adEnergyGainText = &adGain;
    popup.gemEnergyGainText = &gemGain;
}

void BuildResumePopup(Transform& canvas, const ContentDatabase& content) {
    ui::PopupFrame frame = ui::MakePopupFrame(canvas, "ResumeGamePopup", "Unfinished battle", {860.0f, 640.0f});
    ui::MakeLabel(*frame.panel, "ResumeQuestion", "Continue the battle where you left it?", 46, {0.5f, 0.6f},
                  {760.0f, 160.0f});
    // The two buttons mirror each other at 190 on either side of the centre. Being 340 wide, they
    // leave a gap of 380 − 340 = 40 between them.
    engine::Button& yes = ui::MakeButton(*frame.panel, "YesButton", "Continue", {0.5f, 0.0f}, {340.0f, 130.0f},
                                         palette::CONFIRM, {190.0f, 120.0f});
    engine::Button& no = ui::MakeButton(*frame.panel, "NoButton", "Give up", {0.5f, 0.0f}, {340.0f, 130.0f},
                                        palette::CANCEL, {-190.0f, 120.0f});
    auto& popup = frame.object->AddComponent<ResumeGamePopup>();
    popup.yesButton = &yes;
    popup.noButton = &no;
    // Captures `content` by reference, so the content must live as long as this popup. The check
    // reads the levels at each call: an index counts as a battle only if some level names it, and
    // with no levels the answer is false.
    popup.isBattleScene = [&content](int index) {
        for (const LevelInfo& level : content.levels())
            if (level.sceneBuildIndex == index) return true;
        return false;
    };
}

}  // namespace

void BuildMenuScene(engine::Scene& scene, const ContentDatabase& content) {
    // Sprites and hero icons are registered before any widget is built, because the builders refer
    // to pictures by name, such as "rounded" or "gem".
    RegisterContentSprites();
    RegisterHeroIcons(content);
    BuildWorld(scene, content);
    // The current level, for the level caption and the play button.
    scene.CreateObject("LevelStatusManager").AddComponent<LevelStatusManager>().levelInfos = content.levels();
    // A new player goes straight into the tutorial's battle.
    scene.CreateObject("TutorialManager").AddComponent<TutorialManager>();

    GameObject& canvas = ui::MakeCanvas(scene, "MenuCanvas");
    // Placed on the canvas and not in the safe area, so the colour also fills the margins around a
    // notch.
    Stretch(canvas.transform(), "Background").gameObject().AddComponent<engine::Image>().SetColor(BACKGROUND);
    RectTransform& safeArea = Stretch(canvas.transform(), "SafeArea");
    safeArea.gameObject().AddComponent<NotchSafeArea>();

    // The strip: store, fight and heroes side by side; the fight screen is in view at the start.
    RectTransform& strip = ui::MakeRect(safeArea, "MenuStrip", glm::vec2(0.5f), {STRIP_WIDTH, 1400.0f},
                                        {0.0f, (TAB_BAR_HEIGHT - TOP_BAR_HEIGHT) * 0.5f});
    RectTransform& store = BuildScreen(strip, "StoreScreen", "Store");
    RectTransform& fight = BuildScreen(strip, "FightScreen", "Battle");
    RectTransform& heroes = BuildScreen(strip, "HeroScreen", "Heroes");
    BuildShopScreen(store, content);
    BuildFightScreen(fight, content);
    BuildHeroPanel(heroes, content);
    auto& switcher = strip.gameObject().AddComponent<MenuPanelSwitcher>();
    // Ties each menu type to its screen, in the same left-to-right order as the positions set
    // below.
    switcher.pairs = {{MenuType::Store, &store}, {MenuType::Fight, &fight}, {MenuType::Hero, &heroes}};
    switcher.movementEasing = engine::Ease::OutCubic;
    switcher.movementDuration = 0.3f;
    // Laid out as the switcher will: screen i at W × (i − 1).
    store.SetAnchoredPosition({-STRIP_WIDTH, 0.0f});
    // With a width of 1080, the store (i = 0) lies at −1080 and the heroes (i = 2) at 1080. The
    // fight screen (i = 1) belongs at 0, where BuildScreen already put it.
    heroes.SetAnchoredPosition({STRIP_WIDTH, 0.0f});

    GameObject* energyTimer = nullptr;
    ResourceController* energy = BuildTopBar(safeArea, content, energyTimer);
    BuildTabBar(safeArea);
    ui::MakeSettingsOpener(safeArea, {1.0f, 1.0f}, {-90.0f, -220.0f});
    BuildMissionsButton(safeArea, {0.0f, 1.0f}, {90.0f, -270.0f});  // clear of the energy countdown
    ui::MakeDailyPopupOpener(safeArea, {0.0f, 1.0f}, {250.0f, -270.0f});  // beside the missions button
    // Without an energy currency there is no counter to attach to, so the menu runs without
    // regeneration. `energyTimer` is set whenever `energy` is, so one check covers both.
    if (energy) {
        auto& regeneration = energy->gameObject().AddComponent<PassiveEnergyGainController>();
        regeneration.minutePerEnergy = content.economy().energy.minutePerEnergy;
        regeneration.passiveTimerDisplayer = energyTimer;
    }

    // The popups hang directly on their own canvas, outside the safe area, so NotchSafeArea on the
    // menu canvas does not inset them.
    GameObject& popups = ui::MakeCanvas(scene, "Popups", POPUP_CANVAS_ORDER);
    BuildEnergyPopup(popups.transform(), content);
    BuildResumePopup(popups.transform(), content);
    BuildMissionPopup(popups.transform(), content);
    ui::MakeDailyPopup(popups.transform(), content);
    BuildHeroPanelPopups(popups.transform(), content);
    ui::MakeSettingsPopup(popups.transform());
    // Takes two parents, since it is given both the safe area of the menu and the popup canvas.
    BuildDeveloperPanel(safeArea, popups.transform(), content);  // development builds only
    ui::MakeToast(popups.transform());
}

}  // namespace game
