// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How an entry is kept on disk: its layout file deflated, its cards packed for
// the statistics, its reading texts fed to the search index, and a checksum
// over everything it shows.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/fortune.h"
#include "journal/entry.h"

namespace journal {

// The layout file's bytes deflated (zlib), and back; nothing when the stored
// bytes do not inflate to exactly `size` bytes.
std::string Deflate(std::string_view bytes);
std::optional<std::string> Inflate(std::string_view deflated, int64_t size);

// The cards of a fortune, two bytes each: time × 5 + position, then the card
// number. Empty places and unknown cards are left out.
std::string PackedCards(const Fortune& fortune);

// The reading texts of all three times, UTF-8 and folded for searching.
std::string SearchTexts(const Fortune& fortune);

// What the search index holds for an entry, derived from its layout bytes;
// nothing when they do not read as a layout file.
struct Derived {
    std::string cards;  // PackedCards
    std::string texts;  // SearchTexts
};
std::optional<Derived> DeriveFromLayout(std::string_view layoutBytes);

// The checksum kept with an entry: everything it shows (its dates, names,
// caption, number, dictionaries, note, mark, kind), its packed cards and its
// layout file's bytes as inflated.
int64_t EntryChecksum(const Entry& entry, std::string_view cards, std::string_view layoutBytes);

}  // namespace journal
