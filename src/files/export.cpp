// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/export.h"

#include <array>
#include <initializer_list>
#include <string>

#include "core/cp1251.h"

namespace {

constexpr std::string_view kLineBreak = "\r\n";

// The section titles, one per time in the order of kTimes, and what joins the
// person's name to them.
constexpr std::array<std::string_view, 3> kTitles = {"Расклад прошлого"_cp, "Расклад настоящего"_cp,
                                                     "Расклад будущего"_cp};
constexpr std::string_view kTitleForName = " для "_cp;

// The heading of a position in the RTF document.
std::string_view RtfHeading(Position position) {
    // The RTF heading has always begun with a Latin C; documents compared with
    // older exports rely on it.
    if (position == kNearFuture)
        return "Cкоро грядущее"_cp;
    return InfoOf(position).heading;
}

// "Расклад прошлого для Анна", or only "Расклад прошлого" when the name is not known.
std::string Title(std::size_t time, std::string_view querentName) {
    std::string title(kTitles[time]);
    if (!querentName.empty()) {
        title += kTitleForName;
        title += querentName;
    }
    return title;
}

// What each byte becomes in a document, made once at compile time: texts run
// to many megabytes, and formatting every byte on its own was the cost of a
// whole export.
struct Escape {
    char bytes[6]{};
    unsigned char size = 0;
};
using EscapeTable = std::array<Escape, 256>;

constexpr Escape EscapeFor(std::string_view text) {
    Escape e;
    for (char c : text)
        e.bytes[e.size++] = c;
    return e;
}

// RTF: \ { } get a backslash, bytes 80..FF become \'XX, control bytes a blank.
constexpr EscapeTable MakeRtfEscapes() {
    constexpr char kHex[] = "0123456789ABCDEF";
    EscapeTable table{};
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        Escape& e = table[static_cast<std::size_t>(byte)];
        if (byte >= 0x80) {
            const char hex[] = {'\\', '\'', kHex[byte >> 4], kHex[byte & 15]};
            e = EscapeFor(std::string_view(hex, 4));
        } else if (byte < 0x20) {
            e = EscapeFor(" ");
        } else if (c == '\\' || c == '{' || c == '}') {
            const char escaped[] = {'\\', c};
            e = EscapeFor(std::string_view(escaped, 2));
        } else {
            e = EscapeFor(std::string_view(&c, 1));
        }
    }
    return table;
}

// HTML: & < > as entities, and every line feed as CR LF, as a text-mode writer would.
constexpr EscapeTable MakeHtmlEscapes() {
    EscapeTable table{};
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        Escape& e = table[static_cast<std::size_t>(byte)];
        switch (c) {
            case '&':
                e = EscapeFor("&amp;");
                break;
            case '<':
                e = EscapeFor("&lt;");
                break;
            case '>':
                e = EscapeFor("&gt;");
                break;
            case '\n':
                e = EscapeFor(kLineBreak);
                break;
            default:
                e = EscapeFor(std::string_view(&c, 1));
                break;
        }
    }
    return table;
}

constexpr EscapeTable kRtfEscapes = MakeRtfEscapes();
constexpr EscapeTable kHtmlEscapes = MakeHtmlEscapes();

// Documents are built twice over the same code: once by a Sizer to learn their
// length, then by a Writer into a string of exactly that length, so that a
// large text is never copied by a growing buffer.
class Sizer {
  public:
    void Put(std::string_view text) { size += text.size(); }
    void Escaped(const EscapeTable& table, std::string_view text) {
        for (char c : text)
            size += table[static_cast<unsigned char>(c)].size;
    }
    std::size_t size = 0;
};

class Writer {
  public:
    explicit Writer(std::string& out) : out_(out) {}
    void Put(std::string_view text) { out_.append(text); }
    void Escaped(const EscapeTable& table, std::string_view text) {
        Sizer sizer;
        sizer.Escaped(table, text);
        const std::size_t at = out_.size();
        out_.resize(at + sizer.size);
        char* to = out_.data() + at;
        for (char c : text) {
            const Escape& e = table[static_cast<unsigned char>(c)];
            for (unsigned char k = 0; k < e.size; ++k)
                *to++ = e.bytes[k];
        }
    }

  private:
    std::string& out_;
};

template <typename Sink>
void RtfSection(Sink& out, std::string_view title, const LayoutTexts& texts) {
    out.Put("{\\qc\\fs32\\b ");
    out.Escaped(kRtfEscapes, title);
    out.Put("\\par}");
    out.Put(kLineBreak);
    for (Position position : kReadingOrder) {
        out.Put("{\\fs25\\ul ");
        out.Escaped(kRtfEscapes, RtfHeading(position));
        out.Put("\\par}");
        out.Put(kLineBreak);
        out.Put("{\\qj\\fs23 ");
        out.Escaped(kRtfEscapes, texts.text[position]);
        out.Put("\\par}");
        out.Put(kLineBreak);
    }
    out.Put("\\par");
    out.Put(kLineBreak);
}

template <typename Sink>
void HtmlSection(Sink& out, std::string_view title, const LayoutTexts& texts) {
    out.Put("<CENTER><B><H2>");
    out.Escaped(kHtmlEscapes, title);
    out.Put("</B></H2></CENTER>");
    for (Position position : kReadingOrder) {
        out.Put("<H3>");
        out.Put(InfoOf(position).heading);
        out.Put("</H3>");
        out.Escaped(kHtmlEscapes, texts.text[position]);
        out.Put("<P>");
        out.Put(kLineBreak);
    }
    out.Put("<DIV>");
    out.Put(kLineBreak);
}

template <typename Sink>
void RtfDocument(Sink& out, const Fortune& fortune) {
    out.Put("{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}");
    out.Put(kLineBreak);
    for (std::size_t k = 0; k < kTimes.size(); ++k)
        RtfSection(out, Title(k, fortune.querentName), fortune.LayoutFor(kTimes[k]).interpret);
    out.Put("}");
}

template <typename Sink>
void HtmlDocument(Sink& out, const Fortune& fortune) {
    for (std::string_view line :
         {"<HTML>", "<HEAD>",
          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
          "<meta name=\"GENERATOR\" content=\"Zoravin\">"}) {
        out.Put(line);
        out.Put(kLineBreak);
    }
    out.Put("<TITLE>");
    out.Escaped(kHtmlEscapes, fortune.caption);
    out.Put("</TITLE>");
    out.Put(kLineBreak);
    out.Put("</HEAD>");
    out.Put(kLineBreak);
    out.Put("<BODY>");
    out.Put(kLineBreak);
    for (std::size_t k = 0; k < kTimes.size(); ++k)
        HtmlSection(out, Title(k, fortune.querentName), fortune.LayoutFor(kTimes[k]).interpret);
    out.Put("</BODY>");
    out.Put(kLineBreak);
    out.Put("</HTML>");
    out.Put(kLineBreak);
}

// Builds with `build(sink)` into a string allocated once at its final length.
template <typename Build>
std::string Built(Build build) {
    Sizer sizer;
    build(sizer);
    std::string out;
    out.reserve(sizer.size);
    Writer writer(out);
    build(writer);
    return out;
}

// Writes what `table` makes of `text` to `out` in slices, so that a long text
// never needs a whole escaped copy of itself.
void WriteEscaped(std::ostream& out, const EscapeTable& table, std::string_view text) {
    constexpr std::size_t kSlice = 1 << 16;
    std::string buffer;
    for (std::size_t at = 0; at < text.size(); at += kSlice) {
        buffer.clear();
        Writer(buffer).Escaped(table, text.substr(at, kSlice));
        out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    }
}

void WriteString(std::ostream& out, const std::string& bytes) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

void WriteRtfText(std::ostream& out, std::string_view text) {
    WriteEscaped(out, kRtfEscapes, text);
}

void WriteRtfSection(std::ostream& out, std::string_view title, const LayoutTexts& texts) {
    WriteString(out, Built([&](auto& sink) { RtfSection(sink, title, texts); }));
}

std::string HtmlEscape(std::string_view text) {
    // The entities only; line feeds stay as they are.
    std::string escaped;
    escaped.reserve(text.size());
    std::size_t plain = 0;  // start of the run of bytes that stay as they are
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || kHtmlEscapes[static_cast<unsigned char>(text[i])].size == 1)
            continue;
        const Escape& e = kHtmlEscapes[static_cast<unsigned char>(text[i])];
        escaped.append(text.substr(plain, i - plain));
        escaped.append(e.bytes, e.size);
        plain = i + 1;
    }
    escaped.append(text.substr(plain));
    return escaped;
}

void WriteHtmlSection(std::ostream& out, std::string_view title, const LayoutTexts& texts) {
    WriteString(out, Built([&](auto& sink) { HtmlSection(sink, title, texts); }));
}

std::string RtfExportBytes(const Fortune& fortune) {
    return Built([&](auto& sink) { RtfDocument(sink, fortune); });
}

std::string HtmlExportBytes(const Fortune& fortune) {
    return Built([&](auto& sink) { HtmlDocument(sink, fortune); });
}

WriteStatus WriteRtfExport(const std::filesystem::path& path, const Fortune& fortune) {
    return WriteMadeFile(path, [&] { return RtfExportBytes(fortune); });
}

WriteStatus WriteHtmlExport(const std::filesystem::path& path, const Fortune& fortune) {
    return WriteMadeFile(path, [&] { return HtmlExportBytes(fortune); });
}
