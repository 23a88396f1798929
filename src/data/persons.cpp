// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/persons.h"

#include "data/data_file.h"
#include "data/designation.h"

// Loads the querent list from lines of the form name=designation and later uses it to take a
// person's name out of a caption. Both reading constructors fill the entries through Read, whose
// file order decides which entry NameInCaption tries first.
Persons::Persons(const std::string& fileName) {
    std::istringstream in = OpenDataFile(fileName);
    Read(in);
}

Persons::Persons(std::istream& in) {
    Read(in);
}

std::string Persons::NameInCaption(std::string_view caption, const Card& querent) const {
    for (const Person& person : *this) {
        if (person.card.number != querent.number)
            continue;
        // The added blank keeps a display name from matching the mere beginning of a longer word.
        const std::string prefix = person.displayName + ' ';
        if (caption.starts_with(prefix))
            return std::string(caption.substr(prefix.size()));
    }
    return {};
}

void Persons::Read(std::istream& in) {
    // An empty line ends the list, even if more lines follow.
    for (std::string line = ReadDataLine(in); !line.empty(); line = ReadDataLine(in)) {
        const Split entry = SplitAtFirst(line, '=');
        entries_.push_back(Person{entry.before, DesignationCard(CardDesignation(entry.after))});
    }
}
