#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

#include "core/fortune.h"
#include "core/layout.h"
#include "core/random.h"
#include "data/dictionaries.h"
#include "data/persons.h"
#include "interpret/interpret.h"
#include "ui/card_places.h"

class QButtonGroup;
class QFileDialog;
class QMdiArea;
class QMdiSubWindow;
class QTimer;
class QToolButton;
class TCardView;
class TEditCardForm;

// What a layout window reads from the frame it lives in.
class TChildOwner {
  public:
    virtual ~TChildOwner() = default;
    // The area in which layout windows open.
    virtual QMdiArea* ChildArea() = 0;
    // The background colour of a new layout window.
    virtual QColor ChildColor() const = 0;
    // Whether the cards are dealt one by one (read at every tick of the deal).
    virtual bool AnimateDeal() const = 0;
    // Whether a click on a card lets the user replace it.
    virtual bool EditMode() const = 0;
    // The dictionaries the fortunes are read with.
    virtual const TDictionaries& Dictionaries() const = 0;
    // The program's one random generator.
    virtual TRandom& Random() = 0;
    // The chooser in which the user replaces a card.
    virtual TEditCardForm& CardChooser() = 0;
};

// The window of one fortune: three layouts, past, present and future, shown one
// at a time in 24 card views around the querent's card, with the time chosen
// by three buttons at the bottom.
class TChildForm : public QWidget {
    Q_OBJECT

  public:
    // A new fortune for `person`, with the name as typed (Windows-1251).
    TChildForm(TChildOwner& owner, const std::string& name, const TPerson& person);
    // A fortune read from a layout file. A file that is not one, or is damaged,
    // is refused with a message; the window then never shows and deletes itself
    // from the event loop, so the caller must not keep it (Loaded() tells).
    TChildForm(TChildOwner& owner, const QString& fileName);
    ~TChildForm() override;

    QWidget* timeBar;
    QToolButton* pastButton;
    QToolButton* presentButton;
    QToolButton* futureButton;
    QTimer* dealTimer;

    // The fortune; its querent name is empty for a fortune opened from a file.
    TFortune fortune;
    int32_t revealCount = 0;  // how many views the deal has revealed
    bool modified = false;    // changed by hand and not saved as a layout file since

    // Reads the texts with the owner's dictionaries and generator.
    TInterpreter Interpreter() const;
    // The layout of the time whose button is down.
    TRasclad& CurrentLayout();

    QColor Color() const { return color_; }
    void SetColor(const QColor& color);

    QMdiSubWindow* SubWindow() const { return subWindow_; }
    // False after a file was refused.
    bool Loaded() const { return loaded_; }

    // The card views, one for each of kCardPlaces and in its order.
    const std::array<TCardView*, kCardPlaceCount>& Views() const { return views_; }

    // The save dialog; it keeps its folder and file type from one save to the next.
    QFileDialog* SaveDialog();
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

  protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // Everything but the fortune, which the public constructors make.
    explicit TChildForm(TChildOwner& owner);
    void CreateCardViews();
    void CreateTimeBar();
    // Titles the window with the fortune's caption.
    void ShowCaption();
    void ShowWindow();
    void ShowChosenTime();
    void EditCard(TCardView* view);
    void FollowSaveType(const QString& filter);

    TChildOwner& owner_;
    QColor color_;
    QMdiSubWindow* subWindow_ = nullptr;
    QButtonGroup* timeButtons_ = nullptr;
    QFileDialog* saveDialog_ = nullptr;
    std::array<TCardView*, kCardPlaceCount> views_{};
    bool loaded_ = true;
};
