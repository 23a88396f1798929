// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "core/card.h"
#include "data/entry_list.h"

// A querent entry: how the menus name it and the card that stands for the person.
struct Person {
    std::string displayName;
    Card card;

    friend bool operator==(const Person&, const Person&) = default;
};

// The querent list of Persons.dat, in file order.
class Persons : public EntryList<Person> {
  public:
    Persons() = default;
    // A list made by hand, as a file would give it.
    explicit Persons(std::vector<Person> persons) : EntryList(std::move(persons)) {}
    explicit Persons(const std::string& fileName);
    explicit Persons(std::istream& in);

    // The person's name in a fortune's caption, which the program makes as the
    // display name of the querent's entry, a blank and the name: what follows
    // the display name of the first entry for `querent` that begins the
    // caption so (a later entry for the same card when the first does not).
    // Empty when no entry does.
    std::string NameInCaption(std::string_view caption, const Card& querent) const;

  private:
    void Read(std::istream& in);
};
