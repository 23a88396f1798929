#include "data/card_values.h"

#include "data/data_file.h"

TCardValues::TCardValues(const std::string& fileName) {
    std::istringstream in = OpenDataFile(fileName);
    Read(in);
}

TCardValues::TCardValues(std::istream& in) { Read(in); }

void TCardValues::Read(std::istream& in) {
    for (std::string line = ReadDataLine(in); !line.empty(); line = ReadDataLine(in)) {
        if (line[0] == ';') continue;
        emplace_back(line);
    }
}
