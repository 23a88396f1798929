#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/fortune.h"
#include "core/layout.h"
#include "core/random.h"
#include "data/dictionaries.h"
#include "data/persons.h"
#include "interpret/interpret.h"

class QButtonGroup;
class QFileDialog;
class QMdiArea;
class QMdiSubWindow;
class QPainter;
class QTimer;
class QToolButton;
class TCardView;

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
};

// The place of one dealt card: a position of the layout and the row and column in it.
struct TViewCell {
    TCardRect TRasclad::*position;
    int32_t row;
    int32_t col;

    // The place by its cell in the designed grid (three columns a row), whatever
    // shape a layout file gave the position; nullptr when it holds no such cell.
    TCard* Place(TRasclad& layout) const;
};
// The cell that the card view of this name shows and edits: "C<n>" views by the
// table of the cross, "ztn<k>" views cell k - 1 of the fortune. Nothing for the
// querent's view "C1" and for names the table does not know.
std::optional<TViewCell> ViewCell(std::string_view viewName);

// The window of one fortune: three layouts, past, present and future, shown one
// at a time in 24 card views around the querent's card, with the time chosen
// by three buttons at the bottom.
class TChildForm : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kViewCount = 24;
    // Reads the texts with the owner's dictionaries and generator.
    TInterpreter Interpreter() const;
    // The order in which the deal reveals the views: the querent's card, then
    // past, near_past, near_future, far_future and fortune, each left to right.
    static const std::array<const char*, kViewCount> dealOrder;

    // A new fortune for `person`, with the name as typed (Windows-1251).
    TChildForm(TChildOwner& owner, const std::string& name, const TPerson& person);
    // A fortune read from a layout file. A file that is not one, or is damaged,
    // is refused with a message; the window then never shows and deletes itself
    // from the event loop, so the caller must not keep it (Loaded() tells).
    TChildForm(TChildOwner& owner, const QString& fileName);
    ~TChildForm() override;

    // Components, in creation order; the card views stack in this order.
    TCardView *C8, *C13, *C14, *C15, *C16, *C5, *C3, *C1, *C4, *C6, *C17, *C11, *C12, *ztn1, *C18,
        *C20, *C7, *C10, *C19, *C9, *ztn2, *ztn3, *ztn4, *ztn5;
    QWidget* ToolBar2;
    QToolButton* PastBtn;
    QToolButton* PresentBtn;
    QToolButton* FutureBtn;
    QTimer* Timer;

    // The fortune; its querent name is empty for a fortune opened from a file.
    TFortune fortune;
    int32_t revealCount = 0;  // how many views of dealOrder the deal has revealed
    bool modified = false;    // changed by hand and not saved as a layout file since

    // The layout of the time whose button is down.
    TRasclad& CurrentLayout();

    // The window caption in Windows-1251, kept byte for byte for the layout file.
    const std::string& Caption() const { return fortune.caption; }
    void SetCaption(std::string caption);
    QColor Color() const { return color_; }
    void SetColor(const QColor& color);

    QMdiSubWindow* SubWindow() const { return subWindow_; }
    // False after a file was refused.
    bool Loaded() const { return loaded_; }

    // The views in creation order, and one by its name (nullptr for none).
    const std::array<TCardView*, kViewCount>& Views() const { return views_; }
    TCardView* View(std::string_view name) const;
    // The card a view shows in the current layout; nullptr for a view without a cell.
    const TCard* ViewCard(const TCardView* view);

    // The save dialog; it keeps its folder and file type from one save to the next.
    QFileDialog* SaveDlg();

    // The save command: a layout file, or an RTF or HTML export of the
    // interpretation, by the type chosen in SaveDlg.
    void SaveFortune();
    // Whether the window may close; asks first when the fortune has unsaved edits.
    bool FormCloseQuery();

    // Handlers.
    void timeChange();
    void TimerTimer();
    void CardPaint(TCardView* sender, QPainter& painter);
    void CardClick(TCardView* sender);
    void SaveDlgTypeChange(const QString& filter);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // Everything but the fortune, which the public constructors make.
    explicit TChildForm(TChildOwner& owner);
    void CreateComponents();
    TCardView* MakeView(const char* name, int left, int top, const QString& place);
    QString DescribeView(const TCardView* view);
    void FormClose();
    void ShowWindow();

    TChildOwner& owner_;
    QColor color_;
    QMdiSubWindow* subWindow_ = nullptr;
    QButtonGroup* timeButtons_ = nullptr;
    QFileDialog* saveDlg_ = nullptr;
    std::array<TCardView*, kViewCount> views_{};
    bool loaded_ = true;
};

// Shows the texts of the window's current layout in the interpretation window,
// rebuilding those of positions edited since they were last built.
void ShowInterpretation(TChildForm& child);
