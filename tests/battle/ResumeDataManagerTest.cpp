// Resume files: marker, component records, clearing.
#include <gtest/gtest.h>

#include "battle/ResumeDataManager.h"
#include "engine/Files.h"
#include "engine/backend/headless/Harness.h"
#include "tests/common/ScopedDataDirectory.h"

using namespace game;

namespace {
// Exercises the resume storage through real files in a temporary directory. CreateResumeData
// writes a marker with the level index, Save adds one prefixed file per key, and TryGetResumeData
// and TryLoad read them back. WaveData stands as a small record derived from SaveData. The tests
// compare file names and exact JSON text, so a change of prefix or format shows up here.
struct WaveData : SaveData {
    int waveIndex = 0;
};
GK_JSON_FIELDS_DERIVED(WaveData, SaveData, waveIndex)
}  // namespace

TEST(ResumeDataManagerTest, CreateClearsEarlierLevelAndWritesMarker) {
    engine::Harness h;
    gk::test::ScopedDataDirectory dir;
    ResumeDataManager::Save("CurrentWave", WaveData{{}, 2});
    // No Save call in this test uses this key, and the next file is a cut-off temporary. Both must
    // go, so clearing has to work from file names rather than from known keys.
    dir.Write("_resumeData_RetiredKey.quill", "{}");
    dir.Write("_resumeData_PlayerHp.quill.tmp", "{");
    SaveUtility::GlobalIntegers().Set("kept", 1);
    SaveUtility::SaveToDisk("LevelStatus", WaveData{});

    ResumeDataManager::CreateResumeData(5);
    auto names = engine::Files::ListDirectory(dir.str()).names;
    std::erase_if(names, [](const std::string& n) { return n.rfind("preferences", 0) == 0; });
    // Bools.quill is expected although the test sets only an integer.
    EXPECT_EQ(names, (std::vector<std::string>{"Bools.quill", "Integers.quill", "LevelStatus.quill", "ResumeData.quill"}));
    EXPECT_EQ(dir.Read("ResumeData.quill"), R"({"levelIndex":5})");

    ResumeDataManager::Data marker;
    ASSERT_TRUE(ResumeDataManager::TryGetResumeData(marker));
    EXPECT_EQ(marker.levelIndex, 5);
}

TEST(ResumeDataManagerTest, RecordsRoundTripAndClearRemovesOnlyResumeFiles) {
    engine::Harness h;
    gk::test::ScopedDataDirectory dir;
    ResumeDataManager::CreateResumeData(3);
    ResumeDataManager::Save("CurrentWave", WaveData{{}, 2});
    WaveData loaded;
    ASSERT_TRUE(ResumeDataManager::TryLoad("CurrentWave", loaded));
    EXPECT_EQ(loaded.waveIndex, 2);
    // The SaveData base adds no field of its own to the text.
    EXPECT_EQ(dir.Read("_resumeData_CurrentWave.quill"), R"({"waveIndex":2})");

    SaveUtility::GlobalIntegers().Set("kept", 1);
    ResumeDataManager::ClearResumeData();
    ResumeDataManager::ClearResumeData();  // nothing left: silent
    EXPECT_FALSE(dir.Exists("ResumeData.quill"));
    EXPECT_FALSE(dir.Exists("_resumeData_CurrentWave.quill"));
    EXPECT_TRUE(dir.Exists("Integers.quill"));
    ResumeDataManager::Data marker;
    EXPECT_FALSE(ResumeDataManager::TryGetResumeData(marker));
    EXPECT_FALSE(h.HasLog(engine::LogType::Error, ""));
}
