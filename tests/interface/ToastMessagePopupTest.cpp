// Toast messages: real-time display, replacement by a newer message, zero-length prompts.
#include <gtest/gtest.h>

#include "engine/backend/headless/Harness.h"
#include "engine/ui/Text.h"
#include "interface/PopupManager.h"
#include "interface/ToastMessagePopup.h"
#include "tests/interface/PopupTestSupport.h"

using namespace game;
using engine::Harness;
using engine::Scene;

namespace {
// Checks how a toast shows text, takes a newer message and hides again, on a headless scene. SetUp
// builds a PopupManager and one toast with a label, subscribes a counter to PopupHiddenEvent, then
// steps one frame before a test begins. The tests call ShowMessage, step the harness, and read
// isShown, the label text, the hide count or the sibling index.
struct ToastTest : ::testing::Test {
    Harness h;
    ToastMessagePopup* toast = nullptr;
    engine::Text* label = nullptr;
    int hiddenEvents = 0;

    void SetUp() override {
        h.BuildScene([&](Scene& s) {
            s.CreateObject("PopupManager").AddComponent<PopupManager>();
            auto withLabel = [&](ToastMessagePopup& t) {
                label = &engine::CreateUiObject("Label", &t.transform()).AddComponent<engine::Text>();
                t.messageLabel = label;
            };
            toast = &gk::test::MakePopup<ToastMessagePopup>(gk::test::MakePopupParent(s), "Toast", withLabel);
        });
        toast->PopupHiddenEvent.Subscribe([this] { ++hiddenEvents; });
        h.Step();
    }
};
}  // namespace

TEST_F(ToastTest, NewerMessageGetsItsFullDurationWhilePaused) {
    h.SetTimeScale(0);
    toast->ShowMessage("First", 3);
    h.StepSeconds(1.0, 0.05);
    // The new message restarts the countdown: shown at 1.0 s for 3 s, it ends at 4.0 s. The checks
    // fall on both sides, at 3.9 s and 4.1 s, with time scale 0 throughout.
    toast->ShowMessage("Second", 3);
    EXPECT_EQ(label->text(), "Second");
    h.StepSeconds(2.9, 0.05);  // 3.9 s after the first message: it would have ended at 3 s
    EXPECT_TRUE(toast->isShown);
    EXPECT_EQ(hiddenEvents, 0);
    EXPECT_TRUE(toast->routine.IsRunning());
    h.StepSeconds(0.2, 0.05);
    EXPECT_FALSE(toast->isShown);
    EXPECT_EQ(hiddenEvents, 1);
    EXPECT_FALSE(toast->routine.IsRunning());
}

TEST_F(ToastTest, ZeroDurationHidesOnTheNextFrame) {
    toast->ShowMessage("Tap the hero", 9999);
    h.StepSeconds(5.0);
    ASSERT_TRUE(toast->isShown);
    toast->ShowMessage(label->text(), 0);
    EXPECT_TRUE(toast->isShown);
    h.Step();
    EXPECT_FALSE(toast->isShown);
    EXPECT_EQ(label->text(), "Tap the hero");
}

TEST_F(ToastTest, ShownInFrontOfOtherPopups) {
    engine::GameObject& other = engine::CreateUiObject("Other", toast->transform().parent());
    ASSERT_EQ(other.transform().GetSiblingIndex(), 1);
    toast->ShowMessage("Not enough gold", 3);
    // ShowMessage moves the toast from index 0 to the last place, past "Other".
    EXPECT_EQ(toast->transform().GetSiblingIndex(), 1);
}
