#include "data/dictionaries.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kValuesFile = "Values.dat";
constexpr const char* kPersonsFile = "Persons.dat";
constexpr const char* kNamesFile = "Names.dat";
constexpr const char* kSummaryFile = "Summary.dat";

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

}  // namespace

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
    dictionaries.summary = SummaryRules((folder / kSummaryFile).string());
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
    if (const fs::path path = locate(kValuesFile); !path.empty())
        dictionaries.values = CardValues(path.string());
    if (const fs::path path = locate(kPersonsFile); !path.empty())
        dictionaries.persons = Persons(path.string());
    if (const fs::path path = locate(kNamesFile); !path.empty())
        dictionaries.names = CardNames(path.string());
    if (const fs::path path = locate(kSummaryFile); !path.empty())
        dictionaries.summary = SummaryRules(path.string());
    return dictionaries;
}
