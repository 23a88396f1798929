#include "files/export.h"

#include <array>
#include <cstdio>
#include <sstream>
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
std::string_view RtfHeading(TPosition position) {
    // The RTF heading has always begun with a Latin C; documents compared with
    // older exports rely on it.
    if (position == kNearFuture)
        return "Cкоро грядущее"_cp;
    return PositionInfo(position).heading;
}

// Text written in text mode: every line feed goes out as CR LF.
void WriteTextMode(std::ostream& out, std::string_view text) {
    for (char c : text) {
        if (c == '\n')
            out << kLineBreak;
        else
            out << c;
    }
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

}  // namespace

void WriteRtfText(std::ostream& out, std::string_view text) {
    for (char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x80) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\'%2.2X", byte);
            out << escape;
        } else if (byte < 0x20) {
            out << ' ';
        } else {
            if (ch == '\\' || ch == '{' || ch == '}')
                out << '\\';
            out << ch;
        }
    }
}

void WriteRtfSection(std::ostream& out, std::string_view title, const TInterpret& texts) {
    out << "{\\qc\\fs32\\b ";
    WriteRtfText(out, title);
    out << "\\par}" << kLineBreak;
    for (TPosition position : kReadingOrder) {
        out << "{\\fs25\\ul ";
        WriteRtfText(out, RtfHeading(position));
        out << "\\par}" << kLineBreak;
        out << "{\\qj\\fs23 ";
        WriteRtfText(out, texts.text[position]);
        out << "\\par}" << kLineBreak;
    }
    out << "\\par" << kLineBreak;
}

std::string HtmlEscape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            default:
                escaped += c;
                break;
        }
    }
    return escaped;
}

void WriteHtmlSection(std::ostream& out, std::string_view title, const TInterpret& texts) {
    out << "<CENTER><B><H2>";
    WriteTextMode(out, HtmlEscape(title));
    out << "</B></H2></CENTER>";
    for (TPosition position : kReadingOrder) {
        out << "<H3>" << PositionInfo(position).heading << "</H3>";
        WriteTextMode(out, HtmlEscape(texts.text[position]));
        out << "<P>" << kLineBreak;
    }
    out << "<DIV>" << kLineBreak;
}

std::string RtfExportBytes(const TFortune& fortune) {
    std::ostringstream out(std::ios::binary);
    out << "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}"
        << kLineBreak;
    for (std::size_t k = 0; k < kTimes.size(); ++k)
        WriteRtfSection(out, Title(k, fortune.querentName), fortune.Layout(kTimes[k]).interpret);
    out << "}";
    return std::move(out).str();
}

std::string HtmlExportBytes(const TFortune& fortune) {
    std::ostringstream out(std::ios::binary);
    out << "<HTML>" << kLineBreak << "<HEAD>" << kLineBreak
        << "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
        << kLineBreak << "<meta name=\"GENERATOR\" content=\"Zoravin\">" << kLineBreak << "<TITLE>";
    WriteTextMode(out, HtmlEscape(fortune.caption));
    out << "</TITLE>" << kLineBreak << "</HEAD>" << kLineBreak << "<BODY>" << kLineBreak;
    for (std::size_t k = 0; k < kTimes.size(); ++k)
        WriteHtmlSection(out, Title(k, fortune.querentName), fortune.Layout(kTimes[k]).interpret);
    out << "</BODY>" << kLineBreak << "</HTML>" << kLineBreak;
    return std::move(out).str();
}

TWriteStatus WriteRtfExport(const std::filesystem::path& path, const TFortune& fortune) {
    return WriteFileReplacing(path, RtfExportBytes(fortune));
}

TWriteStatus WriteHtmlExport(const std::filesystem::path& path, const TFortune& fortune) {
    return WriteFileReplacing(path, HtmlExportBytes(fortune));
}
