/*
 * Creates a uniquely named temporary folder, removes it with its contents on destruction, and
 * reads files unchanged as bytes.
 */
#include "temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "zoravin-print-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    path_ = pattern;
}

TempDir::~TempDir() {
    // Taking an error code, a failed removal does not throw.
    std::error_code error;
    fs::remove_all(path_, error);
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
