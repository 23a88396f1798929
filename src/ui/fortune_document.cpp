// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fortune_document.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>
#include <filesystem>
#include <utility>

#include "core/laying.h"
#include "platform/text.h"
#include "print/document.h"
#include "print/pdf_file.h"
#include "ui/card_places.h"

namespace {

// Keeps one fortune with its three times, lets its cards be changed with undo, and opens, writes
// and prints it. A card change is made on a copy of the shown layout and pushed as a LayoutChange,
// whose redo exchanges the copy with the document's layout and signals the change. fortune_ is the
// working state and kept_ the state that discarding returns to, so code that makes or saves a
// fortune must set both. The undo stack's clean state drives the modified mark, and
// SetModified(false) in turn marks the stack clean.
std::filesystem::path DocumentPath(const QString& fileName) {
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

}  // namespace

// One change of the cards of one time. The step keeps the layout as it is
// not: undoing and redoing each exchange it with the document's, so a redo
// gives back the very texts an undo took away.
class LayoutChange : public QUndoCommand {
  public:
    // Here `other` is the layout after the change. QUndoStack::push calls redo at once, so from
    // then on other_ holds the layout before it, and each undo or redo flips the two.
    LayoutChange(Document& document, int time, Layout other, const QString& text)
        : QUndoCommand(text), document_(document), time_(time), other_(std::move(other)) {}

    void undo() override { document_.SwapLayout(time_, other_); }
    void redo() override { document_.SwapLayout(time_, other_); }

  private:
    Document& document_;
    // The time the step belongs to, not the one shown: undoing a step in time 0 while time 2 is
    // shown still changes time 0, and SwapLayout brings it into view.
    int time_;
    Layout other_;
};

// Leaves random_, kept_ and laid_ to the functions that call it, which set them before handing the
// document out.
Document::Document(const Dictionaries& dictionaries, Fortune fortune)
    : dictionaries_(dictionaries), fortune_(std::move(fortune)) {
    FollowUndoStack();
}

Document::Document(const Dictionaries& dictionaries, const Person& person, const std::string& name,
                   std::optional<uint32_t> number)
    : dictionaries_(dictionaries), neverSaved_(true) {
    // A given number is used as it is; without one a new number is taken.
    fortune_ = MakeInterpreter().NumberedFortune(person, name, number.value_or(NewFortuneNumber()));
    kept_ = fortune_;
    FollowUndoStack();
}

std::unique_ptr<Document> Document::ToLay(const Dictionaries& dictionaries, const Person& person,
                                          const std::string& name) {
    Fortune fortune = FortuneToLay(person.card);
    fortune.caption = person.displayName + ' ' + name;
    fortune.querentName = name;
    auto document = std::unique_ptr<Document>(new Document(dictionaries, std::move(fortune)));
    // No numbered fortune is made here, so the generator gets a seed of its own.
    document->random_ = Random(NewFortuneNumber());
    document->kept_ = document->fortune_;
    document->neverSaved_ = true;
    // Makes LayCard move on to the next time once one is full, and lets WouldBeLost pass over a
    // table with no card on it.
    document->laid_ = true;
    return document;
}

void Document::FollowUndoStack() {
    undoStack_ = new QUndoStack(this);
    connect(undoStack_, &QUndoStack::cleanChanged, this,
            [this](bool clean) { SetModified(!clean); });
}

Document::~Document() {
    // The stack empties itself as it goes: no window is to follow that.
    undoStack_->blockSignals(true);
}

// A refused file gives a null document and the message; an opened one gives an empty message and
// perhaps a warning to show.
Document::Opening Document::OpenFile(const Dictionaries& dictionaries, const QString& fileName) {
    Random random(NewFortuneNumber());
    Fortune fortune = Fortune::Prepared(random);
    const OpenStatus status = OpenFortune(DocumentPath(fileName), fortune, dictionaries.persons);
    if (status.result != OpenResult::Ok)
        return {nullptr, QString::fromStdString(status.Message()), QString()};
    auto document = std::unique_ptr<Document>(new Document(dictionaries, std::move(fortune)));
    document->random_ = random;
    document->kept_ = document->fortune_;
    // A file with places still empty is taken up again as a fortune being laid; a full one is not.
    document->laid_ = !IsFull(document->fortune_);
    document->fileName_ = QFileInfo(fileName).absoluteFilePath();
    return {std::move(document), QString(), QString::fromStdString(status.Warning())};
}

// Works like OpenFile, but sets no file name: `source` only stands before the messages, as in
// "source: message".
Document::Opening Document::OpenBytes(const Dictionaries& dictionaries,
                                      const std::string& layoutBytes, const QString& source) {
    Random random(NewFortuneNumber());
    Fortune fortune = Fortune::Prepared(random);
    const OpenResult result = ReadFortune(layoutBytes, fortune, dictionaries.persons);
    if (result != OpenResult::Ok)
        return {nullptr, source + QStringLiteral(": ") + ToQString(OpenResultMessage(result)),
                QString()};
    const std::string foreign = ForeignCardsText(ForeignCards(fortune));
    auto document = std::unique_ptr<Document>(new Document(dictionaries, std::move(fortune)));
    document->random_ = random;
    document->kept_ = document->fortune_;
    document->laid_ = !IsFull(document->fortune_);
    return {std::move(document), QString(),
            foreign.empty() ? QString() : source + QStringLiteral(": ") + ToQString(foreign)};
}

// Refreshes the texts in place, outside the undo stack, so asking for them does not mark the
// document modified.
const Fortune& Document::FortuneWithTexts() {
    MakeInterpreter().UpdateTexts(fortune_);
    return fortune_;
}

// Writes to both copies, so that DiscardChanges does not lose the name and number again, and makes
// no undo step.
void Document::RestoreQuerent(const std::string& querentName, std::optional<uint32_t> number) {
    fortune_.querentName = querentName;
    fortune_.number = number;
    kept_.querentName = querentName;
    kept_.number = number;
    emit fortuneChanged();
}

void Document::ShowTime(int time) {
    // The time is an index into kTimes: 5 becomes 2 and -1 becomes 0.
    time = std::clamp(time, 0, 2);
    if (time == time_)
        return;
    time_ = time;
    emit timeChanged(time_);
}

const Layout& Document::ShownLayout() const {
    return fortune_.LayoutFor(kTimes[static_cast<std::size_t>(time_)]);
}

// Writing through this reference makes no undo step and sends no signal; changes meant to be
// undoable go on a copy and through PushChange.
Layout& Document::LayoutToChange() {
    return fortune_.LayoutFor(kTimes[static_cast<std::size_t>(time_)]);
}

LayoutTexts Document::ShownTexts() {
    return MakeInterpreter().Texts(LayoutToChange());
}

void Document::ReplaceCard(const CardPlace& cardPlace, const Card& card, const Deck& deck) {
    Layout changed = LayoutToChange();
    // Points into the copy, so it must not be used once `changed` has been moved away.
    Card* place = cardPlace.CardIn(changed);
    if (place == nullptr)
        return;
    const Card current = *place;
    changed.deck = deck;
    *place = card;
    if (card == current) {
        // Nothing to undo: the deck alone may come back in another order.
        LayoutToChange().deck = deck;
        return;
    }
    // The querent's card has no position, and so no grid to mark.
    if (cardPlace.position)
        changed.Grid(*cardPlace.position).changed = true;
    const QString step = cardPlace.position ? StepText(QStringLiteral("замена карты"),
                                                       {*cardPlace.position, cardPlace.cell}, card)
                                            : QStringLiteral("замена карты");
    PushChange(std::move(changed), step);
    // Sent after the push, so whoever listens already finds the new card in the layout.
    emit cardReplaced(cardPlace);
}

bool Document::LayCard(const LayoutPlace& place, int32_t number) {
    Layout changed = LayoutToChange();
    // Both answers must be taken before the card is laid, since laying alters the same copy.
    const bool wasFull = IsFull(changed);
    const bool wasEmpty =
        CardAt(changed, place) != nullptr && CardAt(changed, place)->number == kEmptyPlace;
    // The free function, which the member of the same name would hide. When it refuses, only the
    // copy is dropped and the document stays as it was.
    if (!::LayCard(changed, place, number))
        return false;
    // True only for the card that completes the layout; replacing a card in a full one does not
    // count.
    const bool filled = !wasFull && IsFull(changed);
    const Card laid = *CardAt(changed, place);
    PushChange(std::move(changed), StepText(wasEmpty ? QStringLiteral("положена карта")
                                                     : QStringLiteral("замена карты"),
                                            place, laid));
    // ShowTime below may change time_. If the card fills time 0 and time 1 comes next,
    // timeChanged(1) is sent first, and then cardLaid still names time 0.
    const int time = time_;
    // Laying goes on where the teller goes on: the next time not yet full.
    if (filled && laid_) {
        if (const std::optional<::Time> next = TimeToLay(fortune_))
            ShowTime(static_cast<int>(*next));
    }
    emit cardLaid(time, place, filled);
    return true;
}

std::optional<LayoutPlace> Document::TakeBackLast() {
    // At the start of a time, Backspace goes on into the one before.
    if (EmptyPlaces(ShownLayout()).size() == static_cast<std::size_t>(kDealtPlaceCount) &&
        time_ > 0) {
        // Goes back only if the time before has a card to take: with both empty, the shown time
        // stays.
        const Layout& before = fortune_.LayoutFor(kTimes[static_cast<std::size_t>(time_ - 1)]);
        if (EmptyPlaces(before).size() < static_cast<std::size_t>(kDealtPlaceCount))
            ShowTime(time_ - 1);
    }
    Layout changed = LayoutToChange();
    const std::optional<LayoutPlace> taken = ::TakeBackLast(changed);
    // The copy has already lost the card, so its name is read from the document's own layout,
    // which still holds it until the push runs. With nothing taken, no step is made.
    if (taken)
        PushChange(std::move(changed), StepText(QStringLiteral("снята карта"), *taken,
                                                *CardAt(LayoutToChange(), *taken)));
    return taken;
}

QString Document::StepText(const QString& what, const LayoutPlace& place, const Card& card) const {
    // The arguments are filled in together, so a percent sign in a card's name is not taken for a
    // placeholder.
    return QStringLiteral("%1 (%2: %3)")
        .arg(what, ToQString(PlaceName(place)),
             ToQString(dictionaries_.names.DisplayName(card, 0)));
}

// A push also drops the steps that were undone and not redone.
void Document::PushChange(Layout changed, const QString& text) {
    // Pushing does the step: it exchanges the layout shown with `changed`.
    undoStack_->push(new LayoutChange(*this, time_, std::move(changed), text));
}

// The exchange comes before ShowTime, so that a timeChanged listener reads the new layout. The
// stack updates its clean state only after the step has run, so during these signals the modified
// mark is still the old one.
void Document::SwapLayout(int time, Layout& other) {
    std::swap(fortune_.LayoutFor(kTimes[static_cast<std::size_t>(time)]), other);
    ShowTime(time);
    // Whether this leaves the fortune as it was kept, the stack's clean state tells.
    emit fortuneChanged();
}

// On a stack that is not clean, setClean sends cleanChanged, which calls this again with false.
// That inner call changes modified_ and sends the signal; the outer one then finds nothing to do,
// so modifiedChanged is sent once.
void Document::SetModified(bool modified) {
    // Kept as it stands: an undo back to here leaves nothing changed.
    if (!modified)
        undoStack_->setClean();
    if (modified == modified_)
        return;
    modified_ = modified;
    emit modifiedChanged(modified_);
}

void Document::SetJournalId(int64_t id) {
    if (id == journalId_)
        return;
    journalId_ = id;
    emit journalIdChanged(journalId_);
}

void Document::SetFileName(const QString& fileName) {
    const QString absolute =
        fileName.isEmpty() ? QString() : QFileInfo(fileName).absoluteFilePath();
    if (absolute == fileName_)
        return;
    fileName_ = absolute;
    emit fileNameChanged(fileName_);
}

// An export or a failed write leaves kept_, the file name and the modified mark alone, so the
// edits still count as unsaved.
WriteStatus Document::Write(OutputKind kind, const QString& fileName) {
    const Dictionaries& dictionaries = dictionaries_;
    const WriteStatus status =
        WriteFortune(kind, DocumentPath(fileName), fortune_, MakeInterpreter(),
                     [&dictionaries](const std::filesystem::path& file, const Fortune& told,
                                     const FortuneSummary& summary) {
                         return WriteFortunePdf(file, told, QDateTime::currentDateTime(), nullptr,
                                                dictionaries.fingerprint, summary);
                     });
    // Only a layout file actually written keeps the edits.
    if (status.Ok() && kind == OutputKind::LayoutFile) {
        // Set before the signals below, so that a listener that discards changes gets the state
        // just written.
        kept_ = fortune_;
        neverSaved_ = false;
        SetFileName(fileName);
        SetModified(false);
    }
    return status;
}

void Document::Print(QPrinter& printer) {
    const Interpreter interpreter = MakeInterpreter();
    interpreter.UpdateTexts(fortune_);
    FortuneDocument(fortune_, QDate::currentDate(), dictionaries_.fingerprint,
                    interpreter.Summarize(fortune_))
        .Paint(printer);
}

// Edits count whatever `unkeptCounts` says. Otherwise a fortune counts only if it was never saved,
// has no journal id, was not given up and, when laid by hand, has at least one card on the table.
bool Document::WouldBeLost(bool unkeptCounts) const {
    if (modified_)
        return true;
    const bool nothingLaid = laid_ && std::ranges::all_of(kTimes, [this](::Time time) {
                                 return EmptyPlaces(fortune_.LayoutFor(time)).size() ==
                                        static_cast<std::size_t>(kDealtPlaceCount);
                             });
    return unkeptCounts && neverSaved_ && journalId_ == 0 && !givenUp_ && !nothingLaid;
}

void Document::DiscardChanges() {
    // Set even without edits, so that a new fortune once given up is not reported as a loss again.
    givenUp_ = true;
    if (!modified_)
        return;
    // Restored before the stack is cleared, because clearing may already send modifiedChanged. The
    // steps must go too: their layouts belong to the discarded state, and an undo would exchange
    // them into the restored one.
    fortune_ = kept_;
    undoStack_->clear();
    SetModified(false);
    emit fortuneChanged();
}

#include "moc_fortune_document.cpp"
