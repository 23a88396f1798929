#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/fortune.h"
#include "core/layout.h"
#include "core/random.h"
#include "data/dictionaries.h"
#include "data/persons.h"
#include "files/layout_file.h"
#include "interpret/interpreter.h"
#include "ui/card_table.h"

class QButtonGroup;
class QFileDialog;
class QMdiArea;
class QMdiSubWindow;
class QTimer;
class QToolButton;
class CardChooser;
class CardTable;
class CardView;

// What a layout window reads from the frame it lives in.
class LayoutWindowOwner {
  public:
    virtual ~LayoutWindowOwner() = default;
    // The area in which layout windows open.
    virtual QMdiArea* LayoutArea() = 0;
    // The background colour of a new layout window.
    virtual QColor BackgroundColor() const = 0;
    // Whether the cards are dealt one by one (read at every tick of the deal).
    virtual bool AnimateDeal() const = 0;
    // Whether a click on a card lets the user replace it.
    virtual bool EditMode() const = 0;
    // The dictionaries the fortunes are read with.
    virtual const Dictionaries& LoadedDictionaries() const = 0;
    // The program's one random generator.
    virtual Random& Generator() = 0;
    // The chooser in which the user replaces a card.
    virtual CardChooser& Chooser() = 0;
    // Whether the names of the positions are written on the cloth.
    virtual bool ShowPositionCaptions() const = 0;
    // Tells the user something passing, such as why a card cannot be replaced now.
    virtual void ShowStatus(const QString& text) = 0;
    // Whether closing a new fortune kept nowhere (never saved, not in the
    // journal) asks first, as closing a changed one does.
    virtual bool AsksBeforeLosingNewFortunes() const { return false; }
};

// The window of one fortune: three layouts, past, present and future, shown one
// at a time on a card table, with the time chosen by three buttons one row
// below the cards. The table scales with the window, keeping its proportions,
// from half to any multiple of its designed size. The window keeps the
// fortune, deals it, saves, exports and prints it, and asks before it is lost.
class LayoutWindow : public QWidget {
    Q_OBJECT

  public:
    // A new fortune for `person`, with the name as typed (Windows-1251): the
    // fortune numbered `number`, or by a number newly drawn.
    LayoutWindow(LayoutWindowOwner& owner, const std::string& name, const Person& person,
                 std::optional<uint32_t> number = std::nullopt);
    // A fortune read from a layout file. A file that is not one, or is damaged,
    // is refused with a message; the window then never shows and deletes itself
    // from the event loop, so the caller must not keep it (Loaded() tells).
    LayoutWindow(LayoutWindowOwner& owner, const QString& fileName);
    // A fortune from the bytes of a layout file kept elsewhere (the journal),
    // opened as the file would be; `source` names it in a refusal.
    LayoutWindow(LayoutWindowOwner& owner, const std::string& layoutBytes, const QString& source);
    ~LayoutWindow() override;

    // The fortune; its querent name is empty and it has no number when opened
    // from a file.
    const Fortune& CurrentFortune() const { return fortune_; }
    // The fortune with the texts of every layout whose cards were replaced
    // read anew, as it is kept in a file or the journal.
    const Fortune& FortuneWithTexts();
    // Gives a fortune opened from elsewhere (the journal) back the querent's
    // name (Windows-1251) and the number it was told with.
    void RestoreQuerent(const std::string& querentName, std::optional<uint32_t> number);
    // The layout of the time whose button is down, and its texts, read anew
    // where its cards were replaced.
    const Layout& ShownLayout() const;
    LayoutTexts ShownTexts();

    // Whether the fortune was changed by hand and not saved as a layout file since.
    bool IsModified() const { return modified_; }
    void SetModified(bool modified);
    // The fortune's entry in the journal; 0 when it has none.
    int64_t JournalId() const { return journalId_; }
    void SetJournalId(int64_t id) { journalId_ = id; }

    // Puts `card` in `place` of the layout shown, `deck` being the cards left
    // to choose from then, as a choice in the card chooser does; a card other
    // than the one there changes the fortune.
    void ReplaceCard(const CardPlace& place, const Card& card, const Deck& deck);

    // The time shown: 0 the past, 1 the present, 2 the future.
    int Time() const;
    // Shows the layout of `time` (0 to 2) as its button would.
    void ShowTime(int time);
    // The layout file the fortune was opened from or last saved as; empty for
    // a fortune never kept in one.
    QString FileName() const { return fileName_; }
    void SetFileName(const QString& fileName);

    QColor Color() const;
    void SetColor(const QColor& color);

    QMdiSubWindow* SubWindow() const { return subWindow_; }
    // False after a file was refused.
    bool Loaded() const { return loaded_; }

    // The table the cards lie on.
    CardTable& Table() const { return *table_; }
    // Takes up the owner's settings for how the table looks (the names of the
    // positions) again.
    void FollowTableSettings();

    // The save dialog; it keeps its folder and file type from one save to the next.
    QFileDialog* SaveDialog();
    // Readies the save dialog for the save command: in the fortune's own file's
    // folder with its name and the layout type, or, for a fortune without a
    // file, in `folder` with a name made from the caption.
    void PrepareSaveDialog(const QString& folder);
    // The save command: a layout file, or an RTF, HTML or PDF export of the
    // interpretation, by the type chosen in the save dialog. Gives the file
    // written, or an empty text when the user cancelled or writing failed.
    QString SaveFortune();
    // Shows the printed reading of the fortune in a print preview, from which
    // Qt's print dialog prints it.
    void PrintFortune();
    // Whether the window may close; asks first when the fortune has unsaved edits.
    bool MayClose();

    // The deal ticks on a timer; one tick of the deal: reveals the next card, or all that are left
    // when the owner does not animate the deal, and stops the timer once all are shown.
    void DealNext();
    // Ends the deal at once, every card shown.
    void RevealAll();
    bool Dealing() const;
    // How many cards the deal has turned over.
    int Revealed() const;

    // The table's designed size inside the window's frame, the time bar included.
    QSize DesignedSize() const;
    // Resizes the window one step larger (1) or smaller (-1) or, for 0, back
    // to its designed size.
    void Zoom(int step);
    // Resizes the window so that its table is `scale` times its designed size.
    void ResizeToScale(double scale);

  signals:
    // A card was replaced by hand.
    void fortuneEdited();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  signals:
    // The time shown changed, by its button or by ShowTime.
    void timeChanged(int time);
    // The window was given another file name.
    void fileNameChanged();

  private:
    // Everything but the fortune, which the public constructors make.
    explicit LayoutWindow(LayoutWindowOwner& owner);
    // Reads the texts with the owner's dictionaries and generator.
    Interpreter MakeInterpreter() const;
    Layout& CurrentLayout();
    void CreateTimeBar();
    // Titles the window with the fortune's caption.
    void ShowCaption();
    void ShowWindow();
    void ShowChosenTime();
    // The time whose button is down, as a screen reader says which is shown.
    QString ShownTimeName() const;
    // Stops the deal and tells the user the cards are all down.
    void DealEnded();
    void EditCard(CardView* view);
    void PlaceWidgets();
    void FollowSaveType(const QString& filter);
    // Shows a fortune just read, or says why it was refused; `fileName` is the
    // file it came from, empty for one read from elsewhere (the journal).
    void ShowLoaded(OpenResult result, const QString& message, const QString& fileName = QString());

    LayoutWindowOwner& owner_;
    Fortune fortune_;
    bool modified_ = false;
    bool neverSaved_ = false;  // a new fortune not yet saved as a layout file
    int64_t journalId_ = 0;
    QWidget* timeBar_ = nullptr;
    QToolButton* pastButton_ = nullptr;
    QToolButton* presentButton_ = nullptr;
    QToolButton* futureButton_ = nullptr;
    QTimer* dealTimer_ = nullptr;
    QMdiSubWindow* subWindow_ = nullptr;
    QButtonGroup* timeButtons_ = nullptr;
    QFileDialog* saveDialog_ = nullptr;
    CardTable* table_ = nullptr;
    // What the subwindow's frame takes around this widget, once known.
    QSize frame_{0, 0};
    bool loaded_ = true;
    QString fileName_;
};
