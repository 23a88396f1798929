#include "journal/module.h"

#include <dlfcn.h>

#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace journal {

std::unique_ptr<Store> LoadJournal(const std::vector<fs::path>& folders) {
    for (const fs::path& folder : folders) {
        const fs::path module = folder / ZORAVIN_JOURNAL_MODULE_FILE;
        std::error_code error;
        if (!fs::is_regular_file(module, error))
            continue;
        // Never unloaded: the journal it makes lives as long as the program.
        void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* reason = dlerror();
            return std::make_unique<Store>(
                "Не удалось открыть дневник: не загружается модуль " + module.string() + " (" +
                (reason != nullptr ? reason : "неизвестная ошибка") + ").");
        }
        auto make = reinterpret_cast<decltype(&zoravin_journal_new_v1)>(
            dlsym(handle, ZORAVIN_JOURNAL_ENTRY));
        if (make == nullptr)
            return std::make_unique<Store>("Не удалось открыть дневник: модуль " + module.string() +
                                           " — от другой версии Зоравина.");
        return std::unique_ptr<Store>(make());
    }
    std::string problem =
        "Не удалось открыть дневник: не найден модуль " ZORAVIN_JOURNAL_MODULE_FILE;
    if (!folders.empty()) {
        problem += " (искали в";
        for (std::size_t i = 0; i < folders.size(); ++i)
            problem += (i == 0 ? " " : " и ") + folders[i].string();
        problem += ")";
    }
    return std::make_unique<Store>(problem + ".");
}

}  // namespace journal
