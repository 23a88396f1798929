#include "data/data_file.h"

#include <fstream>

namespace {
constexpr char kCarriageReturn = '\r';
constexpr char kEndOfText = '\x1A';  // Ctrl-Z ends a text file
}  // namespace

std::string TextModeBytes(std::string_view raw) {
    std::string text;
    text.reserve(raw.size());
    for (char ch : raw) {
        if (ch == kEndOfText) break;
        if (ch != kCarriageReturn) text += ch;
    }
    return text;
}

std::string ReadAllBytes(std::istream& in) {
    // istream::read turns a failing read into badbit, where istreambuf_iterator
    // would let the library's exception through.
    std::string bytes;
    char chunk[4096];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (!in) break;
    }
    return bytes;
}

std::istringstream OpenDataFile(const std::string& fileName) {
    std::ifstream file(fileName, std::ios::binary);
    return std::istringstream(TextModeBytes(ReadAllBytes(file)));
}

std::string ReadDataLine(std::istream& in) {
    std::string line;
    if (!in.good()) return line;

    using Traits = std::istream::traits_type;
    bool tookLineFeed = false;
    while (line.size() < kMaxDataLine) {
        const auto next = in.get();
        if (next == Traits::eof()) break;
        if (Traits::to_char_type(next) == '\n') {
            tookLineFeed = true;
            break;
        }
        line += Traits::to_char_type(next);
    }

    if (tookLineFeed) {
        // One empty line right after a line is taken with it and never seen.
        if (in.peek() == '\n') in.get();
    } else if (line.size() == kMaxDataLine) {
        const auto next = in.peek();
        if (next == '\n') {
            in.get();
        } else if (next != Traits::eof()) {
            in.setstate(std::ios::failbit);  // a line too long ends the file after its cut
        }
    }
    return line;
}

TSplit SplitAtFirst(std::string_view text, char separator) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) return {std::string(text), std::string(), at};
    return {std::string(text.substr(0, at)), std::string(text.substr(at + 1)), at};
}
