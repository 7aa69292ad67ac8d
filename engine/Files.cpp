// Data directory and file operations on std::filesystem and POSIX calls (for fsync).
#include "engine/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// SetDataDirectory truncates and then deletes a file of this name, so nothing else in the data
// directory may use it.
constexpr const char* PROBE_NAME = ".gridkeep-write-probe";
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

std::string& DataDirectoryStorage() {
    static std::string directory;
    return directory;
}

Files::WriteFault& WriteFaultStorage() {
    static Files::WriteFault fault;
    return fault;
}

// The errno a test wants this step to fail with, or 0.
int InjectedFault(WriteStep step, const std::string& path) {
    // An empty fault function yields 0, which sends each step on to its real system call.
    const Files::WriteFault& fault = WriteFaultStorage();
    return fault ? fault(step, path) : 0;
}

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// The error arrives as a value because later calls such as close or unlink can overwrite errno, so
// callers with cleanup to do save it first.
IoResult Failure(std::string what, const std::string& path, int error) {
    return {false, what + " '" + path + "': " + ErrnoText(error)};
}

IoResult Success() { return {true, {}}; }

// A bare name such as "a.txt" has an empty parent, which could not be opened for syncing, so it
// becomes ".".
std::string ParentDirectory(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Retries short writes and interrupted calls.
bool WriteAll(int fd, const std::string& text, int& error) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        // After a short write only the rest is sent: with 10 bytes left and 4 written, data moves
        // on by 4 and left drops to 6. Empty text never enters the loop and succeeds.
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// A rename is durable only once the directory entry itself reaches the disk.
IoResult SyncDirectory(const std::string& directory) {
    if (const int fault = InjectedFault(WriteStep::SyncDirectory, directory)) {
        return Failure("cannot sync directory", directory, fault);
    }
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Failure("cannot open directory", directory, errno);
    int error = 0;
    // Saved before close, which may change errno.
    if (::fsync(fd) != 0) error = errno;
    ::close(fd);
    // Some file systems cannot sync directories; the rename has still happened.
    if (error != 0 && error != EINVAL && error != ENOTSUP) return Failure("cannot sync directory", directory, error);
    return Success();
}

}  // namespace

// The stored directory changes only after every check has passed, so a failed call leaves the
// previous one in force.
IoResult Files::SetDataDirectory(const std::string& path) {
    if (path.empty()) return {false, "the data directory path is empty"};
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    if (ec) return {false, "cannot resolve data directory '" + path + "': " + ec.message()};
    fs::create_directories(absolute, ec);
    if (ec) return {false, "cannot create data directory '" + absolute.string() + "': " + ec.message()};
    if (!fs::is_directory(absolute, ec)) return {false, "data directory '" + absolute.string() + "' is not a directory"};

    // access(W_OK) says yes to root even on a read-only mount, so prove it by writing.
    const std::string probe = (absolute / PROBE_NAME).string();
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Failure("cannot write in data directory", absolute.string(), errno);
    ::close(fd);
    ::unlink(probe.c_str());

    // Normalising works on the text alone, without looking up symlinks: "/data/./a/../b" is stored
    // as "/data/b".
    DataDirectoryStorage() = absolute.lexically_normal().string();
    return Success();
}

const std::string& Files::DataDirectory() { return DataDirectoryStorage(); }

// Only works out a path; nothing is created or stored here. An absolute XDG_DATA_HOME wins, then
// HOME, then the password database entry, and last the current directory.
std::string Files::DefaultDataDirectory() {
    // The XDG base directory rules say to ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return JoinPath(xdg, "gridkeep");
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        const passwd* entry = ::getpwuid(::getuid());
        home = entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : ".";
    }
    return JoinPath(JoinPath(home, ".local/share"), "gridkeep");
}

ReadResult Files::ReadText(const std::string& path) {
    ReadResult result;
    // O_NONBLOCK lets a named pipe open at once instead of waiting for a writer; fstat then
    // refuses it. It changes nothing for regular files.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // Only ENOENT counts as missing, so a caller can tell an absent file from one that exists
        // but cannot be opened, for example for lack of permission.
        result.missing = error == ENOENT;
        result.error = "cannot open '" + path + "': " + ErrnoText(error);
        return result;
    }
    struct stat status {};
    // Checking the open descriptor rather than the path means the file tested is the same one read
    // below, even if the path is renamed meanwhile.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const bool directory = S_ISDIR(status.st_mode);
        ::close(fd);
        result.error = "'" + path + "' is " + (directory ? "a directory" : "not a regular file");
        return result;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        // Zero marks the end of the file. A short count does not, so the loop goes on until it
        // sees zero.
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            // A failed read returns no partial text that could be taken for the whole file.
            result.text.clear();
            result.error = "cannot read '" + path + "': " + ErrnoText(error);
            return result;
        }
        result.text.append(buffer, static_cast<size_t>(count));
    }
    ::close(fd);
    if (result.text.starts_with(UTF8_BOM)) result.text.erase(0, UTF8_BOM.size());
    result.ok = true;
    return result;
}

// Writes and syncs a temporary file beside the target, then renames it over the target, so a
// reader opening the path finds the old content or the new, never half of it. The sync must come
// before the rename, or a crash could leave the final name on data that never reached the disk. If
// only the last directory sync fails, the result is a failure although the new content is already
// in place.
IoResult Files::WriteAtomic(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    if (const int fault = InjectedFault(WriteStep::Create, temporary)) return Failure("cannot create", temporary, fault);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Failure("cannot create", temporary, errno);

    int error = 0;
    const char* step = "cannot write";
    // An injected error skips WriteAll through the short circuit; otherwise error is 0 here and
    // WriteAll sets it on failure.
    if ((error = InjectedFault(WriteStep::Write, temporary)) != 0 || !WriteAll(fd, text, error)) {
        step = "cannot write";
    } else if ((error = InjectedFault(WriteStep::Sync, temporary)) != 0) {
        step = "cannot sync";
    } else if (::fsync(fd) != 0) {
        error = errno;
        step = "cannot sync";
    }
    // close() can report a deferred write error (e.g. on network file systems).
    if (::close(fd) != 0 && error == 0) {
        // Reached only if no earlier step failed, so the first error is the one reported.
        error = errno;
        step = "cannot close";
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return Failure(step, temporary, error);
    }
    if ((error = InjectedFault(WriteStep::Rename, path)) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0) {
        // An injected fault has already set error, and errno is read only when the real rename
        // failed.
        if (error == 0) error = errno;
        ::unlink(temporary.c_str());
        return Failure("cannot replace", path, error);
    }
    return SyncDirectory(ParentDirectory(path));
}

// A path that cannot be checked also gives false, since the error code is dropped.
bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

PathInfo Files::Inspect(const std::string& path) {
    PathInfo info;
    struct stat status {};
    // Any stat failure, not just a missing file, returns the default info. Symlinks are followed,
    // so the details are the target's.
    if (::stat(path.c_str(), &status) != 0) return info;
    info.exists = true;
    info.regular = S_ISREG(status.st_mode);
    if (info.regular) info.size = static_cast<uint64_t>(status.st_size);
    return info;
}

IoResult Files::Delete(const std::string& path) {
    // A file that is already gone counts as deleted, so the call can be repeated.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Failure("cannot delete", path, errno);
    return Success();
}

IoResult Files::MoveAside(const std::string& path, const std::string& suffix) {
    const std::string target = path + suffix;
    // The suffix is appended as it stands, and an existing file at the target name is replaced.
    if (::rename(path.c_str(), target.c_str()) != 0) return Failure("cannot rename", path, errno);
    return SyncDirectory(ParentDirectory(path));
}

ListResult Files::ListDirectory(const std::string& directory, const std::string& prefix, const std::string& suffix) {
    ListResult result;
    std::error_code ec;
    fs::directory_iterator it(directory, ec);
    if (ec) {
        if (ec == std::errc::no_such_file_or_directory) {
            // A directory that does not exist yet lists as empty, not as an error.
            result.ok = true;
        } else {
            result.error = "cannot list '" + directory + "': " + ec.message();
        }
        return result;
    }
    for (const fs::directory_iterator end; it != end;) {
        // is_regular_file follows symlinks, so a link to a save file counts as one.
        std::error_code typeError;
        // The separate error code means an entry whose type cannot be read is skipped without
        // failing the whole listing.
        if (it->is_regular_file(typeError)) {
            std::string name = it->path().filename().string();
            if (name.starts_with(prefix) && name.ends_with(suffix)) {
                result.names.push_back(std::move(name));
            }
        }
        // The error_code form reports a failure instead of throwing, which a range-based for loop
        // would do.
        it.increment(ec);
        if (ec) break;
    }
    if (ec) {
        result.names.clear();
        result.error = "cannot list '" + directory + "': " + ec.message();
        return result;
    }
    // Directory order is unspecified, so sorting makes the result repeatable. It compares
    // characters, not numbers: "a10" comes before "a2".
    std::sort(result.names.begin(), result.names.end());
    result.ok = true;
    return result;
}

// Passing an empty function turns fault injection off again.
void Files::SetWriteFault(WriteFault fault) { WriteFaultStorage() = std::move(fault); }

std::string Files::JoinPath(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    // An absolute name replaces the directory instead of being appended: "/a" joined with "/b"
    // gives "/b".
    return (fs::path(directory) / name).string();
}

}  // namespace engine
