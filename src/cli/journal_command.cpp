// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/journal_command.h"

#include <array>
#include <charconv>
#include <ctime>
#include <iostream>
#include <optional>

#include "cli/exit_status.h"
#include "core/cp1251.h"
#include "core/positions.h"
#include "core/random.h"
#include "files/fortune_files.h"
#include "files/safe_write.h"
#include "journal/journal.h"

namespace fs = std::filesystem;

namespace {

// Carries out the journal subcommands and records newly told fortunes. RunJournalCommand picks the
// subcommand by its first word and hands it the remaining arguments, whose count or options are
// checked before the journal is opened. Show and Export reach a kept fortune through OpenEntry and
// KeptFortune, while List and Stats share ReadFilter. Results go to standard output and messages
// to standard error, where the text of a journal failure comes from journal.Problem().
int Usage(const std::string& reason) {
    std::cerr << "zoravin-cli: " << reason
              << "\nИспользование:\n"
                 "  zoravin-cli journal list [--name ТЕКСТ] [--querent НОМЕР]\n"
                 "                          [--search СЛОВА] [--kind dealt|laid|both]\n"
                 "  zoravin-cli journal show ID\n"
                 "  zoravin-cli journal export ID ВЫХОД\n"
                 "  zoravin-cli journal stats [--name ТЕКСТ] [--kind dealt|laid|both]\n"
                 "  zoravin-cli journal check\n"
                 "  zoravin-cli journal backup ФАЙЛ\n"
                 "  zoravin-cli journal restore ФАЙЛ\n"
                 "Справка: zoravin-cli --help\n";
    return kExitUsage;
}

// A record ID is a whole positive decimal number. The type is signed, so from_chars reads "-5"
// without an error, and it is the `value <= 0` test that refuses it along with "0"; "12a" fails
// because parsing stops before the end.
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
    // strftime writes the offset without a colon, as +0300, so one goes in before the last two
    // digits to give +03:00. The length test keeps the subtraction from wrapping round when
    // strftime gave nothing.
    if (iso.size() >= 5)
        iso.insert(iso.size() - 2, ":");
    return iso;
}

// The querent entry's menu name for a card, or the card's number when no entry has it.
std::string QuerentName(int32_t card, const Persons& persons) {
    // Entries are matched by card number and not by their place in the list; when several share a
    // card, the first one gives the name.
    for (const Person& person : persons)
        if (person.card.number == card)
            return cp1251::ToUtf8(person.displayName);
    return std::to_string(card);
}

bool OpenJournal(journal::Journal& journal) {
    // Problem() can hold text even when opening succeeded, as a notice, so it is printed in both
    // cases and only the result of Open decides whether the command goes on.
    const bool opened = journal.Open(journal::DefaultPath());
    if (!journal.Problem().empty())
        std::cerr << "zoravin-cli: " << journal.Problem() << '\n';
    return opened;
}

// For a command on one kept fortune: its ID from `idText`, and the journal
// opened. Anything but kExitOk is the status the command ends with.
int OpenEntry(const std::string& idText, journal::Journal& journal, std::optional<int64_t>& id) {
    // The ID is parsed before the journal is opened, so a mistyped one is a usage error and leaves
    // the journal untouched. On kExitOk `id` is sure to hold a value, which is why the callers
    // dereference it without a test.
    id = ParseId(idText);
    if (!id)
        return Usage("ID должен быть номером записи, который выводит «zoravin-cli journal list»");
    return OpenJournal(journal) ? kExitOk : kExitFailed;
}

// The kept fortune, checked against its checksum; false, with a message on
// standard error, when it is missing or damaged.
bool ReadKept(journal::Journal& journal, int64_t id, journal::Kept& kept) {
    // A missing record is an ordinary answer and gets its own message here. Damaged and Failed
    // leave the switch together, because for both the journal's own Problem() is what gets
    // printed.
    switch (journal.Read(id, kept)) {
        case journal::Lookup::Found:
            return true;
        case journal::Lookup::Missing:
            std::cerr << "zoravin-cli: в дневнике нет гадания " << id << '\n';
            return false;
        case journal::Lookup::Damaged:
        case journal::Lookup::Failed:
            break;
    }
    std::cerr << "zoravin-cli: " << journal.Problem() << '\n';
    return false;
}

// The kept fortune read back as a layout file would be, its name as recorded.
// A layout that does not read is refused here, so that no command hands on a
// file the program would refuse.
bool KeptFortune(journal::Journal& journal, int64_t id, Fortune& fortune, journal::Kept& kept) {
    if (!ReadKept(journal, id, kept))
        return false;
    Random random;
    fortune = Fortune::Prepared(random);
    // ReadKept has already vouched for the record's checksum; this checks the other half, that the
    // bytes parse as a layout. They are read into a prepared fortune, and the caller must not use
    // `fortune` when the result is false.
    if (ReadLayoutBytes(kept.layout, fortune) != OpenResult::Ok) {
        std::cerr << "zoravin-cli: гадание " << id << " в дневнике " << journal.Path().string()
                  << " повреждено: записанный расклад не читается\n";
        return false;
    }
    // The entry holds the name in UTF-8, while a Fortune carries it in Windows-1251, so it is
    // converted on the way in.
    fortune.querentName = cp1251::FromUtf8(kept.entry.name);
    fortune.number = kept.entry.number;
    return true;
}

// Reads the options every listing shares; the status to end with, or kExitOk.
int ReadFilter(const std::vector<std::string>& args, const Dictionaries& dictionaries,
               const JournalCommandTools& tools, bool listing, journal::Filter& filter) {
    // Options come in pairs, a name and its value, and the loop takes both in one round. An option
    // given twice simply overwrites the filter field, so the last one wins.
    for (std::size_t i = 0; i < args.size(); ++i) {
        // `listing` is true for List and false for Stats, so journal stats refuses --querent and
        // --search as unknown options.
        const bool known = args[i] == "--name" || args[i] == "--kind" ||
                           (listing && (args[i] == "--querent" || args[i] == "--search"));
        if (!known)
            return Usage(
                (args[i].rfind("--", 0) == 0 ? "неизвестный параметр " : "лишний параметр ") +
                tools.terminalSafe(args[i]));
        if (i + 1 == args.size())
            return Usage("параметру " + args[i] + " нужно значение");
        // This moves `i` on to the value, so from here the option's name is args[i - 1]. With
        // "--name Анна --kind laid", the first round reads items 0 and 1 and the loop goes on at
        // 2. The value is taken as it stands, even if it begins with two dashes.
        const std::string& given = args[++i];
        if (args[i - 1] == "--name") {
            filter.name = given;
        } else if (args[i - 1] == "--search") {
            filter.search = given;
        } else if (args[i - 1] == "--kind") {
            if (given == "dealt")
                filter.kinds = journal::Kinds::Dealt;
            else if (given == "laid")
                filter.kinds = journal::Kinds::Laid;
            else if (given == "both")
                filter.kinds = journal::Kinds::Both;
            else
                return Usage("--kind бывает dealt (по номеру), laid (свои карты) или both");
        } else {
            // Only --querent can reach this branch, as the other three names are handled above and
            // unknown ones were refused. The number must be a place in the persons list, from 0 to
            // one less than its size.
            std::size_t index = 0;
            const auto [stop, error] =
                std::from_chars(given.data(), given.data() + given.size(), index);
            if (given.empty() || error != std::errc() || stop != given.data() + given.size() ||
                index >= dictionaries.persons.size())
                return Usage("НОМЕР должен быть одним из тех, что выводит «zoravin-cli persons»");
            // The filter wants the querent's card number, not the place in the list that the user
            // typed.
            filter.querent = dictionaries.persons[index].card.number;
        }
    }
    return kExitOk;
}

int List(const std::vector<std::string>& args, const Dictionaries& dictionaries,
         const JournalCommandTools& tools) {
    journal::Filter filter;
    if (const int status = ReadFilter(args, dictionaries, tools, true, filter); status != kExitOk)
        return status;
    journal::Journal journal;
    if (!OpenJournal(journal))
        return kExitFailed;
    // A page at a time, each read on from where the last ended, so that a long
    // journal never sits in memory whole and no page rereads the ones before.
    constexpr int64_t kPage = 500;
    std::optional<journal::PageKey> after;
    // The first round runs with no key and so starts at the beginning; each page then supplies the
    // key for the next, and a page without one ends the loop. Testing std::cout stops the reading
    // early once the output can no longer be written.
    do {
        journal::Page page =
            journal.ListPage(filter, journal::SortColumn::ToldAt, false, after, kPage);
        for (const journal::Entry& entry : page.entries) {
            const std::string_view mark = journal::MarkText(entry.mark);
            // Each row has seven tab-separated columns. A missing number, an empty mark and a
            // fortune that was not laid by hand are shown as "-", so that no column is ever left
            // empty for these and the others keep their places.
            std::cout << entry.id << '\t' << IsoTime(entry.toldAt) << '\t'
                      << (entry.number ? std::to_string(*entry.number) : "-") << '\t'
                      << tools.terminalSafe(QuerentName(entry.querent, dictionaries.persons))
                      << '\t' << tools.terminalSafe(entry.name) << '\t'
                      << (mark.empty() ? "-" : mark) << '\t'
                      << (entry.kind == journal::Kind::Laid ? "свои карты" : "-") << '\n';
        }
        after = std::move(page.next);
    } while (after && std::cout);
    // ListPage returns a page and no status, so a read that failed midway would look like the end
    // of the list. This test tells the two apart; rows already printed stay printed.
    if (!journal.CanRead()) {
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
    journal::Kept kept;
    if (!KeptFortune(journal, *id, fortune, kept))
        return kExitFailed;
    // The fortune itself comes first, and if printing it fails, its status is passed on and the
    // mark and note are left out.
    const int status = tools.print(fortune, dictionaries);
    if (status != kExitOk)
        return status;
    const std::string_view mark = journal::MarkText(kept.entry.mark);
    std::cout << "\nОтметка: " << (mark.empty() ? "-" : mark) << '\n';
    std::cout << "Заметка:\n" << tools.terminalSafe(kept.entry.note) << '\n';
    // Flushing first brings out a write error that buffering would hide, such as a full disk, so
    // the stream test below can turn it into a failed status.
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
    // The file type is settled before the fortune is read, so an unsupported extension is reported
    // without reading the record.
    if (!kind)
        return tools.unknownOutput(output);
    Fortune fortune;
    journal::Kept kept;
    if (!KeptFortune(journal, *id, fortune, kept))
        return kExitFailed;
    // KeptFortune has already shown that these bytes read as a layout. Writing them directly,
    // rather than from the parsed `fortune`, keeps the file the same byte for byte.
    if (*kind == OutputKind::LayoutFile) {
        // The very bytes kept: the file as it was when the fortune was told.
        const WriteStatus status = WriteFileReplacing(output, kept.layout);
        if (status)
            return kExitOk;
        std::cerr << "zoravin-cli: не удалось записать " << status.path.string() << ": "
                  << status.Reason() << '\n';
        return kExitFailed;
    }
    // The number tells the fortune again only with the dictionaries it was told
    // with: those the journal recorded, when it knows them.
    uint64_t fingerprint = dictionaries.fingerprint;
    // Sixteen hexadecimal digits make up the 64 bits of a fingerprint: "00000000000000ff" is read
    // as 255. A text of another length, or one with a character that is no hexadecimal digit,
    // leaves the fingerprint of the present dictionaries in use.
    if (const std::string& text = kept.entry.fingerprint; text.size() == 16) {
        uint64_t recorded = 0;
        const auto [stop, error] =
            std::from_chars(text.data(), text.data() + text.size(), recorded, 16);
        if (error == std::errc() && stop == text.data() + text.size())
            fingerprint = recorded;
    }
    return tools.write(output, fortune, dictionaries, fingerprint);
}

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

int Restore(const std::vector<std::string>& args) {
    if (args.size() != 1)
        return Usage("команде journal restore нужен один ФАЙЛ — копия, сделанная journal backup");
    const fs::path path = journal::DefaultPath();
    journal::Journal journal;
    // The result is not needed, since the state is examined instead: a damaged journal is handled
    // below, and other trouble shows up in CanWrite.
    journal.Open(path);
    if (journal.GetState() == journal::State::Damaged) {
        // The damaged journal is what the user replaces: it is set aside, not lost.
        const fs::path aside = path.string() + ".damaged-" + std::to_string(std::time(nullptr));
        std::error_code error;
        fs::rename(path, aside, error);
        // If the main file cannot be moved, the command stops before touching its side files, so
        // the damaged journal stays in one piece where it was.
        if (error) {
            std::cerr << "zoravin-cli: повреждённый дневник " << path.string()
                      << " не удалось отложить: " << error.message() << '\n';
            return kExitFailed;
        }
        // These are SQLite's write-ahead log and shared-memory files. They follow the main file
        // under its new name, so that its log stays with it and is not taken for the log of the
        // new journal. Either may be absent, so `error` is not looked at here.
        for (const char* side : {"-wal", "-shm"})
            fs::rename(path.string() + side, aside.string() + side, error);
        std::cerr << "zoravin-cli: повреждённый дневник отложен в " << aside.string() << '\n';
        // The path is free now, so the journal is opened there a second time, and the restore
        // below needs it to be writable.
        journal.Open(path);
    }
    if (!journal.CanWrite()) {
        std::cerr << "zoravin-cli: " << journal.Problem() << '\n';
        return kExitFailed;
    }
    if (!journal.Restore(args[0])) {
        std::cerr << "zoravin-cli: " << journal.Problem() << '\n';
        return kExitFailed;
    }
    std::cout << "Дневник восстановлен из " << args[0] << ": гаданий " << journal.Count({}) << '\n';
    return kExitOk;
}

int Check(const std::vector<std::string>& args) {
    if (!args.empty())
        return Usage("команде journal check параметры не нужны");
    const fs::path path = journal::DefaultPath();
    // The check works from the path alone and does not go through OpenJournal. A problem that
    // prevents the check ends the command here; damage that was found is listed below instead.
    const journal::CheckReport report = journal::CheckJournal(path);
    if (!report.problem.empty()) {
        std::cerr << "zoravin-cli: " << report.problem << '\n';
        return kExitFailed;
    }
    // Both lists of findings are printed in full before the verdict. They go to standard output,
    // while the closing advice goes to standard error, so the findings can be saved on their own.
    for (const std::string& line : report.integrity)
        std::cout << "файл: " << line << '\n';
    for (int64_t id : report.damaged)
        std::cout << "гадание " << id << ": повреждено\n";
    if (report.integrity.empty() && report.damaged.empty()) {
        std::cout << "Дневник " << path.string() << " цел: гаданий " << report.entries << '\n';
        return kExitOk;
    }
    std::cerr << "zoravin-cli: дневник " << path.string() << " повреждён: «journal restore ФАЙЛ» "
              << "заменит его копией, сделанной journal backup\n";
    return kExitFailed;
}

// A card's name from the dictionaries, or its number when they have none.
std::string CardName(int card, const Dictionaries& dictionaries) {
    const std::string name = dictionaries.names.DisplayName(Card{card, true}, 0);
    return name.empty() ? std::to_string(card) : cp1251::ToUtf8(name);
}

int Stats(const std::vector<std::string>& args, const Dictionaries& dictionaries,
          const JournalCommandTools& tools) {
    journal::Filter filter;
    if (const int status = ReadFilter(args, dictionaries, tools, false, filter); status != kExitOk)
        return status;
    journal::Journal journal;
    if (!OpenJournal(journal))
        return kExitFailed;
    const journal::Statistics statistics = journal.Collect(filter);
    // Collect returns its figures without a status, so this test has to come before any are
    // printed; otherwise a failed read would pass for an empty journal.
    if (!journal.CanRead()) {
        std::cerr << "zoravin-cli: " << journal.Problem() << '\n';
        return kExitFailed;
    }
    static const char* const kTimeNames[] = {"прошлое", "настоящее", "будущее"};
    static const char* const kSuitNames[] = {"трефы", "бубны", "черви", "пики"};
    // There are 53 slots so that card numbers 1 to 52 serve as indexes directly and slot 0 stays
    // unused. Cards that Collect does not list keep a count of zero.
    std::array<int64_t, 53> cameTrue{};
    for (const journal::CardCount& count : statistics.cameTrue)
        cameTrue[static_cast<std::size_t>(count.card)] = count.count;

    std::cout << "гаданий\t" << statistics.fortunes << "\n\n";
    std::cout << "карта\tвсего\tпрошлое\tнастоящее\tбудущее\tсбылось\n";
    for (int card = 1; card <= 52; ++card) {
        if (statistics.cards[static_cast<std::size_t>(card)] == 0)
            continue;
        std::cout << tools.terminalSafe(CardName(card, dictionaries)) << '\t'
                  << statistics.cards[static_cast<std::size_t>(card)];
        // Each column adds up one time over all its positions. A card counted twice in the past at
        // one position and once at another shows 3 under «прошлое».
        for (int time = 0; time < 3; ++time) {
            int64_t count = 0;
            for (int position = 0; position < kPositionCount; ++position)
                count += statistics.At(time, position, card);
            std::cout << '\t' << count;
        }
        std::cout << '\t' << cameTrue[static_cast<std::size_t>(card)] << '\n';
    }
    std::cout << "\nмасть\tкарт\n";
    for (int suit = 0; suit < 4; ++suit)
        std::cout << kSuitNames[suit] << '\t' << statistics.suits[static_cast<std::size_t>(suit)]
                  << '\n';
    // Of all combinations of time, position and card, only those with a count above zero get a
    // row, which keeps this table short.
    std::cout << "\nвремя\tместо\tкарта\tраз\n";
    for (int time = 0; time < 3; ++time)
        for (const PositionInfo& info : kPositions)
            for (int card = 1; card <= 52; ++card)
                if (const int64_t count = statistics.At(time, info.position, card); count > 0)
                    std::cout << kTimeNames[time] << '\t' << cp1251::ToUtf8(info.heading) << '\t'
                              << tools.terminalSafe(CardName(card, dictionaries)) << '\t' << count
                              << '\n';
    return kExitOk;
}

}  // namespace

int RunJournalCommand(const std::vector<std::string>& args, const Dictionaries& dictionaries,
                      const JournalCommandTools& tools) {
    if (args.empty())
        return Usage(
            "команде journal нужна одна из команд list, show, export, stats, check, backup, "
            "restore");
    // Stepping past the first argument is valid only because the empty case has returned above.
    // The subcommands therefore count their own arguments from 0.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "list")
        return List(rest, dictionaries, tools);
    if (args[0] == "show")
        return Show(rest, dictionaries, tools);
    if (args[0] == "export")
        return Export(rest, dictionaries, tools);
    if (args[0] == "stats")
        return Stats(rest, dictionaries, tools);
    if (args[0] == "check")
        return Check(rest);
    if (args[0] == "backup")
        return Backup(rest);
    if (args[0] == "restore")
        return Restore(rest);
    return Usage("неизвестная команда journal " + tools.terminalSafe(args[0]));
}

bool RecordInJournal(const Fortune& fortune, const Dictionaries& dictionaries, journal::Kind kind) {
    journal::Journal journal;
    // A notice of opening (a log set aside) is said once the fortune is kept;
    // when it is not, the journal's own message says what, where and why.
    const std::string notice = journal.Open(journal::DefaultPath()) ? journal.Problem() : "";
    if (!journal.Add(fortune, dictionaries.fingerprint, static_cast<int64_t>(std::time(nullptr)),
                     kind)) {
        std::cerr << "zoravin-cli: " << journal.Problem() << '\n';
        return false;
    }
    if (!notice.empty())
        std::cerr << "zoravin-cli: " << notice << '\n';
    return true;
}
