// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

#include "ui/card_table.h"
#include "ui/fortune_document.h"

class QButtonGroup;
class QFileDialog;
class QMdiArea;
class QMdiSubWindow;
class QTimer;
class QToolButton;
class CardView;
struct CardPlace;

// The window of one fortune document: three layouts, past, present and future,
// shown one at a time on a card table, with the time chosen by three buttons
// one row below the cards. The table scales with the window, keeping its
// proportions, from half to any multiple of its designed size. The window
// shows its document as it changes, deals it, saves and prints it, and asks
// before it is lost.
class LayoutWindow : public QWidget {
    Q_OBJECT

  public:
    explicit LayoutWindow(std::unique_ptr<Document> document, QWidget* parent = nullptr);
    ~LayoutWindow() override;

    // The fortune shown, which the window owns.
    Document& Doc() const { return *document_; }

    // Shorthands for the document's own.
    const Fortune& CurrentFortune() const { return document_->CurrentFortune(); }
    const Layout& ShownLayout() const { return document_->ShownLayout(); }
    int Time() const { return document_->Time(); }
    void ShowTime(int time) { document_->ShowTime(time); }
    bool IsModified() const { return document_->IsModified(); }
    void SetModified(bool modified) { document_->SetModified(modified); }
    int64_t JournalId() const { return document_->JournalId(); }
    QString FileName() const { return document_->FileName(); }
    void ReplaceCard(const CardPlace& place, const Card& card, const Deck& deck) {
        document_->ReplaceCard(place, card, deck);
    }

    // How a window opens: dealing a new fortune card by card, or with every
    // card shown, as a fortune kept elsewhere was left.
    enum class Opening { Deal, Dealt };
    // Puts the window into `area`, in front, where the cascade of the windows
    // open goes on, at the largest zoom step the area has room for.
    void ShowIn(QMdiArea& area, Opening opening);
    QMdiSubWindow* SubWindow() const;

    // The look and the behaviour the frame's settings give.
    QColor Color() const;
    void SetColor(const QColor& color);
    void SetCaptionsShown(bool shown);
    // Whether the deal turns the cards one by one (read at every tick).
    void SetAnimated(bool animated) { animated_ = animated; }
    bool Animated() const { return animated_; }
    // Whether closing a new fortune kept nowhere (never saved, not in the
    // journal) asks first, as closing a changed one does.
    void SetAsksForUnkept(bool asks) { asksForUnkept_ = asks; }

    // The table the cards lie on.
    CardTable& Table() const { return *table_; }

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

    // What closing the window comes to, asked of the user where the fortune
    // would be lost.
    enum class Closing { Close, CloseDiscarding, Stay };
    Closing AskBeforeClosing();
    // Gives up the fortune's changes, as the user answered, and asks no more
    // whether to keep it.
    void Discard();

    // One tick of the deal: reveals the next card, or all that are left when
    // the deal is not animated, and stops the timer once all are shown.
    void DealNext();
    // Ends the deal at once, every card shown.
    void RevealAll();
    bool Dealing() const;
    // How many cards the deal has turned over.
    int Revealed() const;

    // The table's designed size inside the window's frame, the time bar included.
    QSize DesignedSize() const;
    // Resizes the window one step larger (1) or smaller (-1) or, for 0, back
    // to the size it opened at, never larger than its area.
    void Zoom(int step);
    // Resizes the window so that its table is `scale` times its designed size.
    void ResizeToScale(double scale);

  signals:
    // A dealt card was chosen, by click or key, to be replaced; `where` is
    // where it lies on the screen.
    void cardActivated(const CardPlace& place, QRect where);
    // A name was typed on the table of a fortune being laid: the card for
    // `place`, the focused empty place or else the next one, begins so.
    void cardTyped(const CardPlace& place, QRect where, const QString& text);
    // Something passing to tell the user.
    void statusMessage(const QString& text);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void CreateTimeBar();
    // Titles the window with the fortune's caption.
    void ShowCaption();
    // The time button of the document's time down, and its layout on the table.
    void FollowTime(int time);
    // Every card shown anew, after the whole fortune changed.
    void FollowFortune();
    void FollowCard(const CardPlace& place);
    // Marks the place to lay the next card into, and brings the keyboard to it.
    void FollowLaying();
    // Tells the card laid into `place` of `time`, and where laying goes on.
    void TellLaid(int time, const LayoutPlace& place, bool filled);
    // Where laying goes on, for the user: «Настоящее, Минувшее, место 1»;
    // empty once every time is full.
    QString NextPlaceText() const;
    CardView* ViewOf(const LayoutPlace& place) const;
    QRect ScreenRect(const CardView* view) const;
    // The time the document shows, in the words a screen reader says it: «настоящее».
    QString ShownTimeName() const;
    // Stops the deal and tells the user the cards are all down.
    void DealEnded();
    void ActivateCard(CardView* view);
    void PlaceWidgets();
    void FollowSaveType(const QString& filter);
    void ShowFileName(const QString& fileName);

    std::unique_ptr<Document> document_;
    QWidget* timeBar_ = nullptr;
    std::array<QToolButton*, 3> timeButtons_{};
    QTimer* dealTimer_ = nullptr;
    QFileDialog* saveDialog_ = nullptr;
    CardTable* table_ = nullptr;
    // What the subwindow's frame takes around this widget, once known.
    QSize frame_{0, 0};
    // The table's scale when the window opened, which Zoom(0) returns to.
    double openingScale_ = 1.0;
    bool animated_ = true;
    bool asksForUnkept_ = false;
};
