// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/entry.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "io/search_folders.h"

namespace fs = std::filesystem;

namespace journal {

// Holds the plain rules for marks, the default path and searching, without touching the database.
// Stored names and typed words must pass through the same folding, or a search would miss what it
// should find. FoldForSearch decodes one code point at a time, folds it and encodes it again, and
// SearchExpression builds on it to make a query from typed words.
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

// The range is checked before the cast, so a number from the file never becomes a Mark without a
// name: 2 gives PartlyTrue, 7 gives None.
Mark MarkFromNumber(int64_t number) {
    return number >= 1 && number <= 3 ? static_cast<Mark>(number) : Mark::None;
}

// ZORAVIN_JOURNAL set but empty counts as unset. The path is only worked out here; Journal::Open
// makes the folder.
fs::path DefaultPath() {
    if (const char* named = std::getenv("ZORAVIN_JOURNAL"); named != nullptr && *named != '\0')
        return fs::path(named);
    // Beside the user's own dictionaries; with neither XDG_DATA_HOME nor HOME,
    // under the working directory, as ~ would be there.
    fs::path folder = UserDataFolder();
    if (folder.empty())
        folder = fs::path(".") / ".local" / "share" / "zoravin";
    return folder / "journal.sqlite";
}

namespace {

// The next code point of `text` at `i`, advancing it; a byte that does not
// begin a well-formed sequence is given back as itself (negative) and skipped.
int32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // The count of bytes that follow the lead byte, for sequences of up to three bytes. A stray
    // continuation byte or the lead of a four-byte sequence gives -1, so an emoji passes through
    // byte by byte, unchanged.
    const int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : -1;
    if (extra == 0) {
        ++i;
        return lead;
    }
    // A sequence cut off by the end of the text gives back its lead byte alone, so nothing past
    // the end is read.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
        ++i;
        return -static_cast<int32_t>(lead);
    }
    // The mask keeps the lead's payload bits: 0x1F for one following byte, 0x0F for two. For D0 90
    // that is 0x10, and (0x10 << 6) | 0x10 makes 0x0410, «А».
    int32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + static_cast<std::size_t>(k)) & 0xC0) != 0x80) {
            ++i;
            return -static_cast<int32_t>(lead);
        }
        code = (code << 6) | (byte(i + static_cast<std::size_t>(k)) & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return code;
}

// Three bytes are enough, since NextCodePoint decodes nothing longer and Folded stays below
// 0x10000.
void AppendUtf8(std::string& out, int32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

int32_t Folded(int32_t code) {
    if (code >= 'A' && code <= 'Z')
        return code + 0x20;
    // Has to come before the range 0x0400 to 0x040F, which would turn Ё into ё (0x0451) and not
    // into е.
    if (code == 0x0401 || code == 0x0451)  // Ё, ё
        return 0x0435;
    if (code >= 0x0410 && code <= 0x042F)
        return code + 0x20;
    if (code >= 0x0400 && code <= 0x040F)
        return code + 0x50;
    // The accented Latin capitals; 0x00D7 is the multiplication sign in their midst and has no
    // lower case.
    if (code >= 0x00C0 && code <= 0x00DE && code != 0x00D7)
        return code + 0x20;
    return code;
}

}  // namespace

std::string FoldForSearch(std::string_view utf8) {
    std::string folded;
    // Enough for the whole result, as folding never makes a character longer in UTF-8.
    folded.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const int32_t code = NextCodePoint(utf8, i);
        // A negative value is a byte that was not decoded; it goes back as it was, so broken text
        // neither stops the folding nor loses bytes.
        if (code < 0)
            folded += static_cast<char>(-code);
        else
            AppendUtf8(folded, Folded(code));
    }
    return folded;
}

std::string SearchExpression(std::string_view typed) {
    std::string expression;
    std::size_t i = 0;
    while (i < typed.size()) {
        while (i < typed.size() && (typed[i] == ' ' || typed[i] == '\t' || typed[i] == '\n'))
            ++i;
        const std::size_t start = i;
        while (i < typed.size() && typed[i] != ' ' && typed[i] != '\t' && typed[i] != '\n')
            ++i;
        const std::string_view word = typed.substr(start, i - start);
        // Only letters and digits make tokens; a word of punctuation alone would
        // be an empty phrase. Any byte of a multi-byte character counts as a letter.
        const bool hasToken = std::any_of(word.begin(), word.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte >= 0x80 || std::isalnum(byte);
        });
        // Also passes over the empty word that spaces at the end of the text leave.
        if (!hasToken)
            continue;
        if (!expression.empty())
            expression += ' ';
        expression += '"';
        // Typed `"К` becomes `"""к"*`: the opening quote, the typed quote doubled, the folded
        // letter, then the closing quote and the star for a prefix.
        for (char c : FoldForSearch(word)) {
            if (c == '"')
                expression += '"';
            expression += c;
        }
        expression += "\"*";
    }
    return expression;
}

}  // namespace journal
