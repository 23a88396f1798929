// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_file.h"
#include "test_files.h"

namespace {

// Every line a reader sees, read as the readers do: until the first empty line.
std::vector<std::string> LinesOf(const std::string& raw) {
    // TextModeBytes goes first: it drops carriage returns and everything from Ctrl-Z on, so
    // ReadDataLine never meets them.
    std::istringstream in(TextModeBytes(raw));
    std::vector<std::string> lines;
    // An empty string stands both for an empty line and for a stream with nothing more to give, so
    // either one ends the loop.
    for (std::string line = ReadDataLine(in); !line.empty(); line = ReadDataLine(in)) {
        lines.push_back(line);
    }
    return lines;
}

// The name also becomes part of the generated test's name, so it must be unique and made of
// letters, digits and underscores only.
struct LineCase {
    const char* name;
    std::string raw;
    std::vector<std::string> lines;
};

class ReadDataLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(ReadDataLineTest, YieldsTheLinesAReaderSees) {
    EXPECT_EQ(LinesOf(GetParam().raw), GetParam().lines);
}

// 254 characters is the most one line can yield: the first string just fits, the second is cut.
const std::string k254(254, 'a');
const std::string k300(300, 'b');

// After an ordinary line its line feed and one more directly behind it are consumed, so it takes a
// third to produce an empty line. A line of exactly 254 characters consumes only its own line
// feed, and therefore the very next one already reads as an empty line and ends the file.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReadDataLineTest,
    testing::Values(LineCase{"OneEmptyLineIsSwallowed", "A\n\nB\n", {"A", "B"}},
                    LineCase{"TwoEmptyLinesEndTheFile", "A\n\n\nB\n", {"A"}},
                    LineCase{"EmptyFirstLineEndsAtOnce", "\nA\nB\n", {}},
                    LineCase{"LastLineWithoutLineFeed", "A\nB", {"A", "B"}},
                    LineCase{"CrLfReadsLikeLf", "A\r\n\r\nB\r\n", {"A", "B"}},
                    LineCase{"CrInsideALineIsDropped", "A\rB\n", {"AB"}},
                    LineCase{"CtrlZEndsTheData", "A\nB\x1A\nC\n", {"A", "B"}},
                    LineCase{"Exactly254ThenMore", k254 + "\nC\n", {k254, "C"}},
                    LineCase{"Exactly254ThenAnEmptyLineIsSeen", k254 + "\n\nC\n", {k254}},
                    LineCase{"Exactly254AtTheEnd", k254, {k254}},
                    LineCase{
                        "LongLineIsCutAndEndsTheFile", k300 + "\nC\n", {std::string(254, 'b')}},
                    LineCase{"EmptyFile", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadDataLine, ReturnsEmptyForeverOnceTheStreamFailed) {
    // Cutting the long line sets the stream's fail state, so C is never reached.
    std::istringstream in(k300 + "\nC\n");
    EXPECT_EQ(ReadDataLine(in).size(), 254u);
    EXPECT_EQ(ReadDataLine(in), "");
    EXPECT_EQ(ReadDataLine(in), "");
}

// The stream's state after each line is the one get() and peek() leave: the
// end seen only by looking ahead sets eof alone; reading past it, fail too.
TEST(ReadDataLine, LeavesTheStreamAsGetAndPeekWould) {
    struct Step {
        std::string line;
        bool eof;
        bool fail;
    };
    struct Case {
        const char* name;
        std::string text;
        std::vector<Step> steps;
    };
    // After "A\n" the look ahead meets the end and sets eof alone; for "B" without a line feed the
    // reading itself runs into the end and sets fail as well. A full 254 characters at the end
    // only look ahead, so fail stays clear.
    const Case cases[] = {
        {"LineThenLastLine", "A\nB", {{"A", false, false}, {"B", true, true}}},
        {"LineFeedAtTheEnd", "A\n", {{"A", true, false}, {"", true, false}}},
        {"Exactly254AtTheEnd", k254, {{k254, true, false}}},
        {"Exactly254ThenLineFeed", k254 + "\n", {{k254, false, false}, {"", true, true}}},
        {"LongLineIsCut", k300, {{std::string(254, 'b'), false, true}}},
        {"Empty", "", {{"", true, true}}},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        // All steps share one stream, as each state results from the reads before it.
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const std::string line = ReadDataLine(in);
            EXPECT_EQ(line, c.steps[i].line) << c.name << " line " << i;
            EXPECT_EQ(in.eof(), c.steps[i].eof) << c.name << " line " << i;
            EXPECT_EQ(in.fail(), c.steps[i].fail) << c.name << " line " << i;
        }
    }
}

// Catches the readers' notices for the length of a scope.
class Notices {
  public:
    Notices() {
        // The sink keeps the address of this object, which must therefore stay where it is until
        // the destructor runs.
        previous_ = SetDataFileNoticeSink([this](const std::string& n) { notices.push_back(n); });
    }
    // Putting back the former sink, not just removing this one, lets scopes nest.
    ~Notices() { SetDataFileNoticeSink(previous_); }
    std::vector<std::string> notices;

  private:
    DataFileNoticeSink previous_;
};

// Writes `bytes` as the file `name` in `folder`; gives its path.
std::string WriteIn(const TempFolder& folder, const std::string& name, const std::string& bytes) {
    WriteFileBytes(folder / name, bytes);
    return (folder / name).string();
}

// Reads as LinesOf does, but from a path through OpenDataFile, so its checks, notices and
// conversion take part.
std::vector<std::string> LinesOfFile(const std::string& path) {
    std::istringstream in = OpenDataFile(path);
    std::vector<std::string> lines;
    for (std::string line = ReadDataLine(in); !line.empty(); line = ReadDataLine(in))
        lines.push_back(line);
    return lines;
}

TEST(OpenDataFile, MissingFileReadsAsEmptyWithoutANotice) {
    Notices caught;
    EXPECT_EQ(LinesOfFile("/nonexistent/zoravin/Values.dat"), std::vector<std::string>{});
    EXPECT_EQ(caught.notices, std::vector<std::string>{});
}

TEST(OpenDataFile, WhatCannotBeReadIsEmptyWithANoticeNamingIt) {
    TempFolder folder;
    ASSERT_EQ(mkfifo((folder / "fifo.dat").c_str(), 0600), 0);  // reading would wait for ever
    const std::string huge = WriteIn(folder, "huge.dat", "a=b\n\n\n");  // two empty lines end it
    // Growing the file to one byte over the limit keeps its first bytes, so the same file can be
    // read once it is shrunk to the limit below.
    std::filesystem::resize_file(huge, kMaxDataFileBytes + 1);
    const struct {
        std::string path;
        std::string notice;
    } cases[] = {
        {"/", "/: это папка, а не файл словаря"},
        {"/dev/zero", "/dev/zero: это не обычный файл, словарь не прочитан"},
        {folder / "fifo.dat", folder / "fifo.dat: это не обычный файл, словарь не прочитан"},
        {huge, huge + ": файл словаря больше 16 МиБ, он не прочитан"},
    };
    for (const auto& c : cases) {
        // A new catcher for each case, so the list must hold exactly that case's notice.
        Notices caught;
        EXPECT_EQ(LinesOfFile(c.path), std::vector<std::string>{}) << c.path;
        EXPECT_EQ(caught.notices, std::vector<std::string>{c.notice});
    }
    // At the limit it is read.
    std::filesystem::resize_file(huge, kMaxDataFileBytes);
    EXPECT_EQ(LinesOfFile(huge), std::vector<std::string>{"a=b"});
}

TEST(DictionaryText, Utf8IsToldApartFromWindows1251) {
    // One malformed sequence anywhere rules out UTF-8. Plain ASCII, alike in both encodings,
    // counts as not UTF-8 unless a byte-order mark precedes it.
    const struct {
        const char* what;
        std::string raw;
        bool utf8;
    } cases[] = {
        {"plain ASCII", "qc=Queen\n", false},
        {"Windows-1251 Russian", "qc=\xC4\xE0\xEC\xE0\n", false},
        {"UTF-8 Russian", "qc=Дама\n", true},
        {"byte-order mark, ASCII after it", "\xEF\xBB\xBFqc=Queen\n", true},
        {"UTF-8 cut inside a character", "qc=Дам\xD0", false},
        {"overlong form of '/'", "qc=\xC0\xAF", false},
        {"three-byte overlong", "qc=\xE0\x80\xAF", false},
        {"surrogate", "qc=\xED\xA0\x80", false},
        {"past U+10FFFF", "qc=\xF4\x90\x80\x80", false},
        {"four-byte character", "qc=\xF0\x9F\x82\xA1", true},
        {"UTF-8 and one Windows-1251 byte", "qc=Дама \xC4", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LooksLikeUtf8(c.raw), c.utf8) << c.what;
}

TEST(DictionaryText, Utf8IsConvertedAndWindows1251KeptByteForByte) {
    // Starts as true so that the check below proves the function writes false and does not merely
    // leave the variable alone.
    bool converted = true;
    // Every byte but CR and Ctrl-Z stays as it is in a Windows-1251 file.
    std::string all;
    // 253 bytes remain. The run is no valid UTF-8, since 0x80 follows 0x7F without a lead byte, so
    // it is taken as Windows-1251.
    for (int byte = 1; byte < 256; ++byte)
        if (byte != '\r' && byte != 0x1A)
            all += static_cast<char>(byte);
    EXPECT_EQ(DictionaryText(all, &converted), all);
    EXPECT_FALSE(converted);

    // One input for several rules: the byte-order mark and the carriage return vanish, the check
    // mark has no Windows-1251 byte and turns into a question mark, the euro sign becomes 0x88,
    // and everything from Ctrl-Z on is cut.
    EXPECT_EQ(DictionaryText("\xEF\xBB\xBFqc=Дама ✓ €\r\nkp=Король\x1Ajunk", &converted),
              "qc=\xC4\xE0\xEC\xE0 ? \x88\nkp=\xCA\xEE\xF0\xEE\xEB\xFC");
    EXPECT_TRUE(converted);
    // A Russian line of 200 letters is 400 bytes of UTF-8 but fits the line limit once converted.
    std::string line = "k=";
    for (int k = 0; k < 200; ++k)
        line += "ж";
    std::istringstream in(DictionaryText(line + "\nq=x\n"));
    // Conversion has to come before the line limit applies. The line shrinks from 402 bytes to
    // 202, under 254; cut at the limit, it would have failed the stream and hidden the line after
    // it.
    EXPECT_EQ(ReadDataLine(in), "k=" + std::string(200, '\xE6'));
    EXPECT_EQ(ReadDataLine(in), "q=x");
}

TEST(OpenDataFile, Utf8FileIsConvertedAndMentionedOncePerFile) {
    TempFolder folder;
    const std::string path = WriteIn(folder, "Persons.dat", "Дама червей=qc\n");
    Notices caught;
    EXPECT_EQ(LinesOfFile(path),
              std::vector<std::string>{"\xC4\xE0\xEC\xE0 \xF7\xE5\xF0\xE2\xE5\xE9=qc"});
    // The second reading converts the file again but adds no second notice, as the single entry
    // expected below shows.
    EXPECT_EQ(LinesOfFile(path).size(), 1u);
    EXPECT_EQ(caught.notices,
              std::vector<std::string>{
                  path + ": словарь в кодировке UTF-8, прочитан с переводом в Windows-1251"});
}

TEST(SplitAtFirst, SplitsAtTheFirstSeparatorOnly) {
    struct Case {
        std::string text, before, after;
        std::size_t position;
    };
    // "abc" and "x=" both leave nothing after the separator; only the position, npos against 1,
    // tells a missing separator from one at the end.
    for (const Case& c : {Case{"a=b=c", "a", "b=c", 1}, Case{"abc", "abc", "", std::string::npos},
                          Case{"=x", "", "x", 0}, Case{"x=", "x", "", 1}}) {
        const Split split = SplitAtFirst(c.text, '=');
        EXPECT_EQ(split.before, c.before) << c.text;
        EXPECT_EQ(split.after, c.after) << c.text;
        EXPECT_EQ(split.position, c.position) << c.text;
    }
}

}  // namespace
