// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/tag.h"

#include <algorithm>
#include <cstring>

#include "io/bounded_file.h"

namespace {

// Turns trees of tags into little-endian bytes and back, and stores text, integers and cards in a
// tag's payload. Encoding recurses from a tag into its children. Decoding either builds an owned
// tree with an explicit stack or checks the bytes in place and keeps views into them; both refuse
// a size or child count the bytes left cannot hold. The value helpers go through Append and
// Extract, whose separate cursors are not encoded, so values must be extracted in the order they
// were appended.
constexpr std::size_t kHeaderBytes = 6;  // id and size
constexpr std::size_t kCountBytes = 4;
// The smallest tag, no payload and no children, takes this many bytes; it bounds
// how many children the bytes left can hold.
constexpr std::size_t kSmallestTag = kHeaderBytes + kCountBytes;

// Shifts rather than copies memory, so the host's byte order does not matter: 0x1234 in 2 bytes
// gives 34 12.
void AppendLittleEndian(std::string& out, uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k)
        out += static_cast<char>((value >> (8 * k)) & 0xFF);
}

// Writes a tag before its children, in list order. A tag with 5 payload bytes and no children
// takes 6 + 5 + 4 = 15 bytes.
void EncodeInto(const Tag& tag, std::string& out) {
    AppendLittleEndian(out, static_cast<uint16_t>(tag.id), 2);
    AppendLittleEndian(out, static_cast<uint32_t>(tag.size()), 4);
    out.append(reinterpret_cast<const char*>(tag.data.data()), tag.data.size());
    AppendLittleEndian(out, static_cast<uint32_t>(tag.children.size()), 4);
    for (const Tag& child : tag.children)
        EncodeInto(child, out);
}

// Takes little-endian integers and payloads off a byte string, never past its end.
class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    std::size_t Left() const { return bytes_.size() - pos_; }
    std::size_t Grid() const { return pos_; }

    // `count` must be at most 4, as a shift of 32 bits or more is undefined for `value`. When too
    // few bytes are left, neither `value` nor the position changes.
    bool Take(std::size_t count, uint32_t& value) {
        if (Left() < count)
            return false;
        value = 0;
        for (std::size_t k = 0; k < count; ++k)
            value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes_[pos_ + k])) << (8 * k);
        pos_ += count;
        return true;
    }

    bool TakeBytes(std::size_t count, std::vector<unsigned char>& out) {
        // Tested before the assign, so a false size cannot cause an allocation larger than the
        // input.
        if (Left() < count)
            return false;
        const auto* first = reinterpret_cast<const unsigned char*>(bytes_.data() + pos_);
        out.assign(first, first + count);
        pos_ += count;
        return true;
    }

  private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// Reads one tag's id, size, payload and child count, refusing anything the
// remaining bytes cannot hold.
bool ReadTagHead(ByteReader& in, Tag& tag, uint32_t& childCount) {
    uint32_t id = 0;
    uint32_t size = 0;
    if (!in.Take(2, id) || !in.Take(4, size))
        return false;
    // The size is signed in the format: FF FF FF FF reads as -1 and is refused.
    const auto signedSize = static_cast<int32_t>(size);
    if (signedSize < 0 || static_cast<std::size_t>(signedSize) > in.Left())
        return false;
    tag.id = static_cast<int16_t>(static_cast<uint16_t>(id));
    // This fills the payload without moving writePos, so an Append to a freshly decoded tag starts
    // overwriting at byte 0.
    if (!in.TakeBytes(static_cast<std::size_t>(signedSize), tag.data))
        return false;
    if (!in.Take(kCountBytes, childCount))
        return false;
    // Dividing avoids the overflow that multiplying the count could bring. With 25 bytes left, 25
    // / 10 allows 2 children and a count of 3 is refused.
    return childCount <= in.Left() / kSmallestTag;
}

}  // namespace

void Tag::Append(const void* bytes, std::size_t count) {
    // `bytes` may be null here, as with an empty string_view, and memcpy must not be given a null
    // pointer even for no bytes.
    if (count == 0)
        return;
    // A negative writePos counts as 0. Bytes already at the position are overwritten, and a gap
    // past the end is filled with zeros: writePos 6 in a 4-byte payload leaves bytes 4 and 5 zero.
    const std::size_t start = static_cast<std::size_t>(std::max<int32_t>(writePos, 0));
    const std::size_t need = start + count;
    if (need > data.size())
        data.resize(need);
    std::memcpy(data.data() + start, bytes, count);
    writePos = static_cast<int32_t>(need);
}

std::size_t Tag::Extract(void* out, std::size_t count) {
    if (readPos < 0 || static_cast<std::size_t>(readPos) >= data.size())
        return 0;
    // With readPos 3 in a 5-byte payload, asking for 4 bytes copies 2 and moves readPos to 5.
    const std::size_t taken = std::min(count, data.size() - static_cast<std::size_t>(readPos));
    std::memcpy(out, data.data() + readPos, taken);
    readPos += static_cast<int32_t>(taken);
    return taken;
}

void Tag::AddChild(const Tag& child) {
    children.push_back(child);
}

bool Tag::TakeFirstChild(Tag& out) {
    if (children.empty())
        return false;
    // The child goes through a local, so `out` may even be this tag itself: assigning to it then
    // replaces the list the child came from. The erase shifts all later siblings, so its cost
    // grows with their number.
    Tag first = std::move(children.front());
    children.erase(children.begin());
    out = std::move(first);
    return true;
}

void Tag::Clear() {
    data.clear();
    // clear() alone keeps the capacity; this asks for the memory back.
    data.shrink_to_fit();
    children.clear();
    readPos = 0;
    writePos = 0;
}

std::string Tag::Encode() const {
    std::string out;
    EncodeInto(*this, out);
    return out;
}

void Tag::WriteTo(std::ostream& out) const {
    const std::string bytes = Encode();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool Tag::ReadFrom(std::istream& in) {
    return ReadFrom(ReadAllBytes(in));
}

bool Tag::ReadFrom(std::string_view bytes, std::size_t* used) {
    ByteReader in(bytes);
    // The tree is built aside and moved into this tag only once it is complete, so any early
    // return leaves the tag unchanged.
    Tag root;

    // Children are filled depth first with an explicit stack of the open tags, so a
    // deep file cannot exhaust the call stack. A tag's children vector only grows
    // while none of its children is open, which keeps the pointers below valid.
    struct OpenTag {
        Tag* tag;
        uint32_t childrenLeft;
    };
    std::vector<OpenTag> open;
    open.reserve(kMaxDepth);

    uint32_t count = 0;
    if (!ReadTagHead(in, root, count))
        return false;
    open.push_back({&root, count});
    while (!open.empty()) {
        // The tag has all its children; popping it lets its parent go on with the next sibling.
        if (open.back().childrenLeft == 0) {
            open.pop_back();
            continue;
        }
        // Counted down before the child is pushed, while back() is still the parent. That is why
        // the reserve below adds 1: for three children, 2 are left and 3 are reserved.
        --open.back().childrenLeft;
        // The stack size is the level of the parent, so with 16 tags open a child would be at
        // level 17.
        if (open.size() >= static_cast<std::size_t>(kMaxDepth))
            return false;
        std::vector<Tag>& siblings = open.back().tag->children;
        // The count was checked against the bytes left, so reserving it whole is
        // bounded, and spares a file of many small tags the slack of doubling.
        if (siblings.empty())
            siblings.reserve(open.back().childrenLeft + 1);
        Tag& child = siblings.emplace_back();
        if (!ReadTagHead(in, child, count))
            return false;
        open.push_back({&child, count});
    }

    if (used != nullptr)
        *used = in.Grid();
    *this = std::move(root);
    return true;
}

// Recurses to check the children but stores only this tag's own views, so `bytes` must outlive the
// view.
bool TagView::Parse(std::string_view bytes, std::size_t* used, int level) {
    if (level < 1 || level > Tag::kMaxDepth)
        return false;
    ByteReader in(bytes);
    uint32_t rawId = 0;
    uint32_t size = 0;
    uint32_t count = 0;
    if (!in.Take(2, rawId) || !in.Take(4, size))
        return false;
    const auto signedSize = static_cast<int32_t>(size);
    if (signedSize < 0 || static_cast<std::size_t>(signedSize) > in.Left())
        return false;
    const std::string_view payloadBytes = bytes.substr(in.Grid(), size);
    // The size test above keeps this within `bytes`, so the substr calls cannot throw. With 3
    // payload bytes the payload ends at 9 and the children start at 13.
    const std::size_t payloadEnd = in.Grid() + size;
    ByteReader afterPayload(bytes.substr(payloadEnd));
    if (!afterPayload.Take(kCountBytes, count) || count > afterPayload.Left() / kSmallestTag)
        return false;
    const std::size_t childrenStart = payloadEnd + kCountBytes;
    // Each child is checked whole (the recursion is at most kMaxDepth deep).
    std::size_t pos = childrenStart;
    for (uint32_t k = 0; k < count; ++k) {
        if (level >= Tag::kMaxDepth)
            return false;
        TagView child;
        std::size_t childLength = 0;
        if (!child.Parse(bytes.substr(pos), &childLength, level + 1))
            return false;
        pos += childLength;
    }
    // The fields are set only after every child has passed, so a refused parse leaves the view as
    // it was.
    id = static_cast<int16_t>(static_cast<uint16_t>(rawId));
    payload = payloadBytes;
    childCount_ = count;
    // Cut exactly after the last child. ForEachChild parses these bytes again, with level_ + 1, to
    // find where each child ends.
    children_ = bytes.substr(childrenStart, pos - childrenStart);
    level_ = level;
    if (used != nullptr)
        *used = pos;
    return true;
}

// Copies the payload, so the result does not depend on the viewed bytes, and its readPos is 0,
// ready for GetInt32 and GetCard.
Tag TagView::PayloadTag() const {
    Tag tag(id);
    tag.data.assign(payload.begin(), payload.end());
    return tag;
}

// "ab" becomes 61 62 00. A zero byte inside `text` is stored too, but TagText stops there.
Tag MakeTextTag(int16_t id, std::string_view text) {
    Tag tag(id);
    tag.Append(text.data(), text.size());
    const char zero = 0;
    tag.Append(&zero, 1);
    return tag;
}

std::string TagText(const Tag& tag) {
    const auto end = std::find(tag.data.begin(), tag.data.end(), 0);
    return std::string(tag.data.begin(), end);
}

// Goes through unsigned, where the shifts are well defined for negative values: -2 is written as
// FE FF FF FF.
void PutInt32(Tag& tag, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(bits & 0xFF), static_cast<unsigned char>((bits >> 8) & 0xFF),
        static_cast<unsigned char>((bits >> 16) & 0xFF), static_cast<unsigned char>(bits >> 24)};
    tag.Append(bytes, sizeof bytes);
}

bool GetInt32(Tag& tag, int32_t& value) {
    // Start from the value's own bytes so that a short payload changes only the
    // bytes it has, as Extract does, on any host.
    auto bits = static_cast<uint32_t>(value);
    unsigned char bytes[4] = {
        static_cast<unsigned char>(bits & 0xFF), static_cast<unsigned char>((bits >> 8) & 0xFF),
        static_cast<unsigned char>((bits >> 16) & 0xFF), static_cast<unsigned char>(bits >> 24)};
    // If `value` was 0x11223344 and only 01 02 are left, the result is 0x11220201 and false; those
    // two bytes are consumed all the same.
    const std::size_t got = tag.Extract(bytes, sizeof bytes);
    bits = 0;
    for (int k = 0; k < 4; ++k)
        bits |= static_cast<uint32_t>(bytes[k]) << (8 * k);
    value = static_cast<int32_t>(bits);
    return got == sizeof bytes;
}

void PutCard(Tag& tag, const Card& card) {
    PutInt32(tag, card.number);
    const unsigned char upright = card.upright ? 1 : 0;
    tag.Append(&upright, 1);
}

// Both fields are tried before the results are combined, so `card` may be partly changed when this
// returns false. Any nonzero byte counts as upright.
bool GetCard(Tag& tag, Card& card) {
    const bool haveNumber = GetInt32(tag, card.number);
    unsigned char upright = card.upright ? 1 : 0;
    const bool haveUpright = tag.Extract(&upright, 1) == 1;
    card.upright = upright != 0;
    return haveNumber && haveUpright;
}
