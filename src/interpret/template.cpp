// SPDX-License-Identifier: GPL-3.0-or-later
#include "interpret/template.h"

namespace {

// Where an expansion goes: Text() and Name() return false to stop early.
class StringSink {
  public:
    explicit StringSink(const CardNames& names) : names_(names) {}
    bool Text(char c) {
        result += c;
        return true;
    }
    // A missing card or a bad digit writes nothing, yet the rest of the template is still
    // expanded.
    bool Name(const Card* card, char digit) {
        if (card != nullptr && digit >= '0' && digit <= '2') {
            result += names_.DisplayName(*card, digit - '0');
        }
        return true;
    }
    std::string result;

  private:
    const CardNames& names_;
};

// Only asks whether anything at all would be written, without building it.
class AnyTextSink {
  public:
    explicit AnyTextSink(const CardNames& names) : names_(names) {}
    bool Text(char) {
        // One character settles the question, so the walk ends here.
        found = true;
        return false;
    }
    bool Name(const Card* card, char digit) {
        // Overwriting `found` loses nothing: the walk stops as soon as it turns true, so it is
        // still false on entry. A card whose name is empty does not count as text.
        found = card != nullptr && digit >= '0' && digit <= '2' &&
                !names_.DisplayName(*card, digit - '0').empty();
        return !found;
    }
    bool found = false;

  private:
    const CardNames& names_;
};

// One walk serves both sinks, which keeps TemplateHasText in agreement with what ExpandTemplate
// writes. Each branch moves `i` itself, because a piece of the template takes one, two or three
// characters.
template <class Sink>
void Expand(std::string_view text, const CardGrid& rect, int colA, int rowA, int colB, int rowB,
            bool female, Sink& sink) {
    bool inFemale = false;
    bool inMale = false;
    std::size_t i = 0;
    bool goOn = true;
    while (i < text.size() && goOn) {
        const char c = text[i];
        if (inFemale && !female) {  // a left-out block swallows everything to its end mark
            if (c == '}')
                inFemale = false;
            ++i;
            continue;
        }
        if (inMale && female) {
            if (c == ']')
                inMale = false;
            ++i;
            continue;
        }
        if (c == '$') {
            // A '$' with nothing after it stands for itself: "a$" gives "a$".
            if (i + 1 == text.size()) {
                goOn = sink.Text('$');
                ++i;
                continue;
            }
            const char d = text[i + 1];
            // A name sequence cut off by the end of the template has no digit: it names nothing.
            const char digit = i + 2 < text.size() ? text[i + 2] : '\0';
            // Card marks take three characters, the digit included, and escapes two. A cut-off
            // card mark moves `i` past the end, which the loop condition allows for.
            switch (d) {
                case '$':
                    goOn = sink.Text('$');
                    i += 2;
                    break;
                case 'L':
                    // The neighbours are taken from the row of place A, one column to either side;
                    // the sinks accept a null card as nothing to name.
                    goOn = sink.Name(rect.At(colA - 1, rowA), digit);
                    i += 3;
                    break;
                case 'R':
                    goOn = sink.Name(rect.At(colA + 1, rowA), digit);
                    i += 3;
                    break;
                case 'O':
                    goOn = sink.Name(rect.At(colB, rowB), digit);
                    i += 3;
                    break;
                case '{':
                case '}':
                case '[':
                case ']':
                    goOn = sink.Text(d);
                    i += 2;
                    break;
                // An unknown letter vanishes with its '$', but what follows is kept: "$X1" gives
                // "1".
                default:
                    i += 2;
                    break;
            }
            continue;
        }
        switch (c) {
            case '{':
                inFemale = true;
                break;
            // A closing bracket without an open block is dropped too; only an escaped one is
            // written.
            case '}':
                inFemale = false;
                break;
            case '[':
                inMale = true;
                break;
            case ']':
                inMale = false;
                break;
            default:
                goOn = sink.Text(c);
                break;
        }
        ++i;
    }
}

}  // namespace

std::string ExpandTemplate(std::string_view text, const CardGrid& rect, int colA, int rowA,
                           int colB, int rowB, bool female, const CardNames& names) {
    StringSink sink(names);
    Expand(text, rect, colA, rowA, colB, rowB, female, sink);
    // Moved explicitly, because `result` is a member of a local object and a plain return would
    // copy it.
    return std::move(sink.result);
}

// Spaces count as text; a template that holds nothing but a block left out for this querent does
// not.
bool TemplateHasText(std::string_view text, const CardGrid& rect, int colA, int rowA, int colB,
                     int rowB, bool female, const CardNames& names) {
    AnyTextSink sink(names);
    Expand(text, rect, colA, rowA, colB, rowB, female, sink);
    return sink.found;
}
