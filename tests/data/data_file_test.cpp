#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "data/data_file.h"

namespace {

// Every line a reader sees, read as the readers do: until the first empty line.
std::vector<std::string> LinesOf(const std::string& raw) {
    std::istringstream in(TextModeBytes(raw));
    std::vector<std::string> lines;
    for (std::string line = ReadDataLine(in); !line.empty(); line = ReadDataLine(in)) {
        lines.push_back(line);
    }
    return lines;
}

struct LineCase {
    const char* name;
    std::string raw;
    std::vector<std::string> lines;
};

class ReadDataLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(ReadDataLineTest, YieldsTheLinesAReaderSees) {
    EXPECT_EQ(LinesOf(GetParam().raw), GetParam().lines);
}

const std::string k254(254, 'a');
const std::string k300(300, 'b');

INSTANTIATE_TEST_SUITE_P(
    Rules, ReadDataLineTest,
    testing::Values(
        LineCase{"OneEmptyLineIsSwallowed", "A\n\nB\n", {"A", "B"}},
        LineCase{"TwoEmptyLinesEndTheFile", "A\n\n\nB\n", {"A"}},
        LineCase{"EmptyFirstLineEndsAtOnce", "\nA\nB\n", {}},
        LineCase{"LastLineWithoutLineFeed", "A\nB", {"A", "B"}},
        LineCase{"CrLfReadsLikeLf", "A\r\n\r\nB\r\n", {"A", "B"}},
        LineCase{"CrInsideALineIsDropped", "A\rB\n", {"AB"}},
        LineCase{"CtrlZEndsTheData", "A\nB\x1A\nC\n", {"A", "B"}},
        LineCase{"Exactly254ThenMore", k254 + "\nC\n", {k254, "C"}},
        LineCase{"Exactly254ThenAnEmptyLineIsSeen", k254 + "\n\nC\n", {k254}},
        LineCase{"Exactly254AtTheEnd", k254, {k254}},
        LineCase{"LongLineIsCutAndEndsTheFile", k300 + "\nC\n", {std::string(254, 'b')}},
        LineCase{"EmptyFile", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadDataLine, ReturnsEmptyForeverOnceTheStreamFailed) {
    std::istringstream in(k300 + "\nC\n");
    EXPECT_EQ(ReadDataLine(in).size(), 254u);
    EXPECT_EQ(ReadDataLine(in), "");
    EXPECT_EQ(ReadDataLine(in), "");
}

TEST(OpenDataFile, MissingFileOrFolderReadsAsEmpty) {
    for (const char* name : {"/nonexistent/zoravin/Values.dat", "/"}) {
        std::istringstream in = OpenDataFile(name);
        EXPECT_EQ(ReadDataLine(in), "") << name;
    }
}

TEST(SplitAtFirst, SplitsAtTheFirstSeparatorOnly) {
    struct Case {
        std::string text, before, after;
        std::size_t position;
    };
    for (const Case& c : {Case{"a=b=c", "a", "b=c", 1}, Case{"abc", "abc", "", std::string::npos},
                          Case{"=x", "", "x", 0}, Case{"x=", "x", "", 1}}) {
        const TSplit split = SplitAtFirst(c.text, '=');
        EXPECT_EQ(split.before, c.before) << c.text;
        EXPECT_EQ(split.after, c.after) << c.text;
        EXPECT_EQ(split.position, c.position) << c.text;
    }
}

}  // namespace
