// Points the game's data directory (save files and preferences) at a fresh temporary directory
// for one test, and restores a clean state afterwards.
#pragma once

#include <string>

#include "tests/common/TempDirectory.h"

namespace gk::test {

class ScopedDataDirectory {
public:
    ScopedDataDirectory();
    ~ScopedDataDirectory();

    std::string str() const { return dir_.str(); }
    std::string File(const std::string& name) const { return dir_.File(name); }
    // Reads a file of the directory whole ("" when missing).
    std::string Read(const std::string& name) const;
    void Write(const std::string& name, const std::string& text) const;
    bool Exists(const std::string& name) const;
    // Simulates a restart of the game: preferences and global tables are read again from disk.
    void Reopen();

private:
    TempDirectory dir_;
};

}  // namespace gk::test
