#include "files/export.h"

#include <array>
#include <cstdio>
#include <sstream>
#include <string>

#include "core/cp1251.h"

namespace {

constexpr std::string_view kLineBreak = "\r\n";

// One section per time, in the order the documents list them.
struct TTimeTitle {
    std::string_view prefix;
    TRasclad* layout;
};

// The order in which both documents list a section's texts.
constexpr std::array<int, kPositionCount> kSectionOrder = {4, 2, 3, 0, 1};

constexpr std::array<std::string_view, kPositionCount> kRtfHeadings = {
    "На сердце"_cp,
    "Не скоро грядущее"_cp,
    // The RTF heading has always begun with a Latin C; documents compared with
    // older exports rely on it.
    "Cкоро грядущее"_cp,
    "Минувшее"_cp,
    "Только что минувшее"_cp,
};

constexpr std::array<std::string_view, kPositionCount> kHtmlHeadings = {
    "На сердце"_cp, "Не скоро грядущее"_cp,   "Скоро грядущее"_cp,
    "Минувшее"_cp,  "Только что минувшее"_cp,
};

std::array<TTimeTitle, 3> Times(TRasclad& past, TRasclad& present, TRasclad& future) {
    return {{{"Расклад прошлого для "_cp, &past},
             {"Расклад настоящего для "_cp, &present},
             {"Расклад будущего для "_cp, &future}}};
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

std::string Title(const TTimeTitle& time, std::string_view querentName) {
    std::string title(time.prefix);
    title += querentName;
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
    for (std::size_t k = 0; k < kSectionOrder.size(); ++k) {
        out << "{\\fs25\\ul ";
        WriteRtfText(out, kRtfHeadings[k]);
        out << "\\par}" << kLineBreak;
        out << "{\\qj\\fs23 ";
        WriteRtfText(out, texts.text[kSectionOrder[k]]);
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
    for (std::size_t k = 0; k < kSectionOrder.size(); ++k) {
        out << "<H3>" << kHtmlHeadings[k] << "</H3>";
        WriteTextMode(out, HtmlEscape(texts.text[kSectionOrder[k]]));
        out << "<P>" << kLineBreak;
    }
    out << "<DIV>" << kLineBreak;
}

std::string RtfExportBytes(std::string_view querentName, TRasclad& past, TRasclad& present,
                           TRasclad& future) {
    std::ostringstream out(std::ios::binary);
    out << "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}"
        << kLineBreak;
    for (const TTimeTitle& time : Times(past, present, future))
        WriteRtfSection(out, Title(time, querentName), time.layout->GetInterpret());
    out << "}";
    return std::move(out).str();
}

std::string HtmlExportBytes(std::string_view caption, std::string_view querentName, TRasclad& past,
                            TRasclad& present, TRasclad& future) {
    std::ostringstream out(std::ios::binary);
    out << "<HTML>" << kLineBreak << "<HEAD>" << kLineBreak
        << "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
        << kLineBreak << "<meta name=\"GENERATOR\" content=\"Zoravin\">" << kLineBreak << "<TITLE>";
    WriteTextMode(out, HtmlEscape(caption));
    out << "</TITLE>" << kLineBreak << "</HEAD>" << kLineBreak << "<BODY>" << kLineBreak;
    for (const TTimeTitle& time : Times(past, present, future))
        WriteHtmlSection(out, Title(time, querentName), time.layout->GetInterpret());
    out << "</BODY>" << kLineBreak << "</HTML>" << kLineBreak;
    return std::move(out).str();
}

TWriteStatus WriteRtfExport(const std::filesystem::path& path, std::string_view querentName,
                            TRasclad& past, TRasclad& present, TRasclad& future) {
    return WriteFileReplacing(path, RtfExportBytes(querentName, past, present, future));
}

TWriteStatus WriteHtmlExport(const std::filesystem::path& path, std::string_view caption,
                             std::string_view querentName, TRasclad& past, TRasclad& present,
                             TRasclad& future) {
    return WriteFileReplacing(path, HtmlExportBytes(caption, querentName, past, present, future));
}
