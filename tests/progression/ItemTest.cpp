// Items: what each kind grants and returns, the decorative spray of currency items outside a
// battle, reward lists that merge equal items, and the received-card view.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "battle/WaveManager.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/Tween.h"
#include "engine/backend/headless/Harness.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "interface/CameraManager.h"
#include "progression/CardCollectionManager.h"
#include "progression/HeroCardItemDisplayer.h"
#include "progression/HeroCardItemSO.h"
#include "progression/HeroCardSO.h"
#include "progression/ItemDisplayer.h"
#include "progression/ItemLister.h"
#include "progression/RandomHeroCardItemSO.h"
#include "progression/ResourceItemSO.h"
#include "progression/ResourceManager.h"
#include "tests/common/ScopedDataDirectory.h"

using namespace game;
using engine::Harness;
using engine::Scene;

namespace {

// Items are granted here through AddToInventory, which passes the gain on to a currency counter or
// a hero card and returns the item and amount really given. The tests compare that return value
// with the change in the balance or the card, since the two must agree even when nothing could be
// granted. The later tests cover the showing side: a list that turns items into views, and a card
// view whose animation is checked at chosen times. The fixture's harness runs the scenes, and
// stepping it moves time on for the animations.
const glm::vec4 GREEN{0, 1, 0, 1};
const ResourceType ALL_CURRENCIES[] = {ResourceType::Gold, ResourceType::Gem, ResourceType::Energy};

// A scene with a camera and one counter per currency; a battle scene also has a wave manager.
struct CurrencyScene {
    ResourceManager* manager = nullptr;

    // Builds the same currency interface for both cases, so the wave manager is the one difference
    // between a menu and a battle.
    static CurrencyScene Build(Harness& h, bool battle) {
        CurrencyScene c;
        h.BuildScene([&](Scene& s) {
            auto& cam = s.CreateObject("Camera");
            cam.transform().SetPosition({0, 0, -10});
            cam.AddComponent<CameraManager>().mainCam = &cam.AddComponent<engine::Camera>();
            if (battle) s.CreateObject("Waves").AddComponent<WaveManager>();
            auto& root = engine::CreateUiObject(s, "Resources");
            root.AddComponent<engine::Canvas>();
            c.manager = &root.AddComponent<ResourceManager>();
            for (ResourceType type : ALL_CURRENCIES) {
                const std::string name = ResourceTypeName(type);
                // The counter gets the icon, the count and the plus label as direct children,
                // while the amount label sits under the icon. IconCopies subtracts exactly these
                // three, so another child added here would be counted as a flying icon.
                auto& counter = engine::CreateUiObject(s, name + "Counter", &root.transform());
                auto& icon = engine::CreateUiObject(s, name + "Icon", &counter.transform());
                icon.AddComponent<engine::Image>().SetSprite(name + "_icon");
                engine::CreateUiObject(s, "Amount", &icon.transform()).AddComponent<engine::Text>();
                auto& count = engine::CreateUiObject(s, "Count", &counter.transform()).AddComponent<engine::Text>();
                auto& plus = engine::CreateUiObject(s, "Plus", &counter.transform()).AddComponent<engine::Text>();
                auto& controller = counter.AddComponent<ResourceController>();
                controller.resourceType = type;
                controller.startingCount = 10;
                controller.resourceIcon = engine::GetRectTransform(icon);
                controller.resourceCountText = &count;
                controller.addedResourceCountText = &plus;
            }
        });
        // The counters get a frame to start up before their balances are read.
        h.Step();
        return c;
    }
};

// Icon copies live beside the icon, after the icon, the count and the plus label.
int IconCopies(const ResourceController& c) { return static_cast<int>(c.resourceIcon->parent()->childCount()) - 3; }

// One requirement entry is enough, as these tests look at unlocking and fragment counts and never
// level a card up.
HeroCardSO MakeCard(const std::string& name) {
    HeroCardSO card;
    card.heroName = name;
    card.heroIcon = name + "_icon";
    card.totalCardAmount = {10};
    return card;
}

// Members are destroyed in reverse order, so the harness goes first and the data directory is
// still there while the harness shuts down.
struct ItemTest : ::testing::Test {
    gk::test::ScopedDataDirectory dir;
    Harness h;
};

}  // namespace

TEST_F(ItemTest, CurrencyItemsSprayIconsOnlyOutsideABattle) {
    for (bool battle : {false, true}) {
        CurrencyScene scene = CurrencyScene::Build(h, battle);
        for (ResourceType type : ALL_CURRENCIES) {
            SCOPED_TRACE(ResourceTypeName(type) + (battle ? " in a battle" : " in the menu"));
            ResourceItemSO item;
            item.resourceType = type;
            ResourceController& counter = *scene.manager->GetResource(type);
            // The gain is measured against the balance read just before it, so the check holds
            // whatever an earlier round or scene has left.
            const int before = counter.GetResource();

            const Item given = item.AddToInventory(7);
            EXPECT_EQ(given.itemSO, &item);
            EXPECT_EQ(given.amount, 7);
            EXPECT_EQ(counter.GetResource(), before + 7);  // at once, with the counter's flash
            EXPECT_EQ(counter.resourceCountText->color(), GREEN);
            // The number of icons does not follow the amount: 7 points still send out 50 copies.
            // They are counted before any time passes, so none has arrived yet.
            EXPECT_EQ(IconCopies(counter), battle ? 0 : 50);  // the whole spray, outside a battle only

            // By now the copies have landed and been removed. Reading the balance again shows that
            // their landing did not add the 7 a second time.
            h.StepSeconds(3.0);
            EXPECT_EQ(IconCopies(counter), 0);
            EXPECT_EQ(counter.GetResource(), before + 7);  // the icons are decoration only
        }
    }
}

// The manager exists but has no counter for gems. The returned item still names what was asked
// for, while the amount drops from 5 to 0, so a caller that shows the result does not announce a
// gain that never happened.
TEST_F(ItemTest, CurrencyMissingFromTheSceneGivesNothing) {
    h.BuildScene([](Scene& s) { s.CreateObject("Resources").AddComponent<ResourceManager>(); });
    ResourceItemSO item;
    item.resourceType = ResourceType::Gem;
    const Item given = item.AddToInventory(5);
    EXPECT_EQ(given.itemSO, &item);
    EXPECT_EQ(given.amount, 0);
    EXPECT_TRUE(h.HasLog(engine::LogType::Error, "No Gem controller"));
}

TEST_F(ItemTest, CardItemGivesItsCardThroughTheCollection) {
    h.BuildScene([](Scene& s) { s.CreateObject("Cards").AddComponent<CardCollectionManager>(); });
    HeroCardSO card = MakeCard("Knight");
    HeroCardItemSO item;
    item.heroCardSO = &card;
    int added = 0;
    // The item finds the manager through the same static instance, so subscribing here catches the
    // event raised by the call below.
    CardCollectionManager::Instance()->CardAddedEvent.Subscribe([&] { ++added; });

    const Item given = item.AddToInventory(6);
    EXPECT_EQ(given.itemSO, &item);
    EXPECT_EQ(given.amount, 6);
    EXPECT_TRUE(card.GetUnlockState());
    EXPECT_EQ(card.GetCurrentCardAmount(), 6);
    EXPECT_EQ(added, 1);
}

// The returned item must be the entry that was drawn, not the random item itself, so that whoever
// shows the reward can show the real card.
TEST_F(ItemTest, RandomCardItemReturnsTheCardDrawn) {
    h.BuildScene([](Scene& s) { s.CreateObject("Cards").AddComponent<CardCollectionManager>(); });
    HeroCardSO cards[] = {MakeCard("Knight"), MakeCard("Mage"), MakeCard("Archer")};
    HeroCardItemSO entries[3];
    RandomHeroCardItemSO random;
    for (int i = 0; i < 3; ++i) {
        entries[i].heroCardSO = &cards[i];
        random.heroCardItems.push_back(&entries[i]);
    }
    // A fixed seed makes the draws the same on each run. Thirty draws from three entries leave
    // ample room for all three to turn up.
    engine::Random::Seed(42);
    std::set<const ItemSO*> drawn;
    for (int draw = 0; draw < 30; ++draw) {
        int before[3];
        // Taking all the counts before a draw lets the loop below prove both halves: the drawn
        // card gains 2 and the other two gain 0.
        for (int i = 0; i < 3; ++i) before[i] = cards[i].GetCurrentCardAmount();
        const Item given = random.AddToInventory(2);
        EXPECT_EQ(given.amount, 2);
        drawn.insert(given.itemSO);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(cards[i].GetCurrentCardAmount() - before[i], given.itemSO == &entries[i] ? 2 : 0) << "draw " << draw;
    }
    EXPECT_EQ(drawn, (std::set<const ItemSO*>{&entries[0], &entries[1], &entries[2]}));

    // With nothing to draw from, the item returns itself with an amount of 0 instead of picking
    // from an empty list.
    RandomHeroCardItemSO empty;
    const Item nothing = empty.AddToInventory(2);
    EXPECT_EQ(nothing.itemSO, &empty);
    EXPECT_EQ(nothing.amount, 0);
}

namespace {

// A reward list under a grid, with a view template like the popups'.
struct ListScene {
    // The lister keeps the address of the view template stored in this struct. The struct must
    // therefore stay where it is once built, which is why Build fills in an existing object
    // instead of returning a new one.
    ItemLister* lister = nullptr;
    engine::Transform* holder = nullptr;
    // The factory runs for each view the lister needs. It wires the background, icon and amount
    // into the displayer before returning the root, so the view can be filled in as soon as it
    // exists.
    engine::Template view{"ItemView", [](engine::Transform* parent) -> engine::GameObject& {
                              auto& root = engine::CreateUiObject("ItemView", parent);
                              auto& bg = engine::CreateUiObject("Bg", &root.transform()).AddComponent<engine::Image>();
                              auto& icon = engine::CreateUiObject("Icon", &root.transform()).AddComponent<engine::Image>();
                              auto& amount = engine::CreateUiObject("Amount", &root.transform()).AddComponent<engine::Text>();
                              auto& displayer = root.AddComponent<ItemDisplayer>();
                              displayer.itemBg = &bg;
                              displayer.itemIcon = &icon;
                              displayer.itemAmount = &amount;
                              return root;
                          }};

    void Build(Harness& h) {
        h.BuildScene([&](Scene& s) {
            auto& root = engine::CreateUiObject(s, "Rewards");
            root.AddComponent<engine::Canvas>();
            auto& grid = engine::CreateUiObject(s, "Grid", &root.transform());
            grid.AddComponent<engine::GridLayoutGroup>();
            holder = &grid.transform();
            lister = &root.AddComponent<ItemLister>();
            lister->itemHolder = holder;
            lister->itemDisplayerTemplate = &view;
        });
    }

    // Reads the texts on the labels rather than the stored amounts, in list order, so a view whose
    // number changed without its label being updated would show up here.
    std::vector<std::string> Amounts() const {
        std::vector<std::string> out;
        for (const auto& view : lister->displayedItems) out.push_back(view->itemAmount->text());
        return out;
    }
};

// The icon and background names derive from the item's name, so "Gem" gives "Gem_icon" and
// "Gem_bg", and a view filled from the wrong item is easy to spot.
ResourceItemSO MakeCurrencyItem(const std::string& name) {
    ResourceItemSO item;
    item.itemName = name;
    item.itemIcon = name + "_icon";
    item.itemBg = name + "_bg";
    return item;
}

}  // namespace

TEST_F(ItemTest, ListerMergesViewsOfTheSameItem) {
    ListScene scene;
    scene.Build(h);
    ResourceItemSO gold = MakeCurrencyItem("Gold");
    ResourceItemSO gem = MakeCurrencyItem("Gem");

    // The second gold entry finds the view made by the first and raises it from 5 to 12. Gold
    // keeps its place at the front, and no third view is made.
    scene.lister->AddItem({&gold, 5});
    scene.lister->AddItem({&gem, 3});
    scene.lister->AddItem({&gold, 7});
    EXPECT_EQ(scene.Amounts(), (std::vector<std::string>{"12", "3"}));
    EXPECT_EQ(scene.lister->displayedItems[0]->displayedItem.amount, 12);
    EXPECT_EQ(scene.holder->childCount(), 2u);
    EXPECT_EQ(scene.lister->displayedItems[1]->itemIcon->sprite(), "Gem_icon");
    EXPECT_EQ(scene.lister->displayedItems[1]->itemBg->sprite(), "Gem_bg");

    // The sum of 12 and INT_MAX would overflow, so the merged amount stops at INT_MAX.
    scene.lister->AddItem({&gold, INT_MAX});
    EXPECT_EQ(scene.lister->displayedItems[0]->displayedItem.amount, INT_MAX);

    // A new list replaces the old views and keeps its entries apart.
    scene.lister->DisplayItems({{&gold, 1}, {&gold, 2}});
    EXPECT_EQ(scene.Amounts(), (std::vector<std::string>{"1", "2"}));
    // The children are counted after a frame, by which time the two replaced views have left the
    // grid. The list of displayed items already holds just the new entries before that.
    h.Step();
    EXPECT_EQ(scene.holder->childCount(), 2u);
    // Two views now show the same item. AddItem merges into the first match, so 1 becomes 5 and
    // the second stays at 2.
    scene.lister->AddItem({&gold, 4});
    EXPECT_EQ(scene.Amounts(), (std::vector<std::string>{"5", "2"}));
}

// The card is a child of the view rather than the view itself: the grid places the view, which
// marks the slot, while the card is free to move, turn and scale inside it.
TEST_F(ItemTest, ReceivedCardGrowsSpinsAndFliesToItsSlot) {
    engine::Transform* card = nullptr;
    HeroCardItemDisplayer* displayer = nullptr;
    engine::Text* amount = nullptr;
    h.BuildScene([&](Scene& s) {
        auto& root = engine::CreateUiObject(s, "Canvas");
        root.AddComponent<engine::Canvas>();
        auto& grid = engine::CreateUiObject(s, "Grid", &root.transform());
        grid.AddComponent<engine::GridLayoutGroup>();
        auto& view = engine::CreateUiObject(s, "CardView", &grid.transform());
        auto& cardObject = engine::CreateUiObject(s, "Card", &view.transform());
        card = &cardObject.transform();
        displayer = &view.AddComponent<HeroCardItemDisplayer>();
        displayer->cardItem = card;
        displayer->itemIcon = &cardObject.AddComponent<engine::Image>();
        amount = &engine::CreateUiObject(s, "Amount", card).AddComponent<engine::Text>();
        displayer->itemAmount = amount;
    });
    h.Step();
    HeroCardSO hero = MakeCard("Knight");
    const glm::vec3 spawn{-300, -500, 0};
    // The grid has to place the view before the slot is read. Otherwise the target recorded here
    // could differ from the one the card flies to.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*engine::GetRectTransform(displayer->gameObject()));
    const glm::vec3 slot = card->position();

    displayer->DisplayHeroCardItem({3, &hero}, spawn);
    EXPECT_EQ(amount->text(), "x3");
    EXPECT_EQ(displayer->itemIcon->sprite(), "Knight_icon");
    // The starting state is set within the call, before any frame runs, so the card is never seen
    // at full size in its slot first.
    EXPECT_EQ(card->localScale(), glm::vec3(0.0f));
    EXPECT_EQ(card->position(), spawn);

    h.StepSeconds(0.5);
    // The w of a rotation is the cosine of half the angle, so it is near 1 or -1 when the card
    // faces forward. A smaller size means the card is partly turned.
    EXPECT_LT(std::abs(card->rotation().w), 0.99f);  // turning about world up
    h.StepSeconds(1.0);
    EXPECT_NEAR(card->localScale().x, 1.0f, 1e-4f);
    // Three turns are 1080 degrees, half of which is 540, and its cosine is -1. The absolute value
    // accepts that as the upright card it is.
    EXPECT_NEAR(std::abs(card->rotation().w), 1.0f, 1e-4f);  // three whole turns
    EXPECT_NE(card->position(), slot);  // still flying
    // The flight outlasts the growing and spinning: at 1.5 seconds the card has full size but is
    // still on its way, and at 1.8 seconds it is in its slot.
    h.StepSeconds(0.3);
    EXPECT_NEAR(glm::distance(card->position(), slot), 0.0f, 1e-3f);
    // The pop is short, so it is sampled 0.07 seconds after the previous check. A longer step
    // could pass over the swelling and find the scale back at 1.
    h.StepSeconds(0.07);
    EXPECT_GT(card->localScale().x, 1.1f);  // the pop, swelling
    h.StepSeconds(0.5);
    EXPECT_NEAR(card->localScale().x, 1.0f, 1e-4f);
    // Counts the animations on this card alone, to show that the whole sequence has finished and
    // nothing goes on changing it.
    EXPECT_EQ(engine::Engine::Current().tweens().ActiveCount(card), 0);

    // A view destroyed mid-flight leaves nothing running.
    displayer->DisplayHeroCardItem({1, &hero}, spawn);
    // Half a second in, the card is still growing and turning, so animations are running on it
    // when the view is destroyed.
    h.StepSeconds(0.5);
    engine::Destroy(&displayer->gameObject());
    h.Step();
    // The card is gone and can't be asked about, so this counts the animations of the whole
    // engine. One left behind would go on working on a destroyed object.
    EXPECT_EQ(engine::Engine::Current().tweens().ActiveCount(), 0);
}
