// The menu's resume offer: shown only for a marker naming a battle scene, resuming loads that
// scene, declining deletes every resume file, and the first tap decides.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/ResumeDataManager.h"
#include "battle/ResumeGamePopup.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/backend/headless/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/CanvasVisibilityController.h"
#include "foundation/SceneLoader.h"
#include "interface/PopupManager.h"
#include "tests/common/ScopedDataDirectory.h"
#include "tests/interface/PopupTestSupport.h"

using namespace game;
using engine::Scene;

namespace {

// Drives the resume popup through a real menu scene and watches three results: whether it is
// shown, which scene is active, and which files remain. A test first calls LeaveBattle to write
// the marker and the files beside it, then BuildMenu, because the popup decides on its offer while
// the menu comes up. Taps follow, and StepSeconds gives a scene load time to finish before the
// active scene is read.
const std::vector<std::string> COMPONENT_FILES = {"_resumeData_PlayerHp.quill", "_resumeData_Revive.quill",
                                                  "_resumeData_NoLongerUsed.quill"};

// Members are built in order, so the data directory is set before the harness starts and outlives
// it. BuildMenu points popup at the newest menu's popup; read it before stepping into another
// scene.
struct ResumeOffer : ::testing::Test {
    gk::test::ScopedDataDirectory dir;
    engine::Harness h;
    ResumeGamePopup* popup = nullptr;

    ResumeOffer() {
        // These indices are what a marker's levelIndex refers to: 3 leads to Battle A and 4 to
        // Battle B. The builders are empty since the tests look only at the active scene's name.
        h.engine().RegisterScene(2, "Menu", [](Scene&) {});
        h.engine().RegisterScene(3, "Battle A", [](Scene&) {});
        h.engine().RegisterScene(4, "Battle B", [](Scene&) {});
        // The loader with its loading screen survives into the menu, as after the entry scene.
        h.BuildScene([](Scene& s) {
            engine::GameObject& loader = engine::CreateUiObject(s, "SceneLoader");
            engine::GameObject& screen = engine::CreateUiObject("LoadingScreen", &loader.transform());
            screen.AddComponent<engine::CanvasGroup>();
            screen.AddComponent<CanvasVisibilityController>().startHidden = true;
            // Added last, when the loading screen child and its components already exist.
            loader.AddComponent<SceneLoader>();
        });
    }

    // A battle left at `levelIndex`, with component files and the level record beside it.
    void LeaveBattle(int levelIndex) {
        // Must come before the component files are written, because creating a marker clears
        // earlier resume files.
        ResumeDataManager::CreateResumeData(levelIndex);
        for (const std::string& file : COMPONENT_FILES) dir.Write(file, "{}");
        dir.Write("LevelStatus.quill", R"({"currentLevel":4})");
    }

    // An empty isBattleScene leaves the popup without a scene check, so it judges the marker by
    // index and build list alone.
    void BuildMenu(std::function<bool(int)> isBattleScene = {}) {
        h.BuildScene(
            [&](Scene& s) {
                engine::Transform& parent = gk::test::MakePopupParent(s);
                parent.gameObject().AddComponent<PopupManager>();
                popup = &gk::test::MakePopup<ResumeGamePopup>(parent, "Resume", [&](ResumeGamePopup& p) {
                    p.yesButton = &engine::CreateUiObject("Yes", &p.transform()).AddComponent<engine::Button>();
                    p.noButton = &engine::CreateUiObject("No", &p.transform()).AddComponent<engine::Button>();
                    p.isBattleScene = isBattleScene;
                });
            },
            "Menu");
        h.Step();
    }

    // Raises the click event itself instead of sending pointer input, so a second tap is raised
    // even after the buttons stop being interactable.
    void TapYes() { popup->yesButton->onClick.Raise(); }
    void TapNo() { popup->noButton->onClick.Raise(); }
    std::string ActiveScene() { return h.engine().activeScene().name(); }
    // Asks the manager rather than the directory, so a marker that cannot be read would count as
    // missing too.
    bool MarkerExists() {
        ResumeDataManager::Data marker;
        return ResumeDataManager::TryGetResumeData(marker);
    }
    // True while even one file is left. Expecting false therefore demands that all three are gone,
    // while expecting true is met by a single survivor.
    bool AnyComponentFile() const {
        for (const std::string& file : COMPONENT_FILES)
            if (dir.Exists(file)) return true;
        return false;
    }
};

}  // namespace

TEST_F(ResumeOffer, WithoutAMarkerStaysHidden) {
    BuildMenu();
    EXPECT_FALSE(popup->isShown);
    TapYes();  // not connected
    h.StepSeconds(1.5);
    EXPECT_EQ(ActiveScene(), "Menu");
}

TEST_F(ResumeOffer, AcceptingLoadsTheStoredBattleScene) {
    LeaveBattle(4);
    BuildMenu();
    ASSERT_TRUE(popup->isShown);
    EXPECT_EQ(popup->resumeData.levelIndex, 4);
    TapYes();
    h.StepSeconds(1.5);
    EXPECT_EQ(ActiveScene(), "Battle B");
    // The battle reads its resume files.
    EXPECT_TRUE(MarkerExists());
    EXPECT_TRUE(AnyComponentFile());
}

TEST_F(ResumeOffer, DecliningDeletesTheMarkerAndTheComponentFiles) {
    LeaveBattle(3);
    BuildMenu();
    ASSERT_TRUE(popup->isShown);
    TapNo();
    EXPECT_FALSE(popup->isShown);
    EXPECT_FALSE(MarkerExists());
    EXPECT_FALSE(AnyComponentFile());
    // The level record lacks the resume prefix, so declining must leave it alone.
    EXPECT_TRUE(dir.Exists("LevelStatus.quill"));
    h.StepSeconds(1.5);
    EXPECT_EQ(ActiveScene(), "Menu");
}

TEST_F(ResumeOffer, TheFirstTapDecides) {
    for (bool yesFirst : {true, false}) {
        SCOPED_TRACE(yesFirst ? "yes, then no" : "no, then yes");
        // The second round reuses the fixture after the first ended in Battle A: this rewrites the
        // files, and BuildMenu makes a new menu with an untouched popup.
        LeaveBattle(3);
        BuildMenu();
        ASSERT_TRUE(popup->isShown);
        if (yesFirst) {
            TapYes();
            TapNo();
        } else {
            TapNo();
            TapYes();
        }
        // Checked before time advances, while the popup's scene is still the active one.
        EXPECT_FALSE(popup->yesButton->interactable());
        EXPECT_FALSE(popup->noButton->interactable());
        h.StepSeconds(1.5);
        // A resumed battle finds its marker; a declined one stays in the menu.
        EXPECT_EQ(ActiveScene(), yesFirst ? "Battle A" : "Menu");
        EXPECT_EQ(MarkerExists(), yesFirst);
    }
}

TEST_F(ResumeOffer, AMarkerNamingNoBattleSceneCountsAsNone) {
    const auto onlyB = [](int index) { return index == 4; };
    // Index 2 is the menu itself, so -1 to 2 are refused. 99 was never registered. 3 is offered
    // without a check but refused under onlyB, which accepts just 4.
    const struct {
        int levelIndex;
        std::function<bool(int)> isBattleScene;
        bool offered;
    } cases[] = {
        {-1, {}, false}, {0, {}, false}, {1, {}, false}, {2, {}, false},  // not above the menu
        {99, {}, false},                                                   // not in the build list
        {3, {}, true},   {3, onlyB, false}, {4, onlyB, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.levelIndex << (c.isBattleScene ? " with the scene check" : ""));
        LeaveBattle(c.levelIndex);
        // Otherwise a warning from an earlier row would still be found in this one.
        h.ClearLogs();
        BuildMenu(c.isBattleScene);
        EXPECT_EQ(popup->isShown, c.offered);
        // A refused marker is deleted together with its component files, not merely hidden.
        EXPECT_EQ(MarkerExists(), c.offered);
        EXPECT_EQ(AnyComponentFile(), c.offered);
        EXPECT_EQ(h.HasLog(engine::LogType::Warning, "not a battle scene"), !c.offered);
    }
}
