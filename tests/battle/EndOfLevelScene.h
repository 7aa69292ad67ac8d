// A headless battle scene for the end-of-level popups: castle, counted pause, gold and gem counters,
// three levels with rewards, the revive, fail and win popups with their widgets, the toast, and a
// menu scene to return to.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "battle/FailPopup.h"
#include "battle/LevelInfo.h"
#include "battle/LevelStatusManager.h"
#include "battle/PlayerCastle.h"
#include "battle/ResumeDataManager.h"
#include "battle/RevivePopup.h"
#include "battle/SpawnerSO.h"
#include "battle/TimerManager.h"
#include "battle/WaveManager.h"
#include "battle/WinPopup.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/backend/headless/Harness.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "interface/PopupManager.h"
#include "interface/ToastMessagePopup.h"
#include "interface/UIShiny.h"
#include "progression/HeroCardItemSO.h"
#include "progression/HeroCardSO.h"
#include "progression/ItemDisplayer.h"
#include "progression/ItemLister.h"
#include "progression/MissionSO.h"
#include "progression/ResourceController.h"
#include "progression/ResourceItemSO.h"
#include "progression/ResourceManager.h"
#include "tests/common/ScopedDataDirectory.h"
#include "tests/interface/PopupTestSupport.h"

namespace gk::test {

// A test base that owns a save directory, an engine harness and the content records, and exposes
// the scene's components through pointers. The usual order is StoreCurrentLevel if a level other
// than the first is wanted, then Build, then Fall or a direct Show on a popup, and then checks on
// counters, save files and logs. Build may be called again in one test, which replaces the scene
// while the save directory and the records stay as they were left.
struct EndOfLevelScene {
    // The starting gems would cover a second revive, so a double charge cannot hide behind an
    // empty balance: one revive leaves 40 - 15 = 25, and a second would leave 10.
    static constexpr int REVIVE_COST = 15;
    static constexpr int STARTING_GOLD = 100;
    static constexpr int STARTING_GEMS = 40;
    static constexpr int MAX_HP = 3;

    // Declared before the harness, so the directory is there before the engine starts and is
    // destroyed after the engine has gone.
    ScopedDataDirectory dir;
    engine::Harness h;

    // Content records: level 3 pays in its own records, so its entries show as views of their own.
    game::ResourceItemSO gold = Currency("Gold", game::ResourceType::Gold);
    game::ResourceItemSO gems = Currency("Gems", game::ResourceType::Gem);
    // Same resource type as the plain gold record, so both pay into one counter even though they
    // are listed apart: 20 from gold and 30 from the bag raise the gold counter by 50.
    game::ResourceItemSO goldBag = Currency("Gold bag", game::ResourceType::Gold);
    game::ResourceItemSO gemPouch = Currency("Gem pouch", game::ResourceType::Gem);
    game::HeroCardSO knight = Card("Knight");
    game::HeroCardItemSO knightCards = CardItem("Knight cards", knight);
    game::MissionSO levelClearMission = Mission("ClearLevels");
    game::SpawnerSO noWaves;
    // The rewards hold addresses of the record members above, so a copy of the whole scene would
    // still point into the original. Positions are zero-based: stored level 1 is "Level 2", which
    // pays 20 gold, one card and 3 gems for a win and 5 gold and one card for a loss.
    std::vector<game::LevelInfo> levels{
        Level("Level 1", {{&gold, 10}}, {{&gold, 2}}),
        Level("Level 2", {{&gold, 20}, {&knightCards, 1}, {&gems, 3}}, {{&gold, 5}, {&knightCards, 1}}),
        Level("Level 3", {{&goldBag, 30}, {&knightCards, 2}, {&gemPouch, 4}}, {{&gold, 6}}),
    };
    // Builds one row of a reward list. The icon and the amount label are wired to the displayer
    // before the root is returned, and Listed depends on that label being set.
    engine::Template itemView{"ItemView", [](engine::Transform* parent) -> engine::GameObject& {
                                  auto& root = engine::CreateUiObject("ItemView", parent);
                                  auto& icon = engine::CreateUiObject("Icon", &root.transform()).AddComponent<engine::Image>();
                                  auto& amount = engine::CreateUiObject("Amount", &root.transform()).AddComponent<engine::Text>();
                                  auto& displayer = root.AddComponent<game::ItemDisplayer>();
                                  displayer.itemIcon = &icon;
                                  displayer.itemAmount = &amount;
                                  return root;
                              }};

    // Not owned: the scene holds these components. They are null until the first Build and are
    // reassigned by each later one, so a copy taken before a rebuild refers to the earlier scene.
    game::TimerManager* timer = nullptr;
    game::PlayerCastle* castle = nullptr;
    game::ResourceController* goldCounter = nullptr;
    game::ResourceController* gemCounter = nullptr;
    game::PopupManager* popups = nullptr;
    game::ToastMessagePopup* toast = nullptr;
    game::RevivePopup* revive = nullptr;
    game::FailPopup* fail = nullptr;
    game::WinPopup* win = nullptr;

    struct Options {
        bool widgets = true;  // false: bare popups, as a scene without their interface
        // Runs last in the scene callback, when the pointers above are already set, so it can use
        // them to add further objects. An empty function is skipped.
        std::function<void(engine::Scene&)> extra;
    };

    // Registered in the constructor rather than in Build, because Build can run several times in
    // one test while the menu needs registering once. It is the scene the continue buttons lead
    // to.
    EndOfLevelScene() {
        h.engine().RegisterScene(2, "Menu", [](engine::Scene& s) { s.CreateObject("MenuRoot"); });
    }

    // Builds the battle at the stored level (0 when none is stored) and runs its first frame.
    void Build(const Options& options) {
        h.BuildScene([&](engine::Scene& s) {
            timer = &s.CreateObject("Timer").AddComponent<game::TimerManager>();
            s.CreateObject("Waves").AddComponent<game::WaveManager>().spawnerSO = &noWaves;
            s.CreateObject("Levels").AddComponent<game::LevelStatusManager>().levelInfos = levels;
            BuildCounters(s);
            castle = &s.CreateObject("Castle").AddComponent<game::PlayerCastle>();
            castle->maxHp = MAX_HP;

            engine::Transform& parent = MakePopupParent(s);
            popups = &parent.gameObject().AddComponent<game::PopupManager>();
            toast = &MakePopup<game::ToastMessagePopup>(parent, "Toast", [](game::ToastMessagePopup& t) {
                t.messageLabel = &engine::CreateUiObject("Message", &t.transform()).AddComponent<engine::Text>();
            });
            if (options.widgets) {
                revive = &MakePopup<game::RevivePopup>(parent, "Revive", [&](game::RevivePopup& p) { ReviveWidgets(p); });
                fail = &MakePopup<game::FailPopup>(parent, "Fail", [&](game::FailPopup& p) { FailWidgets(p); });
                win = &MakePopup<game::WinPopup>(parent, "Win", [&](game::WinPopup& p) { WinWidgets(p); });
            } else {
                // These are created at the root of the scene and not through MakePopup, so they
                // get neither its setup nor any widgets. The widgetless test relies on this when
                // it expects the error about the missing CanvasVisibilityController.
                revive = &s.CreateObject("Revive").AddComponent<game::RevivePopup>();
                // The price is still needed without widgets, since the test pays by calling
                // OnTapGemRevive directly and expects 40 - 15 gems afterwards. The cost type and
                // the advertisement parameters keep their defaults here.
                revive->reviveCost = REVIVE_COST;
                fail = &s.CreateObject("Fail").AddComponent<game::FailPopup>();
                win = &s.CreateObject("Win").AddComponent<game::WinPopup>();
            }
            if (options.extra) options.extra(s);
        });
        h.Step();
    }
    // An overload instead of a default argument: Options has default member initializers, and
    // common compilers reject using those in a default argument while the enclosing struct is
    // still incomplete.
    void Build() { Build(Options{}); }

    // Only writes the save file, so call it before Build, whose managers start from the stored
    // level. The number is a zero-based index into levels, which makes 2 the last level.
    void StoreCurrentLevel(int level) {
        dir.Write("LevelStatus.quill", "{\"currentLevel\":" + std::to_string(level) + "}");
    }

    // The castle takes its last hit; the fail sequence runs its three real seconds.
    void Fall() {
        while (castle->IsAlive()) castle->TakeDamage();
        // The extra tenth of a second carries the clock past the end of the three-second sequence,
        // so the popup is already open on return. If the castle has fallen before, the loop above
        // does nothing and only the time passes.
        h.StepSeconds(3.1);
    }

    // "name amount" of each view of a reward list, in list order.
    static std::vector<std::string> Listed(const game::ItemLister& lister) {
        std::vector<std::string> out;
        // The amount comes from the label and not from the item, so the tests see what a player
        // would see. Two entries of 30 gold bags that were merged into one view therefore read
        // "Gold bag 60".
        for (const auto& view : lister.displayedItems)
            out.push_back(view->displayedItem.itemSO->GetName() + " " + view->itemAmount->text());
        return out;
    }

    bool ResumeFileExists(const std::string& key) const { return dir.Exists("_resumeData_" + key + ".quill"); }

private:
    static game::ResourceItemSO Currency(const std::string& name, game::ResourceType type) {
        game::ResourceItemSO item;
        item.itemName = name;
        item.resourceType = type;
        return item;
    }
    static game::HeroCardSO Card(const std::string& name) {
        game::HeroCardSO card;
        card.heroName = name;
        card.totalCardAmount = {10};
        return card;
    }
    // Keeps the address of the card, so the card has to outlive the item. This is why the card is
    // passed by reference to a member and not as a temporary.
    static game::HeroCardItemSO CardItem(const std::string& name, game::HeroCardSO& card) {
        game::HeroCardItemSO item;
        item.itemName = name;
        item.heroCardSO = &card;
        return item;
    }
    static game::MissionSO Mission(const std::string& name) {
        game::MissionSO mission;
        mission.name = name;
        mission.rewards = {{game::Item{}, 5}};
        return mission;
    }
    static game::LevelInfo Level(const std::string& name, std::vector<game::Item> success, std::vector<game::Item> failure) {
        game::LevelInfo level;
        level.name = name;
        level.sceneBuildIndex = 3;
        level.successRewards = std::move(success);
        level.failRewards = std::move(failure);
        return level;
    }

    void BuildCounters(engine::Scene& s) {
        engine::GameObject& resources = engine::CreateUiObject(s, "Resources");
        resources.AddComponent<game::ResourceManager>();
        // Makes one complete counter and returns its controller, which the scene owns. Both
        // counters hang below the object that carries the ResourceManager.
        auto counter = [&](game::ResourceType type, int starting) {
            // The object and sprite names derive from the type name: for gems the sprite becomes
            // "Gem_icon", the very string the revive test expects to find on the popup's currency
            // icon.
            const std::string name = game::ResourceTypeName(type);
            engine::GameObject& object = engine::CreateUiObject(name + "Counter", &resources.transform());
            engine::GameObject& icon = engine::CreateUiObject(name + "Icon", &object.transform());
            icon.AddComponent<engine::Image>().SetSprite(name + "_icon");
            // This label sits below the icon and is not handed to the controller here. The balance
            // is shown by the separate "Count" label assigned further down.
            engine::CreateUiObject("Amount", &icon.transform()).AddComponent<engine::Text>();
            auto& controller = object.AddComponent<game::ResourceController>();
            controller.resourceType = type;
            // Applies only where no balance has been kept. A second Build in the same test
            // continues with the earlier balance, so such tests either compare with a value read
            // after Build or set the resource themselves.
            controller.startingCount = starting;
            controller.resourceIcon = engine::GetRectTransform(icon);
            controller.resourceCountText = &engine::CreateUiObject("Count", &object.transform()).AddComponent<engine::Text>();
            return &controller;
        };
        goldCounter = counter(game::ResourceType::Gold, STARTING_GOLD);
        gemCounter = counter(game::ResourceType::Gem, STARTING_GEMS);
    }

    template <class W>
    static W& Widget(engine::Transform& parent, const char* name) {
        return engine::CreateUiObject(name, &parent).AddComponent<W>();
    }

    // Unlike the static record helpers, this needs the instance, because the list receives the
    // address of this scene's itemView. Rows get a holder object of their own below the list.
    game::ItemLister& Lister(engine::Transform& parent) {
        engine::GameObject& object = engine::CreateUiObject("Rewards", &parent);
        auto& lister = object.AddComponent<game::ItemLister>();
        lister.itemHolder = &engine::CreateUiObject("Grid", &object.transform()).transform();
        lister.itemDisplayerTemplate = &itemView;
        return lister;
    }

    void ReviveWidgets(game::RevivePopup& p) {
        engine::Transform& panel = p.transform();
        p.reviveCost = REVIVE_COST;
        p.costType = game::ResourceType::Gem;
        p.requestParameters = {game::AdType::Rewarded, "revive_castle"};
        p.gemReviveButton = &Widget<engine::Button>(panel, "GemRevive");
        p.adReviveButton = &Widget<engine::Button>(panel, "AdRevive");
        p.cancelButton = &Widget<engine::Button>(panel, "Cancel");
        // The icon and both labels are left blank on purpose of the checks: the popup has to fill
        // in the gem sprite, the cost of 15 and the balance at opening by itself.
        p.currencyIcon = &Widget<engine::Image>(panel, "CurrencyIcon");
        p.costText = &Widget<engine::Text>(panel, "Cost");
        p.gemDisplayText = &Widget<engine::Text>(panel, "Balance");
    }

    // The list is created but not assigned, unlike in WinWidgets, so the popup has to look it up.
    // The tests that read fail->rewardLister depend on that lookup having succeeded.
    void FailWidgets(game::FailPopup& p) {
        p.continueButton = &Widget<engine::Button>(p.transform(), "Continue");
        Lister(p.transform());  // found among the children
    }

    void WinWidgets(game::WinPopup& p) {
        engine::Transform& panel = p.transform();
        p.requestParameters = {game::AdType::Rewarded, "double_level_reward"};
        p.continueButton = &Widget<engine::Button>(panel, "Continue");
        p.doubleRewardButton = &Widget<engine::Button>(panel, "DoubleReward");
        auto& particle = Widget<engine::ParticleEffect>(panel, "Confetti");
        // With automatic start switched off, a playing effect after Show proves that the popup
        // started it. Unscaled time keeps it moving even when the time scale is 0.
        particle.main.playOnAwake = false;
        particle.main.useUnscaledTime = true;
        p.particle = &particle;
        // The banner and its highlight are created and given explicit sizes before UIShiny is
        // added, so the component finds a finished hierarchy: a 40 wide strip on a 400 wide banner
        // of the same height.
        engine::GameObject& banner = engine::CreateUiObject("Banner", &panel);
        engine::GetRectTransform(banner)->SetSizeDelta({400, 100});
        engine::GetRectTransform(engine::CreateUiObject("Highlight", &banner.transform()))->SetSizeDelta({40, 100});
        p.uIShiny = &banner.AddComponent<game::UIShiny>();
        // Lets the win test observe the mission through the scene: its progress must be 1 after
        // the first Show and stay 1 when the popup is opened again.
        p.levelClearMissionSO = &levelClearMission;
        p.rewardLister = &Lister(panel);
    }
};

}  // namespace gk::test
