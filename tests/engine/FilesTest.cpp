// Data directory set-up, atomic replace, BOM-tolerant reads and the save-file listing rules.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "tests/common/TempDirectory.h"

using engine::Files;
using Names = std::vector<std::string>;
namespace fs = std::filesystem;

namespace {

// Goes around Files, so that a test's starting content does not depend on the code it tests.
// Binary mode and the string's own length keep every byte, embedded zeros too.
void WriteRaw(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Returns the bytes as they are on disk, with any byte order mark. A file that cannot be opened
// gives an empty string.
std::string ReadRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sets or unsets an environment variable for one test.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        // Copies the old value, because the pointer from getenv may no longer hold once the
        // variable is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            // The last argument allows an existing value to be overwritten.
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // Puts back the earlier state, including "not set". Nested scopes unwind in reverse order, so
    // each restores what it found.
    ~ScopedEnvironment() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* name_;
    // Empty when the variable was not set, which is different from being set to an empty text.
    std::optional<std::string> old_;
};

}  // namespace

TEST(Files, WriteAtomicReplacesWholeContentAndLeavesNoTemporary) {
    gk::test::TempDirectory dir;
    const std::string path = dir.File("LevelStatus.quill");

    // Writes 4096 bytes first and 18 after, so that overwriting in place without truncating would
    // leave a tail of the old text.
    ASSERT_TRUE(Files::WriteAtomic(path, std::string(4096, 'o')).ok);
    ASSERT_TRUE(Files::WriteAtomic(path, "{\"currentLevel\":3}").ok);

    EXPECT_EQ(ReadRaw(path), "{\"currentLevel\":3}");  // shorter than before: nothing of the old left
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_EQ(Files::ListDirectory(dir.str()).names, Names{"LevelStatus.quill"});
}

TEST(Files, FailedWriteKeepsTheOldFileAndNamesTheReason) {
    gk::test::TempDirectory dir;
    const std::string path = dir.File("Bools.quill");
    WriteRaw(path, "old");
    // A directory where the temporary file must go makes the write fail even for root.
    fs::create_directory(path + ".tmp");

    // The temporary file is the target's path with ".tmp" added, now taken by the directory. The
    // write fails before the target is touched, and the error names the temporary path along with
    // the system's reason.
    const engine::IoResult result = Files::WriteAtomic(path, "new");

    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("Bools.quill.tmp"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("Is a directory"), std::string::npos) << result.error;
    EXPECT_EQ(ReadRaw(path), "old");
}

TEST(Files, WriteIntoMissingDirectoryFails) {
    gk::test::TempDirectory dir;
    // WriteAtomic does not create parent directories; a missing one is reported as an error.
    const engine::IoResult result = Files::WriteAtomic(dir.File("absent/x.quill"), "x");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("No such file or directory"), std::string::npos) << result.error;
}

TEST(Files, ReadTextStripsOnlyALeadingByteOrderMark) {
    struct Case {
        std::string raw;
        std::string text;
    };
    // The mark is the three bytes EF BB BF. It is dropped only at the very start: a file of
    // nothing else reads as empty, and one after an "x" stays. The last case needs an explicit
    // length, since a plain literal would end at the zero byte.
    const std::vector<Case> cases = {
        {"{\"a\":1}", "{\"a\":1}"},
        {"\xEF\xBB\xBF{\"a\":1}", "{\"a\":1}"},
        {"\xEF\xBB\xBF", ""},
        {"", ""},
        {"x\xEF\xBB\xBF", "x\xEF\xBB\xBF"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    gk::test::TempDirectory dir;
    for (const Case& c : cases) {
        WriteRaw(dir.File("f"), c.raw);
        const engine::ReadResult result = Files::ReadText(dir.File("f"));
        // Holds for the empty file too: no content is neither an error nor a missing file.
        EXPECT_TRUE(result.ok);
        EXPECT_FALSE(result.missing);
        EXPECT_EQ(result.text, c.text);
    }
}

TEST(Files, ReadTextTellsMissingFromUnreadable) {
    gk::test::TempDirectory dir;
    const engine::ReadResult missing = Files::ReadText(dir.File("none.quill"));
    // Both kinds of failure have ok false; the missing flag alone tells an absent file from one
    // that is there but cannot be read.
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.missing);

    // Neither blocks: a named pipe with no writer would hang a plain open for good.
    fs::create_directory(dir.File("folder.quill"));
    ASSERT_EQ(::mkfifo(dir.File("pipe.quill").c_str(), 0644), 0);
    for (const auto& [name, reason] : {std::pair{"folder.quill", "is a directory"},
                                       std::pair{"pipe.quill", "is not a regular file"}}) {
        SCOPED_TRACE(name);
        const engine::ReadResult unreadable = Files::ReadText(dir.File(name));
        EXPECT_FALSE(unreadable.ok);
        EXPECT_FALSE(unreadable.missing);
        EXPECT_NE(unreadable.error.find(reason), std::string::npos) << unreadable.error;
        EXPECT_NE(unreadable.error.find(name), std::string::npos) << unreadable.error;
        // Inspect agrees with ReadText: the entry exists, but is not a regular file.
        EXPECT_TRUE(Files::Inspect(dir.File(name)).exists);
        EXPECT_FALSE(Files::Inspect(dir.File(name)).regular);
    }
}

TEST(Files, AFailedStepOfAnAtomicWriteKeepsTheOldFileAndSaysWhy) {
    struct Case {
        engine::WriteStep step;
        // The errno value the hook reports for the step; its strerror text must turn up in the
        // message.
        int error;
        const char* says;
        const char* contentAfter;  // a failed directory sync comes after the rename
    };
    const Case cases[] = {
        {engine::WriteStep::Create, EROFS, "cannot create", "old"},
        {engine::WriteStep::Write, ENOSPC, "cannot write", "old"},
        {engine::WriteStep::Sync, EIO, "cannot sync", "old"},
        {engine::WriteStep::Rename, EROFS, "cannot replace", "old"},
        {engine::WriteStep::SyncDirectory, EIO, "cannot sync directory", "new"},
    };
    gk::test::TempDirectory dir;
    const std::string path = dir.File("LevelStatus.quill");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        // Starts every case from the same content, whatever the one before left behind.
        WriteRaw(path, "old");
        // The hook is asked at the steps of the write: 0 lets a step go on, any other value makes
        // it fail with that errno. For the Rename case, Create, Write and Sync get 0 and Rename
        // gets EROFS.
        Files::SetWriteFault([&](engine::WriteStep step, const std::string&) { return step == c.step ? c.error : 0; });
        const engine::IoResult result = Files::WriteAtomic(path, "new");
        // Cleared before the checks, because the hook belongs to Files as a whole and refers to
        // this loop's case.
        Files::SetWriteFault({});
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(std::strerror(c.error)), std::string::npos) << result.error;
        // Up to and including the rename a failure leaves "old". When the directory sync fails the
        // new content is already in place, so ok being false does not prove that the old file is
        // still there.
        EXPECT_EQ(ReadRaw(path), c.contentAfter);
        EXPECT_FALSE(fs::exists(path + ".tmp"));
    }
    EXPECT_TRUE(Files::WriteAtomic(path, "again").ok);  // the hook is gone
    EXPECT_EQ(ReadRaw(path), "again");
}

TEST(Files, ListDirectoryMatchesRegularFilesDirectlyInside) {
    gk::test::TempDirectory dir;
    for (const char* name : {"b.quill", "a.quill", "_resumeData_PlayerHp.quill", "notes.txt", "a.quill.tmp"}) {
        WriteRaw(dir.File(name), "{}");
    }
    fs::create_directory(dir.File("sub"));
    WriteRaw(dir.File("sub/c.quill"), "{}");
    // Its name fits the ".quill" suffix, so only its being a directory keeps it out of the
    // results.
    fs::create_directory(dir.File("folder.quill"));

    struct Case {
        std::string prefix;
        std::string suffix;
        Names names;
    };
    // Both filters must match, and an empty one matches everything. Names come sorted by byte,
    // which puts "_" before "a". With prefix "a.quill" and suffix ".quill" the two overlap within
    // "a.quill", which still matches, while "a.quill.tmp" fails on the suffix.
    const std::vector<Case> cases = {
        {"", ".quill", {"_resumeData_PlayerHp.quill", "a.quill", "b.quill"}},
        {"_resumeData_", "", {"_resumeData_PlayerHp.quill"}},
        {"_resumeData_", ".quill", {"_resumeData_PlayerHp.quill"}},
        {"", "", {"_resumeData_PlayerHp.quill", "a.quill", "a.quill.tmp", "b.quill", "notes.txt"}},
        {"a.quill", ".quill", {"a.quill"}},
        {"z", "", {}},
    };
    for (const Case& c : cases) {
        const engine::ListResult result = Files::ListDirectory(dir.str(), c.prefix, c.suffix);
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.names, c.names) << "prefix '" << c.prefix << "' suffix '" << c.suffix << "'";
    }

    // A directory that does not exist counts as an empty one, not as an error.
    const engine::ListResult missing = Files::ListDirectory(dir.File("absent"), "", ".quill");
    EXPECT_TRUE(missing.ok);
    EXPECT_TRUE(missing.names.empty());
}

TEST(Files, DeleteAndExists) {
    gk::test::TempDirectory dir;
    const std::string path = dir.File("daily_reward.quill");
    WriteRaw(path, "{}");
    EXPECT_TRUE(Files::Exists(path));

    EXPECT_TRUE(Files::Delete(path).ok);
    EXPECT_FALSE(Files::Exists(path));
    EXPECT_TRUE(Files::Delete(path).ok);  // already gone: nothing to do
}

TEST(Files, MoveAsideKeepsOnlyTheNewestCopy) {
    gk::test::TempDirectory dir;
    const std::string path = dir.File("Integers.quill");
    // An earlier copy already sits at the target name, so the move has to replace it.
    WriteRaw(path + ".corrupt", "older damage");
    WriteRaw(path, "newer damage");

    ASSERT_TRUE(Files::MoveAside(path, ".corrupt").ok);

    EXPECT_FALSE(Files::Exists(path));
    EXPECT_EQ(ReadRaw(path + ".corrupt"), "newer damage");

    // With the source gone this is an error, unlike Delete, which accepts a file that is already
    // gone.
    const engine::IoResult again = Files::MoveAside(path, ".corrupt");
    EXPECT_FALSE(again.ok);
    EXPECT_NE(again.error.find("No such file or directory"), std::string::npos) << again.error;
}

TEST(Files, SetDataDirectoryCreatesItOrKeepsThePreviousOne) {
    gk::test::TempDirectory dir;
    // None of the three levels exists yet, so the call must create the parents as well.
    const std::string nested = dir.File("a/b/gridkeep");

    ASSERT_TRUE(Files::SetDataDirectory(nested).ok);
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(Files::DataDirectory(), nested);
    EXPECT_EQ(Files::ListDirectory(nested).names, Names{});  // the write probe is cleaned up

    // A path below a regular file cannot be created, whoever runs the game.
    WriteRaw(dir.File("blocker"), "");
    const engine::IoResult result = Files::SetDataDirectory(dir.File("blocker/sub"));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("blocker/sub"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("Not a directory"), std::string::npos) << result.error;
    // The failed call leaves the earlier directory in use, so later saves still have somewhere to
    // go.
    EXPECT_EQ(Files::DataDirectory(), nested);

    EXPECT_FALSE(Files::SetDataDirectory("").ok);
}

TEST(Files, DefaultDataDirectoryFollowsXdgDataHome) {
    // Fixes HOME for the whole test, so the fallback path does not depend on who runs it.
    ScopedEnvironment home("HOME", "/home/player");
    {
        ScopedEnvironment xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(Files::DefaultDataDirectory(), "/data/xdg/gridkeep");
    }
    {
        // A relative path is not used, and the result is the same as with the variable unset.
        ScopedEnvironment xdg("XDG_DATA_HOME", "relative/ignored");
        EXPECT_EQ(Files::DefaultDataDirectory(), "/home/player/.local/share/gridkeep");
    }
    {
        // A null value unsets the variable for this block.
        ScopedEnvironment xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(Files::DefaultDataDirectory(), "/home/player/.local/share/gridkeep");
    }
}

TEST(Files, JoinPath) {
    EXPECT_EQ(Files::JoinPath("/data", "Bools.quill"), "/data/Bools.quill");
    // A slash already at the end is not doubled.
    EXPECT_EQ(Files::JoinPath("/data/", "Bools.quill"), "/data/Bools.quill");
    // An empty directory gives the bare name; a slash in front would turn it into an absolute
    // path.
    EXPECT_EQ(Files::JoinPath("", "Bools.quill"), "Bools.quill");
}
