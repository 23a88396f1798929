// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/faults.h"

#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace journal {

std::string DamageWords(std::string text) {
    for (const std::string_view noise : {"*** in database main ***\n", "*** in database main ***"})
        if (text.starts_with(noise))
            text.erase(0, noise.size());
    for (char& c : text)
        if (c == '\n')
            c = ';';
    return text;
}

namespace {

// Whether the file or one of its side files has grown to within a few pages
// of the process's file-size limit (ulimit -f).
bool AtFileSizeLimit(const std::filesystem::path& written) {
    struct rlimit limit {};
    if (written.empty() || ::getrlimit(RLIMIT_FSIZE, &limit) != 0 ||
        limit.rlim_cur == RLIM_INFINITY)
        return false;
    // A write that fails is a frame of the largest page past what is there.
    constexpr std::uintmax_t kMargin = 2 * 65536 + 24;
    for (const char* suffix : {"", "-wal", "-journal"}) {
        std::error_code error;
        const auto size = std::filesystem::file_size(written.string() + suffix, error);
        if (!error && size + kMargin >= limit.rlim_cur)
            return true;
    }
    return false;
}

}  // namespace

bool IsDamage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string FaultWords(const Fault& fault, const std::filesystem::path& written) {
    const int primary = fault.code & 0xFF;
    const int system = primary == SQLITE_IOERR && fault.systemError == 0 && AtFileSizeLimit(written)
                           ? EFBIG
                           : fault.systemError;
    // A file-size limit fails writes as a full disk does, and is told alike.
    if (primary == SQLITE_FULL || system == ENOSPC || system == EFBIG || system == EDQUOT)
        return "диск заполнен или превышен допустимый размер файла";
    switch (primary) {
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return "нет права на запись";
        case SQLITE_CANTOPEN:
            return "файл не открывается" +
                   (system != 0 ? " (" + std::string(std::strerror(system)) + ")" : std::string());
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "файл занят другой программой";
        case SQLITE_NOTFOUND:
            return "такой записи нет";
        case SQLITE_NOMEM:
            return "не хватает памяти";
        case SQLITE_IOERR:
            return "ошибка ввода-вывода на диске (SQLite: " + fault.message + ")";
        default:
            break;
    }
    return "SQLite сообщает об ошибке (" + fault.message + ")";
}

}  // namespace journal
