#pragma once

#include <istream>
#include <string>
#include <vector>

#include "data/comb_info.h"

// The card meanings of Values.dat, in file order.
class TCardValues : public std::vector<TCardCombInfo> {
public:
    TCardValues() = default;
    explicit TCardValues(const std::string& fileName);
    explicit TCardValues(std::istream& in);

private:
    void Read(std::istream& in);
};
