// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/data_file.h"

#include <iostream>
#include <mutex>
#include <set>

#include "core/cp1251.h"
#include "io/bounded_file.h"

namespace {
constexpr char kCarriageReturn = '\r';
constexpr char kEndOfText = '\x1A';  // Ctrl-Z ends a text file
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The length of the well-formed UTF-8 sequence at `i`, or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = at(i);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // overlong
        if (lead == 0xED)
            high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;  // overlong
        if (lead == 0xF4)
            high = 0x8F;  // past U+10FFFF
    } else {
        return 0;
    }
    if (s.size() - i < length)
        return 0;
    if (at(i + 1) < low || at(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if ((at(i + k) & 0xC0) != 0x80)
            return 0;
    return length;
}

DataFileNoticeSink& NoticeSink() {
    static DataFileNoticeSink sink = [](const std::string& notice) { std::cerr << notice << '\n'; };
    return sink;
}

void Notice(const std::string& fileName, std::string_view what) {
    if (NoticeSink())
        NoticeSink()(fileName + ": " + std::string(what));
}

std::string Reason(const std::error_code& error) {
    return " (" + error.message() + ")";
}

}  // namespace

std::string TextModeBytes(std::string_view raw) {
    std::string text;
    text.reserve(raw.size());
    for (char ch : raw) {
        if (ch == kEndOfText)
            break;
        if (ch != kCarriageReturn)
            text += ch;
    }
    return text;
}

bool LooksLikeUtf8(std::string_view bytes) {
    if (bytes.starts_with(kByteOrderMark))
        return true;
    bool multiByte = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = Utf8SequenceLength(bytes, i);
        if (length == 0)
            return false;
        multiByte = multiByte || length > 1;
        i += length;
    }
    return multiByte;
}

std::string DictionaryText(std::string_view raw, bool* converted) {
    const bool utf8 = LooksLikeUtf8(raw);
    if (converted != nullptr)
        *converted = utf8;
    if (!utf8)
        return TextModeBytes(raw);
    if (raw.starts_with(kByteOrderMark))
        raw.remove_prefix(kByteOrderMark.size());
    return TextModeBytes(cp1251::FromUtf8(raw));
}

// ---- Dictionary files ----

DataFileNoticeSink SetDataFileNoticeSink(DataFileNoticeSink sink) {
    return std::exchange(NoticeSink(), std::move(sink));
}

std::optional<std::string> ReadDataFileBytes(const std::string& fileName) {
    std::string raw;
    const ReadStatus status = ReadWholeFile(fileName, kMaxDataFileBytes, raw);
    switch (status.result) {
        case ReadResult::Ok:
            return raw;
        case ReadResult::NotFound:
            return std::nullopt;
        case ReadResult::NoAccess:
            Notice(fileName, "нет доступа к файлу словаря" + Reason(status.error));
            return std::nullopt;
        case ReadResult::Folder:
            Notice(fileName, "это папка, а не файл словаря");
            return std::nullopt;
        case ReadResult::NotRegularFile:
            Notice(fileName, "это не обычный файл, словарь не прочитан");
            return std::nullopt;
        case ReadResult::TooLarge:
            Notice(fileName, "файл словаря больше 16 МиБ, он не прочитан");
            return std::nullopt;
        case ReadResult::ReadFailed:
            Notice(fileName, "не удалось прочитать файл словаря" + Reason(status.error));
            return std::nullopt;
        case ReadResult::OutOfMemory:
            Notice(fileName, "не хватило памяти, чтобы прочитать файл словаря");
            return std::nullopt;
        case ReadResult::WrongFormat:
        case ReadResult::Damaged:
            // A dictionary has no signature: a plain read never ends so.
            return std::nullopt;
    }
    return std::nullopt;
}

std::istringstream DataFileStream(const std::string& fileName, std::string_view raw) {
    bool converted = false;
    std::string text = DictionaryText(raw, &converted);
    if (converted) {
        // A dictionary is read once per run, but say it only once per file whoever reads it.
        static std::mutex mutex;
        static std::set<std::string> told;
        const std::lock_guard<std::mutex> lock(mutex);
        if (told.insert(fileName).second)
            Notice(fileName, "словарь в кодировке UTF-8, прочитан с переводом в Windows-1251");
    }
    return std::istringstream(std::move(text));
}

std::istringstream OpenDataFile(const std::string& fileName) {
    const std::optional<std::string> raw = ReadDataFileBytes(fileName);
    if (!raw)
        return {};
    return DataFileStream(fileName, *raw);
}

std::string ReadDataLine(std::istream& in) {
    std::string line;
    if (!in.good())
        return line;

    // Straight from the stream's buffer: a large dictionary is hundreds of
    // thousands of characters, and a checked get() for each was most of the
    // time the program took to read it at start-up. The stream's state ends as
    // get() and peek() would leave it.
    std::streambuf& buffer = *in.rdbuf();
    using Traits = std::istream::traits_type;
    const auto atEnd = [](Traits::int_type next) {
        return Traits::eq_int_type(next, Traits::eof());
    };
    const auto peekIsLineFeed = [&] {
        const auto next = buffer.sgetc();
        if (atEnd(next))
            in.setstate(std::ios::eofbit);
        return !atEnd(next) && Traits::to_char_type(next) == '\n';
    };

    bool tookLineFeed = false;
    while (line.size() < kMaxDataLine) {
        const auto next = buffer.sbumpc();
        if (atEnd(next)) {
            in.setstate(std::ios::eofbit | std::ios::failbit);
            break;
        }
        if (Traits::to_char_type(next) == '\n') {
            tookLineFeed = true;
            break;
        }
        line += Traits::to_char_type(next);
    }

    if (tookLineFeed) {
        // One empty line right after a line is taken with it and never seen.
        if (peekIsLineFeed())
            buffer.sbumpc();
    } else if (line.size() == kMaxDataLine) {
        if (peekIsLineFeed())
            buffer.sbumpc();
        else if (!in.eof())
            in.setstate(std::ios::failbit);  // a line too long ends the file after its cut
    }
    return line;
}

Split SplitAtFirst(std::string_view text, char separator) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos)
        return {std::string(text), std::string(), at};
    return {std::string(text.substr(0, at)), std::string(text.substr(at + 1)), at};
}
