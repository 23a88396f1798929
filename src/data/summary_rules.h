// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "data/entry_list.h"

// The sentences of Summary.dat, from which a layout's «Итог» and the whole
// fortune's «Итог гадания» are put together. Each line is `key=template`; the
// key says when the sentence fits (see res/dict/Summary.txt), the template is
// one whole sentence with {female} and [male] blocks and marks for the cards
// and places spoken of (see interpret/summary.h).
//
// Keys are kept in a canonical form; a line with a key outside the syntax is
// passed over, so a newer file still reads in an older program.
struct SummaryRule {
    std::string key;
    std::string text;

    friend bool operator==(const SummaryRule&, const SummaryRule&) = default;
};

class SummaryRules : public EntryList<SummaryRule> {
  public:
    SummaryRules() = default;
    explicit SummaryRules(const std::string& fileName);
    explicit SummaryRules(std::istream& in);

    // The templates of `key`, in file order.
    std::vector<std::string_view> TextsOf(std::string_view key) const;

    // The canonical form of a key, or an empty text when it is not one. X is a
    // suit (t, b, c, p) or - for none; P a place: heart, past, near_past,
    // near_future, far_future, or absent. Keys starting "was." are said of the
    // past layout, in the past tense; the others of the present and the future.
    //   partner:P, was.partner:P  where the querent's partner lies
    //   suit:X, was.suit:X        the suit that leads the layout by two cards or more
    //   heart:X, was.heart:X      the suit most of the heart's cards have
    //   group:N:R                 N cards of rank R that stand out (N 2..4; R 1..10, j, q, k)
    //   group:3:R:X               three cards of rank R, the one of suit X not on the table
    //   place:P, was.place:P      the words that name a place inside a sentence
    //   path:W                    how the partner moves from the past to the future:
    //                             closer, away, steady, passing (seen only in the
    //                             present), never
    //   way:W                     how near the partner is, inside a path sentence:
    //                             heart, near, far, absent
    //   trend:XD                  suit X grows (D +) or fades (D -) towards the future
    //   trend:-                   no suit grows or fades
    //   end:X                     what the future's heart holds most
    //   join:W                    the word that joins two sentences: and, but, while
    static std::string CanonicalKey(std::string_view key);

  private:
    void Read(std::istream& in);
};
