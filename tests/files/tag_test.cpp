// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/tag.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/cp1251.h"
#include "fortune.h"

namespace {

// Goes through the stream writer, while other tests use Encode().
std::string Written(const Tag& tag) {
    std::ostringstream out(std::ios::binary);
    tag.WriteTo(out);
    return out.str();
}

Tag KingOfHeartsTag() {
    Tag tag(5);
    PutCard(tag, Card{39, true});
    return tag;
}

// A chain of `levels` tags, each the only child of the one before.
std::string Chain(int levels) {
    Tag tag(static_cast<int16_t>(levels));
    // Built from the inside out. Chain(3) starts with tag 3, wraps it in tag 2 and that in tag 1;
    // with one level the loop does not run.
    for (int level = levels - 1; level >= 1; --level) {
        Tag parent(static_cast<int16_t>(level));
        parent.AddChild(tag);
        tag = parent;
    }
    return tag.Encode();
}

}  // namespace

TEST(Tag, NewTagWritesTenBytes) {
    // Two bytes of id, low byte first, then four of payload size and four of child count.
    EXPECT_EQ(Written(Tag(0x1234)), Bytes({0x34, 0x12, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(Tag, AppendGrowsToExactlyWhatWasAppended) {
    Tag tag;
    const char four[4] = {1, 2, 3, 4};
    tag.Append(four, 4);
    tag.Append("x", 1);
    EXPECT_EQ(tag.size(), 5);
    EXPECT_EQ(tag.writePos, 5);
    // Id, size field, the five appended bytes and the child count: 15 bytes.
    EXPECT_EQ(Written(tag).size(), 2u + 4 + 5 + 4);
}

TEST(Tag, CardTagMatchesTheWorkedExample) {
    // Id 5, payload size 5, the card number 39 (0x27) in four bytes, one byte for upright, and no
    // children.
    const std::string card = Bytes({0x05, 0x00, 0x05, 0, 0, 0, 0x27, 0, 0, 0, 0x01, 0, 0, 0, 0});
    EXPECT_EQ(Written(KingOfHeartsTag()), card);

    Tag layout(2001);
    layout.AddChild(KingOfHeartsTag());
    // 2001 is 0x07D1. The parent has no payload and one child, whose complete encoding follows the
    // count.
    EXPECT_EQ(Written(layout), Bytes({0xD1, 0x07, 0, 0, 0, 0, 1, 0, 0, 0}) + card);
}

TEST(Tag, IntegersAreLittleEndianTwosComplement) {
    Tag tag;
    PutInt32(tag, -2);
    PutInt32(tag, 0x01020304);
    PutCard(tag, Card{-2, false});
    EXPECT_EQ(std::string(tag.data.begin(), tag.data.end()),
              Bytes({0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF, 0}));
    int32_t a = 0, b = 0;
    Card card;
    // Reading continues where the last call stopped, so values come out in the order they were put
    // in: 4 + 4 + 5 = 13 bytes.
    EXPECT_TRUE(GetInt32(tag, a));
    EXPECT_TRUE(GetInt32(tag, b));
    EXPECT_TRUE(GetCard(tag, card));
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, 0x01020304);
    EXPECT_EQ(card, (Card{-2, false}));
}

TEST(Tag, ShortPayloadChangesOnlyTheBytesItHas) {
    Tag tag;
    const unsigned char two[2] = {0xAA, 0xBB};
    tag.Append(two, 2);
    int32_t value = 0x11223344;
    EXPECT_FALSE(GetInt32(tag, value));
    // The two bytes replace the lowest two, 0x44 by 0xAA and 0x33 by 0xBB. A false result
    // therefore does not mean that the value is unchanged.
    EXPECT_EQ(value, 0x1122BBAA);

    Tag fourBytes;
    PutInt32(fourBytes, 7);
    Card card{12, false};
    EXPECT_FALSE(GetCard(fourBytes, card));
    EXPECT_EQ(card, (Card{7, false}));  // no upright byte: the flag keeps its value
}

TEST(Tag, UprightByteOtherThanOneStillMeansUpright) {
    Tag tag;
    PutInt32(tag, 9);
    const unsigned char two = 2;
    tag.Append(&two, 1);
    Card card{0, false};
    // The flag starts as false, so a reader that accepted only the value 1 would be caught here.
    EXPECT_TRUE(GetCard(tag, card));
    EXPECT_TRUE(card.upright);
}

TEST(Tag, ExtractStopsAtTheEndOfThePayload) {
    Tag tag;
    const std::string payload(23, 'a');
    tag.Append(payload.data(), payload.size());
    // Copied before anything is read, so the copy still starts at the beginning of the payload.
    const Tag copy = tag;

    char buffer[30];
    EXPECT_EQ(tag.Extract(buffer, 23), 23u);
    // A marker to show that a read at the end leaves the buffer alone.
    buffer[0] = 'z';
    EXPECT_EQ(tag.Extract(buffer, 23), 0u);
    EXPECT_EQ(buffer[0], 'z');

    Tag fromCopy = copy;
    // Asking for 30 bytes yields the 23 there are; the count returned is the only sign of a short
    // read.
    EXPECT_EQ(fromCopy.Extract(buffer, 30), 23u);
}

TEST(Tag, TakeFirstChildWalksTheChildrenInOrder) {
    Tag parent;
    for (int16_t id : {1, 2, 3})
        parent.AddChild(Tag(id));
    Tag child;
    ASSERT_TRUE(parent.TakeFirstChild(child));
    EXPECT_EQ(child.id, 1);
    // The child is moved out of the parent, not just looked at, so the rest shift forward.
    ASSERT_EQ(parent.children.size(), 2u);
    EXPECT_EQ(parent.children[0].id, 2);
    EXPECT_EQ(parent.children[1].id, 3);

    EXPECT_TRUE(parent.TakeFirstChild(child));
    EXPECT_EQ(child.id, 2);
    EXPECT_TRUE(parent.TakeFirstChild(child));
    EXPECT_EQ(child.id, 3);
    EXPECT_FALSE(parent.TakeFirstChild(child));
    // With no child left the output keeps its last value; only the return value tells the end.
    EXPECT_EQ(child.id, 3);
}

TEST(Tag, TreeReadsBackAsItWasWritten) {
    Tag root(-7);
    // Zero bytes at both ends show that the payload is handled by length and not as text.
    root.Append("\0a\0", 3);
    Tag empty(11);
    Tag inner = MakeTextTag(12, "");
    inner.AddChild(KingOfHeartsTag());
    inner.AddChild(Tag(13));
    root.AddChild(empty);
    root.AddChild(inner);

    const std::string bytes = root.Encode();
    std::istringstream in(bytes, std::ios::binary);
    Tag read;
    ASSERT_TRUE(read.ReadFrom(in));
    EXPECT_EQ(read.id, -7);
    EXPECT_EQ(std::string(read.data.begin(), read.data.end()), std::string("\0a\0", 3));
    ASSERT_EQ(read.children.size(), 2u);
    EXPECT_EQ(read.children[0].id, 11);
    EXPECT_EQ(read.children[0].size(), 0);
    const Tag& readInner = read.children[1];
    EXPECT_EQ(readInner.id, 12);
    EXPECT_EQ(readInner.data, std::vector<unsigned char>{0});
    ASSERT_EQ(readInner.children.size(), 2u);
    EXPECT_EQ(readInner.children[0].data, KingOfHeartsTag().data);
    EXPECT_EQ(readInner.children[1].id, 13);
    // Reading a tree in does not use up the payload, so extraction can begin at once.
    EXPECT_EQ(read.readPos, 0);
    EXPECT_EQ(read.Encode(), bytes);
}

TEST(Tag, TextTagsEndWithAZeroByte) {
    const Tag empty = MakeTextTag(4, "");
    EXPECT_EQ(empty.size(), 1);
    EXPECT_EQ(empty.data, std::vector<unsigned char>{0});
    const Tag word = MakeTextTag(7, "Минувшее"_cp);
    // Eight letters at one byte each and the closing zero.
    EXPECT_EQ(word.size(), 9);
    EXPECT_EQ(TagText(word), "Минувшее"_cp);

    Tag twoTexts;
    twoTexts.Append("ab\0cd", 5);
    // The text ends at the first zero, though the payload goes on for two more letters.
    EXPECT_EQ(TagText(twoTexts), "ab");
    EXPECT_EQ(TagText(Tag()), "");
}

TEST(Tag, CopyIsIndependentOfTheOriginal) {
    Tag original = MakeTextTag(1, "text");
    original.AddChild(MakeTextTag(2, "child"));
    const std::string before = original.Encode();
    Tag copy = original;
    copy.Clear();
    // Clear() drops the payload and the children but keeps the id.
    EXPECT_EQ(copy.id, 1);
    EXPECT_EQ(copy.size(), 0);
    EXPECT_TRUE(copy.children.empty());
    EXPECT_EQ(original.Encode(), before);
}

TEST(Tag, EveryCutOfATreeIsRefusedAndLeavesTheTagAlone) {
    Tag root(1);
    root.Append("payload", 7);
    root.AddChild(KingOfHeartsTag());
    root.AddChild(MakeTextTag(3, "x"));
    const std::string bytes = root.Encode();
    // The tree takes 17 + 15 + 12 = 44 bytes, so the cuts run from 0 to 43 and fall inside ids,
    // sizes, payloads and counts.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        // Starts with recognisable contents, since a failed read must leave the tag as it was,
        // even when the cut comes in the last child.
        Tag read = MakeTextTag(99, "kept");
        EXPECT_FALSE(read.ReadFrom(std::string_view(bytes).substr(0, length))) << length;
        EXPECT_EQ(read.id, 99);
        EXPECT_EQ(TagText(read), "kept");
    }
    Tag read;
    std::size_t used = 0;
    EXPECT_TRUE(read.ReadFrom(bytes + "trailing", &used));
    // Bytes after the tree are no error; the caller learns from the count where the tree ended.
    EXPECT_EQ(used, bytes.size());
}

TEST(Tag, ImpossibleSizesAndCountsAreRefused) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The first two sizes are -1 and 2147483647. In the third case a size of 5 takes 1, 2, 3, 4
    // and a zero, leaving three bytes for the four-byte child count. The last claims two children
    // but holds one and nine bytes, one fewer than the smallest tag.
    const Case cases[] = {
        {"negative size", Bytes({1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0})},
        {"size beyond the bytes", Bytes({1, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0})},
        {"size one more than there is", Bytes({1, 0, 5, 0, 0, 0, 1, 2, 3, 4, 0, 0, 0, 0})},
        {"child count beyond the bytes", Bytes({1, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"child count larger than the children",
         Bytes({1, 0, 0, 0, 0, 0, 2, 0, 0, 0}) + Tag(2).Encode() + std::string(9, '\0')},
    };
    for (const Case& c : cases) {
        Tag read;
        EXPECT_FALSE(read.ReadFrom(c.bytes)) << c.what;
    }
}

TEST(Tag, NestingIsBoundedAtSixteenLevels) {
    Tag read;
    EXPECT_TRUE(read.ReadFrom(Chain(Tag::kMaxDepth)));
    // One level beyond the bound is refused, so the limit itself is still allowed.
    EXPECT_FALSE(read.ReadFrom(Chain(Tag::kMaxDepth + 1)));

    // A long chain of headers each claiming one child: refused at the bound,
    // without walking (or recursing) through the rest.
    std::string deep;
    // Ten bytes each, two million in all. Reading this by unbounded recursion could exhaust the
    // stack.
    for (int k = 0; k < 200000; ++k)
        deep += Bytes({1, 0, 0, 0, 0, 0, 1, 0, 0, 0});
    EXPECT_FALSE(read.ReadFrom(deep));
}
