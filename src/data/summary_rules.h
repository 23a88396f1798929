#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "data/entry_list.h"

// The sentences of Summary.dat, from which a layout's «Итог» and the whole
// fortune's «Итог гадания» are put together. Each line is `key=template`; the
// key says when the sentence fits (see res/dict/Summary.txt), the template is
// one or more whole sentences with {female} and [male] blocks and the card
// names $P (the querent's partner) and $Q (the querent) with a form digit.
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

    // The canonical form of a key, or an empty text when it is not one:
    //   suit:X           X the suit that rules the layout (t, b, c, p) or - for none
    //   group:N:R        N cards of rank R in the layout (N 2..4; R 1..10, j, q, k)
    //   partner:P        where the partner card lies: heart, past, near_past,
    //                    near_future, far_future, or absent
    //   heart:X          the suit most of the heart's cards have, or - for none
    //   trend:XD         suit X grows (D +) or recedes (D -) from the past to the future
    //   trend:-          no suit grows or recedes
    //   end:X            the suit that rules the future, or - for none
    static std::string CanonicalKey(std::string_view key);

  private:
    void Read(std::istream& in);
};
