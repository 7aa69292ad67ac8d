// Temporary directories for tests.
#include "tests/common/TempDirectory.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace gk::test {

// Creates a uniquely named directory by letting mkdtemp replace the X's in the pattern in place,
// and removes it with its contents on destruction.
TempDirectory::TempDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gridkeep-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDirectory::~TempDirectory() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace gk::test
