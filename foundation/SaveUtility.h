// The save store: one compact JSON file per named record, "<name>.quill" in the data directory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Files.h"
#include "engine/Json.h"
#include "foundation/SaveData.h"

namespace game {

template <class T>
class ValueDatabase;

enum class LoadStatus { Loaded, Missing, Unreadable };

class SaveUtility {
public:
    static constexpr const char* SAVE_FILE_EXTENSION = ".quill";

    // The two global tables, created together (integers first) on the first access to either;
    // creating them reads their files, or writes empty ones.
    static ValueDatabase<int>& GlobalIntegers();
    static ValueDatabase<bool>& GlobalBools();
    // Drops the global tables so the next access reads the files again (tests, data-dir changes).
    static void ResetGlobals();

    // Replaces the record's file atomically (temporary file, sync, rename). A failure logs
    // "SaveToDisk errored out: <reason>" and is reported to engine::SaveHealth (a success clears
    // that name there); the caller's record is unchanged, and the text is kept and written again
    // after the next write of any name that succeeds, unless a newer write of the name or its
    // erasure comes first.
    template <class T>
    static void SaveToDisk(std::string_view saveName, const T& data) {
        WriteText(saveName, engine::RecordToText(data));
    }

    // A fresh record read from the file; nothing when the file is missing (silently) or
    // unreadable (see Load).
    template <class T>
    static std::optional<T> LoadFromDisk(std::string_view saveName) {
        T record{};
        if (Load(saveName, record) != LoadStatus::Loaded) return std::nullopt;
        return record;
    }
    template <class T>
    static bool TryLoadFromDisk(std::string_view saveName, T& data) {
        std::optional<T> loaded = LoadFromDisk<T>(saveName);
        if (!loaded) return false;
        data = std::move(*loaded);
        return true;
    }
    // The one load path of every save file, telling a missing file from an unreadable one. An
    // unreadable file (not a regular file, unreadable, not JSON, a member of the wrong type) is
    // moved aside as "<name>.quill.corrupt" (replacing an older one) with one warning naming the
    // file and the reason; `record` is left as it was, so its owner starts that file from its
    // defaults and other files are untouched. The next load then finds no file, silently.
    template <class T>
    static LoadStatus Load(std::string_view saveName, T& record) {
        std::string text;
        const LoadStatus status = ReadText(saveName, text);
        if (status != LoadStatus::Loaded) return status;
        std::string error;
        T fresh{};
        if (!engine::RecordFromText(text, fresh, error)) {
            SetAsideUnreadable(saveName, error);
            return LoadStatus::Unreadable;
        }
        record = std::move(fresh);
        return LoadStatus::Loaded;
    }

    // Deletes the file of that name if it exists (and forgets a failed write of it).
    static void EraseData(std::string_view saveName);
    // Deletes every "*.quill" file directly in the data directory (not in subdirectories).
    static void EraseAllData();
    // Forgets the failed writes of every save name starting with `prefix`, whose files are being
    // deleted on purpose (the resume files of a finished battle), so they are not written later.
    static void DropUnsaved(std::string_view prefix);

    // Save names are file names: empty names, path separators and ".." are refused.
    static bool IsValidSaveName(std::string_view saveName);
    static std::string BuildPath(std::string_view saveName);

private:
    static void WriteText(std::string_view saveName, const std::string& text);
    static void RetryUnsaved();
    static LoadStatus ReadText(std::string_view saveName, std::string& text);
    static void SetAsideUnreadable(std::string_view saveName, const std::string& reason);
};

}  // namespace game

#include "foundation/ValueDatabase.h"
