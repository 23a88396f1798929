// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/pdf_module.h"

#include <array>
#include <iostream>
#include <string>
#include <vector>

#include "files/layout_file.h"
#include "io/modules.h"
#include "io/search_folders.h"
#include "print/pdf_module_api.h"

namespace fs = std::filesystem;

namespace {

// Returns the module's write function, or null once the reason has been printed, so the caller
// adds no message of its own. No pointer is kept here: each call searches the folders again.
zoravin_pdf_write_fn LoadModule() {
    const std::vector<fs::path> folders = ModuleFolders(ExecutableFolder(nullptr));
    // Loaded for good: Qt does not expect to be unloaded before the process ends.
    const ModuleEntry found = LoadModuleEntry(folders, ZORAVIN_PDF_MODULE_FILE, ZORAVIN_PDF_ENTRY);
    switch (found.outcome) {
        case ModuleEntry::Outcome::Loaded:
            // The entry comes back untyped; the cast holds only while the module's function has
            // exactly the signature of zoravin_pdf_write_fn.
            return reinterpret_cast<zoravin_pdf_write_fn>(found.entry);
        case ModuleEntry::Outcome::NotLoadable:
            std::cerr << "zoravin-cli: не удалось загрузить модуль PDF " << found.path.string()
                      << ": " << found.reason << "\n"
                      << "zoravin-cli: для записи PDF нужны библиотеки Qt 6 (пакет libqt6gui6); "
                         "файлам .crd, .rtf и .html они не нужны\n";
            return nullptr;
        case ModuleEntry::Outcome::NoEntry:
            std::cerr << "zoravin-cli: модуль PDF " << found.path.string()
                      << " — от другой версии zoravin-cli\n";
            return nullptr;
        // Leaves the switch for the message below, which names the searched folders if there are
        // any.
        case ModuleEntry::Outcome::NotFound:
            break;
    }
    std::cerr << "zoravin-cli: для записи PDF нужен модуль zoravin-pdf, а он не установлен";
    if (!folders.empty())
        std::cerr << " (искали в " << FoldersText(folders) << ")";
    std::cerr << "\n";
    return nullptr;
}

}  // namespace

// Every path that returns false must print first: the command-line caller takes false to mean the
// user has been told, and stays silent.
bool WritePdfExport(const fs::path& path, const Fortune& fortune, uint64_t dictionaries,
                    const FortuneSummary& summary) {
    const zoravin_pdf_write_fn write = LoadModule();
    if (write == nullptr)
        return false;
    const std::string layout = LayoutFileBytes(fortune);
    std::array<char, 1024> error{};
    // Borrowed pointers in a fixed order, the three times and then the whole; they stay valid
    // because summary outlives the call. A default summary gives four empty strings, not nulls.
    const char* const summaries[] = {summary.times[0].c_str(), summary.times[1].c_str(),
                                     summary.times[2].c_str(), summary.whole.c_str()};
    // The flag before the number keeps a fortune numbered 0 (1, 0) apart from one without a number
    // (0, 0).
    const int result = write(layout.data(), layout.size(), fortune.querentName.c_str(),
                             fortune.number ? 1 : 0, fortune.number.value_or(0), dictionaries,
                             summaries, path.c_str(), error.data(), error.size());
    if (result == ZORAVIN_PDF_OK)
        return true;
    // The buffer starts zeroed, so error prints as an empty string if the module leaves it
    // untouched.
    if (result == ZORAVIN_PDF_WRITE_FAILED)
        std::cerr << "zoravin-cli: не удалось записать " << path.string() << ": " << error.data()
                  << "\n";
    else
        std::cerr << "zoravin-cli: не удалось составить документ PDF: " << error.data() << "\n";
    return false;
}
