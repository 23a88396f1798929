#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/fortune.h"
#include "core/random.h"
#include "data/dictionaries.h"
#include "files/fortune_files.h"
#include "interpret/interpreter.h"

class QPrinter;
struct CardPlace;

// One fortune as the program holds it while it is open: the fortune itself,
// the generator its texts are drawn from (its own, so that what one fortune
// reads never depends on what another did), the time shown, the file it is
// kept in and whether it was changed since, and its entry in the journal.
// Windows show it and follow its signals; every change to its cards goes
// through ReplaceCard().
class Document : public QObject {
    Q_OBJECT

  public:
    // A new fortune for `person`, with the name as typed (Windows-1251): the
    // fortune numbered `number`, or by a number newly drawn.
    Document(const Dictionaries& dictionaries, const Person& person, const std::string& name,
             std::optional<uint32_t> number = std::nullopt);
    ~Document() override;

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

    // The time shown: 0 the past, 1 the present, 2 the future.
    int Time() const { return time_; }
    void ShowTime(int time);
    const Layout& ShownLayout() const;
    // The texts of the layout shown, read anew where its cards were replaced.
    LayoutTexts ShownTexts();

    // Puts `card` in `place` of the layout shown, `deck` being the cards left
    // to choose from then; a card other than the one there changes the fortune.
    void ReplaceCard(const CardPlace& place, const Card& card, const Deck& deck);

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
    // The user gave up the changes since the fortune was last kept (told,
    // opened or saved): it is as it was then, unmodified.
    void DiscardChanges();

  signals:
    // The fortune changed: a card, its texts, or all of it.
    void fortuneChanged();
    // The card in `place` of the layout shown was replaced.
    void cardReplaced(const CardPlace& place);
    void timeChanged(int time);
    void fileNameChanged(const QString& fileName);
    void modifiedChanged(bool modified);
    void journalIdChanged(int64_t id);

  private:
    Document(const Dictionaries& dictionaries, Fortune fortune);
    Layout& LayoutToChange();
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
    int64_t journalId_ = 0;
};
