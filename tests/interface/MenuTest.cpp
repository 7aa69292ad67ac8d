// The menu's tab bar and strip of screens: tab looks, slides, bad content and teardown mid-animation.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Tween.h"
#include "engine/backend/headless/Harness.h"
#include "engine/backend/headless/TouchScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInputDispatcher.h"
#include "interface/MenuButtonController.h"
#include "interface/MenuPanelSwitcher.h"
#include "interface/MenuSelectorManager.h"

using namespace game;
using engine::Harness;
using engine::RectTransform;
using engine::Scene;

namespace {

// Builds a menu with three screens on a sliding strip and a bar of three tabs, then checks how
// both react to taps and to direct calls. A tap or SwitchToMenu reaches MenuSelectorManager, which
// changes the selected tab and raises SwitchedToMenuEvent; MenuButtonController animates the tabs
// and MenuPanelSwitcher moves the strip. Build must come first, and a frame has to run before the
// default tab is selected. Since looks and slides are animated, the tests let time pass with
// Settle before they compare final values.
constexpr float STRIP_WIDTH = 1080.0f;
constexpr float TAB_WIDTH = 300.0f;
constexpr float TAB_HEIGHT = 180.0f;
constexpr float SELECTED_WIDTH = 420.0f;
constexpr float SELECTED_HEIGHT = 240.0f;
// The icon's pose at creation differs from the engine's defaults, so "back to it" is visible.
constexpr float ICON_Y = 10.0f;
constexpr float ICON_SCALE = 0.8f;
constexpr float SELECTED_ICON_Y = 70.0f;
// The selected look differs from the creation look in each measured value, so a tab stuck in the
// wrong state cannot pass by chance.
constexpr float SELECTED_ICON_SCALE = 1.5f;
constexpr float BUTTON_TIME = 0.2f;
constexpr float ICON_TIME = 0.4f;
constexpr float MOVE_TIME = 0.3f;
const glm::vec4 ACTIVE_COLOR{1.0f, 0.8f, 0.2f, 1.0f};
const glm::vec4 PASSIVE_COLOR{0.4f, 0.4f, 0.5f, 1.0f};

// This order also sets the places: the store screen ends up at -1080, the fight screen at 0 and
// the heroes screen at 1080, and the tabs stand in the same order in the bar.
constexpr MenuType ALL_TYPES[] = {MenuType::Store, MenuType::Fight, MenuType::Hero};

// Non-owning pointers into the current scene. The icon stays null for a tab built without one.
struct Tab {
    MenuButtonController* controller = nullptr;
    RectTransform* rect = nullptr;
    engine::LayoutElement* layout = nullptr;
    RectTransform* icon = nullptr;
    engine::GameObject* highlight = nullptr;
    engine::Image* bg = nullptr;
};

// A missing tab leaves its screen in the strip, so the bar and the strip can disagree on purpose.
struct Options {
    bool withIcons = true;
    std::optional<MenuType> missingTab;
};

// A 1080 × 1920 canvas: the strip of three screens (store, fight, heroes) built showing the heroes
// screen, and a bar of three tabs in a row below the manager.
struct MenuTest : ::testing::Test {
    Harness h;
    engine::TouchScript fingers{h};
    MenuSelectorManager* manager = nullptr;
    MenuPanelSwitcher* switcher = nullptr;
    RectTransform* strip = nullptr;
    engine::GameObject* bar = nullptr;
    // Both maps are filled by Build. Looking up a left-out tab with [] would insert one full of
    // null pointers, so the helpers use at(), which throws instead.
    std::map<MenuType, RectTransform*> screens;
    std::map<MenuType, Tab> tabs;
    std::vector<MenuType> switches;

    void Build(Options options = {}) {
        engine::Screen::SetSize(1080, 1920);
        engine::Screen::SetSafeArea({});
        h.BuildScene([&](Scene& s) {
            s.CreateObject("EventSystem").AddComponent<engine::UiInputDispatcher>();
            engine::GameObject& canvas = engine::CreateUiObject(s, "Canvas");
            canvas.AddComponent<engine::Canvas>().SetScaleMode(engine::CanvasScaleMode::ConstantPixelSize);

            engine::GameObject& stripObject = engine::CreateUiObject("Strip", &canvas.transform());
            strip = engine::GetRectTransform(stripObject);
            strip->Stretch();  // as wide as the canvas: one screen
            // The strip moves opposite to the screen it shows: the heroes screen at 1080 inside a
            // strip at -1080 appears at 0.
            strip->SetAnchoredPosition({-STRIP_WIDTH, 0});
            switcher = &stripObject.AddComponent<MenuPanelSwitcher>();
            switcher->movementDuration = MOVE_TIME;
            switcher->movementEasing = engine::Ease::InOutCubic;
            for (MenuType type : ALL_TYPES) {
                engine::GameObject& screen = engine::CreateUiObject(MenuTypeName(type) + "Screen", &stripObject.transform());
                RectTransform* rect = engine::GetRectTransform(screen);
                rect->Stretch();
                screens[type] = rect;
                switcher->pairs.push_back({type, rect});
            }

            engine::GameObject& menu = engine::CreateUiObject("Menu", &canvas.transform());
            manager = &menu.AddComponent<MenuSelectorManager>();
            bar = &engine::CreateUiObject("TabBar", &menu.transform());
            manager->holder = bar;
            RectTransform* barRect = engine::GetRectTransform(*bar);
            barRect->SetSizeDelta({STRIP_WIDTH, 300});
            barRect->SetAnchoredPosition({0, -800});
            auto& row = bar->AddComponent<engine::HorizontalLayoutGroup>();
            row.SetChildAlignment(engine::TextAnchor::MiddleCenter);
            // The row sets the tab widths from their layout elements, so a tab can only grow
            // sideways through its preferred width. One selected and two plain tabs need 420 + 300
            // + 300 = 1020, which fits into the bar's 1080. Heights stay with the tabs themselves.
            row.SetChildControlWidth(true);
            for (MenuType type : ALL_TYPES)
                if (type != options.missingTab) tabs[type] = MakeTab(*bar, type, options.withIcons);
        });
        // Subscribed after the scene is built but before its first frame, so an event raised by
        // the default selection would be recorded.
        manager->SwitchedToMenuEvent.Subscribe([this](MenuType type) { switches.push_back(type); });
    }

    // Makes one tab with distinct values in each field, then returns pointers to its parts. The
    // rect, icon pose and preferred width set here are the creation look to which a deselected tab
    // has to return.
    static Tab MakeTab(engine::GameObject& bar, MenuType type, bool withIcon) {
        Tab tab;
        engine::GameObject& o = engine::CreateUiObject(MenuTypeName(type) + "Tab", &bar.transform());
        tab.rect = engine::GetRectTransform(o);
        tab.rect->SetSizeDelta({TAB_WIDTH, TAB_HEIGHT});
        tab.bg = &o.AddComponent<engine::Image>();
        tab.bg->SetSprite("tab_passive");
        tab.bg->SetColor(PASSIVE_COLOR);
        o.AddComponent<engine::Button>();
        tab.layout = &o.AddComponent<engine::LayoutElement>();
        tab.layout->SetPreferredWidth(TAB_WIDTH);
        engine::GameObject& highlight = engine::CreateUiObject("Highlight", &o.transform());
        tab.highlight = &highlight;

        MenuButtonController& c = o.AddComponent<MenuButtonController>();
        tab.controller = &c;
        if (withIcon) {
            engine::GameObject& icon = engine::CreateUiObject("Icon", &o.transform());
            tab.icon = engine::GetRectTransform(icon);
            tab.icon->SetSizeDelta({100, 100});
            tab.icon->SetAnchoredPosition({5, ICON_Y});
            tab.icon->SetLocalScale(glm::vec3(ICON_SCALE));
            engine::Image& image = icon.AddComponent<engine::Image>();
            // Taps go to the middle of the tab, where the icon lies, so the icon must let them
            // through to the button.
            image.SetRaycastTarget(false);
            c.assignedIcon = &image;
        }
        c.menuType = type;
        c.targetButtonWidth = SELECTED_WIDTH;
        c.targetButtonHeight = SELECTED_HEIGHT;
        c.buttonAnimationTime = BUTTON_TIME;
        c.buttonEaseType = engine::Ease::OutBack;
        c.targetIconHeight = SELECTED_ICON_Y;
        c.targetIconSize = SELECTED_ICON_SCALE;
        c.iconAnimationTime = ICON_TIME;
        c.iconEaseType = engine::Ease::OutCubic;
        c.highlight = &highlight;
        c.bg = tab.bg;
        c.activeBG = "tab_active";
        c.passiveBG = "tab_passive";
        c.activeColor = ACTIVE_COLOR;
        c.passiveColor = PASSIVE_COLOR;
        return tab;
    }

    // Long enough for every tab and strip animation to end.
    void Settle() { h.StepSeconds(ICON_TIME + BUTTON_TIME + MOVE_TIME); }
    // Without a target the tests read the result as the number of running tweens overall; with
    // one, as those belonging to that object.
    static int RunningTweens(const engine::Object* target = nullptr) {
        return engine::Engine::Current().tweens().ActiveCount(target);
    }
    float StripX() const { return strip->localPosition().x; }
    // Taps where the tab is on screen now, so the layout must have run before.
    void TapTab(MenuType type) { fingers.Tap(tabs.at(type).rect->ScreenRect().center()); }

    // The whole look of a tab, selected or at its creation look.
    void ExpectLook(MenuType type, bool selected) const {
        SCOPED_TRACE(MenuTypeName(type) + (selected ? " selected" : " deselected"));
        const Tab& tab = tabs.at(type);
        EXPECT_EQ(tab.controller->isButtonSelected, selected);
        // Height comes from the tab's own rect, while width is checked both as requested by the
        // layout element and as given by the row.
        EXPECT_NEAR(tab.rect->rect().height, selected ? SELECTED_HEIGHT : TAB_HEIGHT, 1e-3f);
        EXPECT_NEAR(tab.layout->preferredWidth(), selected ? SELECTED_WIDTH : TAB_WIDTH, 1e-3f);
        EXPECT_NEAR(tab.rect->rect().width, selected ? SELECTED_WIDTH : TAB_WIDTH, 1e-3f);  // as laid out
        if (tab.icon) {
            EXPECT_NEAR(tab.icon->anchoredPosition().y, selected ? SELECTED_ICON_Y : ICON_Y, 1e-3f);
            // Just the icon's height is animated, so its sideways offset of 5 has to survive a
            // selection.
            EXPECT_NEAR(tab.icon->anchoredPosition().x, 5.0f, 1e-3f);
            const glm::vec3 scale = tab.icon->localScale();
            const float expected = selected ? SELECTED_ICON_SCALE : ICON_SCALE;
            EXPECT_NEAR(scale.x, expected, 1e-4f);
            EXPECT_NEAR(scale.y, expected, 1e-4f);
        }
        EXPECT_EQ(tab.highlight->activeSelf(), selected);
        EXPECT_EQ(tab.bg->sprite(), selected ? "tab_active" : "tab_passive");
        EXPECT_EQ(tab.bg->color(), selected ? ACTIVE_COLOR : PASSIVE_COLOR);
    }
};

}  // namespace

TEST_F(MenuTest, FirstRunSelectsTheDefaultTabWithoutEventOrSlide) {
    Build();
    h.Step();
    EXPECT_EQ(manager->currentMenu, MenuType::Hero);
    EXPECT_EQ(manager->menuDict.size(), 3u);
    // The selected flag and the highlight change at once, within the first frame. Size, icon and
    // width are animated, so the full look is compared after Settle.
    EXPECT_TRUE(tabs[MenuType::Hero].controller->isButtonSelected);
    EXPECT_TRUE(tabs[MenuType::Hero].highlight->activeSelf());
    // The screens were merely stretched over the strip in Build, so these positions show that the
    // switcher spaces them one strip width apart, with the middle one at 0.
    EXPECT_NEAR(screens[MenuType::Store]->localPosition().x, -STRIP_WIDTH, 1e-3f);
    EXPECT_NEAR(screens[MenuType::Fight]->localPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(screens[MenuType::Hero]->localPosition().x, STRIP_WIDTH, 1e-3f);
    Settle();
    EXPECT_TRUE(switches.empty());
    EXPECT_FLOAT_EQ(StripX(), -STRIP_WIDTH);
    EXPECT_FALSE(switcher->moveTween.IsActive());
    ExpectLook(MenuType::Hero, true);
    ExpectLook(MenuType::Store, false);
    ExpectLook(MenuType::Fight, false);
}

TEST_F(MenuTest, TappingTheSelectedTabDoesNothing) {
    Build();
    Settle();
    TapTab(MenuType::Hero);
    // Checked before time passes, because a needless animation towards the same look would be over
    // after Settle and leave no trace.
    EXPECT_EQ(RunningTweens(), 0);
    Settle();
    EXPECT_TRUE(switches.empty());
    EXPECT_FLOAT_EQ(StripX(), -STRIP_WIDTH);
    ExpectLook(MenuType::Hero, true);
}

TEST_F(MenuTest, TappingAnotherTabSwitchesToIt) {
    Build();
    Settle();
    TapTab(MenuType::Store);
    // The event has already been raised when the tap returns; it does not wait for the slide to
    // end.
    EXPECT_EQ(switches, std::vector<MenuType>{MenuType::Store});
    EXPECT_EQ(manager->currentMenu, MenuType::Store);
    Settle();
    EXPECT_NEAR(StripX(), STRIP_WIDTH, 1e-3f);
    TapTab(MenuType::Fight);
    Settle();
    EXPECT_EQ(switches, (std::vector<MenuType>{MenuType::Store, MenuType::Fight}));
    EXPECT_NEAR(StripX(), 0.0f, 1e-3f);
}

TEST_F(MenuTest, SlidesTheSelectedScreenToTheStripOrigin) {
    struct Case {
        MenuType type;
        float stripX;
    };
    // Each case starts where the one before it ended. The first crosses two screens, from -1080 to
    // 1080, in the same 0.3 seconds that a move by one screen takes.
    const Case cases[] = {{MenuType::Store, STRIP_WIDTH}, {MenuType::Fight, 0.0f}, {MenuType::Hero, -STRIP_WIDTH}};
    Build();
    Settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(MenuTypeName(c.type));
        const float from = StripX();
        manager->SwitchToMenu(c.type);
        // InOutCubic is at its middle after half the time, so the strip is near 0 on the first
        // move and near 540 on the second, well away from both ends.
        h.StepSeconds(MOVE_TIME * 0.5);
        EXPECT_GT(std::abs(StripX() - from), 1.0f);  // on its way
        EXPECT_GT(std::abs(StripX() - c.stripX), 1.0f);
        h.StepSeconds(MOVE_TIME * 0.5);
        EXPECT_NEAR(StripX(), c.stripX, 1e-3f);
        // The screen of that tab is now at the view's origin.
        EXPECT_NEAR(StripX() + screens[c.type]->localPosition().x, 0.0f, 1e-3f);
    }
    // Calling SwitchToMenu directly raises the same event as a tap, once per switch and in order.
    EXPECT_EQ(switches, (std::vector<MenuType>{MenuType::Store, MenuType::Fight, MenuType::Hero}));
}

TEST_F(MenuTest, SwitchingFromHeroToStoreRestoresTheHeroTabAndGrowsTheStoreTab) {
    Build();
    Settle();
    manager->SwitchToMenu(MenuType::Store);
    // The icons start from fixed scales: the grow from a third of the selected size, the shrink
    // from the selected size.
    EXPECT_NEAR(tabs[MenuType::Store].icon->localScale().y, SELECTED_ICON_SCALE / 3.0f, 1e-4f);
    // The new tab's icon starts at 1.5 / 3 = 0.5 instead of its creation scale of 0.8, while the
    // old one starts at the full 1.5.
    EXPECT_NEAR(tabs[MenuType::Hero].icon->localScale().y, SELECTED_ICON_SCALE, 1e-4f);
    // The shrinking icon takes half the time of the growing one.
    h.StepSeconds(ICON_TIME * 0.5 + 0.02);
    EXPECT_NEAR(tabs[MenuType::Hero].icon->anchoredPosition().y, ICON_Y, 1e-3f);
    // After 0.22 of 0.4 seconds OutCubic has covered about 91 percent of the way, which leaves the
    // growing icon more than one unit short. The shrinking icon needed 0.2 seconds and is done.
    EXPECT_LT(tabs[MenuType::Store].icon->anchoredPosition().y, SELECTED_ICON_Y - 1.0f);
    Settle();
    ExpectLook(MenuType::Hero, false);
    ExpectLook(MenuType::Store, true);
    ExpectLook(MenuType::Fight, false);
}

TEST_F(MenuTest, QuickSwitchBackLeavesNoStaleIconPose) {
    Build();
    Settle();
    manager->SwitchToMenu(MenuType::Store);
    // A tenth of a second in, the store tab is still growing and the heroes tab still shrinking,
    // so both have to turn round in the middle.
    h.StepSeconds(ICON_TIME * 0.25);
    manager->SwitchToMenu(MenuType::Hero);
    h.Step();
    // One look per tab at a time: the store tab's grow was stopped by its shrink.
    EXPECT_EQ(RunningTweens(tabs[MenuType::Store].controller), 2);
    Settle();
    ExpectLook(MenuType::Store, false);
    ExpectLook(MenuType::Hero, true);
}

TEST_F(MenuTest, UnknownMenuTypeChangesNothing) {
    Build();
    Settle();
    // The number has no tab, so the lookup fails before the current menu, the old tab's look or
    // the event is touched. The log shows the bare number because the value has no name.
    manager->SwitchToMenu(static_cast<MenuType>(7));
    EXPECT_TRUE(h.HasLog(engine::LogType::Error, "no tab for menu 7"));
    EXPECT_EQ(manager->currentMenu, MenuType::Hero);
    h.Step();
    EXPECT_EQ(RunningTweens(), 0);
    EXPECT_TRUE(switches.empty());
    EXPECT_FLOAT_EQ(StripX(), -STRIP_WIDTH);
    ExpectLook(MenuType::Hero, true);
}

TEST_F(MenuTest, MissingDefaultTabSelectsNothingAndOtherTabsStillWork) {
    Build({.withIcons = true, .missingTab = MenuType::Hero});
    h.Step();
    // The failed default selection is logged and nothing animates, so the remaining tabs keep
    // their creation look.
    EXPECT_TRUE(h.HasLog(engine::LogType::Error, "no tab for menu Hero"));
    EXPECT_EQ(RunningTweens(), 0);
    ExpectLook(MenuType::Store, false);
    ExpectLook(MenuType::Fight, false);

    // The first working switch has no selected tab to deselect, and it must still grow the new
    // tab, raise the event and move the strip from -1080 to 0.
    manager->SwitchToMenu(MenuType::Fight);
    Settle();
    EXPECT_EQ(switches, std::vector<MenuType>{MenuType::Fight});
    ExpectLook(MenuType::Fight, true);
    EXPECT_NEAR(StripX(), 0.0f, 1e-3f);
}

TEST_F(MenuTest, TabWithoutScreenLeavesTheStripWhereItIs) {
    Build();
    Settle();
    manager->SwitchToMenu(MenuType::Store);
    Settle();
    // Removed after the first frame, so the other screens already have their places. The switcher
    // looks up the pair at each switch and finds none for Hero.
    switcher->pairs.pop_back();  // the heroes screen
    manager->SwitchToMenu(MenuType::Hero);
    EXPECT_TRUE(h.HasLog(engine::LogType::Error, "no screen for menu Hero"));
    Settle();
    // The strip stays at the store position, where the last successful slide left it.
    EXPECT_NEAR(StripX(), STRIP_WIDTH, 1e-3f);
    ExpectLook(MenuType::Hero, true);  // the tab bar itself still switched
}

TEST_F(MenuTest, TabWithoutIconStillResizes) {
    // Leaves assignedIcon unset on each tab. The controller has to skip the icon part, animate the
    // size, and log no error about it.
    Build({.withIcons = false, .missingTab = std::nullopt});
    Settle();
    manager->SwitchToMenu(MenuType::Store);
    Settle();
    ExpectLook(MenuType::Hero, false);
    ExpectLook(MenuType::Store, true);
    EXPECT_FALSE(h.HasLog(engine::LogType::Error, "MenuButtonController"));
}

TEST_F(MenuTest, SwitchDuringASlideReplacesIt) {
    Build();
    Settle();
    manager->SwitchToMenu(MenuType::Store);
    h.StepSeconds(MOVE_TIME * 0.5);
    manager->SwitchToMenu(MenuType::Fight);
    h.Step();
    // The new slide takes over the strip from wherever it is. A second tween on it would mean two
    // writers per frame.
    EXPECT_EQ(RunningTweens(strip), 1);
    h.StepSeconds(MOVE_TIME);
    EXPECT_NEAR(StripX(), 0.0f, 1e-3f);
    // Checked again later, because a leftover slide towards the store screen could still pull the
    // strip to 1080 after the new one had ended.
    Settle();
    EXPECT_NEAR(StripX(), 0.0f, 1e-3f);
}

TEST_F(MenuTest, DestroyedComponentsStopTheirTweens) {
    Build();
    Settle();
    manager->SwitchToMenu(MenuType::Store);
    // Three frames in, the store tab grows, the heroes tab shrinks and the strip slides, so each
    // of the components destroyed below has work in progress.
    h.Step(3);
    engine::Destroy(tabs[MenuType::Store].controller);
    engine::Destroy(tabs[MenuType::Hero].controller);
    engine::Destroy(switcher);
    h.Step();
    EXPECT_EQ(RunningTweens(), 0);
    // The half-finished values are kept, and they must not move any more: stopping neither jumps
    // to the end nor returns to the start.
    const float height = tabs[MenuType::Store].rect->rect().height;
    const float x = StripX();
    Settle();
    EXPECT_FLOAT_EQ(tabs[MenuType::Store].rect->rect().height, height);
    EXPECT_FLOAT_EQ(StripX(), x);
}

TEST_F(MenuTest, LeavingTheSceneMidAnimationIsSafe) {
    Build();
    h.Step(2);  // the heroes tab is growing
    manager->SwitchToMenu(MenuType::Store);
    h.Step(3);
    // Replacing the scene destroys the animated objects, so the pointers held by the fixture must
    // not be used from here on.
    h.BuildScene([](Scene& s) { s.CreateObject("Next"); }, "Next");
    h.Step();
    EXPECT_EQ(RunningTweens(), 0);
    // The manager gives up its static instance when its scene goes, so a later lookup gets null
    // and not a dead object.
    EXPECT_EQ(MenuSelectorManager::Instance(), nullptr);
    // Lets the time pass in which the old animations would have ended; a surviving tween would now
    // write to destroyed objects.
    Settle();
}
