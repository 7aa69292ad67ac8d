// Button press feedback through real fingers: shrink while held, back on release, vibration and
// sound only for an interactable button.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Haptics.h"
#include "engine/backend/headless/Harness.h"
#include "engine/backend/headless/TouchScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiInputDispatcher.h"
#include "interface/ButtonInteraction.h"
#include "interface/GlobalAudioManager.h"
#include "tests/common/ScopedDataDirectory.h"

using namespace game;
using engine::Harness;
using engine::Scene;

namespace {

// Plays scripted fingers against a real canvas and checks how the button scales, vibrates and
// sounds. Build makes a scene with an input dispatcher, an audio manager and one button carrying
// ButtonInteraction, then runs a frame. A press and a release travel from the touch script through
// the dispatcher to the component, and the tests read the result from its target's scale, the
// haptic call record and the first audio player. Build has to run before the helpers, because they
// follow pointers that it fills.
constexpr glm::vec2 ON_BUTTON{540, 960};
constexpr glm::vec2 OFF_BUTTON{100, 100};

struct ButtonTest : ::testing::Test {
    gk::test::ScopedDataDirectory dir;
    Harness h;
    engine::TouchScript fingers{h};
    engine::Button* button = nullptr;
    ButtonInteraction* feedback = nullptr;
    GlobalAudioManager* audio = nullptr;

    // Replaces the whole scene and refills the pointers, so a pointer copied from an earlier Build
    // must not be used after another one.
    void Build(bool affectsParent = false) {
        engine::Screen::SetSize(1080, 1920);
        engine::Screen::SetSafeArea({});
        h.BuildScene([&](Scene& s) {
            s.CreateObject("EventSystem").AddComponent<engine::UiInputDispatcher>();
            audio = &s.CreateObject("Audio").AddComponent<GlobalAudioManager>();
            audio->maxAudioSources = 2;
            ClipConfig tap;
            tap.tag = ClipTag::UI_Tap;
            tap.clipName = "tap";
            tap.clipLength = 1;
            audio->clipConfigs = {tap};
            engine::GameObject& root = engine::CreateUiObject(s, "Canvas");
            root.AddComponent<engine::Canvas>().SetScaleMode(engine::CanvasScaleMode::ConstantPixelSize);
            engine::GameObject& holder = engine::CreateUiObject("Holder", &root.transform());
            engine::GameObject& o = engine::CreateUiObject("Button", &holder.transform());
            // The button sits at the centre of the 1080 by 1920 screen and covers x 390 to 690 and
            // y 885 to 1035. ON_BUTTON is its middle, and OFF_BUTTON lies well outside.
            engine::GetRectTransform(o)->SetSizeDelta({300, 150});
            o.AddComponent<engine::Image>();
            button = &o.AddComponent<engine::Button>();
            feedback = &o.AddComponent<ButtonInteraction>();
            feedback->affectsParent = affectsParent;
        });
        // One frame runs before a finger lands, so first-run work is done by then.
        h.Step();
    }
    float Scale() const { return feedback->target->localScale().x; }
    // Counts over the whole call record, not just the last frame, so a test with several cases has
    // to clear the record between them.
    int MediumVibrations() const {
        int n = 0;
        for (const engine::HapticCall& c : engine::Haptics::calls())
            if (c.kind == engine::HapticCallKind::Play && c.preset == engine::HapticPreset::MediumImpact) ++n;
        return n;
    }
    // Looking at player 0 is enough because the first sound of a fresh pool lands there.
    bool TapSounded() const { return audio->audioSources.at(0)->isPlaying(); }
};

}  // namespace

TEST_F(ButtonTest, ShrinksWhileHeldAndGivesFeedbackOnReleaseEvenPaused) {
    Build();
    // At time scale 0 an animation on scaled time would stand still, so reaching 0.95 within 10
    // frames shows that it runs on unscaled time.
    h.SetTimeScale(0);
    fingers.Press(0, ON_BUTTON).Step(10);
    EXPECT_FLOAT_EQ(Scale(), 0.95f);
    // Nothing vibrates at the press; the feedback belongs to the release.
    EXPECT_EQ(MediumVibrations(), 0);
    fingers.Release(0, ON_BUTTON).Step(10);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_EQ(MediumVibrations(), 1);
    EXPECT_TRUE(TapSounded());
}

TEST_F(ButtonTest, InteractableStateDecidesWhatHappens) {
    struct Case {
        const char* name;
        bool interactableAtPress;
        bool interactableAtRelease;
        glm::vec2 releaseAt;
        float heldScale;
        bool feedback;
    };
    // The state is looked at twice: at the press it decides the shrink, at the release it decides
    // vibration and sound. Lifting the finger away from the button still counts as a release with
    // feedback.
    const Case cases[] = {
        {"released off the button", true, true, OFF_BUTTON, 0.95f, true},
        {"never interactable", false, false, ON_BUTTON, 1.0f, false},
        {"disabled while held", true, false, ON_BUTTON, 0.95f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();  // a fresh scene for each case
        engine::Haptics::ClearCalls();
        button->SetInteractable(c.interactableAtPress);
        fingers.Press(0, ON_BUTTON).Step(10);
        EXPECT_FLOAT_EQ(Scale(), c.heldScale);
        button->SetInteractable(c.interactableAtRelease);
        fingers.Release(0, c.releaseAt).Step(10);
        EXPECT_FLOAT_EQ(Scale(), 1.0f);  // never left shrunk
        EXPECT_EQ(MediumVibrations(), c.feedback ? 1 : 0);
        EXPECT_EQ(TapSounded(), c.feedback);
    }
}

TEST_F(ButtonTest, AffectsParentAnimatesTheParent) {
    Build(true);
    // The target becomes the Holder's rect, so Scale() reads the parent in this test. The button's
    // own local scale stays 1, and it looks smaller only through its parent.
    EXPECT_EQ(feedback->target.Get(), engine::GetRectTransform(*button->gameObject().ParentObject()));
    fingers.Press(0, ON_BUTTON).Step(10);
    EXPECT_FLOAT_EQ(Scale(), 0.95f);
    EXPECT_FLOAT_EQ(button->transform().localScale().x, 1.0f);
}

TEST_F(ButtonTest, DestroyedMidPressLeavesNoTween) {
    Build();
    fingers.Press(0, ON_BUTTON).Step(2);
    // Taken before Destroy, since the component cannot be asked for it afterwards. The rect
    // belongs to the button object, which stays in the scene.
    engine::RectTransform* target = feedback->target.Get();
    engine::Destroy(feedback);
    h.Step();
    EXPECT_EQ(h.engine().tweens().ActiveCount(target), 0);
}
