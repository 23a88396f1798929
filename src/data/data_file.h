#pragma once

#include <cstddef>
#include <istream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

// The longest line a dictionary reader takes; a longer line is cut and ends the file.
inline constexpr std::size_t kMaxDataLine = 254;

// A dictionary file's bytes as a text-mode reader sees them: every CR dropped,
// nothing after the first Ctrl-Z.
std::string TextModeBytes(std::string_view raw);

// The rest of the stream's bytes. A read error (a folder opened as a file, for
// instance) ends the bytes like the end of the stream; it never throws.
std::string ReadAllBytes(std::istream& in);

// Opens a dictionary file by name for reading in text mode. A file that cannot
// be opened gives an empty stream.
std::istringstream OpenDataFile(const std::string& fileName);

// The next line, at most kMaxDataLine characters; an empty result means stop.
// One empty line directly after a line is swallowed. A line that does not fit
// puts the stream into a failed state after it, so it is the last one read.
std::string ReadDataLine(std::istream& in);

struct TSplit {
    std::string before;
    std::string after;
    std::size_t position;  // of the separator, or std::string::npos
};

// Splits at the first `separator`; without one, everything is `before`.
TSplit SplitAtFirst(std::string_view text, char separator);
