/*
 * Creates a uniquely named directory on construction and deletes it, with its contents, on
 * destruction.
 */
#include "xharness/TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace xharness {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "xharness-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable copy that ends in a null.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    path_ = buffer.data();
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace xharness
