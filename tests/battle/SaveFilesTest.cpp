// Every save file of the game through its owner's load: a damaged one is kept as .corrupt, said
// once with its name and the reason, and costs that file only.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "battle/LevelStatusManager.h"
#include "battle/PlayerCastle.h"
#include "battle/ResumeDataManager.h"
#include "battle/RevivePopup.h"
#include "battle/WaveManager.h"
#include "engine/backend/headless/Harness.h"
#include "foundation/SaveUtility.h"
#include "heroes/BackpackManager.h"
#include "heroes/GridController.h"
#include "heroes/SummonHeroButton.h"
#include "tests/common/ScopedDataDirectory.h"

using namespace game;
using engine::LogType;

namespace {

// A resume record read as its component reads it.
template <class Owner>
bool LoadResume() {
    // Only the success flag comes back and the record itself is dropped. Owner must provide a Data
    // type and a SAVE_NAME, the two things each resume component supplies.
    typename Owner::Data data;
    return ResumeDataManager::TryLoad(Owner::SAVE_NAME, data);
}

std::string Resume(const char* saveName) { return std::string(ResumeDataManager::DATA_MARKER_PREPEND) + saveName; }

struct SaveFile {
    std::string name;           // without the extension
    std::string good;           // a readable content
    std::function<bool()> load;  // the owner's load; true when it read the file
};

// Builds a new list on each call, so a test can walk one list while holding another. The load
// closures touch the disk only when called, so a ScopedDataDirectory has to exist before the first
// load, not before the list is built.
std::vector<SaveFile> EverySaveFile() {
    const auto table = [](const char* name) {
        return [name] {
            // Drops the tables held in memory, so the next access reads the file the test has just
            // written instead of answering from an earlier load.
            SaveUtility::ResetGlobals();
            const auto& ints = SaveUtility::GlobalIntegers();  // reads both tables
            // "k" is the key in the good contents above, so finding it shows that the file was
            // read. A table that fell back to defaults does not have it.
            return std::string(name) == "Integers" ? ints.HasKey("k") : SaveUtility::GlobalBools().HasKey("k");
        };
    };
    return {
        {"Integers", R"({"data":[{"value":3,"key":"k"}]})", table("Integers")},
        {"Bools", R"({"data":[{"value":true,"key":"k"}]})", table("Bools")},
        {LevelStatusManager::SAVE_NAME, R"({"currentLevel":4})",
         [] {
             // This owner is a component, so it needs an engine and a scene of its own to load in.
             // The tests count warnings on their outer harness, so lines logged while this inner
             // one is alive must reach that one too.
             engine::Harness h;
             LevelStatusManager* levels = nullptr;
             h.BuildScene([&](engine::Scene& s) { levels = &s.CreateObject("Levels").AddComponent<LevelStatusManager>(); });
             return levels->GetCurrentLevelNo() == 4;
         }},
        {ResumeDataManager::RESUME_DATA_SAVE_KEY, R"({"levelIndex":3})",
         [] {
             ResumeDataManager::Data marker;
             return ResumeDataManager::TryGetResumeData(marker);
         }},
        {Resume(WaveManager::SAVE_NAME), engine::RecordToText(WaveManager::Data{}), LoadResume<WaveManager>},
        {Resume(PlayerCastle::SAVE_NAME), engine::RecordToText(PlayerCastle::Data{}), LoadResume<PlayerCastle>},
        {Resume(RevivePopup::SAVE_NAME), engine::RecordToText(RevivePopup::Data{}), LoadResume<RevivePopup>},
        {Resume(GridController::SAVE_NAME), engine::RecordToText(GridController::Data{}), LoadResume<GridController>},
        {Resume(SummonHeroButton::SAVE_NAME), engine::RecordToText(SummonHeroButton::Data{}),
         LoadResume<SummonHeroButton>},
        {Resume(BackpackManager::SAVE_NAME), engine::RecordToText(BackpackManager::Data{}),
         LoadResume<BackpackManager>},
    };
}

// Counts matching lines, not matches: a line that holds the fragment twice adds one. Lines of
// other log types are ignored, and the count runs over everything the harness has captured so far.
size_t Warnings(const engine::Harness& h, std::string_view fragment) {
    size_t count = 0;
    for (const auto& line : h.logs())
        if (line.type == LogType::Warning && line.text.find(fragment) != std::string::npos) ++count;
    return count;
}

}  // namespace

TEST(SaveFiles, ADamagedFileIsKeptAsideSaidOnceAndCostsOnlyItself) {
    struct Damage {
        const char* what;
        std::function<void(const std::string& path)> make;
        // A fragment the logged reason must contain.
        const char* reason;
    };
    const auto text = [](const char* content) {
        return [content](const std::string& path) { std::ofstream(path, std::ios::trunc) << content; };
    };
    // The wrong-typed text carries bad values for members of several owners, so one content can
    // damage every file in the list. The pipe would block a loader that simply opened it for
    // reading, since nothing writes to it, so its type has to be noticed first.
    const Damage damages[] = {
        {"not JSON", text("{\"currentLev"), "parse"},
        {"an array", text("[1,2]"), "expected object"},
        {"a wrong-typed member", text(R"({"currentLevel":null,"levelIndex":null,"data":null,"waveIndex":"2",)"
                                      R"("goldCount":true,"heroes":{},"unlockedCellPoses":7,"currentHp":[],"isRevived":0})"),
         "expected"},
        {"a directory", [](const std::string& path) { std::filesystem::create_directory(path); }, "is a directory"},
        {"a named pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
         "is not a regular file"},
    };
    // Ten files times five kinds of damage gives fifty rounds.
    for (const SaveFile& file : EverySaveFile()) {
        for (const Damage& damage : damages) {
            SCOPED_TRACE(file.name + ", " + damage.what);
            // A new harness and directory each round let the warning counts start at zero and
            // leave no .corrupt copy from the round before.
            engine::Harness h;
            gk::test::ScopedDataDirectory dir;
            const std::vector<SaveFile> all = EverySaveFile();
            // The damaged file's own name stays free here, because creating a directory or a pipe
            // fails where a file already exists.
            for (const SaveFile& other : all)
                if (other.name != file.name) dir.Write(other.name + ".quill", other.good);
            const std::string quill = file.name + ".quill";
            damage.make(dir.File(quill));

            EXPECT_FALSE(file.load());

            EXPECT_EQ(Warnings(h, "LoadFromDisk errored out: " + quill + " is unreadable ("), 1u);
            EXPECT_EQ(Warnings(h, damage.reason), 1u);
            EXPECT_EQ(Warnings(h, "kept as " + quill + ".corrupt"), 1u);
            EXPECT_TRUE(dir.Exists(quill + ".corrupt"));
            for (const SaveFile& other : all) {
                if (other.name != file.name) {
                    // Compares the full text, so a neighbour that was rewritten with defaults
                    // would fail here as well as one that was moved away.
                    EXPECT_EQ(dir.Read(other.name + ".quill"), other.good) << other.name;
                }
            }
            // Loading again reads defaults and says nothing more (a table writes its empty file).
            EXPECT_FALSE(file.load());
            // The bare file name must occur in a single line over both loads. That also means the
            // message, the reason and the name of the copy checked above belong to one warning.
            EXPECT_EQ(Warnings(h, quill), 1u);
        }
    }
}

// Also backs up the test above: since each good content loads here, a false result there comes
// from the damage and not from a bad sample.
TEST(SaveFiles, EveryFileReadsBackWhatItsOwnerWrote) {
    for (const SaveFile& file : EverySaveFile()) {
        SCOPED_TRACE(file.name);
        engine::Harness h;
        gk::test::ScopedDataDirectory dir;
        dir.Write(file.name + ".quill", file.good);
        EXPECT_TRUE(file.load());
        EXPECT_FALSE(dir.Exists(file.name + ".quill.corrupt"));
        EXPECT_EQ(Warnings(h, ""), 0u);
    }
}

TEST(SaveFiles, StartingANewBattleKeepsTheCopiesOfDamagedResumeFiles) {
    engine::Harness h;
    gk::test::ScopedDataDirectory dir;
    dir.Write(Resume(WaveManager::SAVE_NAME) + ".quill", "{");
    // This load is what moves the broken file aside, so it must come before the new battle is
    // created.
    EXPECT_FALSE(LoadResume<WaveManager>());
    ResumeDataManager::CreateResumeData(2);
    EXPECT_EQ(dir.Read(Resume(WaveManager::SAVE_NAME) + ".quill.corrupt"), "{");
}
