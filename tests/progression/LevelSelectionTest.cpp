// The play button (paying energy, starting the current level's scene once) and the level caption.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/ResumeDataManager.h"
#include "tests/progression/EnergyMenu.h"

using namespace game;
using namespace energy_test;

namespace {

// Adds a tap on the play button and two views of the resume marker to the energy menu fixture. The
// tap raises the button's own click event, so it runs whatever the menu has subscribed there.
class LevelSelectionTest : public EnergyMenuTest {
protected:
    void TapPlay() { play->playButton->onClick.Raise(); }
    bool HasResumeMarker() const { return dir.Exists("ResumeData.quill"); }
    // Gives -1 when no marker can be read, so a missing marker fails the comparison. The value is
    // compared with a scene index, not with the stored level counter.
    int MarkedLevel() const {
        ResumeDataManager::Data marker;
        return ResumeDataManager::TryGetResumeData(marker) ? marker.levelIndex : -1;
    }
};

}  // namespace

TEST_F(LevelSelectionTest, PlayStartsTheCurrentLevelsScene) {
    const struct {
        int currentLevel;
        const char* scene;
        int sceneIndex;
    } cases[] = {
        {0, "forest", FOREST_SCENE},
        {1, "desert", DESERT_SCENE},
        {7, "desert", DESERT_SCENE},  // beyond the last entry: the last one again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currentLevel);
        // Each case pays for a level, so the state is reset to keep one payment out of the next
        // case.
        StartOver();
        SetCurrentLevel(c.currentLevel);
        Open();
        TapPlay();
        // The default 10 less the price of 5. Payment and marker are both in place before the next
        // frame, and the scene changes only after it.
        EXPECT_EQ(Energy(), 5);
        EXPECT_EQ(MarkedLevel(), c.sceneIndex);
        h.Step();
        EXPECT_EQ(ActiveScene(), c.scene);
        EXPECT_EQ(engine::Preferences::GetInt(ENERGY_KEY), 5);  // written when the menu went
    }
}

TEST_F(LevelSelectionTest, NotEnoughEnergyShowsAToastAndStaysInTheMenu) {
    // One below the price of 5.
    setup.energy = 4;
    Open();
    TapPlay();
    EXPECT_EQ(Energy(), 4);
    EXPECT_TRUE(toast->isShown);
    EXPECT_EQ(toast->messageLabel->text(), "You need energy!");
    EXPECT_FALSE(HasResumeMarker());
    h.StepSeconds(3.1);
    EXPECT_FALSE(toast->isShown);
    EXPECT_EQ(ActiveScene(), "menu");
    EXPECT_EQ(engine::Preferences::GetInt(ENERGY_KEY), 4);
}

TEST_F(LevelSelectionTest, ASecondTapDuringTheLoadingScreenPaysNothing) {
    // Enough for four payments, so a shortage cannot be what stops the extra taps.
    setup.energy = 20;
    setup.withSceneLoader = true;
    Open();
    TapPlay();
    h.Step(1, 0.1);
    // These two conditions pin down the window under test: the load has begun, but the menu is
    // still active and can be tapped.
    ASSERT_TRUE(SceneLoader::Instance()->IsLoading());
    ASSERT_EQ(ActiveScene(), "menu");
    TapPlay();
    TapPlay();
    // Three taps, one payment: 20 - 5 = 15.
    EXPECT_EQ(Energy(), 15);
    EXPECT_FALSE(toast->isShown);
    h.StepSeconds(1.5);
    EXPECT_EQ(ActiveScene(), "forest");
    EXPECT_EQ(engine::Preferences::GetInt(ENERGY_KEY), 15);
    EXPECT_FALSE(h.HasLog("There is an active load operation"));
}

TEST_F(LevelSelectionTest, ALevelThatCannotStartCostsNothing) {
    const struct {
        const char* name;
        std::vector<LevelInfo> levels;
        const char* error;
    } cases[] = {
        {"no levels", {}, "No levels are configured"},
        {"unknown scene", {{"Moon", 9, nullptr, 0, {}, {}}}, "names scene 9, which is not in the build"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        levels = c.levels;
        // Keeps an error logged in the previous case from satisfying this one's check.
        h.ClearLogs();
        Open();
        TapPlay();
        h.Step();
        EXPECT_EQ(Energy(), 10);
        EXPECT_TRUE(h.HasLog(engine::LogType::Error, c.error));
        EXPECT_FALSE(HasResumeMarker());
        EXPECT_EQ(ActiveScene(), "menu");
    }
}

TEST_F(LevelSelectionTest, TheCaptionShowsTheLevelCounterNameAndBackground) {
    const struct {
        int currentLevel;
        std::vector<LevelBackground> backgrounds;
        const char* text;
        const char* sprite;
    } cases[] = {
        {0, setup.backgrounds, "0-Forest", "forest_bg"},
        {1, setup.backgrounds, "1-Desert", "desert_bg"},  // the first entry for the scene wins
        {5, setup.backgrounds, "5-Desert", "desert_bg"},  // the stored counter, the last entry's name
        {0, {{"desert_bg", DESERT_SCENE}}, "0-Forest", "default_bg"},  // no match: left unchanged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SetCurrentLevel(c.currentLevel);
        // The rows hold their own copies of the backgrounds, so overwriting the setup here does
        // not change later rows.
        setup.backgrounds = c.backgrounds;
        Open();
        EXPECT_EQ(caption->levelText->text(), c.text);
        EXPECT_EQ(caption->bg->sprite(), c.sprite);
    }
}

TEST_F(LevelSelectionTest, TheBannerIsHiddenAFewFramesAfterTheMenuStarts) {
    setup.withAds = true;
    // Loads without Open so that the frames can be counted from the start: no call after two, one
    // hide on the third, and no repeat in the next ten.
    Load();
    h.Step(2);
    EXPECT_TRUE(ads->bannerCalls.empty());
    h.Step();
    EXPECT_EQ(ads->bannerCalls, std::vector<bool>{false});
    h.Step(10);
    EXPECT_EQ(ads->bannerCalls, std::vector<bool>{false});
}
