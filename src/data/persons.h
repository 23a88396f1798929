#pragma once

#include <istream>
#include <string>
#include <vector>

#include "core/card.h"

// A querent entry: how the menus name it and the card that stands for the person.
struct TPerson {
    std::string displayName;
    TCard card;

    friend bool operator==(const TPerson&, const TPerson&) = default;
};

// The querent list of Persons.dat, in file order.
class TPersons : public std::vector<TPerson> {
public:
    TPersons() = default;
    explicit TPersons(const std::string& fileName);
    explicit TPersons(std::istream& in);

private:
    void Read(std::istream& in);
};
