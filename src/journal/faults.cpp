#include "journal/faults.h"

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

bool IsDamage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string FaultWords(const Fault& fault) {
    const int primary = fault.code & 0xFF;
    const int system = fault.systemError;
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
