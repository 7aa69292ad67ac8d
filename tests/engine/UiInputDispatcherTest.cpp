// The interface touch dispatcher: which widget takes a finger, and press, release and click rules.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/backend/headless/TouchScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiInputDispatcher.h"

using namespace engine;

namespace {

// Points at the running fixture's event list and owns nothing. SetUp aims it and TearDown clears
// it, so a Probe may only hear touches while a test body runs. Each Harness is a local of a test
// body, so it is gone before the pointer goes null.
std::vector<std::string>* g_events = nullptr;

// Writes "tag.down", "tag.up", "tag.click" for what it receives.
class Probe : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    explicit Probe(std::string t) : tag(std::move(t)) {}
    std::string tag;
    // Entries are appended in delivery order and tests compare whole lists, so a missing, extra or
    // swapped event fails the check.
    void OnPointerDown(const PointerEventData&) override { g_events->push_back(tag + ".down"); }
    void OnPointerUp(const PointerEventData&) override { g_events->push_back(tag + ".up"); }
    void OnPointerClick(const PointerEventData&) override { g_events->push_back(tag + ".click"); }
};

// A canvas of 1 unit per pixel on a 1080×1920 screen; boxes are placed in screen pixels.
class UiInputDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen size is set through a static call and not held by the fixture, so it is set
        // again before every test.
        Screen::SetSize(1080, 1920);
        g_events = &events;
    }
    void TearDown() override { g_events = nullptr; }

    static Canvas& MakeCanvas(Scene& s, const char* name, int sortingOrder = 0) {
        GameObject& o = CreateUiObject(s, name);
        Canvas& c = o.AddComponent<Canvas>();
        // Keeps one canvas unit equal to one pixel, so the numbers given to Box can be compared
        // directly with touch positions.
        c.SetScaleMode(CanvasScaleMode::ConstantPixelSize);
        c.SetSortingOrder(sortingOrder);
        return c;
    }
    // An image at (x, y, w, h) in screen pixels with a probe tagged with its name.
    static GameObject& Box(Transform& parent, const char* name, float x, float y, float w, float h) {
        GameObject& o = CreateUiObject(name, &parent);
        RectTransform& r = *GetRectTransform(o);
        // With both anchors and the pivot at the bottom-left corner, the anchored position is the
        // offset from the parent's bottom-left corner and the size delta is the plain size. For a
        // nested box the offsets add up: (100, 100) inside a box at (200, 600) lands at (300,
        // 700).
        r.SetAnchors({0, 0}, {0, 0});
        r.SetPivot({0, 0});
        r.SetAnchoredPosition({x, y});
        r.SetSizeDelta({w, h});
        // The image is what a touch hits; the probe only listens. Switching the image off, or its
        // raycast target flag, therefore lets touches through even though the probe is still
        // there.
        o.AddComponent<Image>();
        o.AddComponent<Probe>(name);
        return o;
    }
    static void AddDispatcher(Scene& s) { s.CreateObject("EventSystem").AddComponent<UiInputDispatcher>(); }

    // Hands over the events so far and leaves the list empty, so each check sees only what came
    // after the previous one. The vector object itself stays in place, which keeps g_events valid.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    std::vector<std::string> events;
};

}  // namespace

// Each case adds widgets around a full-screen "back" box and taps (500, 900), a point inside the
// 200×200 box at (400, 800) that most cases use. Exactly one tag must receive down, up and click,
// so a touch that reached two widgets would fail as well.
TEST_F(UiInputDispatcherTest, FrontMostTargetTakesThePress) {
    struct Case {
        const char* name;
        std::function<void(Scene&, Transform& canvas)> build;  // adds widgets over "back"
        const char* expectedTag;
    };
    const Case cases[] = {
        {"later sibling is in front", [](Scene&, Transform& c) { Box(c, "front", 400, 800, 200, 200); }, "front"},
        {"earlier sibling is behind",
         [](Scene&, Transform& c) {
             // Box appends the object after "back"; moving it to first place puts it behind, and
             // "back" covers it completely.
             Box(c, "under", 400, 800, 200, 200).transform().SetAsFirstSibling();
         },
         "back"},
        {"child is in front of its parent",
         [](Scene&, Transform& c) {
             GameObject& panel = Box(c, "panel", 0, 0, 1080, 1920);
             Box(panel.transform(), "child", 400, 800, 200, 200);
         },
         "child"},
        {"a child of a probe-less object goes to the nearest ancestor handler",
         [](Scene&, Transform& c) {
             GameObject& button = Box(c, "button", 400, 800, 200, 200);
             GameObject& label = CreateUiObject("label", &button.transform());
             GetRectTransform(label)->Stretch();
             // The label has an image but no probe, and it lies over the button. The touch hits
             // the label and has to travel up to the button to find a handler.
             label.AddComponent<Image>();
         },
         "button"},
        {"higher sorting order is in front",
         [](Scene& s, Transform&) {
             Canvas& top = MakeCanvas(s, "Top", 5);
             Box(top.transform(), "top", 400, 800, 200, 200);
         },
         "top"},
        {"equal sorting order: the canvas created later is in front",
         [](Scene& s, Transform&) {
             Canvas& next = MakeCanvas(s, "Next", 0);
             Box(next.transform(), "next", 400, 800, 200, 200);
         },
         "next"},
        {"lower sorting order stays behind",
         [](Scene& s, Transform&) {
             Canvas& low = MakeCanvas(s, "Low", -1);
             Box(low.transform(), "low", 400, 800, 200, 200);
         },
         "back"},
        {"not a raycast target",
         [](Scene&, Transform& c) {
             Box(c, "glass", 400, 800, 200, 200).GetComponent<Image>()->SetRaycastTarget(false);
         },
         "back"},
        {"inactive object",
         [](Scene&, Transform& c) { Box(c, "hidden", 400, 800, 200, 200).SetActive(false); }, "back"},
        {"disabled image",
         [](Scene&, Transform& c) { Box(c, "off", 400, 800, 200, 200).GetComponent<Image>()->SetEnabled(false); },
         "back"},
        {"disabled canvas",
         [](Scene& s, Transform&) {
             Canvas& top = MakeCanvas(s, "Top", 5);
             Box(top.transform(), "top", 400, 800, 200, 200);
             // Order 5 would win if the canvas were enabled. Disabling the canvas takes its
             // widgets out of the hit test although the box and its image stay enabled.
             top.SetEnabled(false);
         },
         "back"},
        {"group that does not block raycasts",
         [](Scene&, Transform& c) {
             GameObject& popup = Box(c, "popup", 0, 0, 1080, 1920);
             // The flag covers the popup's own full-screen image and everything below it, so the
             // button inside misses the touch too.
             popup.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
             Box(popup.transform(), "popupButton", 400, 800, 200, 200);
         },
         "back"},
        {"faded popup the game turned touch-off (alpha at or below 0.99)",
         [](Scene&, Transform& c) {
             GameObject& popup = Box(c, "popup", 0, 0, 1080, 1920);
             CanvasGroup& g = popup.AddComponent<CanvasGroup>();
             g.SetAlpha(0.5f);
             // The flag is computed once from the alpha: 0.5 > 0.99 is false, so blocking goes
             // off. A later alpha change would need this call again.
             g.SetBlocksRaycasts(g.alpha() > 0.99f);
         },
         "back"},
        {"fully transparent image still takes touches",
         [](Scene&, Transform& c) {
             // Zero alpha in the colour makes the image invisible but leaves it a raycast target,
             // so invisible touch surfaces can be built this way.
             Box(c, "surface", 0, 0, 1080, 1920).GetComponent<Image>()->SetColor({0, 0, 0, 0});
         },
         "surface"},
        {"a group below a non-blocking one can block again",
         [](Scene&, Transform& c) {
             GameObject& outer = Box(c, "outer", 0, 0, 1080, 1920);
             outer.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
             GameObject& inner = Box(outer.transform(), "inner", 400, 800, 200, 200);
             // Ignoring parent groups cuts the inner box off from the outer group's setting, and
             // its own group blocks by default. The outer image itself still lets touches pass.
             inner.AddComponent<CanvasGroup>().SetIgnoreParentGroups(true);
         },
         "inner"},
        {"outside the front widget",
         [](Scene&, Transform& c) { Box(c, "aside", 0, 0, 100, 100); }, "back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case keeps widgets and fingers of one case out of the next.
        Harness h;
        h.BuildScene([&](Scene& s) {
            AddDispatcher(s);
            Canvas& canvas = MakeCanvas(s, "Canvas");
            // Added before the case's own widgets so that it is the earliest sibling, and so the
            // one behind them unless a case reorders.
            Box(canvas.transform(), "back", 0, 0, 1080, 1920);
            c.build(s, canvas.transform());
        });
        TouchScript(h).Tap({500, 900});
        const std::vector<std::string> expected = {std::string(c.expectedTag) + ".down",
                                                   std::string(c.expectedTag) + ".up",
                                                   std::string(c.expectedTag) + ".click"};
        EXPECT_EQ(Take(), expected);
    }
}

// Separates two things that are both called a click: the raw pointer event, which the probe hears
// in all cases, and the button's onClick, which fires only while the button and the group above it
// are interactable.
TEST_F(UiInputDispatcherTest, NonInteractableButtonTakesTheTouchButDoesNotClick) {
    struct Case {
        const char* name;
        std::function<void(Button&, CanvasGroup&)> setUp;
        int clicks;
    };
    const Case cases[] = {
        {"interactable", [](Button&, CanvasGroup&) {}, 1},
        {"button not interactable", [](Button& b, CanvasGroup&) { b.SetInteractable(false); }, 0},
        {"group not interactable", [](Button&, CanvasGroup& g) { g.SetInteractable(false); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Button* button = nullptr;
        CanvasGroup* group = nullptr;
        h.BuildScene([&](Scene& s) {
            AddDispatcher(s);
            Canvas& canvas = MakeCanvas(s, "Canvas");
            Box(canvas.transform(), "back", 0, 0, 1080, 1920);
            // The panel has no image, so it cannot take the touch itself; it only carries the
            // group whose setting reaches the button.
            GameObject& panel = CreateUiObject("panel", &canvas.transform());
            GetRectTransform(panel)->Stretch();
            group = &panel.AddComponent<CanvasGroup>();
            GameObject& b = Box(panel.transform(), "button", 400, 800, 200, 200);
            button = &b.AddComponent<Button>();
        });
        int clicks = 0;
        button->onClick.Subscribe([&] { ++clicks; });
        // Runs after the scene is built, so the cases also show that a change made on a live
        // button counts for the next touch.
        c.setUp(*button, *group);
        TouchScript(h).Tap({500, 900});
        EXPECT_EQ(clicks, c.clicks);
        // Press feedback components on the button still hear the touch; nothing falls through.
        EXPECT_EQ(Take(), (std::vector<std::string>{"button.down", "button.up", "button.click"}));
        // A click count of 1 reads as true and expects Normal, meaning the pressed look is gone
        // after the release; 0 expects Disabled, whether the button or its group was switched off.
        EXPECT_EQ(button->currentState(), c.clicks ? SelectionState::Normal : SelectionState::Disabled);
    }
}

// The button covers x 400 to 600 and y 800 to 1000, "other" covers 0 to 100 on both axes, and the
// rest is empty. The pressed button hears the release wherever it happens, while the click depends
// on where the finger is at that moment. "other" hears nothing, not even an up.
TEST_F(UiInputDispatcherTest, ClickNeedsTheReleaseOverThePressedWidget) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> path;  // down at the first point, moves, up at the last
        // A canceled touch ends with an up and no click, even though the finger never left the
        // button.
        bool canceled;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"release on the button", {{500, 900}, {520, 910}}, false, {"button.down", "button.up", "button.click"}},
        {"moved off and released", {{500, 900}, {900, 1500}}, false, {"button.down", "button.up"}},
        {"moved off and back", {{500, 900}, {900, 1500}, {450, 850}}, false, {"button.down", "button.up", "button.click"}},
        {"released over another widget", {{500, 900}, {50, 50}}, false, {"button.down", "button.up"}},
        {"canceled on the button", {{500, 900}}, true, {"button.down", "button.up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.BuildScene([&](Scene& s) {
            AddDispatcher(s);
            Canvas& canvas = MakeCanvas(s, "Canvas");
            Box(canvas.transform(), "button", 400, 800, 200, 200);
            Box(canvas.transform(), "other", 0, 0, 100, 100);
        });
        TouchScript touch(h);
        touch.Press(0, c.path.front()).Step();
        // Starts at 1 because point 0 was the press. Each move gets its own step, so the
        // dispatcher sees the finger leave and come back; a path of one point skips the loop.
        for (size_t i = 1; i < c.path.size(); ++i) touch.Move(0, c.path[i]).Step();
        if (c.canceled) touch.Cancel(0).Step();
        else touch.Release(0, c.path.back()).Step();
        EXPECT_EQ(Take(), c.expected);
    }
}

// The button covers x 800 to 1000 and y 100 to 220, with no "back" box behind it, so (300, 1000)
// hits no widget. StartedOnInterface is settled by where a finger went down, while
// IsPointerOverInterface follows where it is now.
TEST_F(UiInputDispatcherTest, SecondFingerTapsAButtonWhileTheFirstDragsOnTheWorld) {
    Harness h;
    Button* button = nullptr;
    h.BuildScene([&](Scene& s) {
        AddDispatcher(s);
        Canvas& canvas = MakeCanvas(s, "Canvas");
        button = &Box(canvas.transform(), "start", 800, 100, 200, 120).AddComponent<Button>();
    });
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });
    UiInputDispatcher& dispatcher = *UiInputDispatcher::current();

    TouchScript touch(h);
    touch.Press(0, {300, 1000}).Step();
    EXPECT_FALSE(dispatcher.StartedOnInterface(0));  // left to world input
    touch.Move(0, {320, 1100}).Step().Press(1, {900, 150}).Step();
    EXPECT_TRUE(dispatcher.StartedOnInterface(1));
    EXPECT_TRUE(dispatcher.IsPointerOverInterface(1));
    EXPECT_FALSE(dispatcher.IsPointerOverInterface(0));
    // One finger moves in the same step in which the other lifts; the movement must not spoil the
    // click.
    touch.Move(0, {340, 1200}).Release(1, {900, 150}).Step();
    EXPECT_EQ(clicks, 1);
    // The dragging finger goes over the button and up there: it never pressed it, so no click.
    touch.Move(0, {900, 150}).Step();
    EXPECT_TRUE(dispatcher.IsPointerOverInterface(0));
    EXPECT_FALSE(dispatcher.StartedOnInterface(0));
    touch.Release(0, {900, 150}).Step();
    EXPECT_EQ(clicks, 1);
    // One set of events for the whole test, all from finger 1. Finger 0 passing over the button
    // and lifting there adds no entry.
    EXPECT_EQ(Take(), (std::vector<std::string>{"start.down", "start.up", "start.click"}));
    // Asks about a position instead of a finger, so it still answers after both fingers have
    // lifted.
    EXPECT_TRUE(dispatcher.IsOverInterface({900, 150}));
    EXPECT_FALSE(dispatcher.IsOverInterface({300, 1000}));
}

TEST_F(UiInputDispatcherTest, FocusLossReleasesWithoutClicking) {
    Harness h;
    Button* button = nullptr;
    h.BuildScene([&](Scene& s) {
        AddDispatcher(s);
        Canvas& canvas = MakeCanvas(s, "Canvas");
        button = &Box(canvas.transform(), "button", 400, 800, 200, 200).AddComponent<Button>();
    });
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });
    TouchScript(h).Press(0, {500, 900}).Step();
    EXPECT_TRUE(button->isPressed());
    h.SetFocus(false);
    // The pressed state is checked only after this step. The outcome matches a canceled touch: the
    // button hears an up, drops its pressed state and does not click.
    h.Step();
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"button.down", "button.up"}));
}

TEST_F(UiInputDispatcherTest, CombinedScenesDeliverEachTapOnceAndListEveryDispatcher) {
    Harness h;
    Button* button = nullptr;
    h.BuildScene([&](Scene& s) {
        AddDispatcher(s);
        // Two dispatchers on separate objects, as when two loaded scenes each bring one. Both are
        // listed, yet a tap must count once and not twice.
        AddDispatcher(s);
        Canvas& canvas = MakeCanvas(s, "Canvas");
        button = &Box(canvas.transform(), "button", 400, 800, 200, 200).AddComponent<Button>();
    });
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });
    // An assertion that ends the test, because front() below needs a list that is not empty.
    ASSERT_EQ(UiInputDispatcher::All().size(), 2u);
    TouchScript(h).Tap({500, 900});
    EXPECT_EQ(clicks, 1);

    // The game removes the extra one; the remaining one keeps working.
    Destroy(&UiInputDispatcher::All().front()->gameObject());
    // The list is read again only after a step, once the destroyed object has had a frame to leave
    // it.
    h.Step();
    ASSERT_EQ(UiInputDispatcher::All().size(), 1u);
    TouchScript(h).Tap({500, 900});
    EXPECT_EQ(clicks, 2);

    // Without any dispatcher nothing is delivered.
    Destroy(&UiInputDispatcher::All().front()->gameObject());
    h.Step();
    TouchScript(h).Tap({500, 900});
    EXPECT_EQ(clicks, 2);
}

// Finger 0 presses "close", which covers (300, 700) to (400, 800), and finger 1 presses the panel
// at (250, 650), just outside it. The click handler then hides the panel while finger 1 is still
// down on it.
TEST_F(UiInputDispatcherTest, ClickHandlerThatHidesItsPanelDoesNotDisturbOtherFingers) {
    Harness h;
    Button* close = nullptr;
    GameObject* panel = nullptr;
    h.BuildScene([&](Scene& s) {
        AddDispatcher(s);
        Canvas& canvas = MakeCanvas(s, "Canvas");
        Box(canvas.transform(), "back", 0, 0, 1080, 1920);
        panel = &Box(canvas.transform(), "panel", 200, 600, 600, 600);
        close = &Box(panel->transform(), "close", 100, 100, 100, 100).AddComponent<Button>();  // (300, 700) on screen
    });
    close->onClick.Subscribe([&] { panel->SetActive(false); });
    TouchScript touch(h);
    touch.Press(0, {350, 750}).Press(1, {250, 650}).Step();
    touch.Release(0, {350, 750}).Step();
    EXPECT_FALSE(panel->activeInHierarchy());
    // The second finger pressed the panel, now hidden: an inactive object hears nothing, and the
    // release over what is behind clicks nothing either.
    touch.Release(1, {250, 650}).Step();
    // There is no "panel.up", and no "back" entry either: the widget uncovered under finger 1 was
    // never pressed by it.
    EXPECT_EQ(Take(), (std::vector<std::string>{"close.down", "panel.down", "close.up", "close.click"}));
    // A fresh tap at the same point reaches "back", so nothing of the hidden panel's press is left
    // over.
    TouchScript(h).Tap({250, 650});
    EXPECT_EQ(Take(), (std::vector<std::string>{"back.down", "back.up", "back.click"}));
}

TEST_F(UiInputDispatcherTest, ToggleGroupKeepsOneOn) {
    Harness h;
    Toggle* tabs[3] = {};
    h.BuildScene([&](Scene& s) {
        AddDispatcher(s);
        Canvas& canvas = MakeCanvas(s, "Canvas");
        ToggleGroup& group = canvas.gameObject().AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            // The tabs start at x 100, 400 and 700 and are 200 wide, so x = 750 falls in tab 2 and
            // x = 150 in tab 0.
            GameObject& o = Box(canvas.transform(), "tab", 100.0f + 300.0f * static_cast<float>(i), 100, 200, 100);
            tabs[i] = &o.AddComponent<Toggle>();
            tabs[i]->SetGroup(&group);
        }
    });
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i)
        tabs[i]->onValueChanged.Subscribe([&, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
    // Gives the group its starting tab without adding an entry to the change list.
    tabs[0]->SetIsOnWithoutNotify(true);
    TouchScript touch(h);
    touch.Tap({750, 150});  // tab 2
    touch.Tap({750, 150});  // tapping the tab that is on keeps it on
    touch.Tap({150, 150});  // tab 0
    // The first tap gives "0-" then "2+", the second nothing, the third "2-" then "0+". The old
    // tab is reported off before the new one is reported on.
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "2+", "2-", "0+"}));
    EXPECT_TRUE(tabs[0]->isOn());
    EXPECT_FALSE(tabs[1]->isOn());
    EXPECT_FALSE(tabs[2]->isOn());
}

TEST_F(UiInputDispatcherTest, SliderFollowsTheFinger) {
    Harness h;
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    h.BuildScene([&](Scene& s) {
        AddDispatcher(s);
        Canvas& canvas = MakeCanvas(s, "Canvas");
        GameObject& o = Box(canvas.transform(), "slider", 100, 100, 800, 50);
        slider = &o.AddComponent<Slider>();
        GameObject& f = CreateUiObject("fill", &o.transform());
        fill = GetRectTransform(f);
        fill->Stretch();
        // Keeps the fill out of the hit test, so the touch lands on the slider's own image.
        f.AddComponent<Image>().SetRaycastTarget(false);
    });
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    slider->SetFillRect(fill);
    std::vector<float> values;
    // Subscribed after the range is set, so changes made during set-up cannot reach the list.
    slider->onValueChanged.Subscribe([&](float v) { values.push_back(v); });

    // The track runs from x = 100 to 900. Two moves give x = 300, 520 and 740, which are 0.25,
    // 0.525 and 0.8 of the 800 pixels, or 2.5, 5.25 and 8 on the 0 to 10 range before rounding.
    TouchScript(h).Drag({300, 120}, {740, 120}, 2);
    // Down at 2.5 → 2 (half to even); moves to 5.25 → 5, 8 → 8.
    EXPECT_EQ(values, (std::vector<float>{2, 5, 8}));
    // The fill's right anchor is the value's share of the range, 8 / 10, and 0.8 of the 800 wide
    // track is 640 pixels.
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.8f);
    EXPECT_FLOAT_EQ(fill->ScreenRect().width, 640.0f);
    slider->SetValue(42);
    // A value set from code is held to the range as well: 42 ends up at the maximum.
    EXPECT_EQ(slider->value(), 10);
}
