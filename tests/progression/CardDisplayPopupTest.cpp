// The received-cards popup: cards received together open it once, cards received while it is open
// join it at once, and Done empties it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/backend/headless/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "interface/PopupManager.h"
#include "progression/CardCollectionManager.h"
#include "progression/CardDisplayPopup.h"
#include "progression/HeroCardItemDisplayer.h"
#include "progression/HeroCardSO.h"
#include "tests/common/ScopedDataDirectory.h"
#include "tests/interface/PopupTestSupport.h"

using namespace game;

namespace {

const engine::Template& CardView() {
    static const engine::Template templ{"CardView", [](engine::Transform* parent) -> engine::GameObject& {
        engine::GameObject& view = engine::CreateUiObject("CardView", parent);
        engine::GameObject& card = engine::CreateUiObject("Card", &view.transform());
        auto& displayer = view.AddComponent<HeroCardItemDisplayer>();
        displayer.cardItem = &card.transform();
        displayer.itemIcon = &card.AddComponent<engine::Image>();
        displayer.itemAmount = &engine::CreateUiObject("Amount", &card.transform()).AddComponent<engine::Text>();
        displayer.itemName = &engine::CreateUiObject("Name", &card.transform()).AddComponent<engine::Text>();
        return view;
    }};
    return templ;
}

class CardDisplayPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Archer", "Knight", "Druid"}) {
            HeroCardSO& card = cards.emplace_back();
            card.heroName = name;
            card.heroIcon = std::string("hero_") + name;
            card.totalCardAmount = {10};
        }
        h.BuildScene([this](engine::Scene& s) {
            s.CreateObject("Cards").AddComponent<CardCollectionManager>();
            engine::Transform& popups = gk::test::MakePopupParent(s);
            popups.gameObject().AddComponent<PopupManager>();
            popup = &gk::test::MakePopup<CardDisplayPopup>(popups, "CardDisplayPopup", [&](CardDisplayPopup& p) {
                engine::Transform& panel = gk::test::PanelOf(p);
                engine::CreateUiObject("Holder", &panel).AddComponent<engine::GridLayoutGroup>();
                engine::GameObject& done = engine::CreateUiObject("Done", &panel);
                done.AddComponent<engine::Image>();
                p.doneButton = &done.AddComponent<engine::Button>();
                p.zonePos = &engine::CreateUiObject("Zone", &panel).transform();
                p.cardItemDisplayerTemplate = &CardView();
            });
        });
        h.Step();
    }

    void Receive(HeroCardSO& card, int amount) { CardCollectionManager::Instance()->AddCard(amount, &card); }
    // What the presented cards say, in order: "name x amount".
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (engine::Transform* view : popup->cardHolder->transform().children()) {
            if (!view->gameObject().activeSelf()) continue;
            auto* displayer = view->gameObject().GetComponent<HeroCardItemDisplayer>();
            shown.push_back(displayer->itemName->text() + " " + displayer->itemAmount->text());
        }
        return shown;
    }

    gk::test::ScopedDataDirectory dir;
    engine::Harness h;
    std::vector<HeroCardSO> cards;  // filled before anything points into it
    CardDisplayPopup* popup = nullptr;
};

}  // namespace

TEST_F(CardDisplayPopupTest, CardsReceivedTogetherAreShownInOneOpening) {
    Receive(cards[0], 3);
    Receive(cards[1], 1);
    EXPECT_FALSE(popup->isShown);  // it opens in the next frame, with everything queued
    h.Step();
    ASSERT_TRUE(popup->isShown);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Archer x3", "Knight x1"}));
    // A repeated Show presents nothing twice.
    popup->Show();
    EXPECT_EQ(Shown().size(), 2u);
    // Each card lands in its own place of the grid, although the panel was popping in (scaled)
    // when they set off and the second view moved the layout after the first was made.
    h.StepSeconds(3.0);
    for (engine::Transform* view : popup->cardHolder->transform().children()) {
        const glm::vec3 card = view->GetChild(0)->position();
        EXPECT_NEAR(glm::distance(card, view->position()), 0.0f, 1e-3f) << view->gameObject().name();
    }
    EXPECT_NE(popup->cardHolder->transform().GetChild(0)->position(), popup->cardHolder->transform().GetChild(1)->position());

    popup->doneButton->onClick.Raise();
    EXPECT_FALSE(popup->isShown);
    EXPECT_TRUE(popup->heroCardItemsToShow.empty());
    h.Step();
    EXPECT_EQ(popup->cardHolder->transform().childCount(), 0);
    h.Step(5);
    EXPECT_FALSE(popup->isShown);  // nothing left to open it again
}

TEST_F(CardDisplayPopupTest, ACardReceivedWhileThePopupIsOpenJoinsIt) {
    Receive(cards[0], 2);
    h.Step();
    ASSERT_TRUE(popup->isShown);
    Receive(cards[2], 4);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Archer x2", "Druid x4"}));

    // After Done, the next card opens the popup on its own.
    popup->doneButton->onClick.Raise();
    h.Step();
    Receive(cards[1], 1);
    h.Step();
    ASSERT_TRUE(popup->isShown);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Knight x1"}));
}
