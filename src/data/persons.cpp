#include "data/persons.h"

#include "data/data_file.h"
#include "data/designation.h"

TPersons::TPersons(const std::string& fileName) {
    std::istringstream in = OpenDataFile(fileName);
    Read(in);
}

TPersons::TPersons(std::istream& in) {
    Read(in);
}

std::string TPersons::NameInCaption(std::string_view caption, const TCard& querent) const {
    for (const TPerson& person : *this) {
        if (person.card.number != querent.number)
            continue;
        const std::string prefix = person.displayName + ' ';
        if (caption.starts_with(prefix))
            return std::string(caption.substr(prefix.size()));
    }
    return {};
}

void TPersons::Read(std::istream& in) {
    for (std::string line = ReadDataLine(in); !line.empty(); line = ReadDataLine(in)) {
        const TSplit entry = SplitAtFirst(line, '=');
        push_back(TPerson{entry.before, DesignationCard(TCardDesignation(entry.after))});
    }
}
