// A data directory of the benchmark's own (a fresh temporary one), so a run neither reads nor
// touches the player's saves; removed again when it goes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Files.h"
#include "engine/Preferences.h"
#include "foundation/SaveUtility.h"

namespace gk::bench {

class BenchDataDirectory {
public:
    explicit BenchDataDirectory(const char* prefix = "gridkeep_bench") {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + ".XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        path_ = pattern;
        ok_ = engine::Files::SetDataDirectory(path_).ok && engine::Preferences::Open(path_).ok;
        game::SaveUtility::ResetGlobals();
    }
    ~BenchDataDirectory() {
        engine::Preferences::Close();
        game::SaveUtility::ResetGlobals();
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    BenchDataDirectory(const BenchDataDirectory&) = delete;
    BenchDataDirectory& operator=(const BenchDataDirectory&) = delete;

    bool ok() const { return ok_; }

private:
    std::string path_;
    bool ok_ = false;
};

}  // namespace gk::bench
