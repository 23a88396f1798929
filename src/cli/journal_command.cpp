/*
 * Carries out the journal subcommands: it checks the arguments, opens the journal at its default
 * path, and lists, prints, exports or copies what is kept there. RunJournalCommand picks the
 * handler by the first word, and the handler's exit status becomes the command's. Show and Export
 * turn a record back into a Fortune through KeptFortune, then hand it to the callbacks in
 * JournalCommandTools, so the output code stays with the caller. RecordInJournal works the other
 * way, adding a fortune just told. Messages go to standard error and results to standard output.
 */
#include "cli/journal_command.h"

#include <charconv>
#include <ctime>
#include <iostream>
#include <optional>

#include "cli/exit_status.h"
#include "core/cp1251.h"
#include "core/random.h"
#include "files/fortune_files.h"
#include "files/safe_write.h"
#include "journal/journal.h"

namespace fs = std::filesystem;

namespace {

// Returns the status so that a handler can end with `return Usage(...)`. The reason is printed as
// given, so callers pass words typed by the user through terminalSafe first.
int Usage(const std::string& reason) {
    std::cerr << "zoravin-cli: " << reason
              << "\nИспользование:\n"
                 "  zoravin-cli journal list [--name ТЕКСТ] [--querent НОМЕР]\n"
                 "  zoravin-cli journal show ID\n"
                 "  zoravin-cli journal export ID ВЫХОД\n"
                 "  zoravin-cli journal backup ФАЙЛ\n"
                 "Справка: zoravin-cli --help\n";
    return kExitUsage;
}

// Takes the whole text or nothing: "12" gives 12, while "12x" stops before the end, "0" and "-3"
// are not positive, and a number too large for int64_t sets the error. All of these give nullopt.
std::optional<int64_t> ParseId(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value <= 0)
        return std::nullopt;
    return value;
}

// Local time with its offset, as ISO 8601 writes it: 2026-03-08T14:05:09+03:00.
std::string IsoTime(int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    char text[40];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    std::string iso(text, length);
    // strftime writes the offset without a colon, so one goes before the last two digits:
    // "2026-03-08T14:05:09+0300" has 24 characters, and inserting at 22 gives "+03:00". The size
    // check keeps the subtraction from wrapping on an empty text.
    if (iso.size() >= 5)
        iso.insert(iso.size() - 2, ":");
    return iso;
}

// The querent entry's menu name for a card, or the card's number when no entry has it.
std::string QuerentName(int32_t card, const Persons& persons) {
    for (const Person& person : persons)
        if (person.card.number == card)
            return cp1251::ToUtf8(person.displayName);
    return std::to_string(card);
}

// A problem is printed even when the journal did open, so a message here does not by itself mean
// failure; callers go by the result.
bool OpenJournal(journal::Journal& journal) {
    const bool opened = journal.Open(journal::DefaultPath());
    if (!journal.Problem().empty())
        std::cerr << "zoravin-cli: " << journal.Problem() << '\n';
    return opened;
}

// For a command on one kept fortune: its ID from `idText`, and the journal
// opened. Anything but kExitOk is the status the command ends with.
int OpenEntry(const std::string& idText, journal::Journal& journal, std::optional<int64_t>& id) {
    // The ID is checked before the journal is opened, so a mistyped one ends with the usage status
    // without touching the journal.
    id = ParseId(idText);
    if (!id)
        return Usage("ID должен быть номером записи, который выводит «zoravin-cli journal list»");
    return OpenJournal(journal) ? kExitOk : kExitFailed;
}

// The kept fortune read back as a layout file would be, its name as recorded.
bool KeptFortune(journal::Journal& journal, int64_t id, Fortune& fortune) {
    const auto entry = journal.Get(id);
    const auto bytes = journal.LayoutBytes(id);
    // An empty Problem() here means that the reading went well and there is simply no such record;
    // otherwise the journal's own reason is printed.
    if (!entry || !bytes) {
        std::cerr << "zoravin-cli: "
                  << (journal.Problem().empty() ? "в дневнике нет гадания " + std::to_string(id)
                                                : journal.Problem())
                  << '\n';
        return false;
    }
    Random random;
    fortune = Fortune::Prepared(random);
    if (ReadLayoutBytes(*bytes, fortune) != OpenResult::Ok) {
        std::cerr << "zoravin-cli: гадание " << id << " в дневнике повреждено\n";
        return false;
    }
    // Set after the layout is read, so that the record's name and number win over whatever reading
    // left in these fields. The fortune holds its name in Windows-1251, the journal in UTF-8.
    fortune.querentName = cp1251::FromUtf8(entry->name);
    fortune.number = entry->number;
    return true;
}

int List(const std::vector<std::string>& args, const Dictionaries& dictionaries,
         const JournalCommandTools& tools) {
    journal::Filter filter;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Both options take a value, so a word in the last place is either an option lacking one
        // or a stray. Refusing it here also keeps `args[++i]` below within bounds.
        if (i + 1 == args.size())
            return Usage(args[i] == "--name" || args[i] == "--querent"
                             ? "параметру " + args[i] + " нужно значение"
                             : "лишний параметр " + tools.terminalSafe(args[i]));
        if (args[i] == "--name") {
            filter.name = args[++i];
        } else if (args[i] == "--querent") {
            // The value is a row of the `persons` listing, counted from 0, not a card number; the
            // filter wants the card number, looked up once the row is known to exist.
            std::size_t index = 0;
            const std::string& given = args[++i];
            const auto [stop, error] =
                std::from_chars(given.data(), given.data() + given.size(), index);
            if (given.empty() || error != std::errc() || stop != given.data() + given.size() ||
                index >= dictionaries.persons.size())
                return Usage("НОМЕР должен быть одним из тех, что выводит «zoravin-cli persons»");
            filter.querent = dictionaries.persons[index].card.number;
        } else {
            return Usage("неизвестный параметр " + tools.terminalSafe(args[i]));
        }
    }
    journal::Journal journal;
    if (!OpenJournal(journal))
        return kExitFailed;
    // A page at a time, so that a long journal never sits in memory whole.
    constexpr int64_t kPage = 500;
    for (int64_t offset = 0;; offset += kPage) {
        const auto entries =
            journal.List(filter, journal::SortColumn::ToldAt, false, offset, kPage);
        for (const journal::Entry& entry : entries) {
            const std::string_view mark = journal::MarkText(entry.mark);
            // Absent numbers and marks become "-", so that each row has the same six columns.
            // terminalSafe writes a tab inside a name as \x09, which keeps it from splitting a
            // column.
            std::cout << entry.id << '\t' << IsoTime(entry.toldAt) << '\t'
                      << (entry.number ? std::to_string(*entry.number) : "-") << '\t'
                      << tools.terminalSafe(QuerentName(entry.querent, dictionaries.persons))
                      << '\t' << tools.terminalSafe(entry.name) << '\t'
                      << (mark.empty() ? "-" : mark) << '\n';
        }
        // A page that is not full is the last: 1200 records come as 500, 500 and 200. With exactly
        // 1000, a third, empty page ends the loop.
        if (static_cast<int64_t>(entries.size()) < kPage)
            break;
    }
    // Only a journal that can no longer be read fails the listing; rows printed before that stay
    // printed.
    if (!journal.Problem().empty() && !journal.CanRead()) {
        std::cerr << "zoravin-cli: " << journal.Problem() << '\n';
        return kExitFailed;
    }
    return kExitOk;
}

int Show(const std::vector<std::string>& args, const Dictionaries& dictionaries,
         const JournalCommandTools& tools) {
    if (args.size() != 1)
        return Usage("команде journal show нужен один ID");
    journal::Journal journal;
    std::optional<int64_t> id;
    if (const int status = OpenEntry(args[0], journal, id); status != kExitOk)
        return status;
    Fortune fortune;
    if (!KeptFortune(journal, *id, fortune))
        return kExitFailed;
    // Read again for the mark and the note, which KeptFortune does not pass on.
    const auto entry = journal.Get(*id);
    const int status = tools.print(fortune, dictionaries);
    if (status != kExitOk || !entry)
        return status;
    const std::string_view mark = journal::MarkText(entry->mark);
    std::cout << "\nОтметка: " << (mark.empty() ? "-" : mark) << '\n';
    std::cout << "Заметка:\n" << tools.terminalSafe(entry->note) << '\n';
    // Flushed before the stream is tested, since a write error may show only when buffered text
    // leaves the program.
    std::cout.flush();
    return std::cout ? kExitOk : kExitFailed;
}

int Export(const std::vector<std::string>& args, const Dictionaries& dictionaries,
           const JournalCommandTools& tools) {
    if (args.size() != 2)
        return Usage("команде journal export нужны ID и файл ВЫХОД");
    journal::Journal journal;
    std::optional<int64_t> id;
    if (const int status = OpenEntry(args[0], journal, id); status != kExitOk)
        return status;
    const fs::path output = args[1];
    const auto kind = OutputKindOf(output);
    // Must stay ahead of `tools.write`, whose implementation works the kind out again from the
    // path and relies on there being one.
    if (!kind)
        return tools.unknownOutput(output);
    // The bytes skip KeptFortune, so they are neither parsed nor written anew, and the record's
    // name and number are not applied to them.
    if (*kind == OutputKind::LayoutFile) {
        // The very bytes kept: the file as it was when the fortune was told.
        const auto bytes = journal.LayoutBytes(*id);
        if (!bytes) {
            std::cerr << "zoravin-cli: в дневнике нет гадания " << *id << '\n';
            return kExitFailed;
        }
        const WriteStatus status = WriteFileReplacing(output, *bytes);
        if (status)
            return kExitOk;
        std::cerr << "zoravin-cli: не удалось записать " << status.path.string() << ": "
                  << status.Reason() << '\n';
        return kExitFailed;
    }
    Fortune fortune;
    if (!KeptFortune(journal, *id, fortune))
        return kExitFailed;
    // The number tells the fortune again only with the dictionaries it was told
    // with: those the journal recorded, when it knows them.
    uint64_t fingerprint = dictionaries.fingerprint;
    // Sixteen hexadecimal digits fill 64 bits exactly, so a full-length text cannot overflow:
    // "00000000000000ff" gives 255. A text of another length, or with any other character, leaves
    // the fingerprint of the dictionaries now loaded.
    if (const auto entry = journal.Get(*id); entry && entry->fingerprint.size() == 16) {
        uint64_t recorded = 0;
        const char* end = entry->fingerprint.data() + entry->fingerprint.size();
        const auto [stop, error] = std::from_chars(entry->fingerprint.data(), end, recorded, 16);
        if (error == std::errc() && stop == end)
            fingerprint = recorded;
    }
    return tools.write(output, fortune, dictionaries, fingerprint);
}

// Copies the journal as a whole, so it needs neither the dictionaries nor the caller's tools.
int Backup(const std::vector<std::string>& args) {
    if (args.size() != 1)
        return Usage("команде journal backup нужен один ФАЙЛ");
    journal::Journal journal;
    if (!OpenJournal(journal))
        return kExitFailed;
    if (journal.Backup(args[0]))
        return kExitOk;
    std::cerr << "zoravin-cli: " << journal.Problem() << '\n';
    return kExitFailed;
}

}  // namespace

int RunJournalCommand(const std::vector<std::string>& args, const Dictionaries& dictionaries,
                      const JournalCommandTools& tools) {
    if (args.empty())
        return Usage("команде journal нужна одна из команд list, show, export, backup");
    // Drops the subcommand's name, so handlers count only their own arguments; the check for empty
    // `args` above makes `begin() + 1` valid.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "list")
        return List(rest, dictionaries, tools);
    if (args[0] == "show")
        return Show(rest, dictionaries, tools);
    if (args[0] == "export")
        return Export(rest, dictionaries, tools);
    if (args[0] == "backup")
        return Backup(rest);
    return Usage("неизвестная команда journal " + tools.terminalSafe(args[0]));
}

// The three steps run in order and stop at the first that fails, so nothing is added to a journal
// that did not open or cannot be written. The time recorded is that of this call, and a false
// result makes `new` end with kExitFailed even when its output file was written.
bool RecordInJournal(const Fortune& fortune, const Dictionaries& dictionaries) {
    journal::Journal journal;
    if (!journal.Open(journal::DefaultPath()) || !journal.CanWrite() ||
        !journal.Add(fortune, dictionaries.fingerprint, static_cast<int64_t>(std::time(nullptr)))) {
        std::cerr << "zoravin-cli: гадание не записано в дневник: " << journal.Problem() << '\n';
        return false;
    }
    return true;
}
