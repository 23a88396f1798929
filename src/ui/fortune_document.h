// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/deal_order.h"
#include "core/fortune.h"
#include "core/random.h"
#include "data/dictionaries.h"
#include "files/fortune_files.h"
#include "interpret/interpreter.h"

class QPrinter;
class QUndoStack;
struct CardPlace;

// One fortune as the program holds it while it is open: the fortune itself,
// the generator its texts are drawn from (its own, so that what one fortune
// reads never depends on what another did), the time shown, the file it is
// kept in and whether it was changed since, and its entry in the journal.
// Windows show it and follow its signals; every change to its cards goes
// through ReplaceCard(), LayCard() or TakeBackLast(), each one step of its
// undo stack, and the fortune is modified exactly while the stack is away
// from where it was last kept.
class Document : public QObject {
    Q_OBJECT

  public:
    // A new fortune for `person`, with the name as typed (Windows-1251): the
    // fortune numbered `number`, or by a number newly drawn.
    Document(const Dictionaries& dictionaries, const Person& person, const std::string& name,
             std::optional<uint32_t> number = std::nullopt);
    ~Document() override;

    // A fortune to be laid from the user's own cards for `person`, with the
    // name as typed (Windows-1251): every place empty, no number.
    static std::unique_ptr<Document> ToLay(const Dictionaries& dictionaries, const Person& person,
                                           const std::string& name);

    // A document opened from elsewhere, or why there is none.
    struct Opening {
        std::unique_ptr<Document> document;
        QString refusal;  // the message for the user when `document` is null
        // Said once on opening: the places holding a number no card of the
        // pack has, which open as empty places; empty when there are none.
        QString warning;
    };
    // A fortune read from a layout file.
    static Opening OpenFile(const Dictionaries& dictionaries, const QString& fileName);
    // A fortune from the bytes of a layout file kept elsewhere (the journal),
    // opened as the file would be; `source` names it in a refusal.
    static Opening OpenBytes(const Dictionaries& dictionaries, const std::string& layoutBytes,
                             const QString& source);

    const Dictionaries& Readings() const { return dictionaries_; }
    // The fortune; its querent name is empty and it has no number when opened
    // from a file.
    const Fortune& CurrentFortune() const { return fortune_; }
    // The fortune with the texts of every layout whose cards were replaced
    // read anew, as it is kept in a file or the journal.
    const Fortune& FortuneWithTexts();
    // The generator the texts are read with.
    Random& Generator() { return random_; }
    Interpreter MakeInterpreter() { return Interpreter(dictionaries_, random_); }
    // Gives a fortune opened from elsewhere (the journal) back the querent's
    // name (Windows-1251) and the number it was told with.
    void RestoreQuerent(const std::string& querentName, std::optional<uint32_t> number);

    // Whether the fortune is laid from the user's own cards: begun so, or
    // opened with places still empty.
    bool Laid() const { return laid_; }

    // The time shown: 0 the past, 1 the present, 2 the future.
    int Time() const { return time_; }
    void ShowTime(int time);
    const Layout& ShownLayout() const;
    // The texts of the layout shown, read anew where its cards were replaced.
    LayoutTexts ShownTexts();

    // Puts `card` in `place` of the layout shown, `deck` being the cards left
    // to choose from then; a card other than the one there changes the fortune.
    void ReplaceCard(const CardPlace& place, const Card& card, const Deck& deck);
    // Lays card `number` from the deck of the layout shown into `place`,
    // empty or not (a card there goes back into the deck); false, and nothing
    // changed, when the deck lacks the card. The card that fills a layout of
    // a laid fortune moves on to the next time still to lay.
    bool LayCard(const LayoutPlace& place, int32_t number);
    // Takes back the card laid last in the teller's order of the layout
    // shown, or, when it holds none, of the time before, which is then shown.
    // The place emptied, or nothing when there was no card to take back.
    std::optional<LayoutPlace> TakeBackLast();
    // The card changes, for the frame's undo and redo commands.
    QUndoStack& UndoStack() const { return *undoStack_; }

    // The layout file the fortune was opened from or last saved as; empty for
    // a fortune never kept in one.
    QString FileName() const { return fileName_; }
    // Whether the fortune was changed by hand and not saved as a layout file since.
    bool IsModified() const { return modified_; }
    void SetModified(bool modified);
    // A new fortune not yet saved as a layout file.
    bool NeverSaved() const { return neverSaved_; }
    // The fortune's entry in the journal; 0 when it has none.
    int64_t JournalId() const { return journalId_; }
    void SetJournalId(int64_t id);

    // Writes the fortune as `kind` to `fileName`. A layout file written makes
    // it saved there; nothing else does.
    WriteStatus Write(OutputKind kind, const QString& fileName);
    // Paints the printed reading on `printer`.
    void Print(QPrinter& printer);
    // Whether closing the fortune now would lose what the user has not kept:
    // its changes since it was last kept or, where `unkeptCounts`, a new
    // fortune kept nowhere (never saved, not in the journal) with a card on
    // the table, unless the user has given it up.
    bool WouldBeLost(bool unkeptCounts) const;
    // The user gave up the changes since the fortune was last kept (told,
    // opened or saved): it is as it was then, unmodified, and, kept nowhere,
    // it is given up too.
    void DiscardChanges();

  signals:
    // The fortune changed: a card, its texts, or all of it.
    void fortuneChanged();
    // The card in `place` of the layout shown was replaced.
    void cardReplaced(const CardPlace& place);
    // A card was laid into `place` of the layout of `time` (not by undo or
    // redo); `filled` when it was the last one the layout lacked.
    void cardLaid(int time, const LayoutPlace& place, bool filled);
    void timeChanged(int time);
    void fileNameChanged(const QString& fileName);
    void modifiedChanged(bool modified);
    void journalIdChanged(int64_t id);

  private:
    friend class LayoutChange;

    Document(const Dictionaries& dictionaries, Fortune fortune);
    Layout& LayoutToChange();
    void FollowUndoStack();
    // Makes `changed` the layout of the time shown as one step of the undo stack.
    void PushChange(Layout changed, const QString& text);
    // What an undo step did, as the user is told it: «положена карта
    // (Минувшее, место 1: туз треф)».
    QString StepText(const QString& what, const LayoutPlace& place, const Card& card) const;
    // Exchanges the layout of `time` with `other`, shows that time and tells
    // the windows: how an undo step is done and undone.
    void SwapLayout(int time, Layout& other);
    void SetFileName(const QString& fileName);

    const Dictionaries& dictionaries_;
    Random random_;
    Fortune fortune_;
    // The fortune as last kept, which DiscardChanges() returns to.
    Fortune kept_;
    int time_ = 0;
    QString fileName_;
    bool modified_ = false;
    bool neverSaved_ = false;
    bool laid_ = false;
    // The user gave the fortune up: closing it asks no more.
    bool givenUp_ = false;
    int64_t journalId_ = 0;
    QUndoStack* undoStack_ = nullptr;
};
