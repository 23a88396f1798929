// SPDX-License-Identifier: GPL-3.0-or-later
// zoravin-dictconv SOURCE TARGET: converts a UTF-8 text file to Windows-1251,
// refusing any character the code page lacks, so that no dictionary ships a "?".
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "core/cp1251.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: zoravin-dictconv SOURCE TARGET\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "zoravin-dictconv: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::string utf8{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string converted = cp1251::FromUtf8(utf8);
    if (cp1251::ToUtf8(converted) != utf8) {
        std::cerr << "zoravin-dictconv: " << argv[1]
                  << " holds characters outside Windows-1251 or malformed UTF-8\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << converted;
    out.close();
    if (!out) {
        std::cerr << "zoravin-dictconv: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
