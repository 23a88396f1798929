/*
 * Turns the outcome of looking for the journal module into a Store the caller owns. When the
 * module loads, its entry makes the store; otherwise a plain Store carries the reason as its
 * problem text, so callers handle failure through the same interface.
 */
#include "journal/module.h"

#include <string>

#include "io/modules.h"

namespace fs = std::filesystem;

namespace journal {

std::unique_ptr<Store> LoadJournal(const std::vector<fs::path>& folders) {
    const ModuleEntry found =
        LoadModuleEntry(folders, ZORAVIN_JOURNAL_MODULE_FILE, ZORAVIN_JOURNAL_ENTRY);
    const std::string cannot = "Не удалось открыть дневник: ";
    switch (found.outcome) {
        // The cast takes its type from the declaration in module.h, so the call follows that
        // signature. The new object goes straight into the unique_ptr, and Store's virtual
        // destructor lets it be deleted through the base.
        case ModuleEntry::Outcome::Loaded:
            return std::unique_ptr<Store>(
                reinterpret_cast<decltype(&zoravin_journal_new_v1)>(found.entry)());
        case ModuleEntry::Outcome::NotLoadable:
            return std::make_unique<Store>(cannot + "не загружается модуль " + found.path.string() +
                                           " (" + found.reason + ").");
        case ModuleEntry::Outcome::NoEntry:
            return std::make_unique<Store>(cannot + "модуль " + found.path.string() +
                                           " — от другой версии Зоравина.");
        // Leaves the switch for the message below, which also lists the folders when there are
        // any.
        case ModuleEntry::Outcome::NotFound:
            break;
    }
    std::string problem = cannot + "не найден модуль " ZORAVIN_JOURNAL_MODULE_FILE;
    if (!folders.empty())
        problem += " (искали в " + FoldersText(folders) + ")";
    return std::make_unique<Store>(problem + ".");
}

}  // namespace journal
