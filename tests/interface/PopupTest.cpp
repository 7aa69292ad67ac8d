// The popup framework: stacking, events, single instances, hiding all, pop animation, close
// buttons, openers, render culling and missing collaborators.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/backend/headless/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "interface/BasePopup.h"
#include "interface/PopupHider.h"
#include "interface/PopupManager.h"
#include "interface/PopupOpener.h"
#include "interface/PopupRenderOptimizer.h"
#include "tests/interface/PopupTestSupport.h"

using namespace game;
using engine::Harness;
using engine::Scene;
using gk::test::MakePopup;
using gk::test::MakePopupParent;
using gk::test::PanelOf;

namespace {

// Popup kinds that count what reaches their own overrides.
struct FirstPopup : BasePopup<FirstPopup> {
    // Counts calls that arrive at this override, which shows whether a caller went through the
    // popup's own Hide or around it.
    int hides = 0;
    void Hide() override {
        ++hides;
        // The base does the actual hiding: without this call isShown would stay true and the
        // hidden event would not be raised.
        BasePopup::Hide();
    }
};
// A separate type, because instances are unique per kind: two FirstPopup objects could not stay in
// one scene together.
struct SecondPopup : BasePopup<SecondPopup> {
    int hides = 0;
    void Hide() override {
        ++hides;
        BasePopup::Hide();
    }
};

// Tallies the events of one popup. The subscriptions capture this and are not removed here, so the
// object must stay in place for as long as the popup can raise events.
struct EventCounts {
    int shown = 0;
    int hidden = 0;
    void Watch(IBasePopup& popup) {
        popup.PopupShownEvent.Subscribe([this] { ++shown; });
        popup.PopupHiddenEvent.Subscribe([this] { ++hidden; });
    }
};

// Needs a CanvasGroup on the popup's own object, which MakePopup adds; the pointer is dereferenced
// unchecked.
float Alpha(const engine::Component& popup) { return popup.GetComponent<engine::CanvasGroup>()->alpha(); }

// The pointers refer to objects in the harness's scene and stay null until a test builds one.
// Building is left to the tests because several need other objects in the scene.
struct PopupTest : ::testing::Test {
    Harness h;
    FirstPopup* first = nullptr;
    SecondPopup* second = nullptr;
    PopupManager* manager = nullptr;

    // Creation order matters: First gets sibling index 0 and Second index 1, which the stacking
    // test starts from.
    void BuildTwoPopups() {
        h.BuildScene([&](Scene& s) {
            manager = &s.CreateObject("PopupManager").AddComponent<PopupManager>();
            engine::Transform& parent = MakePopupParent(s);
            first = &MakePopup<FirstPopup>(parent, "First");
            second = &MakePopup<SecondPopup>(parent, "Second");
        });
    }
};

}  // namespace

TEST_F(PopupTest, ShownLastIsDrawnInFront) {
    BuildTwoPopups();
    first->Show();
    second->Show();
    // Showing First moved it to index 1 and pushed Second down to 0; showing Second swapped them
    // back. Later siblings are drawn over earlier ones.
    EXPECT_EQ(second->transform().GetSiblingIndex(), 1);
    first->Show();  // the base has no guard: a second Show brings it forward again
    EXPECT_EQ(first->transform().GetSiblingIndex(), 1);
    EXPECT_TRUE(first->isShown);
    EXPECT_TRUE(second->isShown);
}

TEST_F(PopupTest, EventsFollowEveryShowAndHideEvenRepeated) {
    BuildTwoPopups();
    EventCounts counts;
    counts.Watch(*first);
    first->Hide();  // hidden already: still raised
    EXPECT_EQ(counts.hidden, 1);
    EXPECT_FALSE(first->isShown);
    first->Show();
    first->Show();
    EXPECT_EQ(counts.shown, 2);
    EXPECT_TRUE(first->isShown);
    first->Hide();
    EXPECT_EQ(counts.hidden, 2);
    EXPECT_FALSE(first->isShown);
}

TEST_F(PopupTest, FadesAndPopsOnRealTimeWhilePaused) {
    BuildTwoPopups();
    // With scaled time stopped, the animation can only reach its end if it runs on real time.
    h.SetTimeScale(0);
    h.Step();
    engine::RectTransform& panel = PanelOf(*first);

    first->Show();
    // The start scale is applied inside Show itself, before any frame has run, so the panel cannot
    // flash at its old size.
    EXPECT_FLOAT_EQ(panel.localScale().y, PopupAnimator::SHOWN_START_SCALE);
    // Input is not blocked yet at the moment of showing; it is once the fade has finished, as
    // checked a second later.
    EXPECT_FALSE(first->GetComponent<engine::CanvasGroup>()->blocksRaycasts());
    h.StepSeconds(1.0, 0.02);
    EXPECT_FLOAT_EQ(panel.localScale().y, 1.0f);
    EXPECT_FLOAT_EQ(Alpha(*first), 1.0f);
    EXPECT_TRUE(first->GetComponent<engine::CanvasGroup>()->blocksRaycasts());

    first->Hide();
    h.Step(1, 0.02);
    EXPECT_FALSE(first->GetComponent<engine::CanvasGroup>()->blocksRaycasts());  // stops blocking at once
    h.StepSeconds(1.0, 0.02);
    EXPECT_FLOAT_EQ(panel.localScale().y, PopupAnimator::HIDDEN_SCALE);
    EXPECT_FLOAT_EQ(Alpha(*first), 0.0f);
    // Neither showing nor hiding a plain popup alters the time scale set above.
    EXPECT_EQ(engine::Time::timeScale(), 0);
}

TEST_F(PopupTest, ShowDuringPopOutTakesOverTheAnimation) {
    BuildTwoPopups();
    engine::RectTransform& panel = PanelOf(*first);
    first->Show();
    h.StepSeconds(0.5);
    first->Hide();
    // Three frames leave the pop-out partway, so the next Show meets a tween that is still
    // running.
    h.Step(3);
    first->Show();
    // The pop-in begins again from its fixed start scale, not from wherever the pop-out had got
    // to.
    EXPECT_FLOAT_EQ(panel.localScale().y, PopupAnimator::SHOWN_START_SCALE);
    // The old tween must be gone: two tweens on one panel would both write its scale, and the
    // pop-out could win.
    EXPECT_EQ(engine::Engine::Current().tweens().ActiveCount(&panel), 1);
    h.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(panel.localScale().y, 1.0f);
}

TEST_F(PopupTest, OneInstancePerKind) {
    FirstPopup* duplicate = nullptr;
    h.BuildScene([&](Scene& s) {
        s.CreateObject("PopupManager").AddComponent<PopupManager>();
        engine::Transform& parent = MakePopupParent(s);
        first = &MakePopup<FirstPopup>(parent, "First");
        duplicate = &MakePopup<FirstPopup>(parent, "FirstAgain");
    });
    EXPECT_EQ(FirstPopup::Instance(), first);
    // A Ref turns false once its object is destroyed, whereas the raw pointer would dangle and
    // could not be tested after the step.
    engine::Ref<FirstPopup> duplicateRef(duplicate);
    h.Step();
    EXPECT_FALSE(duplicateRef);
    // Removing the duplicate must not clear the instance that the first popup registered.
    EXPECT_EQ(FirstPopup::Instance(), first);
}

TEST_F(PopupTest, HideAllPopupsHidesEachThroughItsOwnHide) {
    BuildTwoPopups();
    h.Step();  // first runs subscribe to the manager
    first->Show();
    manager->HideAllPopups();
    EXPECT_EQ(first->hides, 1);
    EXPECT_EQ(second->hides, 1);  // not shown, hidden all the same
    EXPECT_FALSE(first->isShown);
}

TEST_F(PopupTest, CloseButtonHidesItsPopup) {
    engine::Button* close = nullptr;
    h.BuildScene([&](Scene& s) {
        s.CreateObject("PopupManager").AddComponent<PopupManager>();
        first = &MakePopup<FirstPopup>(MakePopupParent(s), "First");
        // The button sits below the panel, which is itself below the popup, so PopupHider has to
        // find its popup further up the hierarchy than its direct parent.
        engine::GameObject& button = engine::CreateUiObject("Close", &PanelOf(*first));
        button.AddComponent<engine::Image>();
        close = &button.AddComponent<engine::Button>();
        button.AddComponent<PopupHider>();
    });
    first->Show();
    // Raising the event directly bypasses pointer handling, so it does not matter that the popup
    // is still fading in. No frame is stepped before the checks: the hide takes effect within the
    // click.
    close->onClick.Raise();
    EXPECT_FALSE(first->isShown);
    EXPECT_EQ(first->hides, 1);
}

TEST_F(PopupTest, OpenerShowsItsKind) {
    engine::Button* open = nullptr;
    h.BuildScene([&](Scene& s) {
        s.CreateObject("PopupManager").AddComponent<PopupManager>();
        first = &MakePopup<FirstPopup>(MakePopupParent(s), "First");
        engine::GameObject& button = engine::CreateUiObject(s, "Open");
        button.AddComponent<engine::Image>();
        open = &button.AddComponent<engine::Button>();
        button.AddComponent<PopupOpener<FirstPopup>>();
    });
    // No frame has been stepped, so the opener must already be listening when the scene build
    // ends.
    open->onClick.Raise();
    EXPECT_TRUE(first->isShown);
}

TEST_F(PopupTest, AnimatorDestroyedMidAnimationLeavesNoTween) {
    BuildTwoPopups();
    engine::RectTransform& panel = PanelOf(*first);
    first->Show();
    h.Step();
    // An assertion that ends the test, because finding no tween later would prove nothing if none
    // had been running now.
    ASSERT_EQ(engine::Engine::Current().tweens().ActiveCount(&panel), 1);
    // Only the animator is destroyed. The tween's target, the panel, survives, so the tween would
    // go on scaling it unless the animator ended it.
    engine::Destroy(panel.gameObject().GetComponent<PopupAnimator>());
    h.Step();
    EXPECT_EQ(engine::Engine::Current().tweens().ActiveCount(&panel), 0);
    // The scale stays wherever the animation stopped; it is neither completed nor reset.
    const float frozen = panel.localScale().y;
    h.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(panel.localScale().y, frozen);
}

TEST_F(PopupTest, InvisiblePopupStopsDrawing) {
    PopupRenderOptimizer* optimizer = nullptr;
    h.BuildScene([&](Scene& s) {
        s.CreateObject("PopupManager").AddComponent<PopupManager>();
        first = &MakePopup<FirstPopup>(MakePopupParent(s), "First");
        // The popup gets a canvas of its own, so disabling it stops this popup's drawing and
        // leaves the shared parent canvas alone.
        first->gameObject().AddComponent<engine::Canvas>();
        optimizer = &first->gameObject().AddComponent<PopupRenderOptimizer>();
    });
    engine::Canvas& canvas = *first->GetComponent<engine::Canvas>();
    h.Step();
    // The popup starts hidden, so one frame is enough for it to be culled without ever having been
    // shown.
    EXPECT_TRUE(optimizer->culled);
    EXPECT_FALSE(canvas.enabled());
    first->Show();
    h.Step(2);  // the fade starts after the first frame's updates
    EXPECT_FALSE(optimizer->culled);
    EXPECT_TRUE(canvas.enabled());
    first->Hide();
    // Long enough for the fade-out to finish, since drawing should stop only when nothing is
    // visible any more.
    h.StepSeconds(1.0);
    EXPECT_TRUE(optimizer->culled);
    EXPECT_FALSE(canvas.enabled());
}

// Each case leaves out one collaborator and expects a logged error instead of a crash. The build
// function makes the scene, one frame runs, then the act function triggers the use.
TEST(PopupCollaborators, MissingOnesAreLoggedAndSkipped) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> build;
        std::function<void()> act;  // after one frame
        const char* expectedError;
    };
    const Case cases[] = {
        {"popup without visibility controller",
         [](Scene& s) {
             // The manager is present so that the visibility controller is the one thing missing.
             s.CreateObject("PopupManager").AddComponent<PopupManager>();
             engine::GameObject& o = engine::CreateUiObject(s, "Bare");
             o.AddComponent<FirstPopup>();
         },
         [] {
             // The act functions receive no scene, so the popup is reached through its static
             // instance. It still counts as shown although nothing can make it visible.
             FirstPopup::Instance()->Show();
             EXPECT_TRUE(FirstPopup::Instance()->isShown);
         },
         "has no CanvasVisibilityController"},
        {"popup without manager", [](Scene& s) { MakePopup<FirstPopup>(MakePopupParent(s), "First"); },
         [] { FirstPopup::Instance()->Show(); }, "found no PopupManager"},
        {"animator outside a popup",
         [](Scene& s) { engine::CreateUiObject(s, "Loose").AddComponent<PopupAnimator>(); }, [] {},
         "PopupAnimator on Loose found no popup"},
        {"close button outside a popup",
         [](Scene& s) {
             engine::GameObject& o = engine::CreateUiObject(s, "LooseClose");
             o.AddComponent<engine::Button>();
             o.AddComponent<PopupHider>();
         },
         [] {
             // The scene holds a single button, so index 0 is the right one; at() throws if there
             // is none.
             std::vector<engine::Button*> buttons;
             engine::Engine::Current().FindObjectsOfType(buttons);
             buttons.at(0)->onClick.Raise();
         },
         "PopupHider on LooseClose found no popup"},
        {"opener without its popup",
         [](Scene& s) {
             engine::GameObject& o = engine::CreateUiObject(s, "Opener");
             o.AddComponent<engine::Button>();
             o.AddComponent<PopupOpener<SecondPopup>>();
         },
         [] {
             std::vector<engine::Button*> buttons;
             engine::Engine::Current().FindObjectsOfType(buttons);
             buttons.at(0)->onClick.Raise();
         },
         "found no popup to open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh harness for every case, so an error logged by an earlier one cannot satisfy a
        // later check.
        Harness h;
        h.BuildScene(c.build);
        h.Step();
        c.act();
        // The log is read after both the first frame and the action, as the loose animator has an
        // empty action and must report without one.
        h.Step();
        EXPECT_TRUE(h.HasLog(engine::LogType::Error, c.expectedError));
    }
}
