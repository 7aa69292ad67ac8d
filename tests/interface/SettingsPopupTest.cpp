// The settings popup: battle pause held once, surplus hides, toggles from and to the stored
// settings, the battle-only buttons and abandoning a battle.
#include <gtest/gtest.h>

#include "battle/ResumeDataManager.h"
#include "battle/TimerManager.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/audio/AudioListener.h"
#include "engine/backend/headless/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "foundation/CanvasVisibilityController.h"
#include "foundation/SceneLoader.h"
#include "interface/GlobalAudioManager.h"
#include "interface/HapticManager.h"
#include "interface/PopupManager.h"
#include "interface/SettingsPopup.h"
#include "tests/common/ScopedDataDirectory.h"
#include "tests/interface/PopupTestSupport.h"

using namespace game;
using engine::Harness;
using engine::Scene;

namespace {

// Runs the real popup with its managers in a headless scene and judges it by what the timer, the
// audio manager and the stored preferences show afterwards. Build makes the scene and points the
// fixture's fields at its components, so a test calls it before using them. The tests then act
// through Show, Hide, the toggles and the button events. The timer counts its blockers, and the
// time scale is 0 as long as one is held.
struct SettingsTest : ::testing::Test {
    // Declared before the harness, so it is made first and destroyed last: the scene's managers
    // have the data directory for their whole life.
    gk::test::ScopedDataDirectory dir;
    Harness h;
    SettingsPopup* settings = nullptr;
    PopupManager* popups = nullptr;
    TimerManager* timer = nullptr;
    GlobalAudioManager* audio = nullptr;

    template <class W>
    static W& Widget(engine::Transform& parent, const char* name) {
        return engine::CreateUiObject(name, &parent).AddComponent<W>();
    }

    void Build(bool inBattle) { Build(inBattle, h); }
    // Takes the harness so that a test can build in a second one; the fields then point at the
    // newest scene's components.
    void Build(bool inBattle, Harness& harness) {
        harness.BuildScene([&](Scene& s) {
            if (inBattle) timer = &s.CreateObject("Timer").AddComponent<TimerManager>();
            popups = &s.CreateObject("PopupManager").AddComponent<PopupManager>();
            audio = &s.CreateObject("Audio").AddComponent<GlobalAudioManager>();
            auto widgets = [](SettingsPopup& p) {
                // The widgets hang from the popup object itself. MakePopup has already made the
                // animator panel by now, so that panel stays child 0, where PanelOf looks for it.
                engine::Transform& panel = p.transform();
                p.soundToggle = &Widget<engine::Toggle>(panel, "Sound");
                p.hapticToggle = &Widget<engine::Toggle>(panel, "Haptic");
                p.reducedMotionToggle = &Widget<engine::Toggle>(panel, "ReducedMotion");
                p.largerTextToggle = &Widget<engine::Toggle>(panel, "LargerText");
                p.damageNumbersToggle = &Widget<engine::Toggle>(panel, "DamageNumbers");
                p.homeButton = &Widget<engine::Button>(panel, "Home");
                p.resumeButton = &Widget<engine::Button>(panel, "Resume");
            };
            settings = &gk::test::MakePopup<SettingsPopup>(gk::test::MakePopupParent(s), "Settings", widgets);
        });
        harness.Step();
    }
};

}  // namespace

// Two Show calls must take one block: the count reads 1, and a single close is enough to bring the
// time scale back to 1. With a second block counted, the battle would stay frozen.
TEST_F(SettingsTest, InABattleOpeningPausesAndClosingResumes) {
    Build(true);
    settings->Show();
    settings->Show();  // already shown: nothing
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(engine::AudioListener::pause());
    EXPECT_EQ(timer->timerBlockers, 1);
    settings->resumeButton->onClick.Raise();
    EXPECT_FALSE(settings->isShown);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(engine::AudioListener::pause());
}

// Follows the blocker count with a second holder. The timer's own Pause makes it 1 and hiding a
// closed popup leaves it there; Show makes it 2, the first Hide 1, and the second Hide must not
// take away the remaining one.
TEST_F(SettingsTest, ClosingWhenNotOpenKeepsAnotherHoldersPause) {
    Build(true);
    timer->Pause();  // e.g. the castle's fail sequence
    popups->HideAllPopups();
    settings->Hide();
    EXPECT_EQ(timer->timerBlockers, 1);
    EXPECT_EQ(engine::Time::timeScale(), 0);

    settings->Show();
    EXPECT_EQ(timer->timerBlockers, 2);
    settings->Hide();
    settings->Hide();
    EXPECT_EQ(timer->timerBlockers, 1);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    timer->Resume();
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(SettingsTest, TogglesShowTheStoredSettingsAndStoreChanges) {
    Build(true);
    settings->Show();
    EXPECT_TRUE(settings->soundToggle->isOn());
    EXPECT_TRUE(settings->hapticToggle->isOn());
    EXPECT_FALSE(engine::Preferences::HasKey(HapticManager::STATE_KEY));  // setting them stored nothing

    settings->soundToggle->SetIsOn(false);
    settings->hapticToggle->SetIsOn(false);
    EXPECT_TRUE(audio->IsMute());
    // The two keys run opposite ways: sound off stores 1 for mute, haptics off stores 0 for the
    // state. The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(engine::Preferences::GetInt(GlobalAudioManager::MUTE_KEY, -1), 1);
    EXPECT_EQ(engine::Preferences::GetInt(HapticManager::STATE_KEY, -1), 0);

    settings->Hide();
    settings->soundToggle->SetIsOn(true);  // not listened to while closed
    EXPECT_TRUE(audio->IsMute());
}

TEST_F(SettingsTest, MutedGameRestartsMutedWithTheToggleOff) {
    Build(false);
    settings->Show();
    settings->soundToggle->SetIsOn(false);
    settings->hapticToggle->SetIsOn(false);
    h.BuildScene([](Scene&) {});  // the old scene's managers go with the old run
    dir.Reopen();

    Harness restarted;
    Build(false, restarted);
    // Checked before Show, so the mute comes from the audio manager's own start and not from the
    // popup filling its toggles.
    EXPECT_TRUE(audio->IsMute());
    settings->Show();
    EXPECT_FALSE(settings->soundToggle->isOn());
    EXPECT_FALSE(settings->hapticToggle->isOn());
}

TEST_F(SettingsTest, OutsideABattleNoPauseAndNoBattleButtons) {
    Build(false);
    // The scene has no TimerManager, and both buttons must already be inactive before the first
    // Show.
    EXPECT_FALSE(settings->homeButton->gameObject().activeSelf());
    EXPECT_FALSE(settings->resumeButton->gameObject().activeSelf());
    settings->Show();
    EXPECT_FALSE(settings->holdsPause);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    settings->Hide();
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(SettingsTest, HomeAbandonsTheBattleForTheMenu) {
    h.engine().RegisterScene(2, "Menu", [](Scene& s) { s.CreateObject("MenuRoot"); });
    // The loader gets a scene of its own first. Build then replaces that scene, so the loader has
    // to outlive the change for Home to reach the menu.
    h.BuildScene([](Scene& s) {
        engine::GameObject& loader = engine::CreateUiObject(s, "SceneLoader");
        engine::GameObject& screen = engine::CreateUiObject("LoadingScreen", &loader.transform());
        screen.AddComponent<engine::CanvasGroup>();
        screen.AddComponent<CanvasVisibilityController>().startHidden = true;
        loader.AddComponent<SceneLoader>();
    });
    Build(true);
    EXPECT_TRUE(settings->homeButton->gameObject().activeSelf());
    ResumeDataManager::CreateResumeData(3);
    settings->Show();
    settings->homeButton->onClick.Raise();
    ResumeDataManager::Data data;
    // Read before any frame has passed: the click itself must drop the resume data, not the later
    // scene change.
    EXPECT_FALSE(ResumeDataManager::TryGetResumeData(data));
    h.StepSeconds(0.1);
    EXPECT_EQ(engine::Time::timeScale(), 0);  // the battle stands still while the menu loads
    h.StepSeconds(1.0);
    EXPECT_EQ(h.engine().activeScene().name(), "Menu");
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(engine::AudioListener::pause());
}
