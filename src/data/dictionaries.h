#pragma once

#include <filesystem>

#include "data/card_names.h"
#include "data/card_values.h"
#include "data/persons.h"

// The three dictionaries the program reads once at start and never changes.
struct TDictionaries {
    TCardValues values;  // Values.dat
    TPersons persons;    // Persons.dat
    TCardNames names;    // Names.dat

    // Reads Values.dat, Persons.dat and Names.dat from `folder`, in that order.
    // A file that cannot be read gives an empty dictionary.
    static TDictionaries ReadFrom(const std::filesystem::path& folder);
};
