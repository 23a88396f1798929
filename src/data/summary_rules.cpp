// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/summary_rules.h"

#include <array>

#include "data/data_file.h"

namespace {

// Turns the lines of the summary dictionary into rules and looks their texts up by key. Read
// passes each key through CanonicalKey, which checks it against the syntax of its topic and gives
// an empty string for a key it does not accept; such lines are dropped. TextsOf then compares keys
// as plain text, so a lookup must use the same canonical spelling.
bool IsSuitLetter(std::string_view s) {
    return s == "t" || s == "b" || s == "c" || s == "p";
}

bool IsSuitOrNone(std::string_view s) {
    return IsSuitLetter(s) || s == "-";
}

// A rank as the other dictionaries write it, in its shortest form.
std::string RankText(std::string_view s) {
    if (s == "j" || s == "q" || s == "k")
        return std::string(s);
    // A leading zero is refused, so "07" cannot become a second spelling of "7". Two characters at
    // most also keep value below 100, so it cannot overflow.
    if (s.empty() || s.size() > 2 || s[0] == '0')
        return {};
    int value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return {};
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 10 ? std::string(s) : std::string();
}

constexpr std::array<std::string_view, 6> kPlaces = {"heart",       "past",       "near_past",
                                                     "near_future", "far_future", "absent"};

}  // namespace

SummaryRules::SummaryRules(const std::string& fileName) {
    std::istringstream in = OpenDataFile(fileName);
    Read(in);
}

SummaryRules::SummaryRules(std::istream& in) {
    Read(in);
}

void SummaryRules::Read(std::istream& in) {
    for (std::string line = ReadDataLine(in); !line.empty(); line = ReadDataLine(in)) {
        // The loop condition has already ruled out an empty line, so line[0] exists.
        if (line[0] == ';')
            continue;
        const Split entry = SplitAtFirst(line, '=');
        // A line without '=' or with no text after it is skipped, and reading goes on with the
        // next.
        if (entry.position == std::string::npos || entry.after.empty())
            continue;
        std::string key = CanonicalKey(entry.before);
        if (!key.empty())
            entries_.push_back(SummaryRule{std::move(key), entry.after});
    }
}

// The views point into the stored rules, so they must not outlive this object or a change to its
// entries. Repeated keys are all kept, each giving one text; an unknown key gives an empty list.
std::vector<std::string_view> SummaryRules::TextsOf(std::string_view key) const {
    std::vector<std::string_view> texts;
    for (const SummaryRule& rule : *this)
        if (rule.key == key)
            texts.push_back(rule.text);
    return texts;
}

std::string SummaryRules::CanonicalKey(std::string_view key) {
    // Blanks around the key are a writer's slip, not a new key.
    while (!key.empty() && (key.front() == ' ' || key.front() == '\t'))
        key.remove_prefix(1);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t'))
        key.remove_suffix(1);
    // Only the first colon ends the topic; "group:3:7:p" leaves "3:7:p" in rest for the group
    // branch to split further.
    const std::size_t colon = key.find(':');
    if (colon == std::string_view::npos)
        return {};
    const std::string_view topic = key.substr(0, colon);
    const std::string_view rest = key.substr(colon + 1);
    const auto oneOf = [&](std::initializer_list<std::string_view> words) {
        for (std::string_view word : words)
            if (rest == word)
                return std::string(key);
        return std::string();
    };
    if ((topic == "suit" || topic == "was.suit" || topic == "heart" || topic == "was.heart" ||
         topic == "end") &&
        IsSuitOrNone(rest))
        return std::string(key);
    if (topic == "partner" || topic == "was.partner" || topic == "place" || topic == "was.place") {
        for (std::string_view place : kPlaces)
            if (rest == place)
                return std::string(key);
        return {};
    }
    if (topic == "path")
        return oneOf({"closer", "away", "steady", "passing", "never"});
    if (topic == "way")
        return oneOf({"heart", "near", "far", "absent"});
    if (topic == "join")
        return oneOf({"and", "but", "while"});
    if (topic == "trend") {
        if (rest == "-")
            return std::string(key);
        // The length is tested first, so rest[1] is read only when it exists: "t+" passes, "t" and
        // "t+-" do not.
        if (rest.size() == 2 && IsSuitLetter(rest.substr(0, 1)) &&
            (rest[1] == '+' || rest[1] == '-'))
            return std::string(key);
        return {};
    }
    if (topic == "group") {
        // Three characters are the least that hold a count, a colon and a rank, as in "3:7".
        if (rest.size() < 3 || rest[0] < '2' || rest[0] > '4' || rest[1] != ':')
            return {};
        // A three may name the suit it lacks: "group:3:7:p", three sevens
        // without the seven of spades.
        std::string_view rankAndSuit = rest.substr(2);
        std::string lacking;
        // For "3:7:p" rankAndSuit starts as "7:p" and is cut to "7", with "p" in lacking. An empty
        // suit, as in "3:7:", fails IsSuitLetter, so the key is refused.
        if (const std::size_t colon = rankAndSuit.find(':'); colon != std::string_view::npos) {
            lacking = std::string(rankAndSuit.substr(colon + 1));
            rankAndSuit = rankAndSuit.substr(0, colon);
            if (rest[0] != '3' || !IsSuitLetter(lacking))
                return {};
            // With its colon put back, lacking can be appended below whether it is ":p" or empty.
            lacking.insert(0, 1, ':');
        }
        const std::string rank = RankText(rankAndSuit);
        return rank.empty() ? std::string()
                            : "group:" + std::string(1, rest[0]) + ":" + rank + lacking;
    }
    return {};
}
