// SPDX-License-Identifier: GPL-3.0-or-later
// A journal file as found on disk, opened through the journal library, which
// then lists, shows and exports every entry. A file it declares damaged or
// foreign must be byte for byte what it was; once opened, reading must write
// nothing, so a file found damaged while being read is as it was after opening.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "fixture.h"
#include "journal/journal.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "zoravin-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return fs::path(pattern);
    }();
    return folder;
}

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "(none)";
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void Write(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        std::abort();
}

bool LeftAlone(journal::State state) {
    return state == journal::State::Damaged || state == journal::State::Foreign ||
           state == journal::State::NotDatabase;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path file = Folder() / "journal.sqlite";
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(file.string() + suffix, ignored);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    Write(file, input);

    journal::Journal journal;
    journal.Open(file);
    if (LeftAlone(journal.GetState())) {
        if (Bytes(file) != input)
            std::abort();
        return 0;
    }
    if (!journal.CanRead())
        return 0;
    const std::string opened = Bytes(file);

    std::optional<journal::PageKey> after;
    int pages = 0;
    do {
        journal::Page page = journal.ListPage({}, journal::SortColumn::ToldAt, false, after, 50);
        for (const journal::Entry& entry : page.entries) {
            journal::Kept kept;
            if (journal.Read(entry.id, kept) != journal::Lookup::Found)
                continue;
            // Shown and exported as the command-line tool does: read back as a
            // layout file, then written out again.
            Fortune fortune = PreparedFortune();
            if (ReadLayoutBytes(kept.layout, fortune) == OpenResult::Ok)
                (void)LayoutFileBytes(fortune);
        }
        after = std::move(page.next);
    } while (after && ++pages < 20);
    (void)journal.Collect({});
    journal::Filter byName;
    byName.name = "а";
    (void)journal.Collect(byName);
    journal::Filter search;
    search.search = "дорога";
    (void)journal.Count(search);

    if (LeftAlone(journal.GetState()) && Bytes(file) != opened)
        std::abort();
    return 0;
}
