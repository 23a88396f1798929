// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/fortune.h"
#include "core/random.h"
#include "interpret/interpreter.h"
#include "test_files.h"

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
