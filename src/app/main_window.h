// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QMainWindow>

#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "app/commands.h"
#include "app/settings.h"
#include "data/dictionaries.h"
#include "platform/appearance.h"
#include "ui/layout_window.h"

class QAction;
class QFileDialog;
class QLabel;
class QMdiArea;
class QSettings;
class QMenu;
class QToolBar;
class QToolButton;
class AboutBox;
class Announcer;
class CardChooser;
class InterpretationWindow;
class RecentFiles;
class FortuneJournal;

// The program's frame: menus, tool bar and status bar around the area in which
// every fortune document opens in a layout window. Its commands act on the
// active document; it holds the program-wide settings (edit mode, dealing
// animation, background colour) it gives the layout windows, and the dialogs
// they share.
class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    // The dictionaries are kept by reference; their querent list is what the menus offer.
    explicit MainWindow(const Dictionaries& dictionaries, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The action of a command, shown alike by the menu and the tool bar that offer it.
    QAction* Action(Command command) const;
    // The tool button of a command; nullptr for one the tool bar does not offer.
    QToolButton* ToolButton(Command command) const;

    // The list "Последние расклады" shows, under "Сохранить...".
    RecentFiles& Recent() { return *recentFiles_; }
    // The journal of fortunes told: what it records, and its window.
    FortuneJournal& Journal() { return *journal_; }
    // Opens the journal file. Without it the frame keeps no journal.
    void UseJournal(const std::filesystem::path& path);

    // The dialogs, each made the first time it is needed and reused from then on.
    AboutBox& AboutDialog();
    InterpretationWindow& Reading();

    // The open dialog; it keeps its folder from one opening to the next.
    QFileDialog* OpenDialog();

    // The layout window the commands act on, or nullptr when there is none.
    LayoutWindow* ActiveLayoutWindow() const;
    // Its document.
    Document* ActiveDocument() const;
    // Shows `document` in a layout window of its own, in front.
    LayoutWindow* ShowDocument(std::unique_ptr<Document> document, LayoutWindow::Opening opening);
    // Tells a new fortune for `person` named `name` (Windows-1251), numbered
    // `number` or by a number newly drawn, and records it when the journal is kept.
    LayoutWindow* TellFortune(const Person& person, const std::string& name,
                              std::optional<uint32_t> number = std::nullopt);
    // Every open layout window, the topmost first.
    QList<LayoutWindow*> Children() const;

    // The background of every layout window, open and to come (BackgroundColor() reads it).
    void SetBackgroundColor(const QColor& color);

    // What the frame gives its layout windows: the area they open in, their
    // settings, the dictionaries, the chooser and the status bar.
    QMdiArea* LayoutArea() const { return mdiArea_; }
    QColor BackgroundColor() const { return settings_->BackgroundColor(); }
    bool AnimateDeal() const;
    bool EditMode() const;
    bool ShowPositionCaptions() const;
    const Dictionaries& LoadedDictionaries() const { return dictionaries_; }
    // The chooser in which the user replaces a card.
    CardChooser& Chooser();
    // Tells the user something passing, in the status bar and to a screen reader.
    void ShowStatus(const QString& text);

    // The commands.
    // Asks for the querent's name and tells a new fortune for entry `querent`.
    void NewFortune(int querent);
    // Asks for the querent's name and opens a fortune for entry `querent` to
    // lay from the user's own cards.
    void LayOwnCards(int querent);
    // Undoes or redoes a card change of the active fortune.
    void Undo();
    void Redo();
    // Asks for a querent, a name and a number and tells that fortune.
    void NewNumberedFortune();
    // Puts the active fortune's number on the clipboard, as digits alone.
    void CopyFortuneNumber();
    // A picture of the active window's table, written as PNG or put on the clipboard.
    void SavePicture();
    void CopyPicture();
    void OpenFortune();
    void SaveFortune();
    void ShowInterpretation();
    void ChooseBackgroundColor();
    void ShowHelp();
    void ShowAbout();
    void PrintFortune();
    void Exit();
    void TileHorizontally();
    void TileVertically();
    void ArrangeIcons();
    void Cascade();
    void MinimizeAll();
    // The active layout window one size step larger, smaller, or as designed.
    void ZoomIn();
    void ZoomOut();
    void ZoomReset();
    // Every layout window follows the settings of the table (the names of
    // the positions, the deal's animation) anew, after one has changed.
    void FollowTableSettings();
    void ShowJournal();
    void AddToJournal();
    void ClearJournal();
    // A new fortune for the querent of the last one told.
    void NewFortuneForLastQuerent();
    // Closes the active layout window, asking first as its own close button does.
    void CloseActiveWindow();
    void ShowPast();
    void ShowPresent();
    void ShowFuture();
    void UseSystemLook();
    void UseLightLook();
    void UseDarkLook();
    // The querent entry Ctrl+N tells a new fortune for: the last one used,
    // the first where the dictionaries have no such entry.
    int LastQuerent() const;

    // Opens each layout file in its own window; a refused file gives its
    // message and the others still open. Returns the files opened.
    QStringList OpenFiles(const QStringList& files);
    // Opens an entry of the recent list, or takes off one that is gone.
    void OpenRecentFile(const QString& file);
    // Shows the frame in front, as when another start of the program hands it files.
    void BringToFront();

    // Reads the settings of an earlier run from `store` and from then on
    // writes each change there. Without it the frame remembers nothing.
    void UseSettings(QSettings* store);
    // The folder the open and save dialogs start in: the one last used, at
    // first the working directory.
    QString LastFolder() const;
    void SetLastFolder(const QString& folder);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    // An item of `menu` for querent `index`, which runs `start` with it.
    void AddQuerentItem(QMenu* menu, int index,
                        void (MainWindow::*start)(int) = &MainWindow::NewFortune);
    void AddCommands(QMenu* menu, std::initializer_list<Command> commands);
    // Each command enabled as its row of the table says for the frame as it is.
    void EnableCommands();
    // The commands, the time checked, the number and the file in the status
    // bar, as the active document has them.
    void FollowActiveDocument();
    // Follows the changes of `document` that the commands, the status bar
    // and the journal show while it is active.
    void FollowDocument(Document& document);
    // The recent list, drops and settings (main_window_files.cpp).
    void CreateFileHooks();
    // The frame as the settings have it.
    void ShowSettings();
    void RestoreFrameLayout();
    // The active layout window with its deal ended, every card on the table,
    // for the commands that take the cards as they lie; nullptr without one.
    LayoutWindow* ActiveWindowDealt();
    void NoteOpened(QFileDialog& dialog);
    void SaveWithDialog(LayoutWindow& child);
    // The window of `file` when it is open already.
    LayoutWindow* WindowOfFile(const QString& file) const;
    void SetLastQuerent(int querent);
    // Asks the name of the person a fortune for querent entry `querent` is
    // for, `note` (with %1 for the entry) saying whom; the name as typed
    // (Windows-1251), made the last querent's, or nothing for an unknown entry
    // or no name.
    std::optional<std::string> AskQuerentName(int querent, const QString& note);
    // Lets the user replace the card in `place` of `window`'s layout shown,
    // or lay one where it is empty; `typed` begins the card's name.
    void EditCard(LayoutWindow& window, const CardPlace& place, QRect where,
                  const QString& typed = QString());
    // The two ways of it: a card of one's own laid onto `card`'s place, empty
    // or not, and a dealt card replaced from the deck.
    void LayOwnCard(Document& document, const CardPlace& place, const Card& card, QRect where,
                    const QString& typed);
    void ReplaceDealtCard(Document& document, const CardPlace& place, const Card& card,
                          QRect where);
    // Records a laid fortune in the journal once its past is full.
    void FollowLaidFortune(Document& document);
    // Names the last querent in the caption of the Ctrl+N command.
    void ShowLastQuerent();
    // The querent menus and the last querent, as the dictionaries have them.
    void ShowQuerents();
    // Gives the program `look` and checks its item in «Оформление».
    void ShowLook(Appearance look);
    void ShowTime(int time);

    const Dictionaries& dictionaries_;
    QMdiArea* mdiArea_ = nullptr;
    // The querents, one item each: under "Новый" in the "Расклад" menu, and
    // dropped down from the tool bar's new-fortune button.
    QMenu* newMenu_ = nullptr;
    QMenu* querentMenu_ = nullptr;
    // The same for «Разложить свои карты...».
    QMenu* layMenu_ = nullptr;
    QMenu* layQuerentMenu_ = nullptr;
    // "Последние расклады" under "Сохранить..." and the list it shows.
    QMenu* recentMenu_ = nullptr;
    // «Время» in «Расклад», and «Оформление» in «Настройки».
    QMenu* timeMenu_ = nullptr;
    QMenu* appearanceMenu_ = nullptr;
    RecentFiles* recentFiles_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    // Drops the querent list down; the one button with no command of its own.
    QToolButton* newButton_ = nullptr;
    FortuneJournal* journal_ = nullptr;
    // "Расклад № 1 234 567" in the status bar: the number of the active
    // layout window's fortune, selectable; empty for a fortune without one.
    QLabel* fortuneNumberLabel_ = nullptr;
    QFileDialog* openDialog_ = nullptr;
    QFileDialog* pictureDialog_ = nullptr;
    // Made the first time AboutDialog(), Chooser() or Reading() is asked for:
    // many runs never open them.
    AboutBox* aboutBox_ = nullptr;
    CardChooser* cardChooser_ = nullptr;
    InterpretationWindow* interpretationWindow_ = nullptr;
    std::unique_ptr<Settings> settings_ = std::make_unique<Settings>();
    Announcer* announcer_ = nullptr;
    std::array<QAction*, kCommandCount> actions_{};
    // The file of the active layout window, shown while it is active.
    QLabel* fileLabel_ = nullptr;
};
