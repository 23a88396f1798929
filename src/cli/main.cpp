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

#include "core/cp1251.h"
#include "core/fortune.h"
#include "data/card_names.h"
#include "data/dictionaries.h"
#include "files/export.h"
#include "files/layout_file.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUsage =
    "Usage:\n"
    "  zoravin-cli persons\n"
    "      lists the querent entries: index, a tab, the name\n"
    "  zoravin-cli new --querent INDEX --name NAME [--seed N] OUTPUT\n"
    "      tells a new fortune for querent entry INDEX and the person NAME\n"
    "  zoravin-cli convert [--seed N] INPUT OUTPUT\n"
    "      opens the layout file INPUT and writes it as OUTPUT\n"
    "  zoravin-cli show INPUT\n"
    "      prints the layout file INPUT: its caption, cards and texts\n"
    "  zoravin-cli --help\n"
    "\n"
    "OUTPUT's extension chooses what is written: .crd a layout file, .rtf the\n"
    "interpretation as RTF, .html or .htm the interpretation as HTML.\n"
    "--seed N seeds the random generator with N in place of the current time.\n"
    "Values.dat, Persons.dat and Names.dat are read from the working directory.\n";

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

enum class TOutputKind { LayoutFile, Rtf, Html };

// The parsed command line: the command, its options and its file arguments.
struct TCommandLine {
    std::string command;
    std::optional<std::string> querent;
    std::optional<std::string> name;
    std::optional<std::string> seed;
    std::vector<std::string> files;
    bool help = false;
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

std::optional<TCommandLine> Parse(const std::vector<std::string>& args, std::string& error) {
    TCommandLine line;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnded && arg == "--help") {
            line.help = true;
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

std::optional<TOutputKind> OutputKind(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".crd")
        return TOutputKind::LayoutFile;
    if (extension == ".rtf")
        return TOutputKind::Rtf;
    if (extension == ".html" || extension == ".htm")
        return TOutputKind::Html;
    return std::nullopt;
}

// Seeds the generator; nothing may draw from it between this and the layouts.
void Seed(const std::optional<unsigned long long>& seed) {
    std::srand(seed ? static_cast<unsigned>(*seed) : static_cast<unsigned>(std::time(nullptr)));
}

int Write(TOutputKind kind, const fs::path& path, const std::string& caption,
          const std::string& querentName, TFortune& fortune) {
    TWriteStatus status;
    switch (kind) {
        case TOutputKind::LayoutFile:
            status = SaveLayoutFile(path, caption, fortune.past, fortune.present, fortune.future);
            break;
        case TOutputKind::Rtf:
            status =
                WriteRtfExport(path, querentName, fortune.past, fortune.present, fortune.future);
            break;
        case TOutputKind::Html:
            status = WriteHtmlExport(path, caption, querentName, fortune.past, fortune.present,
                                     fortune.future);
            break;
    }
    if (status)
        return kExitOk;
    std::cerr << "zoravin-cli: cannot write " << status.path.string() << ": " << status.Reason()
              << "\n";
    return kExitFailed;
}

// Opens a layout file as the program's open command does; prints the refusal.
bool Open(const fs::path& path, std::string& caption, TFortune& fortune) {
    const TOpenStatus status =
        OpenLayoutFile(path, caption, fortune.past, fortune.present, fortune.future);
    if (status)
        return true;
    std::cerr << "zoravin-cli: " << status.Message() << "\n";
    return false;
}

std::optional<unsigned long long> SeedOption(const TCommandLine& line, std::string& error) {
    if (!line.seed)
        return std::nullopt;
    const auto seed = ParseNumber(*line.seed, 0xFFFFFFFFull);
    if (!seed)
        error = "--seed needs a whole number from 0 to 4294967295";
    return seed;
}

int RunPersons(const TCommandLine& line) {
    if (line.querent || line.name || line.seed || !line.files.empty())
        return UsageError("persons takes no arguments");
    for (std::size_t i = 0; i < ::Persons.size() && std::cout; ++i)
        std::cout << i << '\t' << Printable(::Persons[i].displayName) << '\n';
    return FinishOutput(kExitOk);
}

int RunNew(const TCommandLine& line) {
    if (line.files.size() != 1)
        return UsageError("new needs one OUTPUT file");
    if (!line.querent)
        return UsageError("new needs --querent INDEX");
    if (!line.name)
        return UsageError("new needs --name NAME");
    const auto index = ParseNumber(*line.querent, ~0ull);
    if (!index || *index >= ::Persons.size())
        return UsageError("INDEX must be one of the entries that 'zoravin-cli persons' lists");
    const std::string name = cp1251::FromUtf8(*line.name);
    if (name.empty())
        return UsageError("NAME must not be empty");
    std::string error;
    const auto seed = SeedOption(line, error);
    if (!error.empty())
        return UsageError(error);
    const fs::path output = line.files[0];
    const auto kind = OutputKind(output);
    if (!kind)
        return UsageError("OUTPUT must end in .crd, .rtf, .html or .htm");

    const TPerson& person = ::Persons[*index];
    Seed(seed);
    TFortune fortune(person.card);
    const std::string caption = person.displayName + " " + name;
    return Write(*kind, output, caption, name, fortune);
}

int RunConvert(const TCommandLine& line) {
    if (line.querent || line.name)
        return UsageError("convert takes only --seed");
    if (line.files.size() != 2)
        return UsageError("convert needs INPUT and OUTPUT files");
    std::string error;
    const auto seed = SeedOption(line, error);
    if (!error.empty())
        return UsageError(error);
    const fs::path output = line.files[1];
    const auto kind = OutputKind(output);
    if (!kind)
        return UsageError("OUTPUT must end in .crd, .rtf, .html or .htm");

    Seed(seed);
    TFortune fortune(TCard{kNoCard, true});
    std::string caption;
    if (!Open(line.files[0], caption, fortune))
        return kExitFailed;
    return Write(*kind, output, caption, "", fortune);
}

std::string CardName(const TCard& card) {
    if (!IsPlayingCard(card.number))
        return "-";
    return Printable(CardDisplayName(card, 0));
}

// The places of a position row by row, rows parted by " | ".
std::string PositionCards(const TCardRect& rect) {
    std::string text;
    for (int32_t r = 0; r < rect.rows; ++r) {
        if (r > 0)
            text += " | ";
        for (int32_t c = 0; c < rect.cols; ++c) {
            if (c > 0)
                text += ", ";
            const TCard* card = rect.At(c, r);
            text += card != nullptr ? CardName(*card) : "-";
        }
    }
    return text;
}

int RunShow(const TCommandLine& line) {
    if (line.querent || line.name || line.seed)
        return UsageError("show takes no options");
    if (line.files.size() != 1)
        return UsageError("show needs one INPUT file");

    Seed(std::nullopt);
    TFortune fortune(TCard{kNoCard, true});
    std::string caption;
    if (!Open(line.files[0], caption, fortune))
        return kExitFailed;

    // Printed to the terminal, so written in UTF-8 as they stand.
    const std::string_view positionHeadings[kPositionCount] = {
        "Минувшее", "Только что минувшее", "Не скоро грядущее", "Скоро грядущее",
        "На сердце у гадающего"};
    const struct {
        std::string_view name;
        TRasclad* layout;
    } times[] = {
        {"Прошлое", &fortune.past}, {"Настоящее", &fortune.present}, {"Будущее", &fortune.future}};

    std::cout << Printable(caption) << '\n';
    for (const auto& time : times) {
        TRasclad& layout = *time.layout;
        std::cout << "\n== " << time.name << " ==\n";
        std::cout << "Карта гадающего: " << CardName(layout.querent) << '\n';
        for (int k = 0; k < kPositionCount; ++k)
            std::cout << positionHeadings[k] << ": " << PositionCards(layout.Position(k)) << '\n';
        const TInterpret texts = layout.GetInterpret();
        for (int k = 0; k < kPositionCount; ++k) {
            std::cout << '\n' << positionHeadings[k] << '\n';
            std::cout << Printable(texts.text[k]) << '\n';
        }
    }
    return FinishOutput(kExitOk);
}

int Run(const std::vector<std::string>& args) {
    std::string error;
    const std::optional<TCommandLine> line = Parse(args, error);
    if (!line)
        return UsageError(error);
    if (line->help) {
        std::cout << kUsage;
        return FinishOutput(kExitOk);
    }
    if (line->command == "persons")
        return RunPersons(*line);
    if (line->command == "new")
        return RunNew(*line);
    if (line->command == "convert")
        return RunConvert(*line);
    if (line->command == "show")
        return RunShow(*line);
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
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        std::cerr << "zoravin-cli: out of memory\n";
        return kExitFailed;
    }
}
