// The on-screen test advertisement of TestAdService: a full-screen panel on a canvas of its own in
// front of the game, with a title, the placement, a countdown and a close button.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Screen.h"
#include "platform/TestAdService.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace platform {

// Lives in the scene that survives loads, so a scene change under the advertisement does not take
// it away; if it is destroyed some other way before it was closed, its service answers Fail. The
// full-screen backdrop takes every touch, so nothing under it reacts. Objects are found by name:
// the root "TestAdPanel" and its child "CloseButton".
class TestAdPanel : public engine::Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "TestAdPanel";
    static constexpr const char* CLOSE_BUTTON_NAME = "CloseButton";
    static constexpr const char* TITLE = "Test advertisement";
    static constexpr const char* CLOSE_CAPTION = "Close";
    static constexpr int SORTING_ORDER = 30000;  // in front of every game canvas

    // Builds the panel for `owner` (main thread). The countdown starts now, on the engine's real time
    // (the real clock in the window, the stepped frames headless), which runs on while the game is paused.
    static TestAdPanel& Create(TestAdService& owner, AdKind kind, const std::string& placement, float countdownSeconds);
    // The test advertisement on screen, or nullptr.
    static TestAdPanel* Current();
    // The close button of the advertisement on screen in screen pixels (for the autoplay bot and
    // tests, which tap it with injected fingers); false when none is up.
    static bool FindCloseButtonRect(engine::Rect& out);

    AdKind kind() const { return kind_; }
    const std::string& placement() const { return placement_; }
    // Real seconds left before a rewarded advertisement earns its reward (0 for an interstitial).
    float remainingSeconds() const;
    bool rewardEarned() const { return kind_ == AdKind::Rewarded && remainingSeconds() <= 0.0f; }
    // The close button's rectangle in screen pixels, with the canvases placed for this screen.
    engine::Rect CloseButtonScreenRect() const;
    // What the close button does: a rewarded advertisement succeeds only once its countdown is over.
    void Close();

    engine::Text* titleText = nullptr;
    engine::Text* placementText = nullptr;
    engine::Text* countdownText = nullptr;
    engine::Button* closeButton = nullptr;

    void OnUpdate() override;
    void OnDestroy() override;

private:
    friend class TestAdService;
    void OnCloseClicked() { Close(); }
    void RefreshCountdown();
    void Finish(bool success, const char* reason);
    // The service is going away: nothing is reported to it any more.
    void Detach() { owner_ = nullptr; }

    TestAdService* owner_ = nullptr;
    AdKind kind_ = AdKind::Rewarded;
    std::string placement_;
    float countdownSeconds_ = 0.0f;
    double startTime_ = 0.0;
    int shownSeconds_ = -1;  // the number the countdown text shows, to rewrite it only on change
    bool finished_ = false;
};

}  // namespace platform
