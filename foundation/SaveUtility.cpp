// Save store file handling.
#include "foundation/SaveUtility.h"

#include <map>
#include <memory>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/SaveHealth.h"

namespace game {

namespace {
// Stores named save texts as files in the data directory and keeps the shared integer and bool
// tables. A write checks the name, goes through WriteAtomic and reports the outcome to SaveHealth;
// a failed text waits in the Unsaved map until a later write succeeds and RetryUnsaved goes
// through the map. Reading sets an unreadable file aside, and erasing also forgets the waiting
// text. The data directory must be set before anything is written; without one, a valid name reads
// as missing.
struct Globals {
    std::unique_ptr<ValueDatabase<int>> integers;
    std::unique_ptr<ValueDatabase<bool>> bools;
};
// The newest text of each save name whose last write failed, written again after the next write
// that succeeds (a full disk that has room again): a record its owner does not save again, such as
// a table changed once while the disk was full, would otherwise never reach the disk.
std::map<std::string, std::string, std::less<>>& Unsaved() {
    static std::map<std::string, std::string, std::less<>> unsaved;
    return unsaved;
}
Globals& Storage() {
    static Globals globals;
    return globals;
}
// The tables, read from disk on first use.
Globals& TheGlobals() {
    Globals& globals = Storage();
    // Testing one table is enough, because both are created here and reset together.
    if (!globals.integers) {
        globals.integers = std::make_unique<ValueDatabase<int>>("Integers");
        globals.bools = std::make_unique<ValueDatabase<bool>>("Bools");
    }
    return globals;
}
}  // namespace

ValueDatabase<int>& SaveUtility::GlobalIntegers() { return *TheGlobals().integers; }
ValueDatabase<bool>& SaveUtility::GlobalBools() { return *TheGlobals().bools; }

void SaveUtility::ResetGlobals() {
    Globals& g = Storage();  // without reading them again
    // References obtained earlier from GlobalIntegers or GlobalBools dangle from here on; the next
    // call to either builds both tables anew.
    g.integers.reset();
    g.bools.reset();
    Unsaved().clear();
}

void SaveUtility::DropUnsaved(std::string_view prefix) {
    // A plain text match: the prefix "Run" takes "Run1" and "Runner" alike.
    std::erase_if(Unsaved(), [&](const auto& entry) { return entry.first.starts_with(prefix); });
    engine::SaveHealth::ReportRemoved(prefix);
}

void SaveUtility::RetryUnsaved() {
    auto& unsaved = Unsaved();
    // Without an increment, since erase returns the next entry. The first failure ends the pass,
    // and the remaining texts wait for the next successful write.
    for (auto it = unsaved.begin(); it != unsaved.end();) {
        // A failure here is not counted again: the name is already reported as failing.
        if (!engine::Files::WriteAtomic(BuildPath(it->first), it->second).ok) return;
        engine::SaveHealth::ReportSuccess(it->first);
        it = unsaved.erase(it);
    }
}

bool SaveUtility::IsValidSaveName(std::string_view saveName) {
    if (saveName.empty()) return false;
    // The name becomes part of a file path, so separators and ".." are refused to keep it inside
    // the data directory: "a/b" and "a..b" both fail.
    if (saveName.find('/') != std::string_view::npos || saveName.find('\\') != std::string_view::npos) return false;
    if (saveName.find("..") != std::string_view::npos) return false;
    return saveName.find('\0') == std::string_view::npos;
}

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
    if (result.ok) {
        // The older waiting text must go before RetryUnsaved runs, or the retry would write it
        // over the newer one just saved.
        if (const auto it = Unsaved().find(saveName); it != Unsaved().end()) Unsaved().erase(it);
        engine::SaveHealth::ReportSuccess(saveName);
        RetryUnsaved();
        return;
    }
    engine::Log::Error("SaveToDisk errored out: " + result.error);
    // Replaces a text already waiting under this name, so a retry writes only the newest.
    Unsaved().insert_or_assign(std::string(saveName), text);
    engine::SaveHealth::ReportFailure(saveName, result.error);
}

LoadStatus SaveUtility::ReadText(std::string_view saveName, std::string& text) {
    if (!IsValidSaveName(saveName)) {
        engine::Log::Error("LoadFromDisk errored out: invalid save name '" + std::string(saveName) + "'");
        return LoadStatus::Unreadable;
    }
    if (engine::Files::DataDirectory().empty()) return LoadStatus::Missing;
    engine::ReadResult read = engine::Files::ReadText(BuildPath(saveName));
    // Tested before `ok`, so a record that was never saved is not treated as unreadable and moved
    // aside.
    if (read.missing) return LoadStatus::Missing;
    if (!read.ok) {
        SetAsideUnreadable(saveName, read.error);
        return LoadStatus::Unreadable;
    }
    // The caller's `text` changes only on this path; with any other status it keeps its old
    // content.
    text = std::move(read.text);
    return LoadStatus::Loaded;
}

void SaveUtility::SetAsideUnreadable(std::string_view saveName, const std::string& reason) {
    const std::string file = std::string(saveName) + SAVE_FILE_EXTENSION;
    // Moving the file away keeps its content from being overwritten by the next save under the
    // same name.
    const engine::IoResult moved = engine::Files::MoveAside(BuildPath(saveName), ".corrupt");
    if (moved.ok) {
        engine::Log::Warning(fmt::format("LoadFromDisk errored out: {} is unreadable ({}); kept as {}.corrupt, {} starts "
                                         "from its defaults",
                                         file, reason, file, saveName));
    } else {
        engine::Log::Warning(fmt::format("LoadFromDisk errored out: {} is unreadable ({}) and could not be kept aside "
                                         "({}); {} starts from its defaults",
                                         file, reason, moved.error, saveName));
    }
}

void SaveUtility::EraseData(std::string_view saveName) {
    if (!IsValidSaveName(saveName) || engine::Files::DataDirectory().empty()) return;
    // Otherwise the next successful write elsewhere would bring the erased record back to disk.
    if (const auto it = Unsaved().find(saveName); it != Unsaved().end()) Unsaved().erase(it);
    const std::string path = BuildPath(saveName);
    if (!engine::Files::Exists(path)) {
        // With no file left the record counts as erased, which also clears a failure reported for
        // a text that never reached the disk.
        engine::SaveHealth::ReportSuccess(saveName);
        return;
    }
    engine::IoResult result = engine::Files::Delete(path);
    if (result.ok) engine::SaveHealth::ReportSuccess(saveName);
    else engine::Log::Error("EraseData errored out: " + result.error);
}

void SaveUtility::EraseAllData() {
    const std::string& dir = engine::Files::DataDirectory();
    if (dir.empty()) return;
    DropUnsaved("");
    engine::ListResult list = engine::Files::ListDirectory(dir, "", SAVE_FILE_EXTENSION);
    if (!list.ok) {
        engine::Log::Error("EraseAllData errored out: " + list.error);
        return;
    }
    for (const std::string& name : list.names) {
        const std::string path = engine::Files::JoinPath(dir, name);
        // A file that disappeared after the listing needs no deletion and logs no error.
        if (!engine::Files::Exists(path)) continue;
        engine::IoResult result = engine::Files::Delete(path);
        // One failed deletion is logged and the loop goes on to the remaining files.
        if (!result.ok) engine::Log::Error("EraseAllData errored out: " + result.error);
    }
}

}  // namespace game
