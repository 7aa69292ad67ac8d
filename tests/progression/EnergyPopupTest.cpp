// The energy popup and its pay-with-gems button: gains shown, the button's tappable state,
// buying with gems or an advertisement, and failed payments or advertisements.
#include <gtest/gtest.h>

#include "tests/progression/EnergyMenu.h"

using namespace game;
using namespace energy_test;

namespace {

class EnergyPopupTest : public EnergyMenuTest {
protected:
    void TapGemButton() { gemButton->exchangeButton->onClick.Raise(); }
    bool GemButtonTappable() const { return gemButton->exchangeButton->interactable(); }
    // Icon copies fly beside the counter's own four children (icon, count, plus label, opener).
    size_t FlyingIcons() const { return energy->gameObject().ChildCount() - 4; }
};

}  // namespace

TEST_F(EnergyPopupTest, TheOpenerShowsThePopupWithItsGainsAndPrice) {
    Open();
    ASSERT_FALSE(popup->isShown);
    opener->onClick.Raise();
    EXPECT_TRUE(popup->isShown);
    EXPECT_EQ(popup->adEnergyGainText->text(), "+10");
    EXPECT_EQ(popup->gemEnergyGainText->text(), "+20");
    EXPECT_EQ(gemButton->costText->text(), "x30");
    EXPECT_EQ(gemButton->resourceIcon->sprite(), "Gem_icon");
}

TEST_F(EnergyPopupTest, TheGemButtonIsTappableExactlyWhenTheBalanceCoversThePrice) {
    Open();
    const struct {
        int gems;
        bool tappable;
    } cases[] = {{0, false}, {29, false}, {30, true}, {31, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gems);
        gems->SetResource(c.gems);
        popup->Show();  // every Show refreshes the button
        EXPECT_EQ(GemButtonTappable(), c.tappable);
        popup->Hide();
    }
}

TEST_F(EnergyPopupTest, PayingWithGemsAddsEnergyAndKeepsThePopupOpen) {
    Open();
    int payments = 0;
    gemButton->ExchangeButtonPressedEvent.Subscribe([&] { ++payments; });
    popup->Show();
    TapGemButton();
    EXPECT_EQ(payments, 1);
    EXPECT_EQ(gems->GetResource(), 70);
    EXPECT_EQ(Energy(), 30);
    EXPECT_EQ(FlyingIcons(), 20u);  // one decorative icon per point
    EXPECT_TRUE(popup->isShown);

    // The icons only decorate: the balance does not move again when they arrive.
    h.StepSeconds(3);
    EXPECT_EQ(Energy(), 30);
    EXPECT_EQ(FlyingIcons(), 0u);
    EXPECT_EQ(engine::Preferences::GetInt(ENERGY_KEY), 30);
}

TEST_F(EnergyPopupTest, AFailedPaymentDoesNothing) {
    Open();
    int payments = 0;
    gemButton->ExchangeButtonPressedEvent.Subscribe([&] { ++payments; });
    popup->Show();
    ASSERT_TRUE(GemButtonTappable());
    // The balance drops while the popup is open: the button still looks tappable, the spend fails.
    gems->SetResource(29);
    TapGemButton();
    EXPECT_EQ(payments, 0);
    EXPECT_EQ(gems->GetResource(), 29);
    EXPECT_EQ(Energy(), 10);
    EXPECT_EQ(FlyingIcons(), 0u);
    EXPECT_FALSE(toast->isShown);
}

TEST_F(EnergyPopupTest, PayingDoesNotRefreshTheButtonUntilTheNextShow) {
    setup.gems = 30;
    Open();
    popup->Show();
    TapGemButton();
    EXPECT_EQ(gems->GetResource(), 0);
    EXPECT_TRUE(GemButtonTappable());
    popup->Hide();
    popup->Show();
    EXPECT_FALSE(GemButtonTappable());
}

TEST_F(EnergyPopupTest, AnAdvertisementGivesEnergyOnlyWhenWatched) {
    Open();
    popup->Show();
    // Without an ads layer in the scene a request succeeds at once.
    popup->adButton->onClick.Raise();
    EXPECT_EQ(Energy(), 20);
    EXPECT_FALSE(toast->isShown);

    popup->AfterRewarded(AdResult::Fail);
    EXPECT_EQ(Energy(), 20);
    EXPECT_TRUE(toast->isShown);
    EXPECT_EQ(toast->messageLabel->text(), "Error displaying ad. Wait a little bit, then try again please.");
    EXPECT_TRUE(popup->isShown);
    h.StepSeconds(2.9);
    EXPECT_TRUE(toast->isShown);
    h.StepSeconds(0.2);
    EXPECT_FALSE(toast->isShown);
}

TEST_F(EnergyPopupTest, TheAdsLayersAnswerDecides) {
    setup.withAds = true;
    const struct {
        AdResult result;
        int energy;
        bool toast;
    } cases[] = {{AdResult::Success, 20, false}, {AdResult::Fail, 10, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(AdResultName(c.result));
        StartOver();
        Open();
        ads->result = c.result;
        popup->Show();
        popup->adButton->onClick.Raise();
        EXPECT_EQ(ads->requests, 1);
        h.Step(2);  // the result is delivered on the main thread in a later frame
        EXPECT_EQ(Energy(), c.energy);
        EXPECT_EQ(toast->isShown, c.toast);
        EXPECT_TRUE(popup->isShown);
        ads->requests = 0;
    }
}
