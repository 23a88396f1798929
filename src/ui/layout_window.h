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
#include "ui/card_places.h"

class QButtonGroup;
class QFileDialog;
class QMdiArea;
class QMdiSubWindow;
class QTimer;
class QToolButton;
class CardView;
class CardChooser;
class FocusMark;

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
// at a time in 24 card views around the querent's card, with the time chosen
// by three buttons one row below the cards. The table scales with the window,
// keeping its proportions, from half to any multiple of its designed size.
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

    QWidget* timeBar;
    QToolButton* pastButton;
    QToolButton* presentButton;
    QToolButton* futureButton;
    QTimer* dealTimer;

    // The fortune; its querent name is empty and it has no number when opened
    // from a file.
    Fortune fortune;
    int32_t revealCount = 0;  // how many views the deal has revealed
    bool modified = false;    // changed by hand and not saved as a layout file since
    bool neverSaved = false;  // a new fortune not yet saved as a layout file
    int64_t journalId = 0;    // its entry in the journal; 0 when it has none

    // Reads the texts with the owner's dictionaries and generator.
    Interpreter MakeInterpreter() const;
    // The layout of the time whose button is down.
    Layout& CurrentLayout();
    // The time shown: 0 the past, 1 the present, 2 the future.
    int Time() const;
    // Shows the layout of `time` (0 to 2) as its button would.
    void ShowTime(int time);
    // The layout file the fortune was opened from or last saved as; empty for
    // a fortune never kept in one.
    QString FileName() const { return fileName_; }
    void SetFileName(const QString& fileName);

    QColor Color() const { return color_; }
    void SetColor(const QColor& color);

    QMdiSubWindow* SubWindow() const { return subWindow_; }
    // False after a file was refused.
    bool Loaded() const { return loaded_; }

    // The card views, one for each of kCardPlaces and in its order.
    const std::array<CardView*, kCardPlaceCount>& Views() const { return views_; }

    // The save dialog; it keeps its folder and file type from one save to the next.
    QFileDialog* SaveDialog();
    // Readies the save dialog for the save command: in the fortune's own file's
    // folder with its name and the layout type, or, for a fortune without a
    // file, in `folder` with a name made from the caption.
    void PrepareSaveDialog(const QString& folder);
    // The save command: a layout file, or an RTF or HTML export of the
    // interpretation, by the type chosen in the save dialog.
    void SaveFortune();
    // Shows the printed reading of the fortune in a print preview, from which
    // Qt's print dialog prints it.
    void PrintFortune();
    // Whether the window may close; asks first when the fortune has unsaved edits.
    bool MayClose();

    // One tick of the deal: reveals the next view, or all that are left when
    // the owner does not animate the deal, and stops the timer once all are shown.
    void DealNext();
    // Ends the deal at once, every card shown.
    void RevealAll();
    bool Dealing() const;

    // How many window pixels one pixel of the designed table takes (1 at the designed size).
    double TableScale() const { return scale_; }
    // Where the table's card `place` lies at the current scale.
    QRect PlaceRect(const CardPlace& place) const;
    // The table's designed size inside the window's frame, the time bar included.
    QSize DesignedSize() const;
    // Resizes the window one step larger (1) or smaller (-1) or, for 0, back
    // to its designed size.
    void Zoom(int step);
    // Resizes the window so that its table is `scale` times its designed size.
    void ResizeToScale(double scale);

    // The view the Tab key brings the focus to, and the arrow keys move on from.
    CardView* KeyView() const { return keyView_; }
    // The view next to `from` in the direction of an arrow key, by where they
    // lie on the table; nullptr where there is none.
    CardView* Neighbour(const CardView* from, int key) const;

  signals:
    // A card was replaced by hand.
    void fortuneEdited();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  signals:
    // The time shown changed, by its button or by ShowTime.
    void timeChanged(int time);
    // The window was given another file name.
    void fileNameChanged();

  private:
    // Everything but the fortune, which the public constructors make.
    explicit LayoutWindow(LayoutWindowOwner& owner);
    void CreateCardViews();
    void CreateTimeBar();
    // Titles the window with the fortune's caption.
    void ShowCaption();
    void ShowWindow();
    void ShowChosenTime();
    // The time whose button is down, as a screen reader says which is shown.
    QString ShownTimeName() const;
    // Tells the user the cards are all down.
    void DealEnded();
    void EditCard(CardView* view);
    void PlaceWidgets();
    void FocusView(CardView* view);
    void ViewFocusChanged(CardView* view, bool focused, Qt::FocusReason reason);
    void PaintCaptions(QPainter& painter);
    void FollowSaveType(const QString& filter);
    // Shows a fortune just read, or says why it was refused; `fileName` is the
    // file it came from, empty for one read from elsewhere (the journal).
    void ShowLoaded(OpenResult result, const QString& message, const QString& fileName = QString());

    LayoutWindowOwner& owner_;
    QColor color_;
    QMdiSubWindow* subWindow_ = nullptr;
    QButtonGroup* timeButtons_ = nullptr;
    QFileDialog* saveDialog_ = nullptr;
    std::array<CardView*, kCardPlaceCount> views_{};
    CardView* keyView_ = nullptr;
    FocusMark* focusMark_ = nullptr;
    double scale_ = 1.0;
    int tableLeft_ = 0;  // where the scaled table starts, centred in a wide window
    int tableTop_ = 0;   // and in a tall one
    // What the subwindow's frame takes around this widget, once known.
    QSize frame_{0, 0};
    bool loaded_ = true;
    QString fileName_;
};
