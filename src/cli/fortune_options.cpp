// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/fortune_options.h"

#include <charconv>
#include <ctime>
#include <iostream>
#include <system_error>

#include "core/cp1251.h"

// Turns option strings into checked values for the commands. The number options rest on
// ParseNumber, which takes plain decimal digits filling the whole string: empty text, a sign,
// blanks, trailing characters and overflow give no value. The name helpers work on different
// encodings, IsBlankName on Windows-1251 and WarnOfUnkeptCharacters on the UTF-8 original.
std::optional<unsigned long long> ParseNumber(const std::string& text, unsigned long long limit) {
    unsigned long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value > limit)
        return std::nullopt;
    return value;
}

std::optional<std::size_t> QuerentIndex(const std::string& text, const Persons& persons) {
    const auto index = ParseNumber(text, ~0ull);
    if (!index || *index >= persons.size())
        return std::nullopt;
    return static_cast<std::size_t>(*index);
}

bool IsBlankName(const std::string& name) {
    // An empty name counts as blank too, since the search finds nothing in it.
    return name.find_first_not_of(" \t\xA0") == std::string::npos;
}

void WarnOfUnkeptCharacters(const std::string& utf8Name) {
    const auto unkept = cp1251::Unkept(utf8Name);
    if (unkept.empty())
        return;
    std::string list;
    for (const std::string& character : unkept)
        list += (list.empty() ? "«" : ", «") + character + "»";
    std::cerr << "zoravin-cli: символы " << list
              << " не сохранятся в файле расклада и будут заменены знаком «?»\n";
}

std::optional<uint32_t> ParseSeed(const std::string& text) {
    const auto seed = ParseNumber(text, 0xFFFFFFFFull);
    if (!seed)
        return std::nullopt;
    return static_cast<uint32_t>(*seed);
}

std::optional<uint32_t> SeedOption(const CommandLine& line, std::string& error) {
    if (!line.seed)
        return std::nullopt;
    // An absent seed and a refused one both return nothing, so the caller tells them apart by
    // whether `error` was set.
    const auto seed = ParseSeed(*line.seed);
    if (!seed)
        error = kSeedOutOfRange;
    return seed;
}

Random SeededRandom(std::optional<uint32_t> seed) {
    return Random(seed ? *seed : static_cast<uint32_t>(std::time(nullptr)));
}
