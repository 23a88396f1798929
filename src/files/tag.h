// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/card.h"

// A node of the binary tag tree that layout files are made of: a 16-bit id, a
// payload of raw bytes and an ordered list of child tags, held by value.
//
// Encoding of one tag, every integer little-endian whatever the host:
//   id (int16) | size (int32) | size payload bytes | child count (uint32) | children
class Tag {
  public:
    // Trees read from a stream may nest at most this deep; the root is level 1.
    static constexpr int kMaxDepth = 16;

    std::vector<Tag> children;
    std::vector<unsigned char> data;  // exactly `size` bytes: the payload
    int32_t readPos = 0;              // next byte Extract copies
    int32_t writePos = 0;             // where Append writes next
    int16_t id = 0;

    Tag() = default;
    explicit Tag(int16_t tagId) : id(tagId) {}

    int32_t size() const { return static_cast<int32_t>(data.size()); }

    // Writes `count` bytes at writePos, growing the payload to fit, and moves writePos on.
    void Append(const void* bytes, std::size_t count);
    // Copies up to `count` bytes from readPos into `out` and returns how many it copied;
    // bytes of `out` beyond those are left as they were.
    std::size_t Extract(void* out, std::size_t count);
    // Adds a copy of `child` after the existing children.
    void AddChild(const Tag& child);
    // Moves the first child into `out` and returns true; false (and `out` untouched)
    // when there are no children.
    bool TakeFirstChild(Tag& out);
    // Drops the payload and the children; the id stays.
    void Clear();

    // Writes the tag and all its descendants. The stream's state tells whether it worked.
    void WriteTo(std::ostream& out) const;
    // The encoded bytes of the tag and its descendants.
    std::string Encode() const;

    // Reads one tree from the rest of the stream (bytes after the tree are ignored).
    // Returns false, leaving this tag as it was, when the bytes do not hold a whole
    // tree: they end inside a tag, a size is negative, a size or child count is
    // larger than the bytes left, or tags nest deeper than kMaxDepth. Memory use is
    // bounded by the number of bytes read, and the reading does not recurse.
    bool ReadFrom(std::istream& in);
    // The same from bytes in memory; `used` (when given) receives the tree's length.
    bool ReadFrom(std::string_view bytes, std::size_t* used = nullptr);
};

// A tag tree read in place: ids, payloads and children are views into the
// bytes, so walking a large file costs no memory beyond the file itself. It
// accepts exactly the trees Tag::ReadFrom accepts.
class TagView {
  public:
    int16_t id = 0;
    std::string_view payload;

    // Checks the whole tree at the start of `bytes` (bytes after it are ignored)
    // and views its root; `used` (when given) receives the tree's length. `level`
    // is the depth the root has in its file, 1 for the file's root.
    bool Parse(std::string_view bytes, std::size_t* used = nullptr, int level = 1);

    uint32_t ChildCount() const { return childCount_; }
    // Hands each child, in order, to `visit(TagView&)`; stops at the first one
    // it refuses (returns false) and returns false then.
    template <typename Visit>
    bool ForEachChild(Visit visit) const {
        std::string_view rest = children_;
        for (uint32_t k = 0; k < childCount_; ++k) {
            TagView child;
            std::size_t used = 0;
            if (!child.Parse(rest, &used, level_ + 1))
                return false;  // cannot happen for a view Parse accepted
            if (!visit(child))
                return false;
            rest.remove_prefix(used);
        }
        return true;
    }
    // A Tag with this payload and no children.
    Tag PayloadTag() const;

  private:
    uint32_t childCount_ = 0;
    std::string_view children_;  // the encoded children, from the first one on
    int level_ = 1;
};

// A tag whose payload is `text` followed by one zero byte.
Tag MakeTextTag(int16_t id, std::string_view text);
// The payload from its start up to the first zero byte (or all of it without one).
std::string TagText(const Tag& tag);

// 32-bit integers in a payload: 4 bytes little-endian, two's complement.
void PutInt32(Tag& tag, int32_t value);
// Extracts 4 bytes into `value`; returns false when fewer were left. As with
// Extract, the bytes that were not there keep their previous value in `value`.
bool GetInt32(Tag& tag, int32_t& value);

// A card is 5 bytes: its number as a 32-bit integer, then 1 for upright, 0 otherwise.
void PutCard(Tag& tag, const Card& card);
// Extracts a card; a field whose bytes are not there keeps its value. Returns
// false when the payload did not hold all 5 bytes.
bool GetCard(Tag& tag, Card& card);
