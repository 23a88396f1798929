#include "files/layout_file.h"

#include <fstream>
#include <optional>
#include <vector>

namespace {

constexpr std::size_t kCardBytes = 5;

// The layout tag of the time kTimes[k].
int16_t LayoutTagId(std::size_t k) {
    return static_cast<int16_t>(tag_id::kPastLayout + static_cast<int16_t>(k));
}

// The position whose cards and text a tag of this id holds.
std::optional<TPosition> PositionOfTag(int16_t id) {
    for (const TPositionInfo& info : kPositions)
        if (info.fileTag == id)
            return info.position;
    return std::nullopt;
}

// What the root check looks at: the root's id and the first 23 bytes of its
// payload. Read from the raw bytes, so that a file whose tree is damaged further
// on can still be told apart from one that is no layout file at all.
bool HasLayoutSignature(std::string_view bytes) {
    constexpr std::size_t kHead = 6;
    if (bytes.size() < kHead + kLayoutSignature.size())
        return false;
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const auto id = static_cast<int16_t>(byte(0) | (byte(1) << 8));
    const auto size =
        static_cast<int32_t>(static_cast<uint32_t>(byte(2)) | (byte(3) << 8) | (byte(4) << 16) |
                             (static_cast<uint32_t>(byte(5)) << 24));
    return id == tag_id::kRoot && size >= static_cast<int32_t>(kLayoutSignature.size()) &&
           bytes.substr(kHead, kLayoutSignature.size()) == kLayoutSignature;
}

// Hands the tag's children to `visit` in order and drops them, as a walk with
// TakeFirstChild does, but in time linear in their number: a file may hold many.
// Stops at the first child that `visit` refuses and returns false.
template <typename Visit>
bool WalkChildren(TTag& tag, Visit visit) {
    std::vector<TTag> children = std::move(tag.children);
    tag.children.clear();
    for (TTag& child : children)
        if (!visit(child))
            return false;
    return true;
}

}  // namespace

std::string_view OpenResultMessage(TOpenResult result) {
    switch (result) {
        case TOpenResult::NotLayoutFile:
            return kNotLayoutFileMessage;
        case TOpenResult::Damaged:
            return kDamagedLayoutFileMessage;
        case TOpenResult::Ok:
            break;
    }
    return {};
}

// ---- Writing ----

TTag MakeDeckTag(const TColoda& deck) {
    TTag tag(tag_id::kDeck);
    PutInt32(tag, static_cast<int32_t>(deck.size()));
    for (const TCard& card : deck)
        PutCard(tag, card);
    return tag;
}

TTag MakeRectTag(const TCardRect& rect, int16_t id) {
    TTag tag(id);
    PutInt32(tag, rect.cols);
    PutInt32(tag, rect.rows);
    for (int32_t c = 0; c < rect.cols; ++c) {
        for (int32_t r = 0; r < rect.rows; ++r) {
            const TCard* card = rect.At(c, r);
            PutCard(tag, card != nullptr ? *card : TCard{});
        }
    }
    return tag;
}

TTag MakeTextsTag(const TInterpret& interpret) {
    TTag tag = MakeTextTag(tag_id::kTexts, interpret.text[5]);
    for (TPosition position : kFileTextOrder)
        tag.AddChild(MakeTextTag(PositionInfo(position).fileTag, interpret.text[position]));
    return tag;
}

TTag MakeLayoutTag(const TRasclad& layout, int16_t id) {
    TTag tag(id);
    tag.AddChild(MakeDeckTag(layout.deck));
    for (TPosition position : kFileOrder)
        tag.AddChild(MakeRectTag(layout.Position(position), PositionInfo(position).fileTag));
    tag.AddChild(MakeTextsTag(layout.interpret));
    TTag querent(tag_id::kQuerent);
    PutCard(querent, layout.querent);
    tag.AddChild(querent);
    return tag;
}

std::string LayoutFileBytes(const TFortune& fortune) {
    TTag root(tag_id::kRoot);
    root.Append(kLayoutSignature.data(), kLayoutSignature.size());
    root.AddChild(MakeTextTag(tag_id::kCaption, fortune.caption));
    for (std::size_t k = 0; k < kTimes.size(); ++k)
        root.AddChild(MakeLayoutTag(fortune.Layout(kTimes[k]), LayoutTagId(k)));
    return root.Encode();
}

TWriteStatus SaveLayoutFile(const std::filesystem::path& path, const TFortune& fortune) {
    return WriteFileReplacing(path, LayoutFileBytes(fortune));
}

// ---- Reading ----

bool GetDeck(TTag& tag, TColoda& deck) {
    int32_t count = 0;
    if (!GetInt32(tag, count) || count < 0)
        return false;
    const std::size_t left = static_cast<std::size_t>(tag.size() - tag.readPos);
    if (static_cast<std::size_t>(count) > left / kCardBytes)
        return false;
    deck.assign(static_cast<std::size_t>(count), TCard{});
    for (TCard& card : deck)
        GetCard(tag, card);
    return true;
}

bool GetRect(TTag& tag, TCardRect& rect) {
    if (!GetInt32(tag, rect.cols) || !GetInt32(tag, rect.rows))
        return false;
    // The number of places of a position never changes, so the grid read must
    // cover exactly the places the position has.
    if (rect.cols < 0 || rect.rows < 0 ||
        static_cast<int64_t>(rect.cols) * rect.rows != static_cast<int64_t>(rect.cards.size()))
        return false;
    for (int32_t c = 0; c < rect.cols; ++c) {
        for (int32_t r = 0; r < rect.rows; ++r) {
            TCard card;
            GetCard(tag, card);  // a card cut short keeps the default fields
            rect.Put(c, r, card);
        }
    }
    return true;
}

bool GetTexts(TTag& tag, TInterpret& interpret) {
    interpret.text[5] = TagText(tag);
    return WalkChildren(tag, [&](const TTag& child) {
        if (const auto position = PositionOfTag(child.id))
            interpret.text[*position] = TagText(child);
        return true;
    });
}

bool GetLayout(TTag& tag, TRasclad& layout) {
    return WalkChildren(tag, [&](TTag& child) {
        switch (child.id) {
            case tag_id::kDeck:
                return GetDeck(child, layout.deck);
            case tag_id::kQuerent:
                GetCard(child, layout.querent);
                return true;
            case tag_id::kTexts:
                return GetTexts(child, layout.interpret);
            default:
                if (const auto position = PositionOfTag(child.id))
                    return GetRect(child, layout.Position(*position));
                return true;
        }
    });
}

TOpenResult ReadLayoutBytes(std::string_view bytes, TFortune& fortune) {
    if (!HasLayoutSignature(bytes))
        return TOpenResult::NotLayoutFile;
    TTag root;
    if (!root.ReadFrom(bytes))
        return TOpenResult::Damaged;

    TFortune read = fortune;
    read.caption = kDefaultCaption;
    const bool whole = WalkChildren(root, [&](TTag& child) {
        switch (child.id) {
            case tag_id::kCaption:
                read.caption = TagText(child);
                return true;
            case tag_id::kPastLayout:
            case tag_id::kPresentLayout:
            case tag_id::kFutureLayout:
                return GetLayout(child, read.Layout(kTimes[child.id - tag_id::kPastLayout]));
            default:
                return true;
        }
    });
    if (!whole)
        return TOpenResult::Damaged;
    // The texts read belong to the cards read: nothing is stale after opening.
    for (TTime time : kTimes)
        for (const TPositionInfo& info : kPositions)
            read.Layout(time).Position(info.position).changed = false;
    fortune = std::move(read);
    return TOpenResult::Ok;
}

TOpenResult ReadLayoutFile(std::istream& in, TFortune& fortune) {
    return ReadLayoutBytes(ReadAllBytes(in), fortune);
}

TOpenResult OpenLayoutFile(const std::filesystem::path& path, TFortune& fortune) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return TOpenResult::NotLayoutFile;
    return ReadLayoutFile(file, fortune);
}
