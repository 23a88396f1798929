// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

// The longest line a dictionary reader takes; a longer line is cut and ends the file.
inline constexpr std::size_t kMaxDataLine = 254;

// A dictionary file larger than this is not read: no dictionary of ours comes
// near it, and reading it whole must stay cheap.
inline constexpr std::uintmax_t kMaxDataFileBytes = 16u << 20;

// A dictionary file's bytes as a text-mode reader sees them: every CR dropped,
// nothing after the first Ctrl-Z.
std::string TextModeBytes(std::string_view raw);

// True when `bytes` are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF) holding at least one multi-byte sequence, or start
// with the UTF-8 byte-order mark. A Windows-1251 Russian text practically never
// passes: its letters are lead bytes without continuation bytes.
bool LooksLikeUtf8(std::string_view bytes);

// The text the dictionary readers take from a file's raw bytes: a UTF-8 file
// (see LooksLikeUtf8) converted to Windows-1251, characters outside the code
// page becoming '?', then in text mode. `converted` (when given) tells whether
// the bytes were UTF-8.
std::string DictionaryText(std::string_view raw, bool* converted = nullptr);

// ---- Dictionary files ----

// Where the dictionary readers report what a user should know about a file they
// read: that it was converted from UTF-8, or why it was not read. Each notice is
// one UTF-8 line naming the file. By default they go to standard error; a test
// or the program may catch them instead. Returns the previous sink.
using DataFileNoticeSink = std::function<void(const std::string& notice)>;
DataFileNoticeSink SetDataFileNoticeSink(DataFileNoticeSink sink);

// Opens a dictionary file by name for reading in text mode. A file that cannot
// be read gives an empty stream: silently when it does not exist (a program
// started elsewhere reads no dictionaries), with a notice otherwise.
std::istringstream OpenDataFile(const std::string& fileName);

// The two halves of OpenDataFile, for a caller that also needs the file's raw
// bytes: the bytes, or nothing (with the same notices) when the file cannot be
// read; and the stream the readers take from them.
std::optional<std::string> ReadDataFileBytes(const std::string& fileName);
std::istringstream DataFileStream(const std::string& fileName, std::string_view raw);

// The next line, at most kMaxDataLine characters; an empty result means stop.
// One empty line directly after a line is swallowed. A line that does not fit
// puts the stream into a failed state after it, so it is the last one read.
std::string ReadDataLine(std::istream& in);

struct Split {
    std::string before;
    std::string after;
    std::size_t position;  // of the separator, or std::string::npos
};

// Splits at the first `separator`; without one, everything is `before`.
Split SplitAtFirst(std::string_view text, char separator);
