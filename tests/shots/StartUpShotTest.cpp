// The first launch in a window: the bootstrap loading bar stands at the consent step under the
// consent layer; a tap on "Accept all" lets the start-up go on to the menu, and the answer is kept
// for the next launch.
#include <gtest/gtest.h>

#include "content/scenes/BootstrapScene.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/TestConsentLayer.h"
#include "sdk/Beacon.h"
#include "engine/backend/headless/TouchScript.h"
#include "tests/shots/PosedGame.h"

using namespace game;
using gk::test::Pixels;
using gk::test::PosedGame;

namespace {

// Headless is how the harness runs; a window shows the consent layer instead of answering alone.
struct WindowedRun {
    WindowedRun() { engine::Application::SetHeadless(false); }
    ~WindowedRun() { engine::Application::SetHeadless(true); }
};

}  // namespace

TEST_F(PosedGame, FirstLaunchConsentLayer) {
    WindowedRun windowed;
    h().engine().LoadSceneNow(BOOTSTRAP_SCENE);
    for (int i = 0; i < 600 && !platform::TestConsentLayer::Current(); ++i) h().Step();
    ASSERT_NE(platform::TestConsentLayer::Current(), nullptr) << "the consent layer did not come";
    h().Step(SETTLE_FRAMES);
    // The pipeline waits for the player: the bar stays at the consent step.
    ASSERT_EQ(h().engine().activeScene().buildIndex(), BOOTSTRAP_SCENE);
    engine::GameObject* caption = h().engine().activeScene().FindObject("LoadingCaption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetComponent<engine::Text>()->text(), "Privacy - GDPR - Start");
    const Pixels frame = Shoot("first-launch-consent");
    engine::Rect accept;
    ASSERT_TRUE(platform::TestConsentLayer::FindButtonRect(platform::TestConsentAnswer::AcceptAll, accept));
    EXPECT_GT(frame.DistinctColors(accept), 2) << "the accept button is drawn";

    engine::TouchScript(h()).Tap(accept.center());
    // The start-up goes on behind the bar.
    h().Step(60);
    ASSERT_EQ(h().engine().activeScene().buildIndex(), BOOTSTRAP_SCENE);
    EXPECT_EQ(platform::TestConsentLayer::Current(), nullptr);
    EXPECT_NE(caption->GetComponent<engine::Text>()->text(), "Privacy - GDPR - Start");
    const Pixels loading = Shoot("bootstrap-loading");
    EXPECT_GT(loading.DistinctColors(engine::GetRectTransform(*caption)->ScreenRect()), 1) << "the caption is drawn";
    for (int i = 0; i < 900 && h().engine().activeScene().buildIndex() != MENU_SCENE; ++i) h().Step();
    EXPECT_EQ(h().engine().activeScene().buildIndex(), MENU_SCENE);
    EXPECT_EQ(platform::TestConsentLayer::Current(), nullptr);
    EXPECT_EQ(game->ErrorLogs(), "");
}
