// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/command_line.h"
#include "core/random.h"
#include "data/persons.h"

// The options that `new`, `lay` and `convert` read alike, with the words the
// tool refuses a wrong one in.

inline constexpr std::string_view kQuerentNotListed =
    "НОМЕР должен быть одним из тех, что выводит «zoravin-cli persons»";
inline constexpr std::string_view kNameBlank = "ИМЯ не должно быть пустым";
inline constexpr std::string_view kSeedOutOfRange =
    "--seed должно быть целым числом от 0 до 4294967295";

// A whole decimal number no larger than `limit`.
std::optional<unsigned long long> ParseNumber(const std::string& text, unsigned long long limit);

// The place in `persons` that --querent names; none for a number not listed.
std::optional<std::size_t> QuerentIndex(const std::string& text, const Persons& persons);

// Whether a name (Windows-1251) is only blanks: tabs and no-break spaces count.
bool IsBlankName(const std::string& name);

// Says on stderr which characters of a UTF-8 name a layout file cannot keep,
// before they are lost; nothing for a name the code page keeps whole.
void WarnOfUnkeptCharacters(const std::string& utf8Name);

// The number --seed gives, 0 to 4294967295.
std::optional<uint32_t> ParseSeed(const std::string& text);

// The seed of `line`, if it gives one; a --seed that is no such number sets
// `error` to kSeedOutOfRange.
std::optional<uint32_t> SeedOption(const CommandLine& line, std::string& error);

// The generator for one run, seeded by --seed or else by the clock; nothing
// may draw from it before the layouts, or a seed would not tell them again.
Random SeededRandom(std::optional<uint32_t> seed);
