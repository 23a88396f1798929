#include "data/dictionaries.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "data/data_file.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kValuesFile = "Values.dat";
constexpr const char* kPersonsFile = "Persons.dat";
constexpr const char* kNamesFile = "Names.dat";

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// A folder named twice (the build tree's bin/ is also the working directory of
// a program started there) is searched once, where it first comes.
void AddFolder(std::vector<fs::path>& folders, const fs::path& folder) {
    if (folder.empty())
        return;
    std::error_code error;
    const fs::path normal = fs::weakly_canonical(folder, error);
    const fs::path& added = error ? folder : normal;
    for (const fs::path& known : folders)
        if (known == added)
            return;
    folders.push_back(added);
}

// The first folder that holds `name` as a regular file, or an empty path.
fs::path FindFile(const std::vector<fs::path>& folders, const char* name) {
    for (const fs::path& folder : folders) {
        std::error_code error;
        const fs::path candidate = folder / name;
        if (fs::is_regular_file(candidate, error))
            return candidate;
    }
    return {};
}

constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;

// Folds a dictionary file's bytes, as they lie on disk, into the fingerprint;
// a file that cannot be read adds nothing, as it adds no entries.
void FoldFile(uint64_t& hash, const fs::path& path) {
    BoundedFile file;
    std::string bytes;
    if (file.Open(path, kMaxDataFileBytes) != ReadResult::Ok ||
        file.ReadRest(bytes) != ReadResult::Ok)
        return;
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= kFnvPrime;
    }
}

}  // namespace

std::string FingerprintText(uint64_t fingerprint) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, fingerprint >>= 4)
        text[static_cast<std::size_t>(i)] = kHex[fingerprint & 15];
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

std::vector<fs::path> DataSearchFolders(const fs::path& programFolder) {
    std::vector<fs::path> folders;
    std::error_code error;
    AddFolder(folders, fs::current_path(error));

    const std::string dataHome = EnvironmentValue("XDG_DATA_HOME");
    const std::string home = EnvironmentValue("HOME");
    // A relative XDG_DATA_HOME is not a folder anyone meant: it is passed over.
    if (!dataHome.empty() && fs::path(dataHome).is_absolute())
        AddFolder(folders, fs::path(dataHome) / "zoravin");
    else if (!home.empty())
        AddFolder(folders, fs::path(home) / ".local" / "share" / "zoravin");

    const std::string dataDir = EnvironmentValue("ZORAVIN_DATA_DIR");
    if (!dataDir.empty()) {
        AddFolder(folders, fs::path(dataDir));
    } else if (!programFolder.empty()) {
        AddFolder(folders, programFolder / ".." / "share" / "zoravin");
        AddFolder(folders, programFolder);
    }
    return folders;
}

fs::path ExecutableFolder(const char* argv0) {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error && self.is_absolute())
        return self.parent_path();
    // Without /proc, argv[0] tells only when it names a path, not a bare
    // command found on PATH.
    if (argv0 != nullptr && std::string_view(argv0).find('/') != std::string_view::npos) {
        const fs::path program = fs::weakly_canonical(fs::absolute(argv0, error), error);
        if (!error)
            return program.parent_path();
    }
    return {};
}

Dictionaries Dictionaries::ReadFrom(const fs::path& folder) {
    Dictionaries dictionaries;
    dictionaries.values = CardValues((folder / kValuesFile).string());
    dictionaries.persons = Persons((folder / kPersonsFile).string());
    dictionaries.names = CardNames((folder / kNamesFile).string());
    dictionaries.fingerprint = kFnvOffset;
    for (const char* name : {kValuesFile, kPersonsFile, kNamesFile})
        FoldFile(dictionaries.fingerprint, folder / name);
    return dictionaries;
}

Dictionaries Dictionaries::Find(const std::vector<fs::path>& folders, DictionarySearch& search) {
    search = DictionarySearch{};
    search.folders = folders;
    // Each file is read from where it was found; a missing one gives an empty
    // dictionary, as reading an absent file always has.
    auto locate = [&](const char* name) {
        fs::path path = FindFile(folders, name);
        if (path.empty())
            search.missing.emplace_back(name);
        else
            search.found.push_back(path);
        return path;
    };
    Dictionaries dictionaries;
    dictionaries.fingerprint = kFnvOffset;
    if (const fs::path path = locate(kValuesFile); !path.empty()) {
        dictionaries.values = CardValues(path.string());
        FoldFile(dictionaries.fingerprint, path);
    }
    if (const fs::path path = locate(kPersonsFile); !path.empty()) {
        dictionaries.persons = Persons(path.string());
        FoldFile(dictionaries.fingerprint, path);
    }
    if (const fs::path path = locate(kNamesFile); !path.empty()) {
        dictionaries.names = CardNames(path.string());
        FoldFile(dictionaries.fingerprint, path);
    }
    return dictionaries;
}
