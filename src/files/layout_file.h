// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/cp1251.h"
#include "core/fortune.h"
#include "core/laying.h"
#include "files/safe_write.h"
#include "files/tag.h"
#include "io/bounded_file.h"

// Layout files (*.crd): one tag tree whose root carries a signature and holds
// the window caption and the three layouts of a fortune, past, present, future.

// The two messages for a file that cannot be opened as a fortune (Windows-1251).
inline constexpr std::string_view kNotLayoutFileMessage = "Это не файл расклада"_cp;
inline constexpr std::string_view kDamagedLayoutFileMessage = "Файл расклада повреждён"_cp;
// The caption of a fortune whose file has no caption tag: the layout window's own.
inline constexpr std::string_view kDefaultCaption = "ChildForm";

// The root's payload: the signature text and its zero byte, 23 bytes.
inline constexpr std::string_view kLayoutSignature{"This is a zoravin file", 23};

// Tag ids of the file.
namespace tag_id {
inline constexpr int16_t kRoot = 5000;
inline constexpr int16_t kCaption = 1001;
inline constexpr int16_t kPastLayout = 2001;
inline constexpr int16_t kPresentLayout = 2002;
inline constexpr int16_t kFutureLayout = 2003;
// Children of a layout tag besides its positions, whose ids kPositions gives
// (the same ids name the texts inside the texts tag).
inline constexpr int16_t kDeck = 6;
inline constexpr int16_t kTexts = 8;
inline constexpr int16_t kQuerent = 5;
}  // namespace tag_id

// A layout file larger than this is refused before it is read: a fortune takes
// a few kilobytes, and even one with huge texts stays far below it.
inline constexpr std::uintmax_t kMaxLayoutFileBytes = 64u << 20;

// Opening a layout file ends as any bounded read does (io/bounded_file.h):
// WrongFormat for a file without the signature, Damaged for one whose
// signature is there but whose rest cannot be read whole.
using OpenResult = ReadResult;

// The short Windows-1251 text of a refusal (kNotLayoutFileMessage, for one),
// without the file's name; empty for Ok.
std::string_view OpenResultMessage(OpenResult result);

// What opening a layout file came to, with what the messages need.
struct OpenStatus : ReadStatus {
    // Places of the fortune opened whose number is no card of the pack. The
    // format allows any number, so such a file opens, but the user is told once.
    std::vector<ForeignCard> foreignCards;

    // The refusal as one UTF-8 sentence naming the file (and, where there is
    // one, the system's reason); empty for Ok.
    std::string Message() const;
    // For a file that opened with foreignCards: one UTF-8 sentence naming the
    // file and those places; empty otherwise.
    std::string Warning() const;
};

// ---- Saving and opening a whole fortune ----

// Writes the caption and the three layouts as a layout file. The texts are
// written as they stand (bring stale ones up to date first, so that a file
// always holds texts that belong to its cards), so reading the file back into
// a prepared fortune and writing it again gives the same bytes. The file is
// replaced only when it was written whole (see WriteFileReplacing).
WriteStatus SaveLayoutFile(const std::filesystem::path& path, const Fortune& fortune);
// The bytes SaveLayoutFile writes.
std::string LayoutFileBytes(const Fortune& fortune);

// Reads a layout file into a fortune prepared for it (Fortune::Prepared). On Ok
// every layout holds what the file gives for it (a tag the file lacks leaves the
// field as prepared), its texts are the ones stored and no position is marked
// changed, and the caption is the file's, or kDefaultCaption when it has none.
// The querent name is left as it was (Persons::NameInCaption finds it). On a
// refusal nothing is changed: the whole file is read and checked before
// anything is applied. An empty place (a fortune still being laid) is read as
// one, so laying goes on where it stopped. Only a regular file of at most
// kMaxLayoutFileBytes is read, and its signature before the rest, so a large
// foreign file is refused after a few bytes.
OpenStatus OpenLayoutFile(const std::filesystem::path& path, Fortune& fortune);
// The same from a stream (read to its end) or from the file's bytes.
OpenResult ReadLayoutFile(std::istream& in, Fortune& fortune);
OpenResult ReadLayoutBytes(std::string_view bytes, Fortune& fortune);

// ---- The tags of one layout ----

// The layout tag: deck, far_future, near_future, past, near_past, heart, texts, querent.
Tag MakeLayoutTag(const Layout& layout, int16_t id);
// Id 6: the card count as a 32-bit integer, then the cards in deck order.
Tag MakeDeckTag(const Deck& deck);
// cols and rows as 32-bit integers, then the places column by column.
Tag MakeGridTag(const CardGrid& rect, int16_t id);
// Id 8: text[5] as its payload and the texts 4, 0, 2, 1, 3 as children 4, 7, 1, 3, 2.
Tag MakeTextsTag(const LayoutTexts& interpret);

// The readers walk (and so consume) the tag's children. Each returns false for a
// damaged tag; the object may then be half filled and must be dropped.
// Unknown ids are skipped; a child given twice is applied twice, the later winning.
bool GetLayout(Tag& tag, Layout& layout);
// False when the count is missing, negative or larger than the cards the payload holds.
bool GetDeck(Tag& tag, Deck& deck);
// False when cols or rows is missing or cols x rows differs from the position's places.
// Each place that receives a card other than the one it held marks the position changed.
bool ReadGridTag(Tag& tag, CardGrid& rect);
// text[5] from the payload, the position texts from the children; never fails.
bool GetTexts(Tag& tag, LayoutTexts& interpret);
