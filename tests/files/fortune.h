#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

#include "core/fortune.h"
#include "core/random.h"
#include "interpret/interpreter.h"

// A fortune dealt for `querent` from a known generator state, read with empty
// dictionaries: every text is empty and up to date.
struct DealtFortune : Fortune {
    explicit DealtFortune(unsigned seed, int32_t querent = 39) : Fortune(Deal(seed, querent)) {}

  private:
    static Fortune Deal(unsigned seed, int32_t querent) {
        static const CardValues noValues;
        static const CardNames noNames;
        Random random(seed);
        Fortune fortune =
            Interpreter(noValues, noNames, random).NewFortune(Person{"", {querent, true}}, "");
        fortune.caption.clear();
        return fortune;
    }
};

// Three layouts prepared for reading a file into them.
struct PreparedFortune : Fortune {
    PreparedFortune() : Fortune(Prepare()) {}

  private:
    static Fortune Prepare() {
        Random random;
        return Fortune::Prepared(random);
    }
};

// The fortune with this caption and querent name.
inline Fortune Named(Fortune fortune, std::string_view caption, std::string_view querentName) {
    fortune.caption = caption;
    fortune.querentName = querentName;
    return fortune;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
  public:
    TempDir() {
        std::string name = (std::filesystem::temp_directory_path() / "zoravin-XXXXXX").string();
        // Without its folder a test could only write where it must not.
        if (mkdtemp(name.data()) == nullptr)
            std::abort();
        path_ = name;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// A byte string written out as its values, for comparing encodings.
inline std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

// Runs `body` in a child process and gives its exit status, or 128 + the signal
// that ended it. An alarm ends a child that hangs, so a regression that blocks
// (on a FIFO, say) fails the test instead of stalling the run.
inline int InChild(const std::function<int()>& body, unsigned seconds = 20) {
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(seconds);
        _exit(body());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Drops root's right to read any file, for the rest of a child process.
inline bool BecomeNobody() {
    if (geteuid() != 0)
        return true;
    return setgid(65534) == 0 && setuid(65534) == 0;
}
