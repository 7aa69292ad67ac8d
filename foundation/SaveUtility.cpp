// Save store file handling.
#include "foundation/SaveUtility.h"

#include <memory>

#include "engine/Log.h"

namespace game {

namespace {
// Reads, writes and deletes the save files and owns the two global tables. Names and the data
// directory are checked before a file is touched. A read tells its caller whether the record was
// loaded, missing or unreadable, while a write or deletion that fails shows only in the log.
struct Globals {
    std::unique_ptr<ValueDatabase<int>> integers;
    std::unique_ptr<ValueDatabase<bool>> bools;
};
// Kept apart from TheGlobals so that ResetGlobals can reach the pointers without triggering a
// load.
Globals& Storage() {
    static Globals globals;
    return globals;
}
// The tables, read from disk on first use.
Globals& TheGlobals() {
    Globals& globals = Storage();
    // Testing the integers alone is enough because both tables are created and dropped together.
    if (!globals.integers) {
        globals.integers = std::make_unique<ValueDatabase<int>>("Integers");
        globals.bools = std::make_unique<ValueDatabase<bool>>("Bools");
    }
    return globals;
}
}  // namespace

// The reference dies with the table in ResetGlobals, so callers must fetch it again after a reset.
ValueDatabase<int>& SaveUtility::GlobalIntegers() { return *TheGlobals().integers; }
ValueDatabase<bool>& SaveUtility::GlobalBools() { return *TheGlobals().bools; }

void SaveUtility::ResetGlobals() {
    Globals& g = Storage();  // without reading them again
    g.integers.reset();
    g.bools.reset();
}

bool SaveUtility::IsValidSaveName(std::string_view saveName) {
    if (saveName.empty()) return false;
    if (saveName.find('/') != std::string_view::npos || saveName.find('\\') != std::string_view::npos) return false;
    // This matches two dots anywhere, so a name like "a..b" is refused as well.
    if (saveName.find("..") != std::string_view::npos) return false;
    return saveName.find('\0') == std::string_view::npos;
}

// The name is not checked here; callers must pass it through IsValidSaveName first. "slot1"
// becomes "slot1.quill" in the data directory.
std::string SaveUtility::BuildPath(std::string_view saveName) {
    return engine::Files::JoinPath(engine::Files::DataDirectory(), std::string(saveName) + SAVE_FILE_EXTENSION);
}

void SaveUtility::WriteText(std::string_view saveName, const std::string& text) {
    if (!IsValidSaveName(saveName)) {
        engine::Log::Error("SaveToDisk errored out: invalid save name '" + std::string(saveName) + "'");
        return;
    }
    if (engine::Files::DataDirectory().empty()) {
        engine::Log::Error("SaveToDisk errored out: no data directory is set");
        return;
    }
    engine::IoResult result = engine::Files::WriteAtomic(BuildPath(saveName), text);
    if (!result.ok) engine::Log::Error("SaveToDisk errored out: " + result.error);
}

LoadStatus SaveUtility::ReadText(std::string_view saveName, std::string& text) {
    if (!IsValidSaveName(saveName)) {
        ReportLoadError("invalid save name '" + std::string(saveName) + "'");
        return LoadStatus::Unreadable;
    }
    // Without a data directory there is no file to find, so this counts as missing and is not
    // logged, whereas WriteText reports the same state as an error.
    if (engine::Files::DataDirectory().empty()) return LoadStatus::Missing;
    engine::ReadResult read = engine::Files::ReadText(BuildPath(saveName));
    // Missing is tested before the general failure, so a first run without save files logs no
    // error.
    if (read.missing) return LoadStatus::Missing;
    if (!read.ok) {
        ReportLoadError(read.error);
        return LoadStatus::Unreadable;
    }
    // The caller's text is replaced only on success; the earlier returns leave it as it was.
    text = std::move(read.text);
    return LoadStatus::Loaded;
}

void SaveUtility::ReportLoadError(const std::string& reason) {
    engine::Log::Error("LoadFromDisk errored out: " + reason);
}

void SaveUtility::KeepCorruptFile(std::string_view saveName) {
    if (!IsValidSaveName(saveName) || engine::Files::DataDirectory().empty()) return;
    // With ".corrupt" at the end the name no longer ends in the save extension, so EraseAllData
    // does not pick the kept file up.
    engine::IoResult moved = engine::Files::MoveAside(BuildPath(saveName), ".corrupt");
    if (moved.ok) engine::Log::Warning("Kept the unreadable " + std::string(saveName) + SAVE_FILE_EXTENSION +
                                       " as " + std::string(saveName) + SAVE_FILE_EXTENSION + ".corrupt");
    else engine::Log::Error("Could not keep the unreadable save file aside: " + moved.error);
}

void SaveUtility::EraseData(std::string_view saveName) {
    if (!IsValidSaveName(saveName) || engine::Files::DataDirectory().empty()) return;
    const std::string path = BuildPath(saveName);
    // Erasing a record that was never saved is not an error, so it ends quietly here.
    if (!engine::Files::Exists(path)) return;
    engine::IoResult result = engine::Files::Delete(path);
    if (!result.ok) engine::Log::Error("EraseData errored out: " + result.error);
}

void SaveUtility::EraseAllData() {
    const std::string& dir = engine::Files::DataDirectory();
    if (dir.empty()) return;
    engine::ListResult list = engine::Files::ListDirectory(dir, "", SAVE_FILE_EXTENSION);
    if (!list.ok) {
        engine::Log::Error("EraseAllData errored out: " + list.error);
        return;
    }
    for (const std::string& name : list.names) {
        const std::string path = engine::Files::JoinPath(dir, name);
        // A file may have disappeared since the listing was made.
        if (!engine::Files::Exists(path)) continue;
        engine::IoResult result = engine::Files::Delete(path);
        // A failed deletion is logged and the loop goes on, so one locked file does not keep the
        // others from being erased.
        if (!result.ok) engine::Log::Error("EraseAllData errored out: " + result.error);
    }
}

}  // namespace game
