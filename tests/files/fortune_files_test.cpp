// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/fortune_files.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/cp1251.h"
#include "files/export.h"
#include "fortune.h"

namespace {

// Checks how a file name selects an output kind, and how WriteFortune and OpenFortune carry a
// fortune to and from disk. The kinds are tested by table and against the list that supplies
// suffixes and dialog filters. The door tests start from a fortune with one stale text, pass it to
// WriteFortune with an interpreter and a recording PDF writer, and compare the file with the bytes
// of a fortune updated beforehand. The last test goes the other way and looks at the querent's
// name after opening.
struct KindCase {
    const char* name;
    // Empty for a name that belongs to no kind; the table writes that as {}.
    std::optional<OutputKind> kind;
};

class OutputKindOfTest : public testing::TestWithParam<KindCase> {};

TEST_P(OutputKindOfTest, FollowsTheExtensionWhateverItsCase) {
    EXPECT_EQ(OutputKindOf(GetParam().name), GetParam().kind);
}

// The last extension decides, and it must match whole: "fortune.crd.bak" and "fortune.crdx" have
// no kind. A dot in a folder's name does not count, as "folder.crd/file" shows.
INSTANTIATE_TEST_SUITE_P(
    Names, OutputKindOfTest,
    testing::Values(KindCase{"fortune.crd", OutputKind::LayoutFile},
                    KindCase{"/a/b/FORTUNE.CRD", OutputKind::LayoutFile},
                    KindCase{"reading.rtf", OutputKind::Rtf}, KindCase{"r.Rtf", OutputKind::Rtf},
                    KindCase{"reading.html", OutputKind::Html},
                    KindCase{"reading.htm", OutputKind::Html},
                    KindCase{"READING.HTM", OutputKind::Html},
                    KindCase{"reading.pdf", OutputKind::Pdf}, KindCase{"reading.txt", {}},
                    KindCase{"no-extension", {}}, KindCase{"ends-in-a-dot.", {}},
                    KindCase{"fortune.crd.bak", {}}, KindCase{"folder.crd/file", {}},
                    KindCase{"fortune.crdx", {}}));

TEST(OutputKinds, ListTheLayoutFileFirstAndEachKindOnce) {
    const std::vector<OutputKindInfo> kinds(OutputKinds().begin(), OutputKinds().end());
    ASSERT_EQ(kinds.size(), 4u);
    EXPECT_EQ(kinds[0].kind, OutputKind::LayoutFile);
    EXPECT_EQ(kinds[0].filter, "Расклады (*.crd)");
    for (const OutputKindInfo& info : kinds) {
        // Looking an entry up by its kind must lead back to that kind, or a suffix and filter
        // would be taken from the wrong entry.
        EXPECT_EQ(InfoFor(info.kind).kind, info.kind);
        // The suffix a new file gets is one its kind is read back from.
        EXPECT_EQ(OutputKindOf("x." + std::string(info.suffix)), info.kind) << info.suffix;
        EXPECT_NE(info.filter.find("(*." + std::string(info.suffix) + ")"), std::string::npos)
            << info.filter;
    }
}

// Writes through the door with empty dictionaries, a PDF writer that records
// what it was given.
struct DoorTest : testing::Test {
    TempFolder dir;
    CardValues noValues;
    CardNames noNames;
    Random random{7};
    // Members are initialised in the order they are declared, so the dictionaries and the
    // generator must stay above the interpreter that is built from them.
    Interpreter interpreter{noValues, noNames, random};
    int pdfCalls = 0;
    std::string pdfTexts;
    // Keeps a copy of the first past text as it is at the moment of the call, so a test can tell
    // whether the texts were updated before the writer ran. The lambda holds this fixture's
    // address and must not outlive it.
    PdfWriter writePdf = [this](const std::filesystem::path& path, const Fortune& fortune,
                                const FortuneSummary&) {
        ++pdfCalls;
        pdfTexts = fortune.past.interpret.text[0];
        return WriteFileReplacing(path, "%PDF-");
    };

    // A fortune whose first past text is stale: its card was replaced and the
    // text still says what the old card meant.
    static Fortune StaleFortune() {
        // The fixed seed deals the same cards on every call, so fortunes from separate calls can
        // be compared byte for byte.
        Fortune fortune = Named(DealtFortune(3), "Королева треф Анна"_cp, "Анна"_cp);
        fortune.past.interpret.text[0] = "stale";
        // Marks the position's cards as replaced. UpdateTexts then has a reason to rewrite the
        // text set above.
        fortune.past.Grid(kPast).changed = true;
        return fortune;
    }
};

TEST_F(DoorTest, EachKindWritesItsOwnBytesWithTheTextsUpToDate) {
    Fortune expected = StaleFortune();
    interpreter.UpdateTexts(expected);
    // If the update left "stale" in place, the comparisons below would hold even for a write that
    // updates nothing.
    ASSERT_NE(expected.past.interpret.text[0], "stale");

    const struct {
        OutputKind kind;
        const char* name;
        std::string bytes;
    } cases[] = {
        {OutputKind::LayoutFile, "f.crd", LayoutFileBytes(expected)},
        {OutputKind::Rtf, "f.rtf", RtfExportBytes(expected)},
        {OutputKind::Html, "f.html", HtmlExportBytes(expected)},
    };
    for (const auto& c : cases) {
        // A new stale fortune for each case, because WriteFortune updates the one it is given and
        // the next case would start with fresh texts.
        Fortune fortune = StaleFortune();
        const WriteStatus status =
            WriteFortune(c.kind, dir / c.name, fortune, interpreter, writePdf);
        EXPECT_TRUE(status.Ok()) << c.name << ": " << status.Reason();
        EXPECT_EQ(ReadFileBytes(dir / c.name), c.bytes) << c.name;
        // The fortune itself is brought up to date, as the window shows it after a save.
        EXPECT_EQ(fortune.past.interpret.text[0], expected.past.interpret.text[0]) << c.name;
    }
    EXPECT_EQ(pdfCalls, 0);
}

TEST_F(DoorTest, APdfGoesToTheWriterGivenWithTheTextsUpToDate) {
    Fortune fortune = StaleFortune();
    const WriteStatus status =
        WriteFortune(OutputKind::Pdf, dir / "f.pdf", fortune, interpreter, writePdf);
    EXPECT_TRUE(status.Ok());
    EXPECT_EQ(pdfCalls, 1);
    EXPECT_NE(pdfTexts, "stale");
    EXPECT_EQ(ReadFileBytes(dir / "f.pdf"), "%PDF-");

    // Without a writer nothing is written, and the failure is said.
    Fortune again = StaleFortune();
    // An empty PdfWriter stands for a program part that has none to offer. The call must come back
    // with a failed status for the path.
    const WriteStatus refused =
        WriteFortune(OutputKind::Pdf, dir / "g.pdf", again, interpreter, PdfWriter{});
    EXPECT_FALSE(refused.Ok());
    EXPECT_EQ(refused.path, dir / "g.pdf");
    EXPECT_FALSE(std::filesystem::exists(dir / "g.pdf"));
}

TEST_F(DoorTest, AFailedWriteIsReportedAndLeavesNoFile) {
    Fortune fortune = StaleFortune();
    const WriteStatus status = WriteFortune(OutputKind::LayoutFile, dir / "missing" / "f.crd",
                                            fortune, interpreter, writePdf);
    EXPECT_FALSE(status.Ok());
    EXPECT_EQ(status.path, dir / "missing" / "f.crd");
    // The missing parent folder must not be created on the way to the failure.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST_F(DoorTest, OpeningTakesTheNameBackFromTheCaption) {
    // The caption "Королева треф Анна" is the second person's name, a space and "Анна". What
    // follows the person's name is expected back as the querent's name.
    const Persons persons(
        {{std::string("Король пик"_cp), {3, true}}, {std::string("Королева треф"_cp), {39, true}}});
    const Fortune told = StaleFortune();
    WriteFileBytes(dir / "f.crd", LayoutFileBytes(told));

    PreparedFortune opened;
    const OpenStatus status = OpenFortune(dir / "f.crd", opened, persons);
    ASSERT_TRUE(status.Ok()) << status.Message();
    EXPECT_EQ(opened.caption, told.caption);
    EXPECT_EQ(opened.querentName, "Анна"_cp);

    PreparedFortune kept;
    // ReadFortune takes the bytes directly and must recover the name just as OpenFortune does from
    // the file.
    ASSERT_EQ(ReadFortune(LayoutFileBytes(told), kept, persons), OpenResult::Ok);
    EXPECT_EQ(kept.querentName, "Анна"_cp);

    // A refusal leaves the fortune as it was, its name included.
    PreparedFortune refused;
    refused.querentName = "before";
    WriteFileBytes(dir / "text.crd", "plain text");
    EXPECT_EQ(OpenFortune(dir / "text.crd", refused, persons), OpenResult::WrongFormat);
    EXPECT_EQ(ReadFortune("plain text", refused, persons), OpenResult::WrongFormat);
    EXPECT_EQ(refused.querentName, "before");
}

}  // namespace
