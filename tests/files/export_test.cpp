// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/export.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "core/cp1251.h"
#include "fortune.h"

namespace {

// Checks the RTF and HTML documents made from a fortune, first as strings and at the end as files
// on disk. TextFortune gives every text a value that names its own time and number, so a line of a
// document shows which text it came from. Named then sets the caption and the querent's name, the
// document is cut at its CR LF breaks, and the pieces are compared by index. Expected RTF lines
// are built with WriteRtfText, whose own output the first test pins against literal bytes.
std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Steps over both bytes of the break, so n breaks give n + 1 pieces. A lone line feed does not
    // split and stays inside its piece.
    for (std::size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    lines.push_back(text.substr(start));  // what follows the last line break
    return lines;
}

// Each part is turned into a std::string_view first, so plain literals and _cp texts can stand
// side by side in one call.
template <typename... Parts>
std::string Cat(const Parts&... parts) {
    std::string out;
    (out.append(std::string_view(parts)), ...);
    return out;
}

std::string Rtf(std::string_view text) {
    std::ostringstream out;
    WriteRtfText(out, text);
    return out.str();
}

// A prepared fortune with known texts: "<time><k>" for text k of each time.
struct TextFortune : PreparedFortune {
    // Fills all six texts of the three layouts: t = 1 and k = 4 give "present4". The sixth, k = 5,
    // is filled too, so a test can show that it is not printed.
    TextFortune() {
        const char* names[3] = {"past", "present", "future"};
        Layout* layouts[3] = {&past, &present, &future};
        for (int t = 0; t < 3; ++t)
            for (int k = 0; k < 6; ++k)
                layouts[t]->interpret.text[k] = names[t] + std::to_string(k);
    }
};

}  // namespace

TEST(RtfExport, EscapesEveryByteClass) {
    EXPECT_EQ(Rtf("Минувшее"_cp), "\\'CC\\'E8\\'ED\\'F3\\'E2\\'F8\\'E5\\'E5");
    EXPECT_EQ(Rtf("На сердце"_cp), "\\'CD\\'E0 \\'F1\\'E5\\'F0\\'E4\\'F6\\'E5");
    EXPECT_EQ(Rtf("a{b}c\\d"), "a\\{b\\}c\\\\d");
    // The length 8 is given because the literal holds a NUL, where a plain conversion would stop.
    // Each control byte becomes one space, so CR LF turns into two.
    EXPECT_EQ(Rtf(std::string("x\ty\r\nz\0!", 8)), "x y  z !");
    // The edge of the escaped range: 0x7F passes as it is, 0x80 is the first byte written as a hex
    // escape.
    EXPECT_EQ(Rtf("\x7F\x80\xFF"), "\x7F\\'80\\'FF");
}

TEST(RtfExport, DocumentHasThreeSectionsOfTwelveLines) {
    TextFortune fortune;
    fortune.past.interpret.text[4] = "line\nbreak";
    const std::string doc = RtfExportBytes(Named(fortune, "", "Анна {x}"_cp));
    const std::vector<std::string> lines = SplitCrLf(doc);
    // One header line, three sections of twelve lines and the closing brace: 38 pieces. The ASSERT
    // stops the test before the fixed indexes below could run past the end.
    ASSERT_EQ(lines.size(), 1u + 3 * 12 + 1);
    EXPECT_EQ(lines.front(),
              "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}");
    EXPECT_EQ(lines.back(), "}");  // no line break at the very end
    // The cast matters where char is signed: there 0xCC would be a negative number and pass the
    // comparison unescaped.
    for (char c : doc)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80);

    const std::string name = Rtf("Анна "_cp) + "\\{x\\}";
    const std::vector<std::string> past(lines.begin() + 1, lines.begin() + 13);
    // The texts are printed in the order 4, 2, 3, 0, 1, each under its heading. The C of the third
    // heading stands outside the Rtf call as a plain ASCII letter, so the document must hold it
    // unescaped. The line feed put into text 4 comes out as a space.
    const std::vector<std::string> expected = {
        "{\\qc\\fs32\\b " + Rtf("Расклад прошлого для "_cp) + name + "\\par}",
        "{\\fs25\\ul " + Rtf("На сердце"_cp) + "\\par}",
        "{\\qj\\fs23 line break\\par}",
        "{\\fs25\\ul " + Rtf("Не скоро грядущее"_cp) + "\\par}",
        "{\\qj\\fs23 past2\\par}",
        "{\\fs25\\ul C" + Rtf("коро грядущее"_cp) + "\\par}",
        "{\\qj\\fs23 past3\\par}",
        "{\\fs25\\ul " + Rtf("Минувшее"_cp) + "\\par}",
        "{\\qj\\fs23 past0\\par}",
        "{\\fs25\\ul " + Rtf("Только что минувшее"_cp) + "\\par}",
        "{\\qj\\fs23 past1\\par}",
        "\\par",
    };
    EXPECT_EQ(past, expected);
    EXPECT_EQ(lines[13], "{\\qc\\fs32\\b " + Rtf("Расклад настоящего для "_cp) + name + "\\par}");
    EXPECT_EQ(lines[25], "{\\qc\\fs32\\b " + Rtf("Расклад будущего для "_cp) + name + "\\par}");
    // Sections begin at 1, 13 and 25. The title and the first heading come first, so the first
    // text of the last section is at 25 + 2.
    EXPECT_EQ(lines[27], "{\\qj\\fs23 future4\\par}");
    EXPECT_EQ(doc.find("past5"), std::string::npos);
}

TEST(HtmlExport, DocumentDeclaresItsEncodingAndHasTwentySevenLines) {
    TextFortune fortune;
    const std::string doc = HtmlExportBytes(Named(fortune, "Король червей Анна"_cp, "Анна"_cp));
    std::vector<std::string> lines = SplitCrLf(doc);
    ASSERT_EQ(lines.back(), "");  // every line, the last included, ends with CR LF
    lines.pop_back();
    // Seven lines of head, three sections of six lines and two closing lines: 7 + 18 + 2 = 27.
    ASSERT_EQ(lines.size(), 27u);
    const std::vector<std::string> head = {
        "<HTML>",
        "<HEAD>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
        "<meta name=\"GENERATOR\" content=\"Zoravin\">",
        "<TITLE>" + std::string("Король червей Анна"_cp) + "</TITLE>",
        "</HEAD>",
        "<BODY>",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), head);
    const std::vector<std::string> section = {
        Cat("<CENTER><B><H2>", "Расклад настоящего для Анна"_cp, "</B></H2></CENTER><H3>",
            "На сердце"_cp, "</H3>present4<P>"),
        Cat("<H3>", "Не скоро грядущее"_cp, "</H3>present2<P>"),
        Cat("<H3>", "Скоро грядущее"_cp, "</H3>present3<P>"),
        Cat("<H3>", "Минувшее"_cp, "</H3>present0<P>"),
        Cat("<H3>", "Только что минувшее"_cp, "</H3>present1<P>"),
        "<DIV>",
    };
    // The second section starts at 7 + 6 = 13. Its first line joins the title, the first heading
    // and text 4, which is why a section has six lines here and twelve in RTF.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 13, lines.begin() + 19), section);
    // rfind with position 0 can match at the very start and nowhere else, so this is a test for a
    // prefix.
    EXPECT_EQ(lines[7].rfind("<CENTER><B><H2>" + std::string("Расклад прошлого для "_cp), 0), 0u);
    EXPECT_EQ(lines[19].rfind("<CENTER><B><H2>" + std::string("Расклад будущего для "_cp), 0), 0u);
    EXPECT_EQ(lines[25], "</BODY>");
    EXPECT_EQ(lines[26], "</HTML>");
}

TEST(HtmlExport, EscapesWhatItDidNotWriteItself) {
    TextFortune fortune;
    fortune.future.interpret.text[0] = "a<b>&c";
    fortune.future.interpret.text[1] = "one\ntwo";
    const std::string doc = HtmlExportBytes(Named(fortune, "<i>caption</i> & co", "Tom & <Jerry>"));
    EXPECT_NE(doc.find("<TITLE>&lt;i&gt;caption&lt;/i&gt; &amp; co</TITLE>\r\n"),
              std::string::npos);
    EXPECT_NE(doc.find("Tom &amp; &lt;Jerry&gt;</B></H2>"), std::string::npos);
    EXPECT_NE(doc.find("</H3>a&lt;b&gt;&amp;c<P>\r\n"), std::string::npos);
    // A line feed inside a text becomes CR LF here, where the RTF document turns it into a space.
    EXPECT_NE(doc.find("</H3>one\r\ntwo<P>\r\n"), std::string::npos);
    EXPECT_EQ(SplitCrLf(doc).size(), 27u + 1 + 1);  // one more line for the line feed
    EXPECT_EQ(doc.find("Jerry>"), std::string::npos);
}

TEST(Export, WritesTheTextsAsTheyStand) {
    // Bringing stale texts up to date is the caller's part; the documents only print.
    TextFortune fortune;
    fortune.present.near_past.changed = true;
    const std::string rtf = RtfExportBytes(fortune);
    EXPECT_NE(rtf.find("present1"), std::string::npos);
    EXPECT_TRUE(fortune.present.near_past.changed);
    EXPECT_NE(HtmlExportBytes(fortune).find("present1"), std::string::npos);
}

TEST(Export, BareTitlesForAFortuneWithoutAName) {
    TextFortune fortune;
    const std::string rtf = RtfExportBytes(Named(fortune, "", ""));
    // The title ends with the time, not with a dangling " для ".
    EXPECT_NE(rtf.find("{\\qc\\fs32\\b " + Rtf("Расклад прошлого"_cp) + "\\par}\r\n"),
              std::string::npos);
    const std::string html = HtmlExportBytes(Named(fortune, "From a file", ""));
    EXPECT_NE(html.find(Cat("<H2>", "Расклад будущего"_cp, "</B>")), std::string::npos);
    EXPECT_NE(html.find("<TITLE>From a file</TITLE>"), std::string::npos);
}

TEST(Export, WritesTheFileAndReportsFailures) {
    TempFolder dir;
    TextFortune fortune;
    const WriteStatus rtf = WriteRtfExport(dir / "a.rtf", Named(fortune, "", "n"));
    EXPECT_TRUE(rtf.Ok());
    EXPECT_EQ(ReadFileBytes(dir / "a.rtf"), RtfExportBytes(Named(fortune, "", "n")));
    const WriteStatus html = WriteHtmlExport(dir / "a.html", Named(fortune, "c", "n"));
    EXPECT_TRUE(html.Ok());
    EXPECT_EQ(ReadFileBytes(dir / "a.html"), HtmlExportBytes(Named(fortune, "c", "n")));

    // The parent folder does not exist, so the write has to fail. The status must carry the path
    // that was asked for, the system's error and a reason that can be shown.
    const WriteStatus failed =
        WriteHtmlExport(dir / "missing" / "a.html", Named(fortune, "c", "n"));
    EXPECT_FALSE(failed.Ok());
    EXPECT_EQ(failed.path, dir / "missing" / "a.html");
    EXPECT_EQ(failed.error, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(failed.Reason().empty());
}
