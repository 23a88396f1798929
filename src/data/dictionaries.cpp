// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/dictionaries.h"

#include "data/data_file.h"

#include <algorithm>
#include <array>
#include <optional>
#include <sstream>
#include <string_view>

namespace fs = std::filesystem;

namespace {

constexpr const char* kValuesFile = "Values.dat";
constexpr const char* kPersonsFile = "Persons.dat";
constexpr const char* kNamesFile = "Names.dat";
constexpr const char* kSummaryFile = "Summary.dat";

// A 64-bit FNV-1a hash, fed piece by piece.
class Fnv1a64 {
  public:
    void Add(std::string_view bytes) {
        for (char ch : bytes) {
            hash_ ^= static_cast<unsigned char>(ch);
            hash_ *= 0x100000001b3ull;
        }
    }
    void AddNumber(uint64_t value) {
        // Little-endian, whatever the machine: the hash must not depend on it.
        std::array<char, 8> bytes{};
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        Add(std::string_view(bytes.data(), bytes.size()));
    }
    uint64_t Value() const { return hash_; }

  private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

// Adds one dictionary file to a fingerprint: a presence mark, then, for a file
// that was read, its length and bytes.
void AddToFingerprint(Fnv1a64& hash, const std::string* file) {
    if (file == nullptr) {
        hash.Add(std::string_view("\0", 1));
        return;
    }
    hash.Add(std::string_view("\1", 1));
    hash.AddNumber(file->size());
    hash.Add(*file);
}

// Reads each file once, for its dictionary and for the fingerprint, one file at
// a time so that only one file's bytes are held at once. An empty path or a
// file that cannot be read gives an empty dictionary.
Dictionaries ReadFiles(const fs::path& values, const fs::path& persons, const fs::path& names,
                       const fs::path& summary) {
    Dictionaries dictionaries;
    Fnv1a64 fingerprint;
    const auto read = [&fingerprint]<typename Dictionary>(const fs::path& path,
                                                          Dictionary& dictionary) {
        std::optional<std::string> raw;
        if (!path.empty())
            raw = ReadDataFileBytes(path.string());
        AddToFingerprint(fingerprint, raw ? &*raw : nullptr);
        if (!raw)
            return;
        std::istringstream in = DataFileStream(path.string(), *raw);
        raw.reset();
        dictionary = Dictionary(in);
    };
    read(values, dictionaries.values);
    read(persons, dictionaries.persons);
    read(names, dictionaries.names);
    read(summary, dictionaries.summary);
    dictionaries.fingerprint = fingerprint.Value();
    return dictionaries;
}

}  // namespace

uint64_t DictionaryFingerprint(const std::string* values, const std::string* persons,
                               const std::string* names, const std::string* summary) {
    Fnv1a64 hash;
    for (const std::string* file : {values, persons, names, summary})
        AddToFingerprint(hash, file);
    return hash.Value();
}

std::string FingerprintText(uint64_t fingerprint) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string text(16, '0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[text.size() - 1 - i] = kHex[(fingerprint >> (4 * i)) & 0xF];
    return text;
}

std::string DictionarySearch::MissingMessage() const {
    if (missing.empty())
        return {};
    std::string text = missing.size() == 1 ? "Не найден словарь " : "Не найдены словари ";
    for (std::size_t i = 0; i < missing.size(); ++i) {
        if (i > 0)
            text += i + 1 == missing.size() ? " и " : ", ";
        text += missing[i];
    }
    text += ". Без ";
    text += missing.size() == 1 ? "него" : "них";
    text += " толкования будут неполными. Просмотренные папки:";
    for (const fs::path& folder : folders)
        text += "\n  " + folder.string();
    return text;
}

Dictionaries Dictionaries::ReadFrom(const fs::path& folder) {
    return ReadFiles(folder / kValuesFile, folder / kPersonsFile, folder / kNamesFile,
                     folder / kSummaryFile);
}

Dictionaries Dictionaries::Find(const std::vector<fs::path>& folders, DictionarySearch& search) {
    search = DictionarySearch{};
    search.folders = folders;
    // Each file is read from where it was found; a missing one gives an empty
    // dictionary, as reading an absent file always has.
    auto locate = [&](const char* name) {
        fs::path path = FindInFolders(folders, name);
        if (path.empty())
            search.missing.emplace_back(name);
        else
            search.found.push_back(path);
        return path;
    };
    const fs::path values = locate(kValuesFile);
    const fs::path persons = locate(kPersonsFile);
    const fs::path names = locate(kNamesFile);
    const fs::path summary = locate(kSummaryFile);
    return ReadFiles(values, persons, names, summary);
}
