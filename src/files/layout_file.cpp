// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/layout_file.h"

#include <fstream>
#include <new>
#include <optional>
#include <vector>

namespace {

constexpr std::size_t kCardBytes = 5;

// The layout tag of the time kTimes[k].
int16_t LayoutTagId(std::size_t k) {
    return static_cast<int16_t>(tag_id::kPastLayout + static_cast<int16_t>(k));
}

// The position whose cards and text a tag of this id holds.
std::optional<Position> PositionOfTag(int16_t id) {
    for (const PositionInfo& info : kPositions)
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
bool WalkChildren(Tag& tag, Visit visit) {
    std::vector<Tag> children = std::move(tag.children);
    tag.children.clear();
    for (Tag& child : children)
        if (!visit(child))
            return false;
    return true;
}

}  // namespace

std::string_view OpenResultMessage(OpenResult result) {
    switch (result) {
        case OpenResult::Ok:
            break;
        case OpenResult::NotFound:
            return "Файл не найден"_cp;
        case OpenResult::NoAccess:
            return "Нет доступа к файлу"_cp;
        case OpenResult::Folder:
            return "Это папка, а не файл расклада"_cp;
        case OpenResult::NotRegularFile:
            return "Это не обычный файл, а устройство или канал"_cp;
        case OpenResult::TooLarge:
            return "Файл больше 64 МиБ, такого файла расклада не бывает"_cp;
        case OpenResult::ReadFailed:
            return "Не удалось прочитать файл"_cp;
        case OpenResult::OutOfMemory:
            return "Не хватает памяти, чтобы открыть файл"_cp;
        case OpenResult::WrongFormat:
            return kNotLayoutFileMessage;
        case OpenResult::Damaged:
            return kDamagedLayoutFileMessage;
    }
    return {};
}

std::string OpenStatus::Message() const {
    if (Ok())
        return {};
    std::string message = cp1251::ToUtf8(OpenResultMessage(result));
    message += ": ";
    message += path.string();
    if (error && (result == OpenResult::NoAccess || result == OpenResult::ReadFailed))
        message += " (" + error.message() + ")";
    return message;
}

std::string OpenStatus::Warning() const {
    if (!Ok() || foreignCards.empty())
        return {};
    return path.string() + ": " + cp1251::ToUtf8(ForeignCardsText(foreignCards));
}

// ---- Writing ----

Tag MakeDeckTag(const Deck& deck) {
    Tag tag(tag_id::kDeck);
    PutInt32(tag, static_cast<int32_t>(deck.size()));
    for (const Card& card : deck)
        PutCard(tag, card);
    return tag;
}

Tag MakeGridTag(const CardGrid& rect, int16_t id) {
    Tag tag(id);
    PutInt32(tag, rect.cols);
    PutInt32(tag, rect.rows);
    for (int32_t c = 0; c < rect.cols; ++c) {
        for (int32_t r = 0; r < rect.rows; ++r) {
            const Card* card = rect.At(c, r);
            PutCard(tag, card != nullptr ? *card : Card{});
        }
    }
    return tag;
}

Tag MakeTextsTag(const LayoutTexts& interpret) {
    Tag tag = MakeTextTag(tag_id::kTexts, interpret.text[5]);
    for (Position position : kFileTextOrder)
        tag.AddChild(MakeTextTag(InfoOf(position).fileTag, interpret.text[position]));
    return tag;
}

Tag MakeLayoutTag(const Layout& layout, int16_t id) {
    Tag tag(id);
    tag.AddChild(MakeDeckTag(layout.deck));
    for (Position position : kFileOrder)
        tag.AddChild(MakeGridTag(layout.Grid(position), InfoOf(position).fileTag));
    tag.AddChild(MakeTextsTag(layout.interpret));
    Tag querent(tag_id::kQuerent);
    PutCard(querent, layout.querent);
    tag.AddChild(querent);
    return tag;
}

std::string LayoutFileBytes(const Fortune& fortune) {
    Tag root(tag_id::kRoot);
    root.Append(kLayoutSignature.data(), kLayoutSignature.size());
    root.AddChild(MakeTextTag(tag_id::kCaption, fortune.caption));
    for (std::size_t k = 0; k < kTimes.size(); ++k)
        root.AddChild(MakeLayoutTag(fortune.LayoutFor(kTimes[k]), LayoutTagId(k)));
    return root.Encode();
}

WriteStatus SaveLayoutFile(const std::filesystem::path& path, const Fortune& fortune) {
    return WriteMadeFile(path, [&] { return LayoutFileBytes(fortune); });
}

// ---- Reading ----

bool GetDeck(Tag& tag, Deck& deck) {
    int32_t count = 0;
    if (!GetInt32(tag, count) || count < 0)
        return false;
    const std::size_t left = static_cast<std::size_t>(tag.size() - tag.readPos);
    if (static_cast<std::size_t>(count) > left / kCardBytes)
        return false;
    deck.assign(static_cast<std::size_t>(count), Card{});
    for (Card& card : deck)
        GetCard(tag, card);
    return true;
}

bool ReadGridTag(Tag& tag, CardGrid& rect) {
    if (!GetInt32(tag, rect.cols) || !GetInt32(tag, rect.rows))
        return false;
    // The number of places of a position never changes, so the grid read must
    // cover exactly the places the position has.
    if (rect.cols < 0 || rect.rows < 0 ||
        static_cast<int64_t>(rect.cols) * rect.rows != static_cast<int64_t>(rect.cards.size()))
        return false;
    for (int32_t c = 0; c < rect.cols; ++c) {
        for (int32_t r = 0; r < rect.rows; ++r) {
            Card card;
            GetCard(tag, card);  // a card cut short keeps the default fields
            rect.Put(c, r, card);
        }
    }
    return true;
}

namespace {

// The readers below work on a Tag tree and on a TagView of the file's bytes
// alike; these say how each gives its text, its payload and its children.
std::string NodeText(const Tag& tag) {
    return TagText(tag);
}
std::string NodeText(const TagView& view) {
    return std::string(view.payload.substr(0, view.payload.find('\0')));
}
Tag& PayloadOf(Tag& tag) {
    return tag;
}
Tag PayloadOf(const TagView& view) {
    return view.PayloadTag();
}
template <typename Visit>
bool ChildrenOf(Tag& tag, Visit visit) {
    return WalkChildren(tag, visit);
}
template <typename Visit>
bool ChildrenOf(const TagView& view, Visit visit) {
    return view.ForEachChild(visit);
}

template <typename Node>
bool ReadTexts(Node& node, LayoutTexts& interpret) {
    interpret.text[5] = NodeText(node);
    return ChildrenOf(node, [&](const auto& child) {
        if (const auto position = PositionOfTag(child.id))
            interpret.text[*position] = NodeText(child);
        return true;
    });
}

template <typename Node>
bool ReadLayout(Node& node, Layout& layout) {
    return ChildrenOf(node, [&](auto& child) {
        switch (child.id) {
            case tag_id::kDeck: {
                auto&& payload = PayloadOf(child);
                return GetDeck(payload, layout.deck);
            }
            case tag_id::kQuerent: {
                auto&& payload = PayloadOf(child);
                GetCard(payload, layout.querent);
                return true;
            }
            case tag_id::kTexts:
                return ReadTexts(child, layout.interpret);
            default:
                if (const auto position = PositionOfTag(child.id)) {
                    auto&& payload = PayloadOf(child);
                    return ReadGridTag(payload, layout.Grid(*position));
                }
                return true;
        }
    });
}

}  // namespace

bool GetTexts(Tag& tag, LayoutTexts& interpret) {
    return ReadTexts(tag, interpret);
}

bool GetLayout(Tag& tag, Layout& layout) {
    return ReadLayout(tag, layout);
}

OpenResult ReadLayoutBytes(std::string_view bytes, Fortune& fortune) {
    if (!HasLayoutSignature(bytes))
        return OpenResult::WrongFormat;
    // The tree is checked and walked in place: a file of many small tags must
    // not cost many times its size, as a tree of Tag objects would.
    TagView root;
    if (!root.Parse(bytes))
        return OpenResult::Damaged;

    Fortune read = fortune;
    read.caption = kDefaultCaption;
    const bool whole = root.ForEachChild([&](const TagView& child) {
        switch (child.id) {
            case tag_id::kCaption:
                read.caption = NodeText(child);
                return true;
            case tag_id::kPastLayout:
            case tag_id::kPresentLayout:
            case tag_id::kFutureLayout:
                return ReadLayout(child, read.LayoutFor(kTimes[child.id - tag_id::kPastLayout]));
            default:
                return true;
        }
    });
    if (!whole)
        return OpenResult::Damaged;
    // The texts read belong to the cards read: nothing is stale after opening.
    for (Time time : kTimes)
        for (const PositionInfo& info : kPositions)
            read.LayoutFor(time).Grid(info.position).changed = false;
    fortune = std::move(read);
    return OpenResult::Ok;
}

OpenResult ReadLayoutFile(std::istream& in, Fortune& fortune) {
    return ReadLayoutBytes(ReadAllBytes(in), fortune);
}

namespace {

// The root's head and signature: enough to tell a layout file from any other.
constexpr std::size_t kSignatureHeadBytes = 6 + kLayoutSignature.size();

}  // namespace

OpenStatus OpenLayoutFile(const std::filesystem::path& path, Fortune& fortune) {
    std::string bytes;
    OpenStatus status{
        ReadWholeFile(path, kMaxLayoutFileBytes, bytes, {kSignatureHeadBytes, HasLayoutSignature}),
        {}};
    if (!status)
        return status;
    try {
        status.result = ReadLayoutBytes(bytes, fortune);
        if (status)
            status.foreignCards = ForeignCards(fortune);
    } catch (const std::bad_alloc&) {
        status.result = OpenResult::OutOfMemory;
    }
    return status;
}
