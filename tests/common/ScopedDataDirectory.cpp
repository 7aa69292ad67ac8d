// Per-test data directory.
#include "tests/common/ScopedDataDirectory.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/Files.h"
#include "engine/Preferences.h"
#include "engine/SaveHealth.h"
#include "foundation/SaveUtility.h"

namespace gk::test {

// The directory is switched first, so that the tables reset next and the preferences opened last
// are read from the new place and not from an earlier test's.
ScopedDataDirectory::ScopedDataDirectory() {
    if (!engine::Files::SetDataDirectory(dir_.str()).ok) throw std::runtime_error("cannot use temp data dir");
    game::SaveUtility::ResetGlobals();
    engine::SaveHealth::Reset();
    (void)engine::Preferences::Open(dir_.str());
}

ScopedDataDirectory::~ScopedDataDirectory() {
    // Write faults are global, so one set by a test would otherwise carry over into the next.
    engine::Files::SetWriteFault({});
    engine::Preferences::Close();
    game::SaveUtility::ResetGlobals();
    engine::SaveHealth::Reset();
}

std::string ScopedDataDirectory::Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void ScopedDataDirectory::Write(const std::string& name, const std::string& text) const {
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    out << text;
}

bool ScopedDataDirectory::Exists(const std::string& name) const { return engine::Files::Exists(File(name)); }

// Files stay as they are and SaveHealth is not reset, so what it has recorded carries over the
// simulated restart.
void ScopedDataDirectory::Reopen() {
    engine::Preferences::Close();
    game::SaveUtility::ResetGlobals();
    (void)engine::Preferences::Open(dir_.str());
}

}  // namespace gk::test
