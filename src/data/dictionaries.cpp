#include "data/dictionaries.h"

#include "data/data_file.h"
#include "io/bounded_file.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <system_error>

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

// The bytes of a dictionary file for its fingerprint, or nothing when it cannot
// be read, within the same bounds as the readers keep.
std::optional<std::string> FileBytes(const fs::path& path) {
    if (path.empty())
        return std::nullopt;
    std::string bytes;
    if (!ReadWholeFile(path, kMaxDataFileBytes, bytes))
        return std::nullopt;
    return bytes;
}

uint64_t FingerprintOf(const std::array<fs::path, 4>& files) {
    std::array<std::optional<std::string>, 4> bytes;
    for (std::size_t i = 0; i < files.size(); ++i)
        bytes[i] = FileBytes(files[i]);
    const auto pointer = [](const std::optional<std::string>& b) { return b ? &*b : nullptr; };
    return DictionaryFingerprint(pointer(bytes[0]), pointer(bytes[1]), pointer(bytes[2]),
                                 pointer(bytes[3]));
}

}  // namespace

uint64_t DictionaryFingerprint(const std::string* values, const std::string* persons,
                               const std::string* names, const std::string* summary) {
    Fnv1a64 hash;
    for (const std::string* file : {values, persons, names, summary}) {
        if (file == nullptr) {
            hash.Add(std::string_view("\0", 1));
            continue;
        }
        hash.Add(std::string_view("\1", 1));
        hash.AddNumber(file->size());
        hash.Add(*file);
    }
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
    Dictionaries dictionaries;
    dictionaries.values = CardValues((folder / kValuesFile).string());
    dictionaries.persons = Persons((folder / kPersonsFile).string());
    dictionaries.names = CardNames((folder / kNamesFile).string());
    dictionaries.summary = SummaryRules((folder / kSummaryFile).string());
    dictionaries.fingerprint = FingerprintOf(
        {folder / kValuesFile, folder / kPersonsFile, folder / kNamesFile, folder / kSummaryFile});
    return dictionaries;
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
    Dictionaries dictionaries;
    const fs::path values = locate(kValuesFile);
    if (!values.empty())
        dictionaries.values = CardValues(values.string());
    const fs::path persons = locate(kPersonsFile);
    if (!persons.empty())
        dictionaries.persons = Persons(persons.string());
    const fs::path names = locate(kNamesFile);
    if (!names.empty())
        dictionaries.names = CardNames(names.string());
    const fs::path summary = locate(kSummaryFile);
    if (!summary.empty())
        dictionaries.summary = SummaryRules(summary.string());
    dictionaries.fingerprint = FingerprintOf({values, persons, names, summary});
    return dictionaries;
}
