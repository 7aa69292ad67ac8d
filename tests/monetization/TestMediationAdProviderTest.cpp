// The game's current provider end to end: requests shown as the on-screen test advertisement,
// closed with a finger, answered from the service's worker thread and delivered on the main thread.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/backend/headless/Harness.h"
#include "engine/backend/headless/TouchScript.h"
#include "monetization/AdsManager.h"
#include "monetization/TestMediationAdProvider.h"
#include "platform/TestAdPanel.h"

using namespace game;
using platform::TestAdMode;
using platform::TestAdPanel;

namespace {

// Drives the manager and the test mediation provider together, from a request through the
// on-screen panel to the delivered result. Build sets the screen size and puts both components on
// one object, Request stores the result and its thread, TapClose presses the panel's close button,
// and WaitForResult steps frames until the answer is in. Build must come first, and TapClose needs
// a panel on screen.
class TestMediationAdProviderTest : public ::testing::Test {
protected:
    engine::Harness harness;
    // Declared after harness because it is built from it, and members are initialised in
    // declaration order.
    engine::TouchScript fingers{harness};
    TestMediationAdProvider* provider = nullptr;
    std::optional<AdResult> result;
    std::thread::id resultThread;

    void Build(platform::TestAdSettings settings) {
        engine::Screen::SetSize(1080, 1920);
        harness.BuildScene([&](engine::Scene& scene) {
            engine::GameObject& object = scene.CreateObject("Ads");
            provider = &object.AddComponent<TestMediationAdProvider>();
            provider->settings = settings;
            object.AddComponent<AdsManager>();
        });
    }
    void Request(AdType kind) {
        AdsManager::ShowAd({kind, "revive"}, [this](AdResult r) {
            result = r;
            resultThread = std::this_thread::get_id();
        });
    }
    // Steps frames until the result is delivered, for at most a few seconds of waiting.
    bool WaitForResult() {
        // The answer comes from a worker thread in real time, which stepping frames does not
        // advance. The loop therefore checks a real clock and sleeps briefly between frames, and
        // gives up after 10 s instead of hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!result) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            harness.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void TapClose() {
        engine::Rect rect;
        // A failed ASSERT leaves only this function; the calling test carries on and fails at its
        // own checks.
        ASSERT_TRUE(TestAdPanel::FindCloseButtonRect(rect));
        fingers.Tap(rect.center());
    }
};

}  // namespace

TEST_F(TestMediationAdProviderTest, TheAdvertisementOnScreenDecidesTheResultDeliveredOnTheMainThread) {
    struct Case {
        const char* name;
        AdType kind;
        double secondsBeforeClose;  // the countdown is 1 s
        AdResult expected;
    };
    const Case cases[] = {
        {"rewarded watched to the end", AdType::Rewarded, 1.0, AdResult::Success},
        {"rewarded closed early", AdType::Rewarded, 0.2, AdResult::Fail},
        {"interstitial", AdType::Interstitial, 0.0, AdResult::Success},
    };
    Build({TestAdMode::Fill, 1.0f, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A result left from the case before would make WaitForResult return at once.
        result.reset();
        Request(c.kind);
        ASSERT_NE(TestAdPanel::Current(), nullptr);
        EXPECT_EQ(TestAdPanel::Current()->placement(), "revive");
        harness.StepSeconds(c.secondsBeforeClose);
        // Even after the full 1 s countdown there is no result: it takes the tap on the close
        // button to produce one.
        EXPECT_FALSE(result.has_value());
        TapClose();
        ASSERT_TRUE(WaitForResult());
        EXPECT_EQ(*result, c.expected);
        EXPECT_EQ(resultThread, std::this_thread::get_id());
        EXPECT_FALSE(AdsManager::Instance()->GetAdHandler(c.kind)->prepared);
    }
}

TEST_F(TestMediationAdProviderTest, NoFillFailsWithoutAnAdvertisement) {
    Build({TestAdMode::NoFill, 1.0f, 0});
    Request(AdType::Rewarded);
    EXPECT_EQ(TestAdPanel::Current(), nullptr);
    // With no panel to close, the failure still arrives through the normal delivery, so frames
    // have to be stepped for it.
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(*result, AdResult::Fail);
}

TEST_F(TestMediationAdProviderTest, TheProviderGoesAwayCleanlyWithAnAdvertisementOnScreenOrAnAnswerPending) {
    // The third setting delays answers by 60000 ms. The closed interstitial is thus still waiting
    // while the rewarded one, which has its own slot, is on screen.
    Build({TestAdMode::Fill, 1.0f, 60000});
    Request(AdType::Interstitial);  // answered, but only in a minute
    TapClose();
    Request(AdType::Rewarded);      // on screen
    ASSERT_NE(TestAdPanel::Current(), nullptr);
    // Removes provider and manager together. The panel must disappear with them, and neither open
    // request may call back afterwards.
    engine::Destroy(&provider->gameObject());
    harness.Step(3);
    EXPECT_EQ(TestAdPanel::Current(), nullptr);
    EXPECT_EQ(AdsManager::Instance(), nullptr);
    EXPECT_FALSE(result.has_value());
}

TEST_F(TestMediationAdProviderTest, BannerRequestsAreLogged) {
    Build({});
    AdsManager::SetBanner(false);
    EXPECT_TRUE(harness.HasLog("Test mediation banner is set as: False"));
}
