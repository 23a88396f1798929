#include "core/template.h"

namespace {

// The name of the card at (col, row) in the form given by `digit`; nothing for
// a place outside the grid or a form the names dictionary does not have.
std::string NameAt(const TCardRect& rect, int col, int row, char digit, const TCardNames& names) {
    const TCard* card = rect.At(col, row);
    if (card == nullptr || digit < '0' || digit > '2') return {};
    return names.DisplayName(*card, digit - '0');
}

}  // namespace

std::string ExpandTemplate(std::string_view text, const TCardRect& rect, int colA, int rowA,
                           int colB, int rowB, bool female, const TCardNames& names) {
    std::string result;
    bool inFemale = false;
    bool inMale = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (inFemale && !female) {  // a left-out block swallows everything to its end mark
            if (c == '}') inFemale = false;
            ++i;
            continue;
        }
        if (inMale && female) {
            if (c == ']') inMale = false;
            ++i;
            continue;
        }
        if (c == '$') {
            if (i + 1 == text.size()) {
                result += '$';
                ++i;
                continue;
            }
            const char d = text[i + 1];
            // A name sequence cut off by the end of the template has no digit: it names nothing.
            const char digit = i + 2 < text.size() ? text[i + 2] : '\0';
            switch (d) {
                case '$': result += '$'; i += 2; break;
                case 'L': result += NameAt(rect, colA - 1, rowA, digit, names); i += 3; break;
                case 'R': result += NameAt(rect, colA + 1, rowA, digit, names); i += 3; break;
                case 'O': result += NameAt(rect, colB, rowB, digit, names); i += 3; break;
                case '{': case '}': case '[': case ']': result += d; i += 2; break;
                default: i += 2; break;
            }
            continue;
        }
        switch (c) {
            case '{': inFemale = true; break;
            case '}': inFemale = false; break;
            case '[': inMale = true; break;
            case ']': inMale = false; break;
            default: result += c; break;
        }
        ++i;
    }
    return result;
}
