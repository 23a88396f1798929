// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/stored_form.h"

#include <zlib.h>

#include "core/cp1251.h"
#include "core/random.h"
#include "files/layout_file.h"

namespace journal {

// Turns a fortune and its layout file into the forms the journal stores, and back. Layout bytes go
// through Deflate and Inflate; DeriveFromLayout reads them into a Fortune and takes the packed
// cards and the search texts from it. EntryChecksum then hashes the entry's fields with those
// cards and the inflated bytes, so the packing order and the hashing order are both part of the
// stored data.
std::string Deflate(std::string_view bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string deflated(size, '\0');
    // The buffer has the worst-case size from compressBound, so it cannot prove too small; what is
    // left to fail is zlib's own memory. On success `size` holds the length really written.
    if (compress2(reinterpret_cast<Bytef*>(deflated.data()), &size,
                  reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw std::bad_alloc();
    deflated.resize(size);
    return deflated;
}

std::optional<std::string> Inflate(std::string_view deflated, int64_t size) {
    // Checked before the buffer is allocated: a negative size would become a huge unsigned one,
    // and a large one is capped at the layout file limit.
    if (size < 0 || static_cast<uint64_t>(size) > kMaxLayoutFileBytes)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    uLongf got = static_cast<uLongf>(size);
    // A zero-length buffer is still given a valid address.
    Bytef none = 0;
    Bytef* out = size > 0 ? reinterpret_cast<Bytef*>(bytes.data()) : &none;
    // Bytes that inflate to more than `size` make uncompress fail; those that inflate to less are
    // caught by comparing `got`.
    if (uncompress(out, &got, reinterpret_cast<const Bytef*>(deflated.data()),
                   static_cast<uLong>(deflated.size())) != Z_OK ||
        got != static_cast<uLongf>(size))
        return std::nullopt;
    return bytes;
}

std::string PackedCards(const Fortune& fortune) {
    std::string packed;
    for (std::size_t t = 0; t < kTimes.size(); ++t)
        for (const PositionInfo& info : kPositions)
            for (const Card& card : fortune.LayoutFor(kTimes[t]).Grid(info.position).cards) {
                if (!IsPlayingCard(card.number))
                    continue;
                // Time index 2 and position 3 give 2 × 5 + 3 = 13. The loops fix the order of the
                // pairs, which matters because the checksum covers these bytes.
                packed += static_cast<char>(t * 5 + static_cast<std::size_t>(info.position));
                packed += static_cast<char>(card.number);
            }
    return packed;
}

std::string SearchTexts(const Fortune& fortune) {
    std::string texts;
    for (Time time : kTimes) {
        const Layout& layout = fortune.LayoutFor(time);
        for (const PositionInfo& info : kPositions) {
            texts += cp1251::ToUtf8(layout.interpret.text[static_cast<std::size_t>(info.position)]);
            // The line break keeps the last word of one text from joining the first of the next.
            texts += '\n';
        }
    }
    return FoldForSearch(texts);
}

std::optional<Derived> DeriveFromLayout(std::string_view layoutBytes) {
    Random random(0);
    Fortune fortune = Fortune::Prepared(random);
    // Cards and texts are taken only after the whole read reports Ok, so a partly filled fortune
    // yields nothing.
    if (ReadLayoutBytes(layoutBytes, fortune) != OpenResult::Ok)
        return std::nullopt;
    return Derived{PackedCards(fortune), SearchTexts(fortune)};
}

namespace {

// 64-bit FNV-1a over length-prefixed fields, so that no two entries hash
// alike by moving bytes from one field to the next.
class Hash {
  public:
    // Feeds eight bytes, lowest first, by shifting the unsigned value, so the result does not
    // depend on the machine's byte order.
    void Add(int64_t value) {
        for (int i = 0; i < 8; ++i)
            Byte(static_cast<unsigned char>(static_cast<uint64_t>(value) >> (8 * i)));
    }
    // With the length first, "ab" then "c" hashes as 2, ab, 1, c, while "a" then "bc" hashes as 1,
    // a, 2, bc.
    void Add(std::string_view bytes) {
        Add(static_cast<int64_t>(bytes.size()));
        for (char c : bytes)
            Byte(static_cast<unsigned char>(c));
    }
    int64_t Value() const { return static_cast<int64_t>(state_); }

  private:
    void Byte(unsigned char byte) {
        state_ ^= byte;
        // The product wraps modulo 2^64, which is defined for unsigned arithmetic.
        state_ *= 0x100000001b3ull;
    }
    uint64_t state_ = 0xcbf29ce484222325ull;
};

}  // namespace

int64_t EntryChecksum(const Entry& entry, std::string_view cards, std::string_view layoutBytes) {
    // Adding, dropping or reordering a field changes the result for entries already stored, and
    // StoredEntry::Sound would then refuse them. The entry's id is not hashed.
    Hash hash;
    hash.Add(entry.toldAt);
    hash.Add(entry.querent);
    hash.Add(entry.name);
    hash.Add(entry.caption);
    // A present number is an unsigned 32-bit value, so it is never negative and cannot be mistaken
    // for the -1 of an absent one.
    hash.Add(entry.number ? static_cast<int64_t>(*entry.number) : -1);
    hash.Add(entry.fingerprint);
    hash.Add(entry.note);
    hash.Add(static_cast<int64_t>(entry.mark));
    hash.Add(static_cast<int64_t>(entry.kind));
    hash.Add(cards);
    hash.Add(layoutBytes);
    return hash.Value();
}

}  // namespace journal
