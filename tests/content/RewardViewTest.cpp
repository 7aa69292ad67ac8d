// Reward views in a reward list: a hero-card item shows as the hero's card (name, icon, colour and
// "x" with the amount), anything else as the plain tile; a view follows every item shown in it,
// also one filled while its list was hidden.
#include <gtest/gtest.h>

#include <string>

#include "content/kit/HeroCardView.h"
#include "content/kit/RewardView.h"
#include "engine/GameObject.h"
#include "engine/backend/headless/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "heroes/HeroStatSO.h"
#include "progression/HeroCardItemSO.h"
#include "progression/HeroCardSO.h"
#include "progression/ItemLister.h"
#include "progression/ResourceItemSO.h"

using namespace game;

namespace {

// A reward list like the popups' under a canvas, with one hero card and one currency to give.
struct RewardList {
    engine::Harness h;
    ItemLister* lister = nullptr;
    engine::GameObject* row = nullptr;

    HeroStatSO stat;
    HeroCardSO card;
    HeroCardItemSO cardItem;
    ResourceItemSO gem;

    RewardList() {
        stat.heroColor = {0.2f, 0.6f, 0.9f, 1.0f};
        card.heroName = "Archer";
        card.heroIcon = "hero_archer";
        card.statSO = &stat;
        cardItem.heroCardSO = &card;
        gem.itemIcon = "gem";
        h.BuildScene([&](engine::Scene& s) {
            auto& canvas = engine::CreateUiObject(s, "Canvas");
            canvas.AddComponent<engine::Canvas>();
            row = &engine::CreateUiObject(s, "Rewards", &canvas.transform());
            row->AddComponent<engine::HorizontalLayoutGroup>();
            lister = &row->AddComponent<ItemLister>();
            lister->itemHolder = &row->transform();
            lister->itemDisplayerTemplate = &RewardViewTemplate();
        });
    }

    RewardView& View(size_t i) const {
        ItemDisplayer* displayer = lister->displayedItems.at(i).Get();
        EXPECT_NE(displayer, nullptr);
        return *displayer->gameObject().GetComponent<RewardView>();
    }
};

// What a view shows: the card's parts when its card is up, the tile's when the tile is.
struct Shown {
    bool card = false;
    bool tile = false;
    std::string name;
    std::string icon;
    std::string amount;
};

Shown Read(const RewardView& view) {
    Shown s;
    const HeroCardView& card = *view.heroCard;
    s.card = card.gameObject().activeInHierarchy();
    s.tile = view.tile->activeInHierarchy();
    if (s.card) {
        s.name = card.nameText->text();
        s.icon = card.icon->sprite();
        s.amount = card.captionText->text();
    } else {
        s.icon = view.displayer->itemIcon->sprite();
        s.amount = view.displayer->itemAmount->text();
    }
    return s;
}

void ExpectShown(const RewardView& view, const Shown& want) {
    const Shown got = Read(view);
    EXPECT_EQ(got.card, want.card);
    EXPECT_EQ(got.tile, want.tile);
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.icon, want.icon);
    EXPECT_EQ(got.amount, want.amount);
}

}  // namespace

TEST(RewardView, AHeroCardShowsAsTheHerosCardAndACurrencyAsItsTile) {
    RewardList list;
    list.lister->AddItem({&list.cardItem, 1});
    list.lister->AddItem({&list.gem, 5});
    list.h.Step(1);
    ASSERT_EQ(list.lister->displayedItems.size(), 2u);
    ExpectShown(list.View(0), {true, false, "Archer", "hero_archer", "x1"});
    EXPECT_EQ(list.View(0).heroCard->frame->color(), list.stat.heroColor);
    ExpectShown(list.View(1), {false, true, "", "gem", "5"});

    // More of the same card is counted on its card.
    list.lister->AddItem({&list.cardItem, 2});
    ExpectShown(list.View(0), {true, false, "Archer", "hero_archer", "x3"});
}

TEST(RewardView, AViewShowsWhateverItIsRefilledWith) {
    RewardList list;
    list.lister->AddItem({&list.gem, 5});
    RewardView& view = list.View(0);
    struct Case {
        const char* what;
        Item item;
        Shown want;
    };
    for (const Case& c : {Case{"card", {&list.cardItem, 2}, {true, false, "Archer", "hero_archer", "x2"}},
                          Case{"currency", {&list.gem, 7}, {false, true, "", "gem", "7"}},
                          Case{"card again", {&list.cardItem, 1}, {true, false, "Archer", "hero_archer", "x1"}}}) {
        SCOPED_TRACE(c.what);
        view.displayer->DisplayItem(c.item);
        ExpectShown(view, c.want);
    }
}

// The popups' lists are filled while the popup may still be hidden: the views' own set-up waits
// for the first showing, after the list filled them.
TEST(RewardView, AListFilledWhileHiddenShowsTheCardOnceShown) {
    RewardList list;
    list.row->SetActive(false);
    list.lister->AddItem({&list.cardItem, 1});
    list.lister->AddItem({&list.gem, 5});
    list.row->SetActive(true);
    list.h.Step(1);
    ExpectShown(list.View(0), {true, false, "Archer", "hero_archer", "x1"});
    ExpectShown(list.View(1), {false, true, "", "gem", "5"});
}
