// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/layout_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <sstream>

#include "core/cp1251.h"
#include "fortune.h"

namespace fs = std::filesystem;

namespace {

// Checks the layout file format and what is done with files that do not follow it. A dealt fortune
// is encoded to bytes, parsed into a tree of tags, and either compared tag by tag or edited,
// encoded again and read back. Fixed seeds make the bytes repeatable, so tests can compare whole
// files and patch known offsets. Reading is all or nothing: the helpers that open a file take a
// snapshot first and check on a refusal that the fortune still matches it. The last tests cover
// half laid fortunes and card numbers that belong to no card.
Tag ParseTree(const std::string& bytes) {
    Tag root;
    EXPECT_TRUE(root.ReadFrom(bytes));
    return root;
}

// The fortune is taken by value, so setting the caption leaves the caller's fortune alone. The
// caption has a fixed default because its length shifts everything after it in the file.
std::string FileOf(Fortune fortune, std::string_view caption = "Caption") {
    fortune.caption = caption;
    return LayoutFileBytes(fortune);
}

// Blanks the caption, so that two fortunes can be compared by everything else that is saved.
std::string ContentOf(const Fortune& fortune) {
    return FileOf(fortune, "");
}

std::vector<int16_t> ChildIds(const Tag& tag) {
    std::vector<int16_t> ids;
    for (const Tag& child : tag.children)
        ids.push_back(child.id);
    return ids;
}

// Opens `bytes` into a fresh prepared fortune; on a refusal checks that nothing changed.
OpenResult OpenExpectingNoChangeOnRefusal(const std::string& bytes) {
    PreparedFortune fortune;
    const std::string before = ContentOf(fortune);
    // Set after the snapshot, which leaves the caption out. That is why a refusal is checked twice
    // below, once for the caption and once for the content.
    fortune.caption = "untouched";
    const OpenResult result = ReadLayoutBytes(bytes, fortune);
    if (result != OpenResult::Ok) {
        EXPECT_EQ(fortune.caption, "untouched");
        EXPECT_EQ(ContentOf(fortune), before);
    }
    return result;
}

// A saved fortune with one change made to its tree.
std::string Edited(const std::function<void(Tag& root)>& edit) {
    // The same seed on every call: an edit that does nothing yields the bytes that other edits can
    // be compared with.
    DealtFortune fortune(7);
    Tag root = ParseTree(FileOf(fortune));
    edit(root);
    return root.Encode();
}

// Gives the first child with this id. Without one it records a failure and returns the parent,
// since a reference has to refer to something; the test runs on but is already failed.
Tag& Child(Tag& tag, int16_t id) {
    for (Tag& child : tag.children)
        if (child.id == id)
            return child;
    ADD_FAILURE() << "no child " << id;
    return tag;
}

// Replaces the payload and keeps the children, so a test can write a count or sides that do not
// agree with the cards that follow.
void ReplacePayload(Tag& tag, const std::string& bytes) {
    tag.data.assign(bytes.begin(), bytes.end());
}

// Takes the four bytes from PutInt32 itself, so they can serve as a payload or be patched over a
// number in an encoded file.
std::string Int32(int32_t v) {
    Tag tag;
    PutInt32(tag, v);
    return std::string(tag.data.begin(), tag.data.end());
}

}  // namespace

TEST(LayoutFile, BeginsWithTheRootAndItsSignature) {
    DealtFortune fortune(1);
    const std::string bytes = FileOf(fortune);
    // The root's id 5000 is 0x1388, low byte first. Then come the payload size 23, the signature
    // of 22 letters with its NUL, the child count 4, and 0x03E9 = 1001, the id of the caption tag.
    // The explicit 23 takes the literal's NUL along.
    const std::string expected = Bytes({0x88, 0x13, 23, 0, 0, 0}) +
                                 std::string("This is a zoravin file", 23) +
                                 Bytes({4, 0, 0, 0, 0xE9, 0x03});
    EXPECT_EQ(bytes.substr(0, expected.size()), expected);

    Tag root = ParseTree(bytes);
    EXPECT_EQ(ChildIds(root), (std::vector<int16_t>{1001, 2001, 2002, 2003}));
    EXPECT_EQ(TagText(root.children[0]), "Caption");
    // Seven letters and the closing NUL.
    EXPECT_EQ(root.children[0].size(), 8);
}

TEST(LayoutFile, LayoutTagsHoldTheirChildrenInTheFileOrder) {
    DealtFortune fortune(2);
    // Set in the present layout alone, which makes the payload of its tag 8 differ from the other
    // two.
    fortune.present.interpret.text[5] = "sixth";
    Tag root = ParseTree(FileOf(fortune));
    for (int16_t id : {2001, 2002, 2003}) {
        const Tag& layout = Child(root, id);
        EXPECT_EQ(layout.size(), 0);
        EXPECT_EQ(ChildIds(layout), (std::vector<int16_t>{6, 1, 2, 7, 3, 4, 8, 5}));
        std::vector<int32_t> sizes;
        for (const Tag& child : layout.children)
            if (child.id != 8)
                sizes.push_back(child.size());
        // A card takes 5 bytes. A position holds two sides and its cards: 8 + 3 * 5 = 23, 8 + 6 *
        // 5 = 38, 8 + 5 * 5 = 33. The deck, first in the list, is a count and 12 cards: 4 + 12 * 5
        // = 64. The last 5 is the querent's card. Tag 8 is left out because its size depends on
        // the sixth text.
        EXPECT_EQ(sizes, (std::vector<int32_t>{64, 23, 38, 23, 38, 33, 5}));
        const Tag& texts = layout.children[6];
        EXPECT_EQ(ChildIds(texts), (std::vector<int16_t>{4, 7, 1, 3, 2}));
    }
    const Tag& texts = Child(Child(root, 2002), 8);
    // The sixth text is the payload of tag 8 itself, while the other five are its children. Its
    // size is 5 letters and a NUL.
    EXPECT_EQ(TagText(texts), "sixth");
    EXPECT_EQ(texts.size(), 6);
}

TEST(LayoutFile, TextsGoUnderTheirPositionIds) {
    DealtFortune fortune(3);
    // Each text differs in letter and length, from "a" to "ffffff", so a text under the wrong id
    // shows up in the comparison.
    for (int k = 0; k < 6; ++k)
        fortune.past.interpret.text[k] = std::string(k + 1, 'a' + k);
    Tag root = ParseTree(FileOf(fortune));
    const Tag& texts = Child(Child(root, 2001), 8);
    std::vector<std::string> read;
    for (const Tag& child : texts.children) {
        read.push_back(TagText(child));
        EXPECT_EQ(child.size(), static_cast<int32_t>(read.back().size() + 1));
    }
    // ids 4, 7, 1, 3, 2 carry text[4], text[0], text[2], text[1], text[3]
    EXPECT_EQ(read, (std::vector<std::string>{"eeeee", "a", "ccc", "bb", "dddd"}));
}

TEST(LayoutFile, PlacesAreWrittenColumnByColumn) {
    CardGrid rect(3, 2);
    // The numbers run from 10 to 15 and the second field alternates, so both the order and the
    // flag of each card are checked.
    for (int i = 0; i < 6; ++i)
        rect.cards[i] = Card{10 + i, i % 2 == 0};
    Tag tag = MakeGridTag(rect, 2);
    int32_t cols = 0, rows = 0;
    // Each Get call continues where the one before stopped, so these reads must follow the order
    // of writing: columns, rows, then the cards.
    GetInt32(tag, cols);
    GetInt32(tag, rows);
    EXPECT_EQ(cols, 3);
    EXPECT_EQ(rows, 2);
    std::vector<Card> order;
    for (int i = 0; i < 6; ++i) {
        Card card;
        GetCard(tag, card);
        order.push_back(card);
    }
    // The grid stores its cards row by row, three to a row, so column 0 holds indexes 0 and 3. The
    // file therefore has the numbers 10, 13, 11, 14, 12, 15.
    const std::vector<Card> expected = {rect.cards[0], rect.cards[3], rect.cards[1],
                                        rect.cards[4], rect.cards[2], rect.cards[5]};
    EXPECT_EQ(order, expected);
}

TEST(LayoutFile, FortuneRoundTripsThroughAFile) {
    TempFolder dir;
    DealtFortune saved(4, 38);
    saved.future.interpret.text[5] = "sixth text";
    saved.present.interpret.text[1] = "text of the near past";
    saved.caption = "Дама червей Анна"_cp;
    ASSERT_TRUE(SaveLayoutFile(dir / "f.crd", saved));

    PreparedFortune opened;
    ASSERT_EQ(OpenLayoutFile(dir / "f.crd", opened), OpenResult::Ok);
    EXPECT_EQ(opened.caption, "Дама червей Анна"_cp);
    for (auto [a, b] :
         {std::pair{&saved.past, &opened.past}, std::pair{&saved.present, &opened.present},
          std::pair{&saved.future, &opened.future}}) {
        EXPECT_EQ(a->deck, b->deck);
        EXPECT_EQ(a->querent, b->querent);
        EXPECT_EQ(a->interpret, b->interpret);
        for (const PositionInfo& info : kPositions) {
            EXPECT_EQ(a->Grid(info.position).cards, b->Grid(info.position).cards);
            EXPECT_EQ(a->Grid(info.position).cols, b->Grid(info.position).cols);
            // the texts read belong to the cards read
            EXPECT_FALSE(b->Grid(info.position).changed);
        }
    }
    // Texts are written as they stand, so the file writes back byte for byte.
    EXPECT_EQ(LayoutFileBytes(opened), ReadFileBytes(dir / "f.crd"));
}

TEST(LayoutFile, UnchangedPlacesAreNotMarked) {
    // A position whose file cards equal the prepared ones keeps its text fresh.
    PreparedFortune source;
    source.past.interpret.text[0] = "kept";
    PreparedFortune opened;
    ASSERT_EQ(ReadLayoutBytes(FileOf(source), opened), OpenResult::Ok);
    for (const PositionInfo& info : kPositions)
        EXPECT_FALSE(opened.past.Grid(info.position).changed);
    EXPECT_EQ(opened.past.interpret.text[kPast], "kept");
}

TEST(LayoutFile, CaptionComesFromItsTag) {
    PreparedFortune fortune;
    // The caption tag is the first child of the root. A prepared fortune read from a file without
    // it ends up with the caption "ChildForm".
    const std::string withoutCaption =
        Edited([](Tag& root) { root.children.erase(root.children.begin()); });
    EXPECT_EQ(ReadLayoutBytes(withoutCaption, fortune), OpenResult::Ok);
    EXPECT_EQ(fortune.caption, "ChildForm");

    const std::string emptyCaption = Edited([](Tag& root) { root.children[0].data.clear(); });
    // Gives the caption a value first, so the empty one expected below can only come from the
    // file. A tag with no bytes, not even a NUL, is a valid empty caption.
    fortune.caption = "x";
    EXPECT_EQ(ReadLayoutBytes(emptyCaption, fortune), OpenResult::Ok);
    EXPECT_EQ(fortune.caption, "");
}

TEST(LayoutFile, UnknownChildrenAreSkippedAndRepeatedOnesWin) {
    const std::string plain = Edited([](Tag&) {});
    const std::string extended = Edited([](Tag& root) {
        root.AddChild(MakeTextTag(42, "unknown"));
        // Put between the past and present layouts, so the reader has to get past an unknown tag
        // and still find those that follow.
        root.children.insert(root.children.begin() + 2, Tag(2004));
        Child(root, 2001).AddChild(MakeTextTag(99, "unknown"));
        // Ids count within their parent: 6 is the deck in a layout, but no text is stored under 6
        // in tag 8.
        Child(Child(root, 2002), 8).AddChild(MakeTextTag(6, "unknown"));
    });
    PreparedFortune opened;
    ASSERT_EQ(ReadLayoutBytes(extended, opened), OpenResult::Ok);
    // Writing the fortune again gives the file without the additions, so the unknown tags were
    // dropped and disturbed nothing.
    EXPECT_EQ(FileOf(opened, opened.caption), plain);

    const std::string twice = Edited([](Tag& root) {
        // Tag 5 is the querent's card. This second one is added after the first, and the later one
        // must win.
        Tag querent(5);
        PutCard(querent, Card{1, false});
        Child(root, 2003).AddChild(querent);
    });
    ASSERT_EQ(ReadLayoutBytes(twice, opened), OpenResult::Ok);
    EXPECT_EQ(opened.future.querent, (Card{1, false}));
}

TEST(LayoutFile, ForeignFilesAreNotLayoutFiles) {
    DealtFortune fortune(6);
    const std::string good = FileOf(fortune);
    // The signature starts after the id (2 bytes) and the size (4 bytes). One bit is flipped in
    // each of its 23 bytes, the closing NUL included.
    for (std::size_t at = 6; at < 6 + 23; ++at) {
        std::string bad = good;
        bad[at] = static_cast<char>(bad[at] ^ 0x20);
        EXPECT_EQ(OpenExpectingNoChangeOnRefusal(bad), OpenResult::WrongFormat) << at;
    }
    EXPECT_EQ(OpenExpectingNoChangeOnRefusal(""), OpenResult::WrongFormat);
    EXPECT_EQ(OpenExpectingNoChangeOnRefusal("plain text, not a fortune\n"),
              OpenResult::WrongFormat);

    std::string otherId = good;
    // Changes the root's id from 5000 to 5001 and leaves the signature whole.
    otherId[0] = static_cast<char>(0x89);
    EXPECT_EQ(OpenExpectingNoChangeOnRefusal(otherId), OpenResult::WrongFormat);

    // The right id and all the letters, but no closing NUL: 22 bytes instead of 23.
    Tag shortRoot(5000);
    shortRoot.Append("This is a zoravin file", 22);
    EXPECT_EQ(OpenExpectingNoChangeOnRefusal(shortRoot.Encode()), OpenResult::WrongFormat);
    // Ends inside the signature, which runs to offset 29. A file cut there is not yet known to be
    // a layout file, so it is foreign and not damaged.
    EXPECT_EQ(OpenExpectingNoChangeOnRefusal(good.substr(0, 20)), OpenResult::WrongFormat);

    EXPECT_EQ(OpenResultMessage(OpenResult::WrongFormat), "Это не файл расклада"_cp);
}

// Opens `path` into a prepared fortune and checks that a refusal changed nothing.
OpenStatus OpenFile(const fs::path& path) {
    PreparedFortune opened;
    opened.caption = "untouched";
    // Taken after the caption is set, so one comparison covers the caption as well.
    const std::string before = LayoutFileBytes(opened);
    const OpenStatus status = OpenLayoutFile(path, opened);
    if (!status.Ok()) {
        EXPECT_EQ(LayoutFileBytes(opened), before) << path;
    }
    return status;
}

TEST(LayoutFile, EachRefusalHasItsOwnMessageNamingTheFile) {
    TempFolder dir;
    DealtFortune fortune(6);
    const std::string good = FileOf(fortune);
    WriteFileBytes(dir / "text.crd", "plain text, not a fortune\n");
    // The signature is whole and the end is missing, which makes this file damaged where text.crd
    // is foreign.
    WriteFileBytes(dir / "cut.crd", good.substr(0, good.size() - 3));
    fs::create_directory(dir / "folder.crd");
    ASSERT_EQ(mkfifo((dir / "fifo.crd").c_str(), 0600), 0);
    // Sparse: the sizes cost no disk, and a refusal must not read them.
    const auto sparse = [&](const char* name, std::string head, std::uintmax_t size) {
        WriteFileBytes(dir / name, head);
        fs::resize_file(dir / name, size);
    };
    // A good fortune followed by zeros, one byte over the limit, so it is the size that refuses
    // it. The next file has exactly the largest size allowed and must fail on its content.
    sparse("huge.crd", good, kMaxLayoutFileBytes + 1);
    sparse("zeros.crd", "", kMaxLayoutFileBytes);

    struct Case {
        fs::path path;
        OpenResult result;
        std::string message;  // UTF-8, followed by ": " and the path
    };
    // A path that leads through an ordinary file, text.crd/a.crd, counts as not found, just like a
    // missing folder.
    const Case cases[] = {
        {dir / "missing.crd", OpenResult::NotFound, "Файл не найден"},
        {dir / "missing" / "a.crd", OpenResult::NotFound, "Файл не найден"},
        {dir / "text.crd" / "a.crd", OpenResult::NotFound, "Файл не найден"},
        {dir / "folder.crd", OpenResult::Folder, "Это папка, а не файл расклада"},
        {dir / "fifo.crd", OpenResult::NotRegularFile,
         "Это не обычный файл, а устройство или канал"},
        {"/dev/zero", OpenResult::NotRegularFile, "Это не обычный файл, а устройство или канал"},
        {dir / "huge.crd", OpenResult::TooLarge,
         "Файл больше 64 МиБ, такого файла расклада не бывает"},
        {dir / "zeros.crd", OpenResult::WrongFormat, "Это не файл расклада"},
        {dir / "text.crd", OpenResult::WrongFormat, "Это не файл расклада"},
        {dir / "cut.crd", OpenResult::Damaged, "Файл расклада повреждён"},
    };
    for (const Case& c : cases) {
        // In a child: a FIFO that blocked the open would hang the whole run.
        const int code = InChild([&] {
            const OpenStatus status = OpenFile(c.path);
            const bool right = status.result == c.result && status.path == c.path &&
                               status.Message() == c.message + ": " + c.path.string();
            if (!right)
                std::fprintf(stderr, "%s: %s\n", c.path.c_str(), status.Message().c_str());
            // A failure recorded in the child stays in the child's memory. The exit code is what
            // the parent sees, so it also has to carry the checks made inside OpenFile.
            return right && !::testing::Test::HasFailure() ? 0 : 1;
        });
        EXPECT_EQ(code, 0) << c.path;
    }
    EXPECT_TRUE(OpenFile(dir / "cut.crd").result == OpenResult::Damaged);
}

TEST(LayoutFile, UnreadableFileNamesTheSystemsReason) {
    TempFolder dir;
    DealtFortune fortune(6);
    WriteFileBytes(dir / "locked.crd", FileOf(fortune));
    fs::permissions(dir / "locked.crd", fs::perms::none);
    // Lets other users pass through the folder, so that after the change of user the refusal comes
    // from the file's own permissions.
    fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::others_exec);
    const fs::path path = dir / "locked.crd";
    const int code = InChild([&] {
        // Root may read a file whatever its permissions, so the right is given up first, in the
        // child, where it cannot affect later tests. Exit code 2 tells a failed change of user
        // from a wrong status, which gives 1.
        if (!BecomeNobody())
            return 2;
        const OpenStatus status = OpenFile(path);
        const std::string expected = "Нет доступа к файлу: " + path.string() + " (" +
                                     std::make_error_code(std::errc::permission_denied).message() +
                                     ")";
        if (status.result != OpenResult::NoAccess || status.Message() != expected) {
            std::fprintf(stderr, "%s\n", status.Message().c_str());
            return 1;
        }
        return 0;
    });
    EXPECT_EQ(code, 0);
}

TEST(LayoutFile, LayoutFileAtTheSizeLimitIsRead) {
    // A fortune padded by an unknown tag up to exactly the limit still opens.
    DealtFortune fortune(6);
    const std::string good = FileOf(fortune);
    Tag root;
    ASSERT_TRUE(root.ReadFrom(good));
    Tag padding(999);
    // An empty tag takes 10 bytes: 2 for the id, 4 for the size and 4 for the child count. The
    // fortune, these 10 bytes and the padding add up to the limit.
    const std::size_t overhead = good.size() + 10;
    padding.data.assign(static_cast<std::size_t>(kMaxLayoutFileBytes) - overhead, 'p');
    root.AddChild(padding);
    const std::string padded = root.Encode();
    // Guards the arithmetic above: with another size the two results below would say nothing about
    // the limit.
    ASSERT_EQ(padded.size(), kMaxLayoutFileBytes);

    TempFolder dir;
    WriteFileBytes(dir / "big.crd", padded);
    EXPECT_TRUE(OpenFile(dir / "big.crd").Ok());
    // One byte more than the file that was just read must be refused.
    WriteFileBytes(dir / "bigger.crd", padded + "x");
    EXPECT_EQ(OpenFile(dir / "bigger.crd").result, OpenResult::TooLarge);
}

TEST(LayoutFile, DamagedFilesAreRefusedWhole) {
    struct Case {
        const char* what;
        std::function<void(Tag&)> edit;
    };
    // Each edit breaks one rule. Tag 1 has 3 places and is given 3 * 2, tag 4 has 5 and is given 3
    // * 1. The sides -3 and -1 multiply to the right 3 places of tag 7, so comparing the product
    // is not enough and the signs must be checked too.
    const Case cases[] = {
        {"position with more places",
         [](Tag& root) { ReplacePayload(Child(Child(root, 2001), 1), Int32(3) + Int32(2)); }},
        {"position with fewer places",
         [](Tag& root) { ReplacePayload(Child(Child(root, 2002), 4), Int32(3) + Int32(1)); }},
        {"position with negative sides",
         [](Tag& root) { ReplacePayload(Child(Child(root, 2003), 7), Int32(-3) + Int32(-1)); }},
        {"position sides overflowing",
         [](Tag& root) {
             // 65536 * 65536 is 2 to the power 32, which is 0 when cut to 32 bits, so the product
             // needs a wider type or a check of each side.
             ReplacePayload(Child(Child(root, 2003), 7), Int32(65536) + Int32(65536));
         }},
        {"position without its sides",
         [](Tag& root) { ReplacePayload(Child(Child(root, 2003), 3), Int32(3)); }},
        {"deck count beyond its payload",
         [](Tag& root) {
             Tag& deck = Child(Child(root, 2003), 6);
             // Raises the low byte of the count from 12 to 13, while the payload still ends after
             // 12 cards.
             deck.data[0] = 13;
         }},
        {"negative deck count",
         [](Tag& root) { ReplacePayload(Child(Child(root, 2002), 6), Int32(-1)); }},
        {"deck without its count",
         [](Tag& root) { ReplacePayload(Child(Child(root, 2001), 6), "\1\0"); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpenExpectingNoChangeOnRefusal(Edited(c.edit)), OpenResult::Damaged) << c.what;

    EXPECT_EQ(OpenResultMessage(OpenResult::Damaged), "Файл расклада повреждён"_cp);
}

TEST(LayoutFile, BrokenTreesAfterTheSignatureAreDamaged) {
    DealtFortune fortune(8);
    const std::string good = FileOf(fortune);
    // Every cut after the root's signature leaves a tree that ends inside a tag.
    for (std::size_t length = 6 + 23; length < good.size(); length += 7)
        EXPECT_EQ(OpenExpectingNoChangeOnRefusal(good.substr(0, length)), OpenResult::Damaged)
            << length;

    // The caption tag (at offset 33) claiming a negative size, then more bytes than are left.
    std::string negative = good;
    // The tag's id takes two bytes, so its size is at 33 + 2 = 35.
    negative.replace(35, 4, Int32(-5));
    EXPECT_EQ(OpenExpectingNoChangeOnRefusal(negative), OpenResult::Damaged);
    std::string oversized = good;
    // Close to the largest int32_t: added to the current offset in 32 bits it would overflow, so
    // the size has to be compared with the bytes that are left.
    oversized.replace(35, 4, Int32(0x7FFFFFF0));
    EXPECT_EQ(OpenExpectingNoChangeOnRefusal(oversized), OpenResult::Damaged);
    // The root claiming a billion children.
    std::string manyChildren = good;
    // The root's child count follows its signature, at 6 + 23 = 29. The reader must not rely on
    // this number, for example to reserve memory.
    manyChildren.replace(29, 4, Int32(1000000000));
    EXPECT_EQ(OpenExpectingNoChangeOnRefusal(manyChildren), OpenResult::Damaged);

    // Nesting: 16 levels open, 17 are refused.
    const auto nested = [](int levels) {
        return Edited([levels](Tag& root) {
            Tag tag(77);
            // Builds the chain from the inside out. For 16 levels the loop wraps the innermost tag
            // 13 times, which gives 14 tags at levels 3 to 16.
            for (int level = levels - 1; level > 2; --level) {
                Tag parent(77);
                parent.AddChild(tag);
                tag = parent;
            }
            Child(root, 2001).AddChild(tag);  // root is level 1, the layout level 2
        });
    };
    EXPECT_EQ(OpenExpectingNoChangeOnRefusal(nested(16)), OpenResult::Ok);
    EXPECT_EQ(OpenExpectingNoChangeOnRefusal(nested(17)), OpenResult::Damaged);
}

TEST(LayoutFile, DamageLateInTheFileKeepsEarlierLayoutsUnread) {
    // The past and present layouts are whole; the future one is damaged: nothing is applied.
    const std::string bytes = Edited([](Tag& root) {
        // Tag 4 has 5 places and is given 5 * 2. It belongs to the last layout, so the other two
        // have been passed by the time the damage is found.
        ReplacePayload(Child(Child(root, 2003), 4), Int32(5) + Int32(2));
        // A second caption after the damaged layout. A later tag wins over an earlier one, so it
        // would show if captions were applied before the whole file was checked.
        root.AddChild(MakeTextTag(1001, "late caption"));
    });
    EXPECT_EQ(OpenExpectingNoChangeOnRefusal(bytes), OpenResult::Damaged);
}

// A fortune being laid by hand is saved with its empty places, opened, and
// laid on from where it stopped to the same fortune as one laid in one go.
TEST(LayoutFile, AHalfLaidFortuneOpensWhereItStopped) {
    TempFolder dir;
    const Card querent{25, true};
    // Takes cards from the end of the deck and lays each on the next empty place. The count must
    // not exceed the places left, since the place is used without a check. A failed ASSERT leaves
    // just this lambda, and the test goes on.
    const auto layInOrder = [](Layout& layout, int count) {
        for (int k = 0; k < count; ++k)
            ASSERT_TRUE(LayCard(layout, *NextPlaceToLay(layout), layout.deck.back().number));
    };
    Fortune whole = FortuneToLay(querent);
    for (Time time : kTimes) {
        // A full layout has 3 + 6 + 3 + 6 + 5 = 23 places.
        layInOrder(whole.LayoutFor(time), 23);
    }
    Fortune half = FortuneToLay(querent);
    layInOrder(half.past, 23);
    // Nine cards fill the first two positions to be laid, 3 + 6, so laying must go on at the first
    // place of the near future.
    layInOrder(half.present, 9);
    ASSERT_TRUE(SaveLayoutFile(dir / "half.crd", half));

    PreparedFortune opened;
    const OpenStatus status = OpenLayoutFile(dir / "half.crd", opened);
    ASSERT_EQ(status, OpenResult::Ok);
    EXPECT_TRUE(status.foreignCards.empty()) << "an empty place is no foreign card";
    EXPECT_EQ(TimeToLay(opened), Time::Present);
    EXPECT_EQ(NextPlaceToLay(opened.present), (LayoutPlace{kNearFuture, 0}));
    EXPECT_EQ(opened.present.near_future.cards, std::vector<Card>(6, Card{kEmptyPlace, true}));
    EXPECT_EQ(UnlaidCards(opened.present), UnlaidCards(half.present));

    // The 14 places left of the present's 23, then the whole future layout.
    layInOrder(opened.present, 14);
    layInOrder(opened.future, 23);
    EXPECT_TRUE(IsFull(opened));
    for (const PositionInfo& info : kPositions)
        EXPECT_TRUE(opened.present.Grid(info.position).changed) << "the filled layout is read";
    // The captions are left out of this comparison. Cards, decks and texts must come out the same
    // in both.
    EXPECT_EQ(ContentOf(opened), ContentOf(whole));
}

// The format allows any card number: such a file opens, and says which places.
TEST(LayoutFile, NumbersOfNoCardOpenAndAreNamed) {
    TempFolder dir;
    DealtFortune saved(3);
    saved.past.past.cards[0].number = 99;
    // The largest int32_t, placed on the last of the five places of this position.
    saved.future.heart.cards[4].number = 0x7FFFFFFF;
    ASSERT_TRUE(SaveLayoutFile(dir / "odd.crd", saved));

    PreparedFortune opened;
    const OpenStatus status = OpenLayoutFile(dir / "odd.crd", opened);
    ASSERT_EQ(status, OpenResult::Ok);
    EXPECT_EQ(opened.past.past.cards[0].number, 99);
    // Listed by time, each with its position, the index of the place in it and the number as it
    // was read.
    const std::vector<ForeignCard> expected = {{Time::Past, LayoutPlace{kPast, 0}, 99},
                                               {Time::Future, LayoutPlace{kHeart, 4}, 0x7FFFFFFF}};
    EXPECT_EQ(status.foreignCards, expected);
    // ForeignCardsText gives cp1251, which is converted so that the warning, like the path in
    // front of it, is UTF-8.
    EXPECT_EQ(status.Warning(),
              (dir / "odd.crd").string() + ": " + cp1251::ToUtf8(ForeignCardsText(expected)));

    PreparedFortune plain;
    ASSERT_TRUE(SaveLayoutFile(dir / "plain.crd", DealtFortune(3)));
    // The same seed without the two odd numbers must give no warning at all.
    EXPECT_EQ(OpenLayoutFile(dir / "plain.crd", plain).Warning(), "");
}
