// A battle interrupted by a crash: a child process plays the game headless and is killed with
// SIGKILL in the middle of a wave. The next start offers to resume; resuming rebuilds the battle
// exactly as its resume files last stood, declining deletes them.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "autoplay/AutoplayRun.h"
#include "battle/PlayerCastle.h"
#include "battle/ResumeDataManager.h"
#include "battle/ResumeGamePopup.h"
#include "battle/WaveManager.h"
#include "content/scenes/BootstrapScene.h"
#include "content/database/ContentDatabase.h"
#include "content/scenes/GameScenes.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/backend/headless/Harness.h"
#include "engine/backend/headless/TouchScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "foundation/SaveUtility.h"
#include "heroes/BackpackManager.h"
#include "heroes/DraggableObject.h"
#include "heroes/GridCell.h"
#include "heroes/GridController.h"
#include "heroes/HeroMergeController.h"
#include "heroes/SummonHeroButton.h"
#include "tests/autoplay/GameFixture.h"
#include "tests/common/TempDirectory.h"
#include "tests/common/TestContent.h"

using namespace game;

namespace {

// Preferences are closed before the directory changes, so the open at the end works on the new
// path. A refused directory is a fatal failure, which returns from here before that open.
void UseDataDirectory(const std::string& path) {
    engine::Preferences::Close();
    SaveUtility::ResetGlobals();
    ASSERT_TRUE(engine::Files::SetDataDirectory(path).ok);
    (void)engine::Preferences::Open(path);
}

// The child: plays from launch until the second wave has run for a while, tells the parent on
// `ready`, then goes on playing until it is killed.
[[noreturn]] void PlayUntilKilled(const std::string& path, int ready) {
    // The parent learns of trouble in this forked process only through the exit code: 2 for a
    // failed setup, 3 for a failed write to the pipe, 4 for a run that ended by itself. _exit
    // leaves without running the exit handlers and stdio flushes inherited from the parent.
    if (!engine::Files::SetDataDirectory(path).ok) _exit(2);
    (void)engine::Preferences::Open(path);
    SaveUtility::ResetGlobals();
    gk::test::SkipTutorial();  // a battle of the levels, with the summon button's record
    engine::Screen::SetSize(540, 960);
    engine::Random::Seed(7);
    ContentDatabase content;
    if (!content.Load().ok) _exit(2);
    engine::Harness h;
    RegisterGameScenes(h.engine(), content);
    int waveFrames = 0;
    bool told = false;
    autoplay::RunOptions options;
    options.afterFrame = [&] {
        WaveManager* waves = WaveManager::Instance();
        // The instance is null while no battle is loaded, so it is tested first. Wave indices
        // start at zero, so 1 is the second wave.
        const bool midWave = waves && waves->IsWaveActive() && waves->GetCurrentWaveIndex() >= 1;
        // Counts consecutive frames only: one frame outside an active wave sets it back to zero.
        // With the threshold below, the byte goes out on the 91st frame in a row, and told keeps
        // it to one byte.
        waveFrames = midWave ? waveFrames + 1 : 0;
        if (!told && waveFrames > 90) {
            const char byte = 'k';
            if (write(ready, &byte, 1) != 1) _exit(3);
            told = true;
        }
        // Slowed down once the parent knows, so the kill lands while the wave still runs.
        if (told) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    (void)autoplay::RunHeadless(h.engine(), options);
    _exit(4);  // the parent never killed it
}

struct ResumeAfterCrash : ::testing::Test {
    gk::test::TempDirectory dir;
    ContentDatabase db;

    void SetUp() override {
        UseDataDirectory(dir.str());
        ASSERT_TRUE(db.Load().ok);
    }
    // Runs before the members are destroyed, so the preferences are closed while the temporary
    // directory object still exists.
    void TearDown() override {
        engine::Preferences::Close();
        SaveUtility::ResetGlobals();
    }

    // Runs the child and kills it mid-wave.
    void CrashMidWave() {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        engine::Preferences::Close();  // the child owns the files until it dies
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            // This call never returns, so the forked copy cannot fall through into the parent's
            // half of the function.
            PlayUntilKilled(dir.str(), fds[1]);
        }
        // With the parent's copy of the write end closed, a child that exits early leaves no
        // writer. The poll then wakes at once instead of sitting out its two minutes, and the read
        // returns 0, which leaves told false.
        close(fds[1]);
        pollfd wait{fds[0], POLLIN, 0};
        const int ready = poll(&wait, 1, 120'000);
        char byte = 0;
        const bool told = ready == 1 && read(fds[0], &byte, 1) == 1;
        // Sent whatever the poll returned, so a child that is merely slow cannot block the
        // waitpid. One that has already exited stays unreaped until then, so its pid still belongs
        // to it.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Closed before the assertions, since a failing one returns from the function.
        close(fds[0]);
        ASSERT_TRUE(told) << "the child never reached the second wave (exit " << WEXITSTATUS(status) << ")";
        // Holds only for a death by signal: a child that sent its byte but then finished by itself
        // with code 4 is caught here.
        ASSERT_TRUE(WIFSIGNALED(status));
        UseDataDirectory(dir.str());
    }
};

// The check is non-fatal because a fatal one needs a function returning void. After a failed load
// the caller still gets a T, in whatever state the load left it.
template <class T>
T Record(const char* name) {
    T data;
    EXPECT_TRUE(ResumeDataManager::TryLoad(name, data)) << name;
    return data;
}

// Steps `h` until the menu offers the resume and its pop-in has ended.
ResumeGamePopup* OpenResumeOffer(engine::Harness& h) {
    h.engine().LoadSceneNow(BOOTSTRAP_SCENE);
    for (int i = 0; i < 600 && h.engine().activeScene().buildIndex() != MENU_SCENE; ++i) h.Step(1);
    // Reaching the menu scene is not enough, as the popup still has to appear and finish moving
    // before its buttons are tapped.
    h.Step(60);
    ResumeGamePopup* popup = ResumeGamePopup::Instance();
    return popup && popup->isShown ? popup : nullptr;
}

void Tap(engine::Harness& h, engine::Button* button) {
    ASSERT_NE(button, nullptr);
    engine::TouchScript(h).Tap(engine::GetRectTransform(button->gameObject())->ScreenRect().center());
}

int Balance(ResourceType type) { return gk::test::GameInstance::Balance(type); }

}  // namespace

TEST_F(ResumeAfterCrash, ResumingRestoresTheBattleAsLastSaved) {
    CrashMidWave();
    // The records are read before the new game starts, as that game may write the same files while
    // it runs.
    ResumeDataManager::Data marker;
    ASSERT_TRUE(ResumeDataManager::TryGetResumeData(marker));
    const auto wave = Record<WaveManager::Data>(WaveManager::SAVE_NAME);
    const auto castle = Record<PlayerCastle::Data>(PlayerCastle::SAVE_NAME);
    const auto roster = Record<BackpackManager::Data>(BackpackManager::SAVE_NAME);
    const auto gold = Record<SummonHeroButton::Data>(SummonHeroButton::SAVE_NAME);
    GridController::Data cells;
    // Unlike the records above, this one may be missing; the check of the cells at the end is then
    // skipped.
    const bool anyUnlocked = ResumeDataManager::TryLoad(GridController::SAVE_NAME, cells);
    // Without a later wave and at least one hero, the comparisons below could pass without proving
    // anything.
    ASSERT_GE(wave.waveIndex, 1);
    ASSERT_FALSE(roster.heroes.empty());

    engine::Screen::SetSize(540, 960);
    engine::Harness h;
    RegisterGameScenes(h.engine(), db);
    ResumeGamePopup* offer = OpenResumeOffer(h);
    ASSERT_NE(offer, nullptr) << "no resume offer in the menu";
    Tap(h, offer->yesButton.Get());
    for (int i = 0; i < 600 && !WaveManager::Instance(); ++i) h.Step(1);
    h.Step(5);
    ASSERT_NE(WaveManager::Instance(), nullptr);
    EXPECT_EQ(h.engine().activeScene().buildIndex(), marker.levelIndex);

    EXPECT_EQ(WaveManager::Instance()->GetCurrentWaveIndex(), wave.waveIndex);
    EXPECT_FALSE(WaveManager::Instance()->IsWaveActive());  // the interrupted wave starts again
    EXPECT_EQ(PlayerCastle::Instance()->GetCurrentHp(), castle.currentHp);
    EXPECT_EQ(Balance(ResourceType::Gold), gold.goldCount);

    // Every hero of the record, on its grid, on its cells, at its merge level.
    BackpackManager* restored = BackpackManager::Instance();
    ASSERT_NE(restored, nullptr);
    std::vector<DraggableObject*> heroes;
    h.engine().FindObjectsOfType(heroes);
    for (const BackpackManager::HeroInfo& info : roster.heroes) {
        SCOPED_TRACE("hero at " + std::to_string(info.cellPoses.front().x) + ", " + std::to_string(info.cellPoses.front().z));
        // Heroes are matched by where they stand. Equal sizes are required first, which keeps the
        // index within both lists; then cell i must lie within 0.01 of recorded position i, so the
        // order of the cells counts too.
        const auto match = std::find_if(heroes.begin(), heroes.end(), [&](DraggableObject* hero) {
            const auto& placed = hero->GetPlacedGridCells();
            if (placed.size() != info.cellPoses.size()) return false;
            for (size_t i = 0; i < placed.size(); ++i)
                if (!placed[i] || glm::distance(placed[i]->transform().position(), info.cellPoses[i]) > 0.01f) return false;
            return true;
        });
        ASSERT_NE(match, heroes.end());
        // An active hero stands on the gameplay grid, an inactive one anywhere else.
        EXPECT_EQ((*match)->GetPlacedGrid() == restored->gameplayGrid.Get(), info.isActive);
        ASSERT_NE((*match)->GetMergeController(), nullptr);
        EXPECT_EQ((*match)->GetMergeController()->mergeLevel, info.mergeLevel);
    }
    // The loop shows only that no recorded hero is missing; the equal count also rules out extra
    // active ones.
    EXPECT_EQ(restored->GetActiveHeroCount(),
              std::count_if(roster.heroes.begin(), roster.heroes.end(), [](const auto& i) { return i.isActive; }));

    // Unlocked cells stay unlocked.
    if (anyUnlocked)
        for (const glm::ivec3& pose : cells.unlockedCellPoses) {
            if (GridCell* cell = restored->gameplayGrid->GetGridCell(glm::vec3(pose))) {
                EXPECT_FALSE(cell->isLocked);
            }
        }
}

TEST_F(ResumeAfterCrash, DecliningDeletesTheResumeFiles) {
    CrashMidWave();
    ResumeDataManager::Data marker;
    // Proves there was something to resume, so its absence after declining means something.
    ASSERT_TRUE(ResumeDataManager::TryGetResumeData(marker));

    engine::Screen::SetSize(540, 960);
    engine::Harness h;
    RegisterGameScenes(h.engine(), db);
    ResumeGamePopup* offer = OpenResumeOffer(h);
    ASSERT_NE(offer, nullptr);
    Tap(h, offer->noButton.Get());
    h.Step(30);
    EXPECT_EQ(h.engine().activeScene().buildIndex(), MENU_SCENE);
    EXPECT_FALSE(ResumeDataManager::TryGetResumeData(marker));
    // rfind with position 0 can match only at the start of the name, so npos means the prefix is
    // absent. Going through the whole directory also finds a leftover record whose marker is
    // already gone.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().rfind(ResumeDataManager::DATA_MARKER_PREPEND, 0), std::string::npos)
            << entry.path();
}
