// SPDX-License-Identifier: GPL-3.0-or-later
// zoravin-cli: tells, converts and shows fortunes without a display, on the
// same engine and dictionaries as the desktop program.

#include <libintl.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "cli/fortune_options.h"
#include "cli/journal_command.h"
#include "cli/lay_command.h"
#include "cli/pdf_module.h"
#include "core/cp1251.h"
#include "core/fortune.h"
#include "core/laying.h"
#include "core/random.h"
#include "data/card_names.h"
#include "data/dictionaries.h"
#include "files/fortune_files.h"
#include "interpret/interpreter.h"
#include "interpret/summary.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUsage =
    "Использование:\n"
    "  zoravin-cli persons\n"
    "      список карт гадающего: номер, табуляция, название\n"
    "  zoravin-cli new --querent НОМЕР --name ИМЯ [--seed N] [--journal] ВЫХОД\n"
    "      новое гадание для карты с этим номером и человека по имени ИМЯ;\n"
    "      с --journal оно записывается и в дневник\n"
    "  zoravin-cli lay --querent НОМЕР --name ИМЯ --cards СПИСОК [--seed N] [--journal]\n"
    "      ВЫХОД\n"
    "      гадание своими картами: СПИСОК — 69 карт через запятую в том порядке,\n"
    "      в каком их раскладывают, по 23 на прошлое, настоящее и будущее («9c», «qp»,\n"
    "      «1b» или «дама пик», «9 ч», «10 треф»); --seed N — начало случайной\n"
    "      последовательности, из которой выбираются толкования\n"
    "  zoravin-cli convert [--rebuild-texts [--seed N]] ВХОД ВЫХОД\n"
    "      открывает файл расклада ВХОД и записывает его в ВЫХОД с сохранёнными\n"
    "      в нём толкованиями; --rebuild-texts толкует карты заново по словарям\n"
    "  zoravin-cli show ВХОД\n"
    "      печатает файл расклада ВХОД: заголовок, карты и сохранённые толкования\n"
    "  zoravin-cli journal list [--name ТЕКСТ] [--querent НОМЕР]\n"
    "                          [--search СЛОВА] [--kind dealt|laid|both]\n"
    "      гадания из дневника, новые первыми: номер записи, дата и время, номер\n"
    "      расклада, карта гадающего, имя, отметка и «свои карты» для разложенных\n"
    "      из своих карт, через табуляцию; имя и слова ищутся без учёта регистра и\n"
    "      разницы между «е» и «ё»\n"
    "  zoravin-cli journal show ID\n"
    "      печатает гадание из дневника с его отметкой и заметкой\n"
    "  zoravin-cli journal export ID ВЫХОД\n"
    "      записывает гадание из дневника в ВЫХОД (.crd — файл, каким он был\n"
    "      рассказан)\n"
    "  zoravin-cli journal stats [--name ТЕКСТ] [--kind dealt|laid|both]\n"
    "      статистика дневника (или одного имени) таблицами через табуляцию\n"
    "  zoravin-cli journal check\n"
    "      проверяет файл дневника и контрольную сумму каждого гадания\n"
    "  zoravin-cli journal backup ФАЙЛ\n"
    "      копирует дневник в ФАЙЛ\n"
    "  zoravin-cli journal restore ФАЙЛ\n"
    "      заменяет дневник копией ФАЙЛ, сделанной journal backup (копируйте и\n"
    "      восстанавливайте дневник только так, не через cp)\n"
    "  zoravin-cli -h | --help\n"
    "      эта справка\n"
    "  zoravin-cli -v | --version\n"
    "      версия программы и отпечаток найденных словарей\n"
    "\n"
    "Что записать, выбирается по расширению файла ВЫХОД: .crd — файл расклада,\n"
    ".rtf — толкование в RTF, .html или .htm — толкование в HTML, .pdf — толкование\n"
    "с картами в PDF (нужны библиотеки Qt 6).\n"
    "--seed N: для new — номер расклада; одно и то же N с той же картой гадающего\n"
    "даёт одно и то же гадание, без --seed new выбирает номер сам и сообщает его\n"
    "в стандартный поток ошибок. Для convert — начало случайной последовательности.\n"
    "Values.dat, Persons.dat, Names.dat и Summary.dat (фразы итога) читаются каждый\n"
    "из первой папки, где он есть:\n"
    "текущая папка, $XDG_DATA_HOME/zoravin (~/.local/share/zoravin), затем папка\n"
    "данных установленной программы (или $ZORAVIN_DATA_DIR, если задана).\n"
    "Дневник — файл $XDG_DATA_HOME/zoravin/journal.sqlite или $ZORAVIN_JOURNAL,\n"
    "если задана.\n"
    "\n"
    "Код выхода: 0 — успех, 1 — файл не удалось прочитать или записать (для persons —\n"
    "не найден Persons.dat), 2 — ошибка в командной строке.\n";

// Text from a file or a dictionary, made harmless for a terminal: every control
// byte (0x00-0x1F and 0x7F) is written as \xNN, so that no escape sequence in a
// file can retitle, clear or reprogram the user's terminal. The text is UTF-8
// converted from Windows-1251, whose other characters are all printable.
std::string TerminalSafe(std::string_view text) {
    std::string safe;
    safe.reserve(text.size());
    for (char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7F) {
            constexpr char kHex[] = "0123456789ABCDEF";
            safe += "\\x";
            safe += kHex[byte >> 4];
            safe += kHex[byte & 15];
        } else {
            safe += ch;
        }
    }
    return safe;
}

// Windows-1251 text from a file, for the terminal.
std::string Printable(std::string_view cp1251Text) {
    return TerminalSafe(cp1251::ToUtf8(cp1251Text));
}

// A line as `show` prints it: a reading's meanings are each followed by a
// blank, which has no place at the end of a line.
std::string Trimmed(std::string line) {
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

// Everything a command printed must have reached its destination: a full disk
// or a closed pipe is a failure, not a success with nothing said.
int FinishOutput(int status) {
    errno = 0;
    if (std::cout.flush())
        return status;
    const int error = errno;
    std::cerr << "zoravin-cli: не удалось вывести результат";
    if (error != 0)
        std::cerr << ": " << std::strerror(error);
    std::cerr << "\n";
    return kExitFailed;
}

// A wrong command line: what is wrong, and where the whole usage is.
int UsageError(const std::string& reason) {
    std::cerr << "zoravin-cli: " << reason << "\nСправка: zoravin-cli --help\n";
    return kExitUsage;
}

// An output file of a type the tool cannot write: one line that names the
// types it can, enough to correct the command.
int UnknownExtension(const fs::path& output) {
    std::cerr << "zoravin-cli: «" << TerminalSafe(output.string())
              << "»: неизвестный тип файла; известны .crd, .rtf, .html, .htm и .pdf\n";
    return kExitUsage;
}

std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine line;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            line.help = true;
            continue;
        }
        if (!optionsEnded && (arg == "--version" || arg == "-v")) {
            line.version = true;
            continue;
        }
        if (!optionsEnded && arg == "--rebuild-texts") {
            line.rebuildTexts = true;
            continue;
        }
        if (!optionsEnded && arg == "--journal") {
            line.journal = true;
            continue;
        }
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            std::optional<std::string>* slot = arg == "--querent"  ? &line.querent
                                               : arg == "--name"   ? &line.name
                                               : arg == "--seed"   ? &line.seed
                                               : arg == "--cards"  ? &line.cards
                                               : arg == "--kind"   ? &line.kind
                                               : arg == "--search" ? &line.search
                                                                   : nullptr;
            if (slot == nullptr) {
                error = "неизвестный параметр " + TerminalSafe(arg);
                return std::nullopt;
            }
            if (i + 1 == args.size()) {
                error = "у параметра " + TerminalSafe(arg) + " нет значения";
                return std::nullopt;
            }
            *slot = args[++i];
            continue;
        }
        if (line.command.empty())
            line.command = arg;
        else
            line.files.push_back(arg);
    }
    return line;
}

// Writes the fortune as `kind`, its texts brought up to date first; a PDF names
// the dictionaries' fingerprint beside a numbered fortune's number.
int Write(OutputKind kind, const fs::path& path, Fortune& fortune, const Interpreter& interpreter,
          uint64_t dictionaries) {
    // The PDF module says itself why it failed, in more words than a status holds.
    bool pdfFailureTold = false;
    const PdfWriter writePdf = [&](const fs::path& file, const Fortune& told,
                                   const FortuneSummary& summary) -> WriteStatus {
        if (WritePdfExport(file, told, dictionaries, summary))
            return {file, {}};
        pdfFailureTold = true;
        return {file, std::make_error_code(std::errc::io_error)};
    };
    const WriteStatus status = WriteFortune(kind, path, fortune, interpreter, writePdf);
    if (status)
        return kExitOk;
    if (!pdfFailureTold)
        std::cerr << "zoravin-cli: не удалось записать " << status.path.string() << ": "
                  << status.Reason() << "\n";
    return kExitFailed;
}

// Opens a layout file as the program's open command does, the person's name
// taken from its caption; prints the refusal.
bool Open(const fs::path& path, Fortune& fortune, const Persons& persons) {
    const OpenStatus status = OpenFortune(path, fortune, persons);
    if (status) {
        if (const std::string warning = status.Warning(); !warning.empty())
            std::cerr << "zoravin-cli: " << TerminalSafe(warning) << "\n";
        return true;
    }
    std::cerr << "zoravin-cli: " << status.Message() << "\n";
    return false;
}

int RunPersons(const CommandLine& line, const Dictionaries& dictionaries) {
    if (line.querent || line.name || line.seed || line.rebuildTexts || !line.files.empty())
        return UsageError("у команды persons нет ни параметров, ни файлов");
    const Persons& persons = dictionaries.persons;
    for (std::size_t i = 0; i < persons.size() && std::cout; ++i)
        std::cout << i << '\t' << Printable(persons[i].displayName) << '\n';
    return FinishOutput(kExitOk);
}

int RunNew(const CommandLine& line, const Dictionaries& dictionaries) {
    if (line.files.size() != 1)
        return UsageError("команде new нужен один файл ВЫХОД");
    if (!line.querent)
        return UsageError("команде new нужен параметр --querent НОМЕР");
    if (!line.name)
        return UsageError("команде new нужен параметр --name ИМЯ");
    if (line.rebuildTexts)
        return UsageError("--rebuild-texts бывает только у команды convert");
    const auto index = QuerentIndex(*line.querent, dictionaries.persons);
    if (!index)
        return UsageError(std::string(kQuerentNotListed));
    const std::string name = cp1251::FromUtf8(*line.name);
    if (IsBlankName(name))
        return UsageError(std::string(kNameBlank));
    WarnOfUnkeptCharacters(*line.name);
    std::string error;
    const auto seed = SeedOption(line, error);
    if (!error.empty())
        return UsageError(error);
    const fs::path output = line.files[0];
    const auto kind = OutputKindOf(output);
    if (!kind)
        return UnknownExtension(output);

    // The number tells the fortune again: given, it is the seed; drawn, it is
    // said so that the fortune can be told again.
    const uint32_t number = seed ? *seed : NewFortuneNumber();
    if (!seed)
        std::cerr << "Номер расклада: " << number << '\n';
    Random random;
    const Interpreter interpreter(dictionaries, random);
    Fortune fortune = interpreter.NumberedFortune(dictionaries.persons[*index], name, number);
    const int status = Write(*kind, output, fortune, interpreter, dictionaries.fingerprint);
    if (line.journal && !RecordInJournal(fortune, dictionaries))
        return kExitFailed;
    return status;
}

int RunLay(const CommandLine& line, const Dictionaries& dictionaries) {
    return RunLayCommand(line, dictionaries, {UsageError, UnknownExtension, Write});
}

int RunConvert(const CommandLine& line, const Dictionaries& dictionaries) {
    if (line.querent || line.name)
        return UsageError("у команды convert бывают только параметры --rebuild-texts и --seed");
    if (line.files.size() != 2)
        return UsageError("команде convert нужны файлы ВХОД и ВЫХОД");
    std::string error;
    const auto seed = SeedOption(line, error);
    if (!error.empty())
        return UsageError(error);
    const fs::path output = line.files[1];
    const auto kind = OutputKindOf(output);
    if (!kind)
        return UnknownExtension(output);

    Random random = SeededRandom(seed);
    const Interpreter interpreter(dictionaries, random);
    Fortune fortune = Fortune::Prepared(random);
    if (!Open(line.files[0], fortune, dictionaries.persons))
        return kExitFailed;
    // A fortune still being laid is kept as a layout file, but has no reading yet.
    if ((*kind != OutputKind::LayoutFile || line.rebuildTexts) && !IsFull(fortune)) {
        std::cerr << "zoravin-cli: " << Printable(NotFullReason(fortune)) << "\n";
        return kExitFailed;
    }
    if (line.rebuildTexts)
        interpreter.RebuildTexts(fortune);
    return Write(*kind, output, fortune, interpreter, dictionaries.fingerprint);
}

std::string CardName(const Card& card, const CardNames& names) {
    if (!IsPlayingCard(card.number))
        return "-";
    return Printable(names.DisplayName(card, 0));
}

// The places of a position row by row, rows parted by " | ".
std::string PositionCards(const CardGrid& rect, const CardNames& names) {
    std::string text;
    for (int32_t r = 0; r < rect.rows; ++r) {
        if (r > 0)
            text += " | ";
        for (int32_t c = 0; c < rect.cols; ++c) {
            if (c > 0)
                text += ", ";
            const Card* card = rect.At(c, r);
            text += card != nullptr ? CardName(*card, names) : "-";
        }
    }
    return text;
}

int PrintFortune(Fortune& fortune, const Dictionaries& dictionaries);

int RunShow(const CommandLine& line, const Dictionaries& dictionaries) {
    if (line.querent || line.name || line.seed || line.rebuildTexts)
        return UsageError("у команды show нет параметров");
    if (line.files.size() != 1)
        return UsageError("команде show нужен один файл ВХОД");

    Random random = SeededRandom(std::nullopt);
    Fortune fortune = Fortune::Prepared(random);
    if (!Open(line.files[0], fortune, dictionaries.persons))
        return kExitFailed;
    return PrintFortune(fortune, dictionaries);
}

int PrintFortune(Fortune& fortune, const Dictionaries& dictionaries) {
    // Printed to the terminal, so written in UTF-8, control characters made visible.
    constexpr std::string_view timeNames[] = {"Прошлое", "Настоящее", "Будущее"};
    const CardNames& names = dictionaries.names;
    std::cout << Trimmed(Printable(fortune.caption)) << '\n';
    for (std::size_t t = 0; t < kTimes.size(); ++t) {
        Layout& layout = fortune.LayoutFor(kTimes[t]);
        std::cout << "\n== " << timeNames[t] << " ==\n";
        std::cout << "Карта гадающего: " << CardName(layout.querent, names) << '\n';
        for (const PositionInfo& info : kPositions)
            std::cout << cp1251::ToUtf8(info.fullHeading) << ": "
                      << Trimmed(PositionCards(layout.Grid(info.position), names)) << '\n';
        if (!IsFull(layout)) {
            std::cout << '\n' << Printable(NotFullReason(layout)) << '\n';
            continue;
        }
        const LayoutTexts& texts = layout.interpret;
        for (const PositionInfo& info : kPositions) {
            std::cout << '\n' << cp1251::ToUtf8(info.fullHeading) << '\n';
            std::cout << Trimmed(Printable(texts.text[info.position])) << '\n';
        }
        // Summed up from the cards with today's Summary.dat: a file keeps no summary.
        std::cout << "\nИтог\n"
                  << Trimmed(
                         Printable(LayoutSummary(fortune, kTimes[t], dictionaries.summary, names)))
                  << '\n';
    }
    std::cout << "\nИтог гадания\n"
              << Trimmed(Printable(IsFull(fortune)
                                       ? WholeSummary(fortune, dictionaries.summary, names)
                                       : NotFullReason(fortune)))
              << '\n';
    return FinishOutput(kExitOk);
}

// The journal commands, in their own file, with what they share with `show` and `new`.
int RunJournal(const char* programPath, const std::vector<std::string>& args) {
    DictionarySearch search;
    const Dictionaries dictionaries =
        Dictionaries::Find(DataSearchFolders(ExecutableFolder(programPath)), search);
    if (!search.Complete())
        std::cerr << "zoravin-cli: " << search.MissingMessage() << '\n';
    JournalCommandTools tools;
    tools.print = [](Fortune& fortune, const Dictionaries& dictionaries) {
        return PrintFortune(fortune, dictionaries);
    };
    tools.write = [](const fs::path& path, Fortune& fortune, const Dictionaries& dictionaries,
                     uint64_t fingerprint) {
        Random random = SeededRandom(std::nullopt);
        const Interpreter interpreter(dictionaries, random);
        return Write(*OutputKindOf(path), path, fortune, interpreter, fingerprint);
    };
    tools.terminalSafe = TerminalSafe;
    tools.unknownOutput = UnknownExtension;
    return FinishOutput(RunJournalCommand(std::vector<std::string>(args.begin() + 1, args.end()),
                                          dictionaries, tools));
}

int Run(const char* programPath, const std::vector<std::string>& args) {
    std::string error;
    const std::optional<CommandLine> line = Parse(args, error);
    if (!line)
        return UsageError(error);
    if (line->help) {
        std::cout << kUsage;
        return FinishOutput(kExitOk);
    }
    if (line->version) {
        // A fortune's number tells the same fortune only with the same
        // dictionaries: the fingerprint tells which ones this tool reads.
        DictionarySearch search;
        const Dictionaries dictionaries =
            Dictionaries::Find(DataSearchFolders(ExecutableFolder(programPath)), search);
        std::cout << "zoravin-cli (Zoravin) " ZORAVIN_VERSION "\n"
                  << "Отпечаток словарей: " << FingerprintText(dictionaries.fingerprint) << '\n';
        return FinishOutput(kExitOk);
    }
    if (line->journal && line->command != "new" && line->command != "lay")
        return UsageError("--journal бывает только у команд new и lay");
    if (line->cards && line->command != "lay")
        return UsageError("--cards бывает только у команды lay");
    if (!args.empty() && args[0] == "journal")
        return RunJournal(programPath, args);
    if (line->kind || line->search)
        return UsageError("--kind и --search бывают только у команд journal");
    using CliRun = int (*)(const CommandLine&, const Dictionaries&);
    const std::pair<std::string_view, CliRun> commands[] = {{"persons", RunPersons},
                                                            {"new", RunNew},
                                                            {"convert", RunConvert},
                                                            {"show", RunShow},
                                                            {"lay", RunLay}};
    for (const auto& [name, run] : commands) {
        if (line->command != name)
            continue;
        // Each dictionary comes from the first folder that holds it; one found
        // nowhere would silently give empty texts, so it is reported.
        DictionarySearch search;
        const Dictionaries dictionaries =
            Dictionaries::Find(DataSearchFolders(ExecutableFolder(programPath)), search);
        if (!search.Complete())
            std::cerr << "zoravin-cli: " << search.MissingMessage() << '\n';
        const bool noQuerents = std::find(search.missing.begin(), search.missing.end(),
                                          "Persons.dat") != search.missing.end();
        if (run == RunPersons && noQuerents)
            return kExitFailed;
        return run(*line, dictionaries);
    }
    if (line->command.empty()) {
        std::cerr << "zoravin-cli: не указана команда\n\n" << kUsage;
        return kExitUsage;
    }
    return UsageError("неизвестная команда " + TerminalSafe(line->command));
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit (ulimit -f) a write then fails with EFBIG and is
    // reported, where the signal would kill the tool without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    // The system's reasons for a failure (a full disk, a missing folder) in the
    // user's language, like the tool's own messages, and in UTF-8 like them:
    // the character type stays C, in which the C library would spell Russian
    // in Latin letters.
    std::setlocale(LC_MESSAGES, "");
    bind_textdomain_codeset("libc", "UTF-8");
    try {
        return Run(argv[0], std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        std::cerr << "zoravin-cli: не хватило памяти\n";
        return kExitFailed;
    }
}
