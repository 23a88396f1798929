// zoravin-cli: tells, converts and shows fortunes without a display, on the
// same engine and dictionaries as the desktop program.

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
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

#include "cli/journal_command.h"
#include "cli/pdf_module.h"
#include "core/cp1251.h"
#include "core/fortune.h"
#include "core/random.h"
#include "data/card_names.h"
#include "data/dictionaries.h"
#include "files/export.h"
#include "files/layout_file.h"
#include "interpret/interpreter.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUsage =
    "Usage:\n"
    "  zoravin-cli persons\n"
    "      lists the querent entries: index, a tab, the name\n"
    "  zoravin-cli new --querent INDEX --name NAME [--seed N] [--journal] OUTPUT\n"
    "      tells a new fortune for querent entry INDEX and the person NAME;\n"
    "      --journal also records it in the journal\n"
    "  zoravin-cli convert [--rebuild-texts [--seed N]] INPUT OUTPUT\n"
    "      opens the layout file INPUT and writes it as OUTPUT, with the texts\n"
    "      saved in it; --rebuild-texts reads the cards anew with the dictionaries\n"
    "  zoravin-cli show INPUT\n"
    "      prints the layout file INPUT: its caption, cards and saved texts\n"
    "  zoravin-cli journal list [--name TEXT] [--querent INDEX]\n"
    "      lists the fortunes kept, newest first: id, date and time, number,\n"
    "      querent, name and mark, parted by tabs\n"
    "  zoravin-cli journal show ID | export ID OUTPUT | backup FILE\n"
    "      prints a kept fortune with its mark and note, writes it as OUTPUT\n"
    "      (a .crd export is the file as it was told), or copies the journal\n"
    "  zoravin-cli --help\n"
    "\n"
    "OUTPUT's extension chooses what is written: .crd a layout file, .rtf the\n"
    "interpretation as RTF, .html or .htm the interpretation as HTML, .pdf the\n"
    "reading with its cards as a PDF document (needs the Qt 6 libraries).\n"
    "--seed N seeds the random generator with N in place of the current time.\n"
    "Values.dat, Persons.dat and Names.dat are each read from the first folder that\n"
    "holds it: the working directory, $XDG_DATA_HOME/zoravin (~/.local/share/zoravin),\n"
    "then the installed data folder ($ZORAVIN_DATA_DIR when set).\n"
    "The journal is $XDG_DATA_HOME/zoravin/journal.sqlite, or $ZORAVIN_JOURNAL.\n";

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

enum class OutputKind { LayoutFile, Rtf, Html, Pdf };

// The parsed command line: the command, its options and its file arguments.
struct CommandLine {
    std::string command;
    std::optional<std::string> querent;
    std::optional<std::string> name;
    std::optional<std::string> seed;
    std::vector<std::string> files;
    bool help = false;
    bool rebuildTexts = false;
    bool journal = false;
};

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

// Everything a command printed must have reached its destination: a full disk
// or a closed pipe is a failure, not a success with nothing said.
int FinishOutput(int status) {
    errno = 0;
    if (std::cout.flush())
        return status;
    const int error = errno;
    std::cerr << "zoravin-cli: cannot write to standard output";
    if (error != 0)
        std::cerr << ": " << std::strerror(error);
    std::cerr << "\n";
    return kExitFailed;
}

int UsageError(const std::string& reason) {
    std::cerr << "zoravin-cli: " << reason << "\n\n" << kUsage;
    return kExitUsage;
}

std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine line;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnded && arg == "--help") {
            line.help = true;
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
            std::optional<std::string>* slot = arg == "--querent" ? &line.querent
                                               : arg == "--name"  ? &line.name
                                               : arg == "--seed"  ? &line.seed
                                                                  : nullptr;
            if (slot == nullptr) {
                error = "unknown option " + arg;
                return std::nullopt;
            }
            if (i + 1 == args.size()) {
                error = "option " + arg + " needs a value";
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

// A whole decimal number no larger than `limit`.
std::optional<unsigned long long> ParseNumber(const std::string& text, unsigned long long limit) {
    unsigned long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value > limit)
        return std::nullopt;
    return value;
}

std::optional<OutputKind> OutputKindOf(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".crd")
        return OutputKind::LayoutFile;
    if (extension == ".rtf")
        return OutputKind::Rtf;
    if (extension == ".html" || extension == ".htm")
        return OutputKind::Html;
    if (extension == ".pdf")
        return OutputKind::Pdf;
    return std::nullopt;
}

// The generator for one run, seeded by --seed or the clock; nothing may draw
// from it before the layouts.
Random SeededRandom(const std::optional<unsigned long long>& seed) {
    return Random(seed ? static_cast<uint32_t>(*seed) : static_cast<uint32_t>(std::time(nullptr)));
}

// Writes the fortune as `kind`, its texts brought up to date first.
int Write(OutputKind kind, const fs::path& path, Fortune& fortune, const Interpreter& interpreter) {
    interpreter.UpdateTexts(fortune);
    WriteStatus status;
    switch (kind) {
        case OutputKind::LayoutFile:
            status = SaveLayoutFile(path, fortune);
            break;
        case OutputKind::Rtf:
            status = WriteRtfExport(path, fortune);
            break;
        case OutputKind::Html:
            status = WriteHtmlExport(path, fortune);
            break;
        case OutputKind::Pdf:
            interpreter.UpdateTexts(fortune);
            return WritePdfExport(path, fortune) ? kExitOk : kExitFailed;
    }
    if (status)
        return kExitOk;
    std::cerr << "zoravin-cli: cannot write " << status.path.string() << ": " << status.Reason()
              << "\n";
    return kExitFailed;
}

// Opens a layout file as the program's open command does, the person's name
// taken from its caption; prints the refusal.
bool Open(const fs::path& path, Fortune& fortune, const Persons& persons) {
    const OpenStatus status = OpenLayoutFile(path, fortune);
    if (status) {
        fortune.querentName = persons.NameInCaption(fortune.caption, fortune.past.querent);
        return true;
    }
    std::cerr << "zoravin-cli: " << status.Message() << "\n";
    return false;
}

std::optional<unsigned long long> SeedOption(const CommandLine& line, std::string& error) {
    if (!line.seed)
        return std::nullopt;
    const auto seed = ParseNumber(*line.seed, 0xFFFFFFFFull);
    if (!seed)
        error = "--seed needs a whole number from 0 to 4294967295";
    return seed;
}

int RunPersons(const CommandLine& line, const Dictionaries& dictionaries) {
    if (line.querent || line.name || line.seed || line.rebuildTexts || !line.files.empty())
        return UsageError("persons takes no arguments");
    const Persons& persons = dictionaries.persons;
    for (std::size_t i = 0; i < persons.size() && std::cout; ++i)
        std::cout << i << '\t' << Printable(persons[i].displayName) << '\n';
    return FinishOutput(kExitOk);
}

int RunNew(const CommandLine& line, const Dictionaries& dictionaries) {
    if (line.files.size() != 1)
        return UsageError("new needs one OUTPUT file");
    if (!line.querent)
        return UsageError("new needs --querent INDEX");
    if (!line.name)
        return UsageError("new needs --name NAME");
    if (line.rebuildTexts)
        return UsageError("--rebuild-texts belongs to convert");
    const auto index = ParseNumber(*line.querent, ~0ull);
    if (!index || *index >= dictionaries.persons.size())
        return UsageError("INDEX must be one of the entries that 'zoravin-cli persons' lists");
    const std::string name = cp1251::FromUtf8(*line.name);
    if (name.empty())
        return UsageError("NAME must not be empty");
    std::string error;
    const auto seed = SeedOption(line, error);
    if (!error.empty())
        return UsageError(error);
    const fs::path output = line.files[0];
    const auto kind = OutputKindOf(output);
    if (!kind)
        return UsageError("OUTPUT must end in .crd, .rtf, .html, .htm or .pdf");

    Random random = SeededRandom(seed);
    const Interpreter interpreter(dictionaries, random);
    Fortune fortune = interpreter.NewFortune(dictionaries.persons[*index], name);
    const int status = Write(*kind, output, fortune, interpreter);
    if (line.journal && !RecordInJournal(fortune, dictionaries))
        return kExitFailed;
    return status;
}

int RunConvert(const CommandLine& line, const Dictionaries& dictionaries) {
    if (line.querent || line.name)
        return UsageError("convert takes only --rebuild-texts and --seed");
    if (line.files.size() != 2)
        return UsageError("convert needs INPUT and OUTPUT files");
    std::string error;
    const auto seed = SeedOption(line, error);
    if (!error.empty())
        return UsageError(error);
    const fs::path output = line.files[1];
    const auto kind = OutputKindOf(output);
    if (!kind)
        return UsageError("OUTPUT must end in .crd, .rtf, .html, .htm or .pdf");

    Random random = SeededRandom(seed);
    const Interpreter interpreter(dictionaries, random);
    Fortune fortune = Fortune::Prepared(random);
    if (!Open(line.files[0], fortune, dictionaries.persons))
        return kExitFailed;
    if (line.rebuildTexts)
        interpreter.RebuildTexts(fortune);
    return Write(*kind, output, fortune, interpreter);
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
        return UsageError("show takes no options");
    if (line.files.size() != 1)
        return UsageError("show needs one INPUT file");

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
    std::cout << Printable(fortune.caption) << '\n';
    for (std::size_t t = 0; t < kTimes.size(); ++t) {
        Layout& layout = fortune.LayoutFor(kTimes[t]);
        std::cout << "\n== " << timeNames[t] << " ==\n";
        std::cout << "Карта гадающего: " << CardName(layout.querent, names) << '\n';
        for (const PositionInfo& info : kPositions)
            std::cout << cp1251::ToUtf8(info.fullHeading) << ": "
                      << PositionCards(layout.Grid(info.position), names) << '\n';
        const LayoutTexts& texts = layout.interpret;
        for (const PositionInfo& info : kPositions) {
            std::cout << '\n' << cp1251::ToUtf8(info.fullHeading) << '\n';
            std::cout << Printable(texts.text[info.position]) << '\n';
        }
    }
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
    tools.write = [](const fs::path& path, Fortune& fortune, const Dictionaries& dictionaries) {
        Random random = SeededRandom(std::nullopt);
        const Interpreter interpreter(dictionaries, random);
        return Write(*OutputKindOf(path), path, fortune, interpreter);
    };
    tools.terminalSafe = TerminalSafe;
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
    if (line->journal && line->command != "new")
        return UsageError("--journal belongs to new");
    if (!args.empty() && args[0] == "journal")
        return RunJournal(programPath, args);
    using CliRun = int (*)(const CommandLine&, const Dictionaries&);
    const std::pair<std::string_view, CliRun> commands[] = {
        {"persons", RunPersons}, {"new", RunNew}, {"convert", RunConvert}, {"show", RunShow}};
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
    if (line->command.empty())
        return UsageError("no command given");
    return UsageError("unknown command " + line->command);
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit (ulimit -f) a write then fails with EFBIG and is
    // reported, where the signal would kill the tool without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        return Run(argv[0], std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        std::cerr << "zoravin-cli: out of memory\n";
        return kExitFailed;
    }
}
