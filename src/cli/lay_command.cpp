// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/lay_command.h"

#include <algorithm>

#include "cli/exit_status.h"
#include "cli/fortune_options.h"
#include "cli/journal_command.h"
#include "core/card_name_parser.h"
#include "core/cp1251.h"
#include "core/laying.h"
#include "core/random.h"

namespace {

// Builds a fortune from a list of cards the user typed and writes it out. RunLayCommand checks the
// options, LayCardList puts each card in its place, and only then are the texts made and the file
// written. An item's index alone decides its time and place, so the order of the list carries
// meaning. When a card cannot be laid, Refusal works out the reason afterwards from the state of
// the layout.
constexpr std::size_t kListLength = kTimes.size() * kDealtPlaceCount;

// The time and the place an item of the list is for: 23 items a time, each
// time's in the teller's order.
Time TimeOfItem(std::size_t item) {
    // For item 26, counted from 0, 26 / 23 gives time 1, the present, and 26 % 23 gives place 3 in
    // the teller's order.
    return kTimes[item / kDealtPlaceCount];
}
LayoutPlace PlaceOfItem(std::size_t item) {
    return TellerOrder()[item % kDealtPlaceCount];
}

// «карта 27 (Настоящее, Минувшее, место 1)»: the item's number in the list
// and the place it is for.
std::string ItemName(std::size_t item) {
    return "карта " + std::to_string(item + 1) + " (" +
           cp1251::ToUtf8(TimeName(TimeOfItem(item)) + ", " + PlaceName(PlaceOfItem(item))) + ")";
}

// Only spaces and tabs are cut. Text made up of nothing else becomes empty, which Refusal reports
// as a gap between commas.
std::string Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// Where in `layout` the card `number` lies, if it does.
std::optional<LayoutPlace> PlaceOf(const Layout& layout, int32_t number) {
    for (const LayoutPlace& place : TellerOrder()) {
        // A place not yet filled may give a null pointer, so it is tested before the number is
        // compared.
        const Card* card = CardAt(layout, place);
        if (card != nullptr && card->number == number)
            return place;
    }
    return std::nullopt;
}

// Why the item `text` cannot be laid into `layout`, for the item's place.
std::string Refusal(std::size_t item, const std::string& text, const Layout& layout, Time time) {
    // The causes are tested in turn: empty text, a name fitting several cards, an unknown name,
    // the querent's card, a card already laid in this time. The last line covers a refusal that
    // none of these explains.
    const std::string quoted = "«" + text + "»";
    if (text.empty())
        return ItemName(item) + " не указана: между запятыми пусто";
    const auto number = ParseCardName(cp1251::FromUtf8(text));
    if (!number) {
        if (CardsNamedFrom(cp1251::FromUtf8(text)).size() > 1)
            return ItemName(item) + ": " + quoted +
                   " называет не одну карту; укажите и достоинство, и масть";
        return ItemName(item) + ": " + quoted + " — такой карты нет в колоде из 36 карт";
    }
    if (*number == layout.querent.number)
        return ItemName(item) + ": " + quoted + " — это карта гадающего, она не раскладывается";
    if (const auto laid = PlaceOf(layout, *number))
        return ItemName(item) + ": " + quoted + " уже лежит в этом времени: " +
               cp1251::ToUtf8(TimeName(time) + ", " + PlaceName(*laid));
    return ItemName(item) + ": " + quoted + " не удалось положить";
}

}  // namespace

bool LayCardList(std::string_view list, Fortune& fortune, std::string& error) {
    std::size_t item = 0;
    std::size_t start = 0;
    // The `<=` lets a trailing comma count as one more, empty item: for "a,b," the last round
    // starts at 4, the size. When no comma is left, `start` becomes size + 1 and the loop ends.
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string text = Trim(list.substr(start, comma - start));
        start = comma + 1;
        if (item == kListLength) {
            // This item and one more after each comma from its end on.
            const std::string_view rest = list.substr(comma);
            // With 72 items given, this is reached at the 70th, two commas remain, and 69 + 1 + 2
            // gives 72.
            const auto count = kListLength + 1 +
                               static_cast<std::size_t>(std::count(rest.begin(), rest.end(), ','));
            error = "в списке --cards " + std::to_string(count) +
                    " карт, а нужно 69, по 23 на прошлое, настоящее и будущее: лишняя начинается "
                    "с 70-й, «" +
                    text + "»";
            return false;
        }
        const Time time = TimeOfItem(item);
        Layout& layout = fortune.LayoutFor(time);
        const auto number = ParseCardName(cp1251::FromUtf8(text));
        // Cards go straight into `fortune`, so those before the faulty one stay laid, and the
        // caller must drop the fortune on false.
        if (!number || !LayCard(layout, PlaceOfItem(item), *number)) {
            error = Refusal(item, text, layout, time);
            return false;
        }
        ++item;
    }
    if (item < kListLength) {
        // `item` is both the count of cards laid and the index of the first one lacking: after 68
        // cards, ItemName(68) names card 69.
        error = "в списке --cards " + std::to_string(item) +
                " карт, а нужно 69, по 23 на прошлое, настоящее и будущее: первой не хватает — " +
                ItemName(item);
        return false;
    }
    return true;
}

int RunLayCommand(const CommandLine& line, const Dictionaries& dictionaries,
                  const LayCommandTools& tools) {
    if (line.files.size() != 1)
        return tools.usageError("команде lay нужен один файл ВЫХОД");
    if (!line.querent)
        return tools.usageError("команде lay нужен параметр --querent НОМЕР");
    if (!line.name)
        return tools.usageError("команде lay нужен параметр --name ИМЯ");
    if (!line.cards)
        return tools.usageError("команде lay нужен параметр --cards СПИСОК");
    if (line.rebuildTexts)
        return tools.usageError("--rebuild-texts бывает только у команды convert");
    const auto index = QuerentIndex(*line.querent, dictionaries.persons);
    if (!index)
        return tools.usageError(std::string(kQuerentNotListed));
    const std::string name = cp1251::FromUtf8(*line.name);
    if (IsBlankName(name))
        return tools.usageError(std::string(kNameBlank));
    std::string error;
    const auto seed = SeedOption(line, error);
    // A missing seed is allowed and a wrong one is not, yet both leave `seed` empty, so `error`
    // has to be asked.
    if (!error.empty())
        return tools.usageError(error);
    const std::filesystem::path output = line.files[0];
    const auto kind = OutputKindOf(output);
    if (!kind)
        return tools.unknownOutput(output);

    const Person& person = dictionaries.persons[*index];
    Fortune fortune = FortuneToLay(person.card);
    if (!LayCardList(*line.cards, fortune, error))
        return tools.usageError(error);
    // The warning takes the UTF-8 text as typed, because `name` has already been converted and the
    // unkept characters can no longer be found in it.
    WarnOfUnkeptCharacters(*line.name);
    fortune.caption = person.displayName + " " + name;
    fortune.querentName = name;

    // The cards are the user's; chance only picks among the meanings of each.
    Random random = SeededRandom(seed);
    const Interpreter interpreter(dictionaries, random);
    // The texts are made from the cards, so this must follow LayCardList and come before the
    // fortune is written or recorded.
    interpreter.UpdateTexts(fortune);
    // The status is held back so that the fortune is recorded even if writing failed. A failed
    // recording ends with kExitFailed whatever the file's status was.
    const int status = tools.write(*kind, output, fortune, interpreter, dictionaries.fingerprint);
    // Kept as laid from one's own cards («свои карты»), with no number.
    if (line.journal && !RecordInJournal(fortune, dictionaries, journal::Kind::Laid))
        return kExitFailed;
    return status;
}
