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
        case TOpenResult::Ok:
            break;
        case TOpenResult::NotFound:
            return "Файл не найден"_cp;
        case TOpenResult::NoAccess:
            return "Нет доступа к файлу"_cp;
        case TOpenResult::Folder:
            return "Это папка, а не файл расклада"_cp;
        case TOpenResult::NotRegularFile:
            return "Это не обычный файл, а устройство или канал"_cp;
        case TOpenResult::TooLarge:
            return "Файл больше 64 МиБ, такого файла расклада не бывает"_cp;
        case TOpenResult::ReadFailed:
            return "Не удалось прочитать файл"_cp;
        case TOpenResult::OutOfMemory:
            return "Не хватает памяти, чтобы открыть файл"_cp;
        case TOpenResult::NotLayoutFile:
            return kNotLayoutFileMessage;
        case TOpenResult::Damaged:
            return kDamagedLayoutFileMessage;
    }
    return {};
}

std::string TOpenStatus::Message() const {
    if (Ok())
        return {};
    std::string message = cp1251::ToUtf8(OpenResultMessage(result));
    message += ": ";
    message += path.string();
    if (error && (result == TOpenResult::NoAccess || result == TOpenResult::ReadFailed))
        message += " (" + error.message() + ")";
    return message;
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
    return WriteMadeFile(path, [&] { return LayoutFileBytes(fortune); });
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

namespace {

// The readers below work on a TTag tree and on a TTagView of the file's bytes
// alike; these say how each gives its text, its payload and its children.
std::string NodeText(const TTag& tag) {
    return TagText(tag);
}
std::string NodeText(const TTagView& view) {
    return std::string(view.payload.substr(0, view.payload.find('\0')));
}
TTag& PayloadOf(TTag& tag) {
    return tag;
}
TTag PayloadOf(const TTagView& view) {
    return view.PayloadTag();
}
template <typename Visit>
bool ChildrenOf(TTag& tag, Visit visit) {
    return WalkChildren(tag, visit);
}
template <typename Visit>
bool ChildrenOf(const TTagView& view, Visit visit) {
    return view.ForEachChild(visit);
}

template <typename Node>
bool ReadTexts(Node& node, TInterpret& interpret) {
    interpret.text[5] = NodeText(node);
    return ChildrenOf(node, [&](const auto& child) {
        if (const auto position = PositionOfTag(child.id))
            interpret.text[*position] = NodeText(child);
        return true;
    });
}

template <typename Node>
bool ReadLayout(Node& node, TRasclad& layout) {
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
                    return GetRect(payload, layout.Position(*position));
                }
                return true;
        }
    });
}

}  // namespace

bool GetTexts(TTag& tag, TInterpret& interpret) {
    return ReadTexts(tag, interpret);
}

bool GetLayout(TTag& tag, TRasclad& layout) {
    return ReadLayout(tag, layout);
}

TOpenResult ReadLayoutBytes(std::string_view bytes, TFortune& fortune) {
    if (!HasLayoutSignature(bytes))
        return TOpenResult::NotLayoutFile;
    // The tree is checked and walked in place: a file of many small tags must
    // not cost many times its size, as a tree of TTag objects would.
    TTagView root;
    if (!root.Parse(bytes))
        return TOpenResult::Damaged;

    TFortune read = fortune;
    read.caption = kDefaultCaption;
    const bool whole = root.ForEachChild([&](const TTagView& child) {
        switch (child.id) {
            case tag_id::kCaption:
                read.caption = NodeText(child);
                return true;
            case tag_id::kPastLayout:
            case tag_id::kPresentLayout:
            case tag_id::kFutureLayout:
                return ReadLayout(child, read.Layout(kTimes[child.id - tag_id::kPastLayout]));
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

namespace {

TOpenResult FromReadResult(TReadResult result) {
    switch (result) {
        case TReadResult::Ok:
            return TOpenResult::Ok;
        case TReadResult::NotFound:
            return TOpenResult::NotFound;
        case TReadResult::NoAccess:
            return TOpenResult::NoAccess;
        case TReadResult::Folder:
            return TOpenResult::Folder;
        case TReadResult::NotRegular:
            return TOpenResult::NotRegularFile;
        case TReadResult::TooLarge:
            return TOpenResult::TooLarge;
        case TReadResult::ReadFailed:
            return TOpenResult::ReadFailed;
        case TReadResult::OutOfMemory:
            return TOpenResult::OutOfMemory;
    }
    return TOpenResult::ReadFailed;
}

// The root's head and signature: enough to tell a layout file from any other.
constexpr std::size_t kSignatureHeadBytes = 6 + kLayoutSignature.size();

}  // namespace

TOpenStatus OpenLayoutFile(const std::filesystem::path& path, TFortune& fortune) {
    TOpenStatus status{TOpenResult::Ok, path, {}};
    TBoundedFile file;
    std::string bytes;
    TReadResult read = file.Open(path, kMaxLayoutFileBytes);
    if (read == TReadResult::Ok)
        read = file.Read(bytes, kSignatureHeadBytes);
    if (read == TReadResult::Ok && !HasLayoutSignature(bytes)) {
        status.result = TOpenResult::NotLayoutFile;
        return status;
    }
    if (read == TReadResult::Ok)
        read = file.ReadRest(bytes);
    if (read != TReadResult::Ok) {
        status.result = FromReadResult(read);
        status.error = file.Error();
        return status;
    }
    try {
        status.result = ReadLayoutBytes(bytes, fortune);
    } catch (const std::bad_alloc&) {
        status.result = TOpenResult::OutOfMemory;
    }
    return status;
}
