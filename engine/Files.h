// The persistent data directory and crash-safe file operations on it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Result of an operation that changes the disk; `error` holds a readable reason with the OS text.
struct [[nodiscard]] IoResult {
    bool ok = false;
    std::string error;

    explicit operator bool() const { return ok; }
};

// `missing` is set (with ok = false) when the file does not exist, so callers can tell a first run
// from a damaged file without parsing the error text.
struct [[nodiscard]] ReadResult {
    bool ok = false;
    bool missing = false;
    std::string text;
    std::string error;
};

struct [[nodiscard]] ListResult {
    bool ok = false;
    std::vector<std::string> names;
    std::string error;
};

// What lies at a path, without opening it (opening a named pipe would block).
struct PathInfo {
    bool exists = false;
    bool regular = false;  // a regular file, or a link to one
    uint64_t size = 0;     // of a regular file
};

// The steps of WriteAtomic a test can make fail (see Files::SetWriteFault).
enum class WriteStep { Create, Write, Sync, Rename, SyncDirectory };

// Paths are plain strings in the platform's form. All functions are safe to call from any thread,
// except SetDataDirectory, which the start-up code calls once before anything else runs. Two
// writes to the same path must not overlap (they would share the temporary file).
class Files {
public:
    // Creates the directory if needed and proves it is writable by writing and removing a probe
    // file. On success it becomes DataDirectory(); on failure the previous one stays.
    static IoResult SetDataDirectory(const std::string& path);
    // Empty until SetDataDirectory succeeded.
    static const std::string& DataDirectory();
    // $XDG_DATA_HOME/gridkeep, or ~/.local/share/gridkeep when that is unset or not absolute.
    static std::string DefaultDataDirectory();

    // The whole file as UTF-8; a leading byte-order mark is removed. Anything but a regular file
    // (a directory, a named pipe, a device) is refused without blocking.
    static ReadResult ReadText(const std::string& path);
    // Replaces the file so that a crash at any moment leaves either the old or the new content:
    // writes <path>.tmp, syncs it, renames it over <path>, then syncs the directory.
    static IoResult WriteAtomic(const std::string& path, const std::string& text);
    // True for any existing entry (file or directory); false also when it cannot be checked.
    static bool Exists(const std::string& path);
    // Follows links; an entry that cannot be checked reads as missing.
    static PathInfo Inspect(const std::string& path);
    // Removes a file; a missing file counts as success.
    static IoResult Delete(const std::string& path);
    // Renames <path> to <path><suffix>, replacing an older file of that name (kept for recovery,
    // e.g. "Bools.quill" -> "Bools.quill.corrupt"). Fails when <path> does not exist.
    static IoResult MoveAside(const std::string& path, const std::string& suffix);
    // Names (not paths) of the regular files directly in `directory` whose names start with
    // `prefix` and end with `suffix`, sorted by byte order. A missing directory gives an empty list.
    static ListResult ListDirectory(const std::string& directory, const std::string& prefix = {},
                                    const std::string& suffix = {});
    // `directory` joined with `name` by the platform separator; an empty directory gives `name`.
    static std::string JoinPath(const std::string& directory, const std::string& name);

    // Test hook: called before each step of WriteAtomic with the path it works on; a non-zero
    // result is taken as that step's errno (e.g. ENOSPC, EROFS, EIO), so a full or read-only disk
    // can be simulated where permissions do not stop the process (tests run as root). An empty
    // function removes the hook. Set it only while no write runs.
    using WriteFault = std::function<int(WriteStep step, const std::string& path)>;
    static void SetWriteFault(WriteFault fault);
};

}  // namespace engine
