// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/card_names.h"
#include "data/card_values.h"
#include "data/persons.h"
#include "data/summary_rules.h"
#include "io/search_folders.h"

// Where each dictionary was looked for and where it was found. A file found
// nowhere leaves its dictionary empty; callers tell the user about it.
struct DictionarySearch {
    std::vector<std::filesystem::path> folders;  // in the order they were searched
    std::vector<std::filesystem::path> found;    // the files read
    std::vector<std::string> missing;            // file names found in no folder

    bool Complete() const { return missing.empty(); }
    // A Russian message (UTF-8) naming the missing files and the folders searched;
    // empty when nothing is missing.
    std::string MissingMessage() const;
};

// The dictionaries the program reads once at start and never changes.
struct Dictionaries {
    CardValues values;     // Values.dat
    Persons persons;       // Persons.dat
    CardNames names;       // Names.dat
    SummaryRules summary;  // Summary.dat
    // Tells these dictionaries from others: a fortune's number tells the same
    // fortune, with the same summaries, only with the same files. A 64-bit
    // FNV-1a hash of the four files' bytes, in the order above, each file a
    // presence mark, its length and its bytes; a file not read contributes
    // only a mark of its own.
    uint64_t fingerprint = 0;

    // Reads Values.dat, Persons.dat, Names.dat and Summary.dat from `folder`, in
    // that order. A file that cannot be read gives an empty dictionary.
    static Dictionaries ReadFrom(const std::filesystem::path& folder);

    // Reads Values.dat, Persons.dat, Names.dat and Summary.dat, in that order,
    // each from the first of `folders` that holds it, and tells in `search`
    // what was found.
    static Dictionaries Find(const std::vector<std::filesystem::path>& folders,
                             DictionarySearch& search);
};

// The fingerprint as a person compares it: 16 lowercase hexadecimal digits.
std::string FingerprintText(uint64_t fingerprint);

// The fingerprint of the four dictionary files' contents, Values.dat,
// Persons.dat, Names.dat and Summary.dat in that order; nullptr for a file that
// was not read.
uint64_t DictionaryFingerprint(const std::string* values, const std::string* persons,
                               const std::string* names, const std::string* summary);
