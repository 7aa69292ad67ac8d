// Save store: file forms, the global tables, bad files, failed writes and the notice they raise.
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include <sys/stat.h>

#include <cerrno>

#include "engine/Files.h"
#include "engine/SaveHealth.h"
#include "engine/backend/headless/Harness.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/SaveErrorNotice.h"
#include "foundation/SaveUtility.h"
#include "tests/common/ScopedDataDirectory.h"

#include <filesystem>
#include <fstream>

using namespace game;
using engine::Harness;
using engine::LogType;

namespace {
// Exercises the save store on a real data directory and compares both the values that load back
// and the exact text on disk. Sample, which nests Entry, stands for an ordinary record, while the
// global integer and bool tables write themselves on each change. Failures come from a write fault
// that names the error for a chosen step, or from a directory put out of reach. SaveHealth keeps
// the outcome per save name, and the on-screen notice follows it.
struct Entry : SaveData {
    int id = 0;
    glm::vec3 pos{0};
    glm::ivec3 cell{0};
};
// The macro lists the fields that are stored. Entry's list stands before Sample's, whose entries
// vector is stored through it.
GK_JSON_FIELDS_DERIVED(Entry, SaveData, id, pos, cell)

struct Sample : SaveData {
    int level = 0;
    bool flag = false;
    float ratio = 0;
    std::string label;
    std::vector<Entry> entries;
    std::vector<int> numbers;
};
GK_JSON_FIELDS_DERIVED(Sample, SaveData, level, flag, ratio, label, entries, numbers)

struct Fixture : ::testing::Test {
    Harness h;
    gk::test::ScopedDataDirectory dir;
};
}  // namespace

TEST_F(Fixture, FirstAccessCreatesBothEmptyTables) {
    // Touching one table is enough to create the files of both.
    SaveUtility::GlobalBools();
    EXPECT_EQ(dir.Read("Integers.quill"), R"({"data":[]})");
    EXPECT_EQ(dir.Read("Bools.quill"), R"({"data":[]})");
}

TEST_F(Fixture, TableKeepsFirstInsertionOrderAndDefaults) {
    auto& ints = SaveUtility::GlobalIntegers();
    EXPECT_EQ(ints.Get("absent", 7), 7);
    EXPECT_FALSE(ints.HasKey("absent"));
    ints.Set("b", 1);
    ints.Set("a", 2);
    ints.Set("b", 3);
    // Setting b again changes its value but keeps its place ahead of a. The file is current
    // without a save call, because each Set writes the table.
    EXPECT_EQ(dir.Read("Integers.quill"), R"({"data":[{"value":3,"key":"b"},{"value":2,"key":"a"}]})");
    SaveUtility::GlobalBools().Set("K", true);
    EXPECT_EQ(dir.Read("Bools.quill"), R"({"data":[{"value":true,"key":"K"}]})");
    dir.Reopen();
    // The defaults passed here differ from the saved values, so a table that came back empty would
    // fail.
    EXPECT_EQ(SaveUtility::GlobalIntegers().Get("b", 0), 3);
    EXPECT_TRUE(SaveUtility::GlobalBools().Get("K", false));
}

TEST_F(Fixture, DuplicateKeyLoadsLaterValueAndSavesOnce) {
    dir.Write("Integers.quill", R"({"data":[{"value":1,"key":"x"},{"value":5,"key":"x"}]})");
    auto& ints = SaveUtility::GlobalIntegers();
    EXPECT_EQ(ints.Get("x", 0), 5);
    // Changing another key rewrites the whole table, which shows that x is now stored once, in its
    // first place and with its later value.
    ints.Set("y", 1);
    EXPECT_EQ(dir.Read("Integers.quill"), R"({"data":[{"value":5,"key":"x"},{"value":1,"key":"y"}]})");
}

TEST_F(Fixture, UnreadableTableIsKeptAsideThenReplaced) {
    dir.Write("Bools.quill", "{not json");
    SaveUtility::GlobalBools();
    EXPECT_TRUE(h.HasLog(LogType::Warning, "LoadFromDisk errored out: Bools.quill is unreadable ("));
    // The bad text moves to a .corrupt file before the empty table is written, so nothing the
    // player had is overwritten.
    EXPECT_EQ(dir.Read("Bools.quill"), R"({"data":[]})");
    EXPECT_EQ(dir.Read("Bools.quill.corrupt"), "{not json");
}

TEST_F(Fixture, RecordRoundTripsFieldByField) {
    Sample s;
    s.level = -3;
    s.flag = true;
    // 0.1 has no exact binary form, and the checks below compare exactly, so the text must carry
    // enough digits to restore the same float.
    s.ratio = 0.1f;
    s.label = "héllo \"q\"";
    // The leading {} in each Entry initialises its SaveData base; id, pos and cell follow.
    s.entries = {Entry{{}, 1, {1.5f, -2.25f, 1e-30f}, {3, 0, -1}}, Entry{{}, 2, {}, {}}};
    s.numbers = {1, 2, 3};
    SaveUtility::SaveToDisk("Sample", s);
    auto loaded = SaveUtility::LoadFromDisk<Sample>("Sample");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->level, -3);
    EXPECT_TRUE(loaded->flag);
    EXPECT_EQ(loaded->ratio, 0.1f);
    EXPECT_EQ(loaded->label, s.label);
    ASSERT_EQ(loaded->entries.size(), 2u);
    EXPECT_EQ(loaded->entries[0].pos, s.entries[0].pos);
    EXPECT_EQ(loaded->entries[0].cell, s.entries[0].cell);
    EXPECT_EQ(loaded->numbers, s.numbers);
    // The temporary file used while writing must not be left behind.
    EXPECT_FALSE(dir.Exists("Sample.quill.tmp"));
}

TEST_F(Fixture, ExtraAndMissingMembersAndBadFiles) {
    struct Case {
        const char* text;
        bool loads;
        int level;
        const char* reason;  // of an unreadable one
    };
    // 4294967296 is 2^32, which cut to 32 bits would be 0 and look like the default level, so it
    // has to be refused, not wrapped.
    const Case cases[] = {
        {R"({"level":4,"unknown":[1,2]})", true, 4, ""},  // extra member ignored
        {R"({"flag":true})", true, 0, ""},                // missing member keeps the default
        {"\xEF\xBB\xBF{\"level\":2}", true, 2, ""},       // byte-order mark accepted
        {R"({"level":"4"})", false, 0, "level: expected integer"},
        {R"({"level":null})", false, 0, "level: expected integer"},  // null is no number either
        {R"({"level":4294967296})", false, 0, "level:"},  // outside 32 bits
        {R"([{"level":4}])", false, 0, "expected object"},
        {"", false, 0, ""},
        {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
         false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The counts below are per case, so warnings from the previous one must go.
        h.ClearLogs();
        dir.Write("Rec.quill", c.text);
        // A fresh record for each case: the level expected when the member is missing is the
        // default, not a leftover.
        Sample out;
        EXPECT_EQ(SaveUtility::TryLoadFromDisk("Rec", out), c.loads);
        if (c.loads) {
            EXPECT_EQ(out.level, c.level);
            // Loading must not rewrite the file, even when it has extra members or a byte-order
            // mark.
            EXPECT_EQ(dir.Read("Rec.quill"), c.text);
            continue;
        }
        // Kept for recovery, said once; the next load finds nothing and says nothing.
        EXPECT_EQ(h.CountLogs(LogType::Warning, "LoadFromDisk errored out: Rec.quill is unreadable ("), 1u);
        EXPECT_EQ(h.CountLogs(LogType::Warning, c.reason), 1u);
        EXPECT_FALSE(dir.Exists("Rec.quill"));
        EXPECT_EQ(dir.Read("Rec.quill.corrupt"), c.text);
        // The bad file has been moved away, so this load meets a missing save; the warning count
        // stays at 1.
        EXPECT_FALSE(SaveUtility::TryLoadFromDisk("Rec", out));
        EXPECT_EQ(h.CountLogs(LogType::Warning, "Rec.quill"), 1u);
    }
    // A save that does not exist is a normal state and gives no warning.
    EXPECT_FALSE(SaveUtility::LoadFromDisk<Sample>("Nothing"));
    EXPECT_FALSE(h.HasLog(LogType::Warning, "Nothing"));
}

TEST_F(Fixture, ASaveThatIsNotARegularFileIsRefusedWithoutBlocking) {
    std::filesystem::create_directory(dir.File("Dir.quill"));
    ASSERT_EQ(::mkfifo(dir.File("Pipe.quill").c_str(), 0644), 0);  // a plain open would wait for a writer
    for (const auto& [name, reason] : {std::pair{"Dir", "is a directory"}, std::pair{"Pipe", "is not a regular file"}}) {
        SCOPED_TRACE(name);
        h.ClearLogs();
        Sample out;
        EXPECT_FALSE(SaveUtility::TryLoadFromDisk(name, out));
        EXPECT_EQ(h.CountLogs(LogType::Warning, reason), 1u);
        // Moving the odd entry aside also frees its name, which is what lets the save below
        // succeed.
        EXPECT_TRUE(dir.Exists(std::string(name) + ".quill.corrupt"));
        SaveUtility::SaveToDisk(name, Sample{});  // the owner's next save works again
        EXPECT_EQ(dir.Read(std::string(name) + ".quill"), engine::RecordToText(Sample{}));
    }
}

TEST_F(Fixture, SaveHealthFollowsEachSaveNameUntilItIsWrittenAgain) {
    // Writes of LevelStatus fail as on a full disk; everything else still works.
    engine::Files::SetWriteFault([](engine::WriteStep step, const std::string& path) {
        // The hook returns an errno value to fail a step, or 0 to let it go ahead. Only creating
        // LevelStatus fails here.
        return step == engine::WriteStep::Create && path.find("LevelStatus") != std::string::npos ? ENOSPC : 0;
    });
    SaveUtility::SaveToDisk("LevelStatus", Sample{});
    SaveUtility::SaveToDisk("LevelStatus", Sample{});
    SaveUtility::SaveToDisk("Other", Sample{});
    EXPECT_TRUE(engine::SaveHealth::IsFailing());  // Other's success does not hide it
    // Both failed attempts count, although they concern the same save name.
    EXPECT_EQ(engine::SaveHealth::FailureCount(), 2);
    EXPECT_NE(engine::SaveHealth::FailingReason().find("No space left on device"), std::string::npos);

    engine::Files::SetWriteFault({});
    SaveUtility::SaveToDisk("LevelStatus", Sample{});
    EXPECT_FALSE(engine::SaveHealth::IsFailing());
    EXPECT_EQ(engine::SaveHealth::FailingReason(), "");
    EXPECT_EQ(engine::SaveHealth::FailureCount(), 2);  // a count of what happened, not of what is

    // A failed file that is deleted on purpose no longer counts as failing.
    engine::Files::SetWriteFault([](engine::WriteStep, const std::string&) { return EROFS; });
    SaveUtility::SaveToDisk("Gone", Sample{});
    engine::Files::SetWriteFault({});
    ASSERT_TRUE(engine::SaveHealth::IsFailing());
    // Nothing is left to be written under this name, so the failure goes with it; otherwise the
    // state would stay failing with no save to clear it.
    SaveUtility::EraseData("Gone");
    EXPECT_FALSE(engine::SaveHealth::IsFailing());
}

TEST_F(Fixture, AWriteThatFailedIsMadeAfterTheNextOneThatSucceedsUnlessDroppedOrErased) {
    // Has to come before the fault, since the first access itself writes the two files.
    SaveUtility::GlobalBools();  // both tables exist on disk, empty
    engine::Files::SetWriteFault([](engine::WriteStep, const std::string&) { return ENOSPC; });
    SaveUtility::GlobalBools().Set("HeroUnlocked", true);  // changed once, never saved again by its owner
    SaveUtility::SaveToDisk("_resumeData_CurrentWave", Sample{});
    SaveUtility::SaveToDisk("Erased", Sample{});
    // Erasing also forgets the write still waiting for this name, or the next successful save
    // would bring the file back.
    SaveUtility::EraseData("Erased");
    engine::Files::SetWriteFault({});
    // Takes the start of a name: _resumeData_CurrentWave matches and its waiting write is dropped,
    // while the one for the bools stays.
    SaveUtility::DropUnsaved("_resumeData_");  // the battle ended meanwhile

    // This success triggers the waiting writes. Of the three that failed only the bool table is
    // left, and it reaches the disk without another Set.
    SaveUtility::SaveToDisk("LevelStatus", Sample{});  // the disk has room again

    EXPECT_EQ(dir.Read("Bools.quill"), R"({"data":[{"value":true,"key":"HeroUnlocked"}]})");
    EXPECT_FALSE(dir.Exists("_resumeData_CurrentWave.quill"));
    EXPECT_FALSE(dir.Exists("Erased.quill"));
    EXPECT_FALSE(engine::SaveHealth::IsFailing());
}

TEST_F(Fixture, TheNoticeShowsWhileSavesFailAndGoesWhenOneSucceeds) {
    SaveErrorNotice* notice = nullptr;
    engine::GameObject* banner = nullptr;
    engine::Text* message = nullptr;
    h.BuildScene([&](engine::Scene& scene) {
        engine::GameObject& object = scene.CreateObject("SaveErrorNotice");
        banner = &engine::CreateUiObject("Banner", &object.transform());
        message = &banner->AddComponent<engine::Text>();
        notice = &object.AddComponent<SaveErrorNotice>();
        // The notice gets its banner and text after it is added but before the first frame runs.
        notice->banner = banner;
        notice->message = message;
    });
    h.Step(1);
    EXPECT_FALSE(banner->activeSelf());

    engine::Files::SetWriteFault([](engine::WriteStep step, const std::string&) {
        // Fails at the last step, when the finished temporary file would take the real name, so an
        // error this late must be reported too.
        return step == engine::WriteStep::Rename ? EROFS : 0;
    });
    SaveUtility::SaveToDisk("LevelStatus", Sample{});
    // The notice shows the failure once frames run, not from within the save call.
    h.Step(3);
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_EQ(message->text(), "Progress cannot be saved: Read-only file system");

    // Removing the cause is not a success in itself: no save has been written yet, so the failing
    // state remains.
    engine::Files::SetWriteFault({});
    h.Step(3);
    EXPECT_TRUE(banner->activeSelf());  // it lasts until a save succeeds
    SaveUtility::SaveToDisk("LevelStatus", Sample{});
    h.Step(1);
    EXPECT_FALSE(banner->activeSelf());
}

TEST_F(Fixture, EraseLeavesOtherFilesAlone) {
    SaveUtility::SaveToDisk("A", Sample{});
    dir.Write("notes.txt", "x");
    std::filesystem::create_directory(dir.File("sub"));
    dir.Write("sub/B.quill", "{}");
    // Erasing a name that has no file must do no harm.
    SaveUtility::EraseData("Missing");
    // Removes only .quill files directly in the data directory: A.quill goes, while notes.txt and
    // the file in the subdirectory stay.
    SaveUtility::EraseAllData();
    EXPECT_FALSE(dir.Exists("A.quill"));
    EXPECT_TRUE(dir.Exists("notes.txt"));
    EXPECT_TRUE(dir.Exists("sub/B.quill"));
}

TEST_F(Fixture, RefusesPathLikeSaveNames) {
    // Names that climb out of the directory, point into another one or are empty. The backslash is
    // refused as well, though it is no separator on POSIX systems.
    for (const char* name : {"../escape", "a/b", "", "..", "x\\y"}) {
        SCOPED_TRACE(name);
        h.ClearLogs();
        SaveUtility::SaveToDisk(name, Sample{});
        EXPECT_TRUE(h.HasLog(LogType::Error, "invalid save name"));
    }
    // Where ../escape would have ended up: next to the data directory.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.str()).parent_path() / "escape.quill"));
}

TEST_F(Fixture, FailedWriteKeepsMemoryAndNextWriteStoresEverything) {
    auto& ints = SaveUtility::GlobalIntegers();
    ints.Set("kept", 1);
    // Make the next writes fail: the data directory becomes a regular file.
    const std::string real = dir.str();
    // The directory is moved, not deleted, so the file that already holds kept can be put back
    // later.
    std::filesystem::rename(real, real + ".moved");
    {
        // The inner block closes the stream, so the blocking file is complete before the next
        // write is tried.
        std::ofstream blocker(real);
        blocker << "not a directory";
    }
    h.ClearLogs();
    ints.Set("lost?", 2);
    EXPECT_TRUE(h.HasLog(LogType::Error, "SaveToDisk errored out: "));
    EXPECT_TRUE(engine::SaveHealth::IsFailing());
    // The table keeps the new value in memory although it could not be stored.
    EXPECT_EQ(ints.Get("lost?", 0), 2);
    std::filesystem::remove(real);
    std::filesystem::rename(real + ".moved", real);
    // Each write stores the whole table, so saving later also brings the value that failed before
    // to disk.
    ints.Set("later", 3);
    EXPECT_FALSE(engine::SaveHealth::IsFailing());
    EXPECT_EQ(dir.Read("Integers.quill"),
              R"({"data":[{"value":1,"key":"kept"},{"value":2,"key":"lost?"},{"value":3,"key":"later"}]})");
}
