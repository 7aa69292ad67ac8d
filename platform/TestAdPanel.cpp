// TestAdPanel: building the test advertisement, its real-time countdown and its close button.
#include "platform/TestAdPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/OverlayPanel.h"

namespace platform {

namespace {

// Shows a test advertisement as a card on an overlay root and reports to its owner once how it
// ended. Creation builds the card and starts the countdown; each frame then refreshes the text
// from unscaled time. Closing and destruction both lead to one finishing step, which tells the
// owner and removes the panel. A rewarded advertisement succeeds only if the reward was earned
// before closing, other kinds whenever they are closed.
constexpr glm::vec4 BACKDROP_COLOR{0.03f, 0.03f, 0.05f, 0.94f};
constexpr glm::vec4 CARD_COLOR{0.15f, 0.17f, 0.25f, 1.0f};
constexpr glm::vec4 TEXT_COLOR{0.97f, 0.97f, 1.0f, 1.0f};
constexpr glm::vec4 DIM_TEXT_COLOR{0.70f, 0.74f, 0.85f, 1.0f};
constexpr glm::vec4 CLOSE_COLOR{0.30f, 0.74f, 0.38f, 1.0f};
constexpr glm::vec2 CARD_SIZE{900.0f, 1100.0f};
constexpr glm::vec2 CLOSE_SIZE{420.0f, 150.0f};
// Frame times summed in double can fall a hair short of a whole second; this much counts as none.
constexpr double TIME_EPSILON = 1e-4;

// Holds the panel made last; a new one replaces it here without closing the earlier one.
engine::Ref<TestAdPanel>& CurrentPanel() {
    static engine::Ref<TestAdPanel> current;
    return current;
}

engine::Text& MakeText(engine::Transform& parent, const char* name, const std::string& text, int fontSize,
                       float y, glm::vec4 color, bool bold = false) {
    // The box is 840 units wide, which leaves 30 on either side of the card, and 1.6 times the
    // font size high: 102.4 for size 64. The height y counts from the card's centre.
    engine::GameObject& object =
        overlay::CreateRect(parent, name, {0.5f, 0.5f}, {CARD_SIZE.x - 60.0f, fontSize * 1.6f}, {0.0f, y});
    return overlay::AddLabel(object, text, fontSize, color, bold);
}

}  // namespace

TestAdPanel& TestAdPanel::Create(TestAdService& owner, AdKind kind, const std::string& placement,
                                 float countdownSeconds) {
    engine::GameObject& root = overlay::CreateRoot(OBJECT_NAME, SORTING_ORDER, BACKDROP_COLOR);
    engine::GameObject& card = overlay::CreateRect(root.transform(), "Card", {0.5f, 0.5f}, CARD_SIZE);
    card.AddComponent<engine::Image>().SetColor(CARD_COLOR);

    TestAdPanel& panel = root.AddComponent<TestAdPanel>();
    panel.owner_ = &owner;
    panel.kind_ = kind;
    panel.placement_ = placement;
    // Only rewarded advertisements count down; a negative time counts as none.
    panel.countdownSeconds_ = kind == AdKind::Rewarded ? std::max(0.0f, countdownSeconds) : 0.0f;
    // Unscaled time keeps the countdown running while the game's own time is paused or slowed.
    panel.startTime_ = engine::Time::unscaledTime();

    engine::Transform& cardTransform = card.transform();
    panel.titleText = &MakeText(cardTransform, "Title", TITLE, 64, 400.0f, TEXT_COLOR, true);
    MakeText(cardTransform, "Kind", std::string(AdKindName(kind)) + " advertisement", 40, 300.0f, DIM_TEXT_COLOR);
    panel.placementText = &MakeText(cardTransform, "Placement", placement, 48, 160.0f, TEXT_COLOR);
    panel.countdownText = &MakeText(cardTransform, "Countdown", "", 56, -60.0f, TEXT_COLOR, true);

    engine::GameObject& close = overlay::CreateRect(cardTransform, CLOSE_BUTTON_NAME, {0.5f, 0.5f}, CLOSE_SIZE, {0.0f, -400.0f});
    close.AddComponent<engine::Image>().SetColor(CLOSE_COLOR);
    panel.closeButton = &close.AddComponent<engine::Button>();
    panel.closeButton->onClick.Subscribe<&TestAdPanel::OnCloseClicked>(&panel);
    engine::GameObject& caption = engine::CreateUiObject("Label", &close.transform());
    engine::GetRectTransform(caption)->Stretch();
    overlay::AddLabel(caption, CLOSE_CAPTION, 52, TEXT_COLOR, true);

    // Needs the kind, the times and the countdown text set above; it fills the text before the
    // first update.
    panel.RefreshCountdown();
    CurrentPanel() = engine::Ref<TestAdPanel>(&panel);
    return panel;
}

TestAdPanel* TestAdPanel::Current() {
    TestAdPanel* panel = CurrentPanel().Get();
    // A finished panel may still exist until its destruction is carried out, so it is already
    // treated as gone.
    return panel && !panel->finished_ ? panel : nullptr;
}

// Leaves `out` untouched when no panel is showing.
bool TestAdPanel::FindCloseButtonRect(engine::Rect& out) {
    TestAdPanel* panel = Current();
    if (!panel) return false;
    out = panel->CloseButtonScreenRect();
    return true;
}

float TestAdPanel::remainingSeconds() const {
    const double left = countdownSeconds_ - (engine::Time::unscaledTime() - startTime_);
    // With 5 seconds started at 10.0, a clock of 14.99995 leaves 0.00005, which counts as zero.
    return left <= TIME_EPSILON ? 0.0f : static_cast<float>(left);
}

engine::Rect TestAdPanel::CloseButtonScreenRect() const {
    if (!closeButton) return {};
    // Brings the layout up to date first, so the rectangle is right even in the frame that created
    // the panel.
    engine::Canvas::ForceUpdateCanvases();
    return engine::GetRectTransform(closeButton->gameObject())->ScreenRect();
}

void TestAdPanel::OnUpdate() { RefreshCountdown(); }

void TestAdPanel::RefreshCountdown() {
    if (!countdownText) return;
    if (kind_ != AdKind::Rewarded) {
        // A shown value of 0 marks the text as written, so later frames do not set it again.
        if (shownSeconds_ != 0) countdownText->SetText("Close to continue");
        shownSeconds_ = 0;
        return;
    }
    // Rounds up, so 2.3 seconds left shows 3, and zero appears only when the time is over. The
    // tolerance keeps 3.00005 at 3 instead of jumping to 4.
    const int seconds = static_cast<int>(std::ceil(remainingSeconds() - TIME_EPSILON));
    // The text is touched only when the whole second changes, not every frame.
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    countdownText->SetText(seconds > 0 ? "Reward in " + std::to_string(seconds) : std::string("Reward earned"));
}

void TestAdPanel::Close() {
    // A second close, for instance another click before the object is gone, must not report again.
    if (finished_) return;
    RefreshCountdown();
    if (kind_ == AdKind::Rewarded && !rewardEarned()) Finish(false, "closed before the reward");
    else Finish(true, "closed");
}

void TestAdPanel::Finish(bool success, const char* reason) {
    // Set before the owner is called and the object destroyed, since both may come back here:
    // OnDestroy then does not finish a second time, and Current() no longer returns this panel
    // while the owner handles the result.
    finished_ = true;
    if (TestAdService* owner = owner_) {
        // Cleared before the call, so the owner is told at most once.
        owner_ = nullptr;
        owner->OnPanelFinished(success, reason);
    }
    // When finishing starts from the object's own destruction, a second request is not made.
    if (!gameObject().IsDestroyPending()) engine::Destroy(&gameObject());
}

void TestAdPanel::OnDestroy() {
    // Taken away before it was closed (the game tore the scene of survivors down): the service
    // must still answer.
    if (!finished_) Finish(false, "taken off the screen");
}

}  // namespace platform
