// The menu screen as far as energy and level selection go: currency counters, the regeneration
// countdown, the energy popup and its opener, the play button and the level caption, on a fixed
// wall clock. The menu is build index 2; levels load scenes 3 and 4.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "battle/LevelInfo.h"
#include "battle/LevelStatusManager.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/backend/headless/Harness.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/CanvasVisibilityController.h"
#include "foundation/SaveUtility.h"
#include "foundation/SceneLoader.h"
#include "interface/CameraManager.h"
#include "interface/PopupManager.h"
#include "interface/ToastMessagePopup.h"
#include "monetization/AdsManager.h"
#include "monetization/IAdsIntegrationProvider.h"
#include "progression/EnergyPopup.h"
#include "progression/EnergyPopupOpener.h"
#include "progression/LevelDisplayer.h"
#include "progression/LevelSelectionController.h"
#include "progression/PassiveEnergyGainController.h"
#include "progression/ResourceController.h"
#include "progression/ResourceExchangeButton.h"
#include "progression/ResourceManager.h"
#include "tests/common/ScopedDataDirectory.h"
#include "tests/interface/PopupTestSupport.h"

namespace energy_test {

constexpr int MENU_SCENE = 2;
constexpr int FOREST_SCENE = 3;
constexpr int DESERT_SCENE = 4;
// The preference under which the energy counter stores its balance, for tests that check what was
// written and not only what is shown.
constexpr const char* ENERGY_KEY = "n_Energy_count";
constexpr const char* GAIN_KEY = game::PassiveEnergyGainController::LAST_ENERGY_GAIN_TIME;

inline engine::DateTime Local(int year, int month, int day, int hour, int minute = 0, int second = 0) {
    return engine::DateTime{year, month, day, hour, minute, second, 0, engine::DateTimeKind::Local};
}

// A provider that answers every request with `result` when it is shown, and records the banner.
class FakeAdProvider : public engine::Behaviour, public game::IAdsIntegrationProvider {
public:
    // Read at the moment of ShowAd, so a test sets it before the request it should affect.
    game::AdResult result = game::AdResult::Success;
    // Not reset by reloading the menu, because the provider outlives it; a test that loops over
    // cases sets it back to zero itself.
    int requests = 0;
    std::vector<bool> bannerCalls;

    game::IntegrationAdFinishedEvent::Token SubscribeAdFinishedEvent_ThreadUnsafe(
        game::IntegrationAdResultDelegate handler) override {
        return finished_.Subscribe(std::move(handler));
    }
    void UnsubscribeAdFinishedEvent_ThreadUnsafe(game::IntegrationAdFinishedEvent::Token token) override {
        finished_.Unsubscribe(token);
    }
    void ShowAd(const game::AdRequest& request) override {
        ++requests;
        // Raised inside ShowAd, so subscribers hear the result before the request has returned.
        // This is the tightest timing a provider can produce.
        finished_.Raise(request.adType, result);
    }
    void SetBanner(bool active) override { bannerCalls.push_back(active); }

private:
    game::IntegrationAdFinishedEvent finished_;
};

// Content of the menu; change before Open.
struct MenuSetup {
    int energy = 10;  // starting count: used only while nothing is stored
    int gems = 100;
    int minutePerEnergy = 5;
    // When false, the timer object is still built but the controller is not given it.
    bool withDisplayer = true;
    // When false, the countdown pointer stays null and Countdown() must not be called.
    bool withCountdownText = true;
    int levelStartingCost = 5;
    // With the defaults one purchase takes 100 gems to 70 and 10 energy to 30.
    int gemPrice = 30;
    int gemPurchaseEnergyGain = 20;
    int adPurchaseEnergyGain = 10;
    // Two entries share the desert scene on purpose, so a test can see which background is used
    // when the scene number alone does not decide it.
    std::vector<game::LevelBackground> backgrounds = {
        {"forest_bg", FOREST_SCENE}, {"desert_bg", DESERT_SCENE}, {"desert_bg_2", DESERT_SCENE}};
    bool withSceneLoader = false;
    bool withAds = false;  // an ads layer with a FakeAdProvider (it survives loads)
};

// Tests change setup or levels first and then call Open, which loads the menu through BuildMenu
// and steps one frame. The pointers below refer to objects of the menu loaded last: Leave makes
// them stale and the next Open fills them again.
class EnergyMenuTest : public ::testing::Test {
protected:
    // A summer noon, far from any daylight-saving change.
    static engine::DateTime Start() { return Local(2024, 6, 15, 12); }

    void SetUp() override {
        engine::Clock::SetOverride(Start().ToTimePoint());
        engine::Engine& e = h.engine();
        e.RegisterScene(0, "entry", [](engine::Scene&) {});
        e.RegisterScene(1, "unused", [](engine::Scene&) {});
        // The builder reads setup when the scene loads, not when it is registered, so changes made
        // between two loads take effect.
        e.RegisterScene(MENU_SCENE, "menu", [this](engine::Scene& s) { BuildMenu(s); });
        // The marker object lets a test recognise the loaded level by its content as well as by
        // its name.
        e.RegisterScene(FOREST_SCENE, "forest", [](engine::Scene& s) { s.CreateObject("forestOnly"); });
        e.RegisterScene(DESERT_SCENE, "desert", [](engine::Scene& s) { s.CreateObject("desertOnly"); });
    }
    // The override is global and would otherwise leak into whichever test runs next.
    void TearDown() override { engine::Clock::SetOverride(std::nullopt); }

    // Builds the menu (creation hooks run, first runs not yet).
    void Load() { h.engine().LoadSceneNow(MENU_SCENE); }
    // Opens (or reopens) the menu and runs its first frame.
    void Open() {
        Load();
        h.Step();
    }
    // Leaves the menu for another scene, as the game does when it is closed or a level starts.
    void Leave() {
        h.engine().LoadSceneNow(FOREST_SCENE);
        h.Step();
    }
    // A fresh install at Start() for the next case of a table: the menu is left first, since its
    // counters write their balances when they go.
    void StartOver() {
        Leave();
        // Progress is held in two stores: preferences carry the balances and the last gain time,
        // SaveUtility the level data. Both must go, or the next case would start with leftovers.
        engine::Preferences::DeleteAll();
        game::SaveUtility::EraseAllData();
        // Undoes any time the previous case advanced. The setup, the levels and a surviving ad
        // provider are not reset here.
        engine::Clock::SetOverride(Start().ToTimePoint());
        h.ClearLogs();
    }
    void AdvanceClock(double seconds) { engine::Clock::Advance(seconds); }
    // Writes a new record in which only the current level is set, replacing whatever level data
    // was stored before.
    void SetCurrentLevel(int level) {
        game::LevelStatusManager::Data data;
        data.currentLevel = level;
        game::SaveUtility::SaveToDisk(game::LevelStatusManager::SAVE_NAME, data);
    }

    const std::string& ActiveScene() { return h.engine().activeScene().name(); }
    int Energy() const { return energy->GetResource(); }
    // An empty optional means that no time was ever stored, which a test can tell apart from a
    // stored but empty text.
    std::optional<std::string> StoredGainTime() const {
        if (!engine::Preferences::HasKey(GAIN_KEY)) return std::nullopt;
        return engine::Preferences::GetString(GAIN_KEY);
    }
    static std::string Format(const engine::DateTime& time) { return engine::Clock::FormatDate(time); }
    // Looks at the object's own active flag, not at whether its parents are active.
    bool CountdownShown() const { return displayer->activeSelf(); }
    const std::string& Countdown() const { return countdown->text(); }

    // Declared before the harness and so removed after it: counters write their balances when they
    // go, and those writes must still find the test's own directory.
    gk::test::ScopedDataDirectory dir;
    engine::Harness h;
    MenuSetup setup;
    // Copied into the level manager on every build, so a test edits this list before Open.
    std::vector<game::LevelInfo> levels = {{"Forest", FOREST_SCENE, nullptr, 0, {}, {}},
                                           {"Desert", DESERT_SCENE, nullptr, 0, {}, {}}};

    // Filled by every Open.
    game::ResourceController* energy = nullptr;
    game::ResourceController* gems = nullptr;
    game::PassiveEnergyGainController* passive = nullptr;
    // Set even when withDisplayer is false, so a test can check that an unassigned timer object
    // stays hidden.
    engine::GameObject* displayer = nullptr;
    engine::Text* countdown = nullptr;
    game::EnergyPopup* popup = nullptr;
    game::ResourceExchangeButton* gemButton = nullptr;
    engine::Button* opener = nullptr;
    game::ToastMessagePopup* toast = nullptr;
    game::LevelSelectionController* play = nullptr;
    game::LevelDisplayer* caption = nullptr;
    engine::Ref<FakeAdProvider> ads;  // built with the first menu that asks for it

private:
    static engine::Text& AddText(const std::string& name, engine::Transform& parent) {
        return engine::CreateUiObject(name, &parent).AddComponent<engine::Text>();
    }
    static engine::Button& AddButton(const std::string& name, engine::Transform& parent) {
        engine::GameObject& object = engine::CreateUiObject(name, &parent);
        object.AddComponent<engine::Image>();
        return object.AddComponent<engine::Button>();
    }

    // Runs on each load of the menu scene and assigns the fixture's pointers anew. A pointer a
    // test copied before a reload still refers to the previous menu.
    void BuildMenu(engine::Scene& s) {
        if (setup.withSceneLoader) BuildLoader(s);
        // The provider outlives the menu, so building it again on a reopen would leave two of
        // them. For the same reason, switching withAds off later does not remove one that exists.
        if (setup.withAds && !ads) {
            engine::GameObject& object = s.CreateObject("Ads");
            // Added before the manager on the same object, so the provider is already there when
            // the manager is created.
            ads = &object.AddComponent<FakeAdProvider>();
            object.AddComponent<game::AdsManager>();
        }

        engine::GameObject& cam = s.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 0, -10});
        cam.AddComponent<game::CameraManager>().mainCam = &cam.AddComponent<engine::Camera>();

        s.CreateObject("Levels").AddComponent<game::LevelStatusManager>().levelInfos = levels;

        engine::GameObject& hud = engine::CreateUiObject(s, "TopBar");
        hud.AddComponent<engine::Canvas>();
        engine::GameObject& resources = engine::CreateUiObject("Resources", &hud.transform());
        resources.AddComponent<game::ResourceManager>();
        energy = &AddCounter(resources.transform(), game::ResourceType::Energy, setup.energy);
        gems = &AddCounter(resources.transform(), game::ResourceType::Gem, setup.gems);
        // The opener is a child of the energy counter and one of its four fixed children. The
        // popup tests count flying icons as everything beyond four, so another child added here
        // would shift that number.
        opener = &AddButton("EnergyButton", energy->transform());
        opener->gameObject().AddComponent<game::EnergyPopupOpener>();

        engine::GameObject& regeneration = engine::CreateUiObject("PassiveEnergy", &hud.transform());
        displayer = &engine::CreateUiObject("TimerDisplayer", &regeneration.transform());
        countdown = setup.withCountdownText ? &AddText("Countdown", displayer->transform()) : nullptr;
        displayer->SetActive(false);  // the text is found among inactive children too
        // Placed on the parent, which stays active while the timer object below it is switched
        // off.
        passive = &regeneration.AddComponent<game::PassiveEnergyGainController>();
        passive->minutePerEnergy = setup.minutePerEnergy;
        if (setup.withDisplayer) passive->passiveTimerDisplayer = displayer;

        engine::GameObject& screen = engine::CreateUiObject(s, "PlayScreen");
        screen.AddComponent<engine::Canvas>();
        play = &screen.AddComponent<game::LevelSelectionController>();
        play->playButton = &AddButton("Play", screen.transform());
        play->levelStartingCost = setup.levelStartingCost;
        caption = &screen.AddComponent<game::LevelDisplayer>();
        caption->levelText = &AddText("LevelText", screen.transform());
        caption->bg = &engine::CreateUiObject("LevelBg", &screen.transform()).AddComponent<engine::Image>();
        // This sprite is in none of the configured backgrounds, so a test can tell an untouched
        // image from one the caption has set.
        caption->bg->SetSprite("default_bg");
        caption->levelBG = setup.backgrounds;

        engine::Transform& popups = gk::test::MakePopupParent(s);
        // The manager is put on the parent before the toast and the energy popup are created under
        // it.
        popups.gameObject().AddComponent<game::PopupManager>();
        toast = &gk::test::MakePopup<game::ToastMessagePopup>(popups, "Toast", [](game::ToastMessagePopup& t) {
            t.messageLabel = &AddText("Message", t.transform());
        });
        popup = &gk::test::MakePopup<game::EnergyPopup>(popups, "EnergyPopup", [&](game::EnergyPopup& p) {
            engine::Transform& panel = p.transform();
            p.requestParameters = {game::AdType::Rewarded, "energy"};
            p.adPurchaseEnergyGain = setup.adPurchaseEnergyGain;
            p.gemPurchaseEnergyGain = setup.gemPurchaseEnergyGain;
            p.adButton = &AddButton("AdButton", panel);
            p.adEnergyGainText = &AddText("AdGain", panel);
            p.gemEnergyGainText = &AddText("GemGain", panel);
            engine::Button& button = AddButton("GemButton", panel);
            // The exchange component sits on the same object as the button it listens to, while
            // its icon and cost label are children of that button.
            gemButton = &button.gameObject().AddComponent<game::ResourceExchangeButton>();
            gemButton->costAmount = setup.gemPrice;
            gemButton->resourceType = game::ResourceType::Gem;
            gemButton->exchangeButton = &button;
            engine::GameObject& icon = engine::CreateUiObject("Icon", &button.transform());
            gemButton->resourceIcon = &icon.AddComponent<engine::Image>();
            gemButton->costText = &AddText("Cost", button.transform());
            p.gemButton = gemButton;
        });
    }

    // Names follow the resource type: Gem gives GemCounter, GemIcon and the sprite Gem_icon, which
    // the popup's price icon is expected to show as well.
    static game::ResourceController& AddCounter(engine::Transform& parent, game::ResourceType type, int startingCount) {
        const std::string name = game::ResourceTypeName(type);
        engine::GameObject& counter = engine::CreateUiObject(name + "Counter", &parent);
        engine::GameObject& icon = engine::CreateUiObject(name + "Icon", &counter.transform());
        icon.AddComponent<engine::Image>().SetSprite(name + "_icon");
        // This label belongs to the icon and not to the counter, so it does not count among the
        // counter's direct children.
        AddText("Amount", icon.transform());
        game::ResourceController& controller = counter.AddComponent<game::ResourceController>();
        controller.resourceType = type;
        controller.startingCount = startingCount;
        controller.resourceIcon = engine::GetRectTransform(icon);
        controller.resourceCountText = &AddText("Count", counter.transform());
        controller.addedResourceCountText = &AddText("Plus", counter.transform());
        return controller;
    }

    // The loader with its loading screen, as the entry scene holds it (it survives loads).
    static void BuildLoader(engine::Scene& s) {
        engine::GameObject& root = s.CreateObject("SceneLoader");
        game::SceneLoader& loader = root.AddComponent<game::SceneLoader>();
        // Parented to the loader's object, so the loading screen is carried along when the loader
        // survives a load.
        engine::GameObject& screen = engine::CreateUiObject(s, "LoadingScreen", &root.transform());
        screen.AddComponent<engine::Canvas>();
        screen.AddComponent<engine::CanvasGroup>();
        game::CanvasVisibilityController& visibility = screen.AddComponent<game::CanvasVisibilityController>();
        visibility.startHidden = true;
        // Fades on unscaled time, so the loading screen still appears and disappears while the
        // game's time scale is 0.
        visibility.alpha.useUnscaledTime = true;
        loader.visibility = &visibility;
    }
};

}  // namespace energy_test
