#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A finished program: its exit status (or -1 when it did not exit normally)
// and what it wrote.
struct TRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs `args` (the program first, found on PATH) in `workdir` with the extra
// environment entries "NAME=value" of `env`, and waits for it.
TRun RunProgram(const std::vector<std::string>& args, const std::filesystem::path& workdir = ".",
                const std::vector<std::string>& env = {});

// A fresh empty folder under the system's temporary folder, removed at the end
// of the test that made it.
class TTempDir {
  public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);
