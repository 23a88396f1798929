/*
 * Holds the helpers for marks, the default path and search text, together with the base Store's
 * behaviour. Its methods touch no file: changes report failure and reads give empty results.
 * Open() and Close() alter only the path and state, so the problem text given at construction
 * survives them.
 */
#include "journal/store.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "io/search_folders.h"

namespace fs = std::filesystem;

namespace journal {

// The views point at string literals, so they stay valid for the whole run.
std::string_view MarkText(Mark mark) {
    switch (mark) {
        case Mark::CameTrue:
            return "сбылось";
        case Mark::PartlyTrue:
            return "сбылось отчасти";
        case Mark::DidNotComeTrue:
            return "не сбылось";
        case Mark::None:
            break;
    }
    return {};
}

// The range is checked before the cast: 3 gives DidNotComeTrue, while 0, 4 and -1 give None. A
// mark added to the enum needs the upper bound raised too.
Mark MarkFromNumber(int64_t number) {
    return number >= 1 && number <= 3 ? static_cast<Mark>(number) : Mark::None;
}

fs::path DefaultPath() {
    // A variable that is set but empty counts as unset. A named path is used as it stands, with no
    // ~ expanded.
    if (const char* named = std::getenv("ZORAVIN_JOURNAL"); named != nullptr && *named != '\0')
        return fs::path(named);
    // Beside the user's own dictionaries; with neither XDG_DATA_HOME nor HOME,
    // under the working directory, as ~ would be there.
    fs::path folder = UserDataFolder();
    if (folder.empty())
        folder = fs::path(".") / ".local" / "share" / "zoravin";
    return folder / "journal.sqlite";
}

// Splits at spaces, tabs and newlines, then quotes each kept word: ab -- c"d becomes "ab"*
// "c""d"*, the dashes being dropped.
std::string SearchExpression(std::string_view typed) {
    std::string expression;
    std::size_t i = 0;
    while (i < typed.size()) {
        while (i < typed.size() && (typed[i] == ' ' || typed[i] == '\t' || typed[i] == '\n'))
            ++i;
        const std::size_t start = i;
        while (i < typed.size() && typed[i] != ' ' && typed[i] != '\t' && typed[i] != '\n')
            ++i;
        // Trailing blanks give an empty word here, which has no token and is skipped.
        const std::string_view word = typed.substr(start, i - start);
        // Only letters and digits make tokens; a word of punctuation alone would
        // be an empty phrase. Any byte of a multi-byte character counts as a letter.
        const bool hasToken = std::any_of(word.begin(), word.end(), [](char c) {
            // isalnum needs a value in unsigned char's range; a plain char may be negative.
            const auto byte = static_cast<unsigned char>(c);
            return byte >= 0x80 || std::isalnum(byte);
        });
        if (!hasToken)
            continue;
        if (!expression.empty())
            expression += ' ';
        expression += '"';
        for (char c : word) {
            // Without the doubling, a typed quote would end the phrase early and the rest would be
            // read as query syntax.
            if (c == '"')
                expression += '"';
            expression += c;
        }
        expression += "\"*";
    }
    return expression;
}

// Leaves problem_ alone, so the reason from the constructor is still there to show.
bool Store::Open(const fs::path& path) {
    path_ = path;
    state_ = State::CannotOpen;
    return false;
}

void Store::Close() {
    state_ = State::Closed;
}

std::optional<int64_t> Store::Add(const Fortune&, uint64_t, int64_t) {
    return std::nullopt;
}

bool Store::Update(int64_t, const Fortune&) {
    return false;
}

bool Store::SetNote(int64_t, std::string_view) {
    return false;
}

bool Store::SetMark(int64_t, Mark) {
    return false;
}

bool Store::Remove(const std::vector<int64_t>&) {
    return false;
}

bool Store::Clear() {
    return false;
}

std::optional<Entry> Store::Get(int64_t) {
    return std::nullopt;
}

std::optional<std::string> Store::LayoutBytes(int64_t) {
    return std::nullopt;
}

std::vector<Entry> Store::List(const Filter&, SortColumn, bool, int64_t, int64_t) {
    return {};
}

int64_t Store::Count(const Filter&) {
    return 0;
}

// The default Statistics already has its vectors at full size and zeroed, so At() works on it for
// indexes in range.
Statistics Store::Collect(const Filter&) {
    return {};
}

bool Store::Backup(const fs::path&) {
    return false;
}

// Empty rather than "ok", so a store without a file does not pass for a sound one.
std::string Store::IntegrityCheck() {
    return {};
}

}  // namespace journal
