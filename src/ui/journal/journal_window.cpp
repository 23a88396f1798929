// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/journal/journal_window.h"

#include <QAccessible>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>
#include <set>

#include "platform/accessibility.h"
#include "platform/dialogs.h"
#include "platform/entered_line_edit.h"
#include "platform/placement.h"
#include "platform/text.h"
#include "ui/journal/journal_access.h"
#include "ui/journal/journal_model.h"
#include "ui/journal/journal_questions.h"
#include "ui/journal/kinds_box.h"
#include "ui/journal/statistics_window.h"

namespace {

// The newest copy the journal at `path` kept of itself when it was last
// restored (its name, ".before-restore-", the time), or empty.
std::filesystem::path KeptBeforeRestore(const std::filesystem::path& path) {
    // For "journal.sqlite" the prefix is "journal.sqlite.before-restore-".
    const std::string prefix = path.filename().string() + ".before-restore-";
    std::filesystem::path newest;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives no files and so an empty result,
    // not an exception.
    for (const auto& file : std::filesystem::directory_iterator(path.parent_path(), error)) {
        const std::string name = file.path().filename().string();
        // SQLite's files beside a copy are not the copy.
        const bool sideFile =
            name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        // Names are compared as text, which finds the newest as long as the time in them is
        // written from the largest unit to the smallest.
        if (name.starts_with(prefix) && !sideFile && name > newest.filename().string())
            newest = file.path();
    }
    return newest;
}

const char* const kCopyFilter = "Копии дневника (*.sqlite)";

// Places `window` the first time clear of the menu and tool bars of the
// program's frame, the window above all others, which stay in reach; centred
// on the screen without a frame.
void PlaceClearOfFrameBars(QWidget& window) {
    // Climbs from window to parent window: the statistics window reaches the journal window first,
    // then the frame that owns it.
    const QWidget* top = &window;
    while (top->parentWidget() != nullptr)
        top = top->parentWidget()->window();
    const auto* frame = top != &window ? qobject_cast<const QMainWindow*>(top) : nullptr;
    if (frame == nullptr || frame->centralWidget() == nullptr) {
        CentreOnScreen(window);
        return;
    }
    const QRect outline = frame->frameGeometry();
    // The bars end one pixel above the central widget. With the frame's top at 100 and the central
    // widget at 180, the strip kept clear runs from 100 to 179; max() below keeps it from turning
    // upside down.
    const int barsBottom = frame->centralWidget()->mapToGlobal(QPoint(0, 0)).y() - 1;
    PlaceClearOf(window, QRect(outline.topLeft(),
                               QPoint(outline.right(), std::max(outline.top(), barsBottom))));
}

}  // namespace

// Builds the window from the inside out: the controls, the model and its table, the note and the
// marks, then the menu. The signals are connected near the end, so that filling and sorting the
// widgets does not call slots that need members not yet made. The first state is then set by hand
// with ShowCurrent and UpdateHint. The store and the dictionaries are kept by reference and must
// outlive the window.
JournalWindow::JournalWindow(journal::Journal& store, const Dictionaries& dictionaries,
                             std::function<void(int64_t)> open, QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      store_(store),
      dictionaries_(dictionaries),
      persons_(dictionaries.persons),
      open_(std::move(open)) {
    setObjectName(QStringLiteral("journalWindow"));
    setWindowTitle(QStringLiteral("Дневник раскладов"));
    resize(820, 560);
    auto* central = new QWidget(this);
    setCentralWidget(central);

    querentFilter_ = new QComboBox(central);
    querentFilter_->setObjectName(QStringLiteral("querentFilter"));
    querentFilter_->setAccessibleName(QStringLiteral("Гадающий"));
    // The invalid value marks "no querent chosen"; ApplyFilter tests for it.
    querentFilter_->addItem(QStringLiteral("Все гадающие"), QVariant());
    for (const Person& person : persons_) {
        // One item per card: two entries for the same card find the same fortunes.
        if (querentFilter_->findData(person.card.number) < 0)
            querentFilter_->addItem(ToQString(person.displayName), person.card.number);
    }
    searchField_ = new EnteredLineEdit(central);
    searchField_->setObjectName(QStringLiteral("searchField"));
    searchField_->setAccessibleName(QStringLiteral("Поиск"));
    searchField_->setAccessibleDescription(
        QStringLiteral("Ищет в именах, заметках и толкованиях, также по началу слова"));
    searchField_->setPlaceholderText(QStringLiteral("Поиск по именам, заметкам и толкованиям"));
    searchField_->setClearButtonEnabled(true);
    // A zero delay puts the search off until the event loop is reached again, and a restart
    // replaces the pending run: several text changes within one event cost one search.
    searchTimer_.setSingleShot(true);
    searchTimer_.setInterval(0);
    kindFilter_ = NewKindsBox(central);
    kindFilter_->setObjectName(QStringLiteral("kindFilter"));
    statisticsButton_ = new QPushButton(QStringLiteral("&Статистика..."), central);
    statisticsButton_->setObjectName(QStringLiteral("statisticsButton"));
    deleteButton_ = new QPushButton(QStringLiteral("&Удалить..."), central);
    deleteButton_->setObjectName(QStringLiteral("deleteButton"));

    auto* top = new QHBoxLayout;
    top->addWidget(querentFilter_);
    top->addWidget(kindFilter_);
    top->addWidget(searchField_, 1);
    top->addWidget(statisticsButton_);
    top->addWidget(deleteButton_);

    model_ = new JournalModel(store_, persons_, this);
    table_ = new QTableView(central);
    table_->setObjectName(QStringLiteral("journalTable"));
    table_->setAccessibleName(QStringLiteral("Расклады дневника"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows are chosen whole: Tab leaves the table for the note, as in a file list.
    table_->setTabKeyNavigation(false);
    table_->setSortingEnabled(true);
    table_->sortByColumn(JournalModel::DateColumn, Qt::DescendingOrder);
    // One line a fortune: the columns take the width of what they show, and
    // the note, last, the rest.
    table_->setWordWrap(false);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->verticalHeader()->hide();
    table_->installEventFilter(this);
    // The hint lies on the viewport, so the viewport's own resizing has to be watched as well as
    // the table's keys and focus.
    table_->viewport()->installEventFilter(this);
    // Over an empty table: why it is empty, and what fills it.
    hint_ = new QLabel(table_->viewport());
    hint_->setObjectName(QStringLiteral("emptyJournalHint"));
    hint_->setAlignment(Qt::AlignCenter);
    hint_->setWordWrap(true);
    hint_->setForegroundRole(QPalette::PlaceholderText);
    // Clicks pass through the hint to the table beneath it.
    hint_->setAttribute(Qt::WA_TransparentForMouseEvents);
    hint_->hide();

    noteField_ = new QPlainTextEdit(central);
    noteField_->setObjectName(QStringLiteral("noteField"));
    noteField_->setAccessibleName(QStringLiteral("Заметка"));
    noteField_->setPlaceholderText(QStringLiteral("Заметка к раскладу"));
    noteField_->setTabChangesFocus(true);
    auto* noteLabel = new QLabel(QStringLiteral("&Заметка:"), central);
    noteLabel->setBuddy(noteField_);

    // The marks are one group with a name; Tab enters it at the mark chosen,
    // and the arrows choose another.
    markBox_ = new QGroupBox(QStringLiteral("Отметка"), central);
    markBox_->setObjectName(QStringLiteral("markGroup"));
    markBox_->setAccessibleName(QStringLiteral("Отметка"));
    marks_ = new QButtonGroup(this);
    // The mark's number becomes the button's id in the group. SaveMark turns the id back into a
    // mark, and ShowCurrent finds the button by it.
    auto makeMark = [this](const QString& text, const char* name, journal::Mark mark) {
        auto* button = new QRadioButton(text, markBox_);
        button->setObjectName(QString::fromLatin1(name));
        // The ampersand only marks the shortcut letter and would otherwise be part of the name
        // read aloud: "&сбылось" becomes "сбылось".
        button->setAccessibleName(QString(text).remove(u'&'));
        marks_->addButton(button, static_cast<int>(mark));
        return button;
    };
    cameTrueButton_ =
        makeMark(QStringLiteral("&сбылось"), "cameTrueButton", journal::Mark::CameTrue);
    partlyTrueButton_ =
        makeMark(QStringLiteral("сбылось &отчасти"), "partlyTrueButton", journal::Mark::PartlyTrue);
    notTrueButton_ =
        makeMark(QStringLiteral("&не сбылось"), "notTrueButton", journal::Mark::DidNotComeTrue);
    noMarkButton_ = makeMark(QStringLiteral("&без отметки"), "noMarkButton", journal::Mark::None);
    auto* markRow = new QHBoxLayout(markBox_);
    for (QRadioButton* button : {cameTrueButton_, partlyTrueButton_, notTrueButton_, noMarkButton_})
        markRow->addWidget(button);
    markRow->addStretch();

    auto* details = new QWidget(central);
    auto* detailsLayout = new QVBoxLayout(details);
    detailsLayout->setContentsMargins(0, 0, 0, 0);
    detailsLayout->addWidget(noteLabel);
    detailsLayout->addWidget(noteField_, 1);
    detailsLayout->addWidget(markBox_);

    auto* splitter = new QSplitter(Qt::Vertical, central);
    splitter->addWidget(table_);
    splitter->addWidget(details);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(central);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);

    QMenu* menu = menuBar()->addMenu(QStringLiteral("&Дневник"));
    menu->setObjectName(QStringLiteral("journalMenu"));
    menu->addAction(QStringLiteral("&Открыть расклад"), this, &JournalWindow::OpenCurrent);
    deleteAction_ =
        menu->addAction(QStringLiteral("&Удалить..."), this, &JournalWindow::DeleteSelected);
    menu->addSeparator();
    menu->addAction(QStringLiteral("&Статистика..."), this, &JournalWindow::ShowStatistics);
    menu->addSeparator();
    QAction* saveCopy = menu->addAction(QStringLiteral("Сохранить &копию дневника..."), this,
                                        &JournalWindow::SaveCopy);
    saveCopy->setObjectName(QStringLiteral("saveCopyAction"));
    restoreAction_ = menu->addAction(QStringLiteral("&Восстановить из копии..."), this,
                                     &JournalWindow::RestoreCopy);
    restoreAction_->setObjectName(QStringLiteral("restoreCopyAction"));
    clearAction_ =
        menu->addAction(QStringLiteral("О&чистить дневник..."), this, &JournalWindow::ClearAll);
    clearAction_->setObjectName(QStringLiteral("clearJournalAction"));
    menu->addSeparator();
    QAction* close = menu->addAction(QStringLiteral("&Закрыть"), this, &QWidget::close);
    close->setObjectName(QStringLiteral("closeJournalAction"));
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    close->setShortcutContext(Qt::WindowShortcut);

    readOnlyLabel_ = new QLabel(QStringLiteral("Только для чтения"), this);
    readOnlyLabel_->setObjectName(QStringLiteral("readOnlyLabel"));
    statusBar()->addPermanentWidget(readOnlyLabel_);
    readOnlyLabel_->hide();
    announcer_ = new Announcer(statusBar());

    connect(querentFilter_, &QComboBox::currentIndexChanged, this, &JournalWindow::ApplyFilter);
    connect(kindFilter_, &QComboBox::currentIndexChanged, this, &JournalWindow::ApplyFilter);
    connect(searchField_, &QLineEdit::textChanged, &searchTimer_, qOverload<>(&QTimer::start));
    connect(searchField_, &QLineEdit::returnPressed, this, &JournalWindow::ApplySearchNow);
    connect(&searchTimer_, &QTimer::timeout, this, &JournalWindow::ApplySearchNow);
    // setModel gives the table a new selection model, so these connections have to come after it.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &JournalWindow::ShowCurrent);
    // On a reset the selection model forgets the current row without a signal of its own, so the
    // note and marks are brought up to date from the reset itself.
    connect(model_, &QAbstractItemModel::modelReset, this, &JournalWindow::ShowCurrent);
    connect(model_, &QAbstractItemModel::modelReset, this, &JournalWindow::UpdateHint);
    // The selection can change while the current row stays, as when rows are added to it, so the
    // button follows the selection separately.
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        deleteButton_->setEnabled(store_.CanWrite() && table_->selectionModel()->hasSelection());
    });
    connect(table_, &QAbstractItemView::doubleClicked, this, &JournalWindow::OpenCurrent);
    connect(noteField_, &QPlainTextEdit::textChanged, this, &JournalWindow::SaveNote);
    // idClicked comes from the user's choice and not from setChecked, so showing an entry does not
    // save its mark; idToggled comes from both, and the Tab stop has to follow both.
    connect(marks_, &QButtonGroup::idClicked, this, &JournalWindow::SaveMark);
    connect(marks_, &QButtonGroup::idToggled, this, &JournalWindow::UpdateMarkFocus);
    connect(deleteButton_, &QPushButton::clicked, this, &JournalWindow::DeleteSelected);
    connect(statisticsButton_, &QPushButton::clicked, this, &JournalWindow::ShowStatistics);
    ShowCurrent();
    UpdateHint();
}

void JournalWindow::Reload() {
    // A hidden window keeps still, so that nothing of it reaches a screen
    // reader; it reads the journal when it is shown again.
    if (!isVisible()) {
        stale_ = true;
        return;
    }
    stale_ = false;
    // The model's reset calls ShowCurrent, which sets currentId_ to 0, so the id is put aside
    // first.
    const int64_t keep = currentId_;
    model_->Reload();
    // After the reload the model holds its first page alone. An entry further down is not found,
    // and the window is left without a current row.
    const int row = model_->RowOf(keep);
    if (row >= 0)
        table_->setCurrentIndex(model_->index(row, 0));
    ShowCurrent();
}

// Gathers the three controls into a new filter and hands it over whole. The model then reads from
// its first page, and its reset refreshes the hint, the note and the marks.
void JournalWindow::ApplyFilter() {
    journal::Filter filter;
    // With "all querents" chosen the value is invalid and filter.querent stays unset.
    if (const QVariant card = querentFilter_->currentData(); card.isValid())
        filter.querent = card.toInt();
    filter.search = searchField_->text().trimmed().toStdString();
    filter.kinds = ChosenKinds(*kindFilter_);
    model_->SetFilter(filter);
}

void JournalWindow::ApplySearchNow() {
    // Return may come while the timer is still pending; stopping it avoids a second run for the
    // same text.
    searchTimer_.stop();
    const std::string typed = searchField_->text().trimmed().toStdString();
    // Both sides are trimmed, so a space typed after "анна" neither reads the journal again nor
    // repeats the announcement.
    if (typed == model_->Filter().search)
        return;
    ApplyFilter();
    // What was found is said as it is shown, while the keyboard stays in the field.
    if (typed.empty())
        return;
    // Counts the rows fetched, not all that match: 37 rows with nothing left are told as 37 found,
    // while 100 rows with a further page are told as more than 100.
    const int rows = model_->rowCount();
    if (rows == 0)
        Say(QStringLiteral("Ничего не найдено"));
    else if (model_->AllFetched())
        Say(QStringLiteral("Найдено раскладов: %1").arg(rows));
    else
        Say(QStringLiteral("Найдено больше %1 раскладов").arg(rows));
}

// Gives a passing notice twice: in the status bar for six seconds, and through the announcer for
// those who do not see it.
void JournalWindow::Say(const QString& text) {
    statusBar()->showMessage(text, 6000);
    announcer_->Announce(text);
}

void JournalWindow::UpdateHint() {
    QString text;
    if (model_->rowCount() == 0) {
        const journal::Filter& filter = model_->Filter();
        // The first reason that applies is the one told. A closed journal comes before any filter,
        // and a search before the querent: with both set and nothing found, the hint speaks of the
        // search.
        if (!store_.CanRead())
            text = QStringLiteral("Дневник не открыт.");
        else if (!filter.search.empty())
            text = QStringLiteral(
                       "Ничего не найдено по запросу «%1». Поиск ищет в именах, "
                       "заметках и толкованиях, также по началу слова.")
                       .arg(QString::fromStdString(filter.search));
        else if (filter.querent)
            text = QStringLiteral("Для этого гадающего в дневнике нет раскладов.");
        else if (filter.kinds == journal::Kinds::Laid)
            text = QStringLiteral("В дневнике нет раскладов из своих карт.");
        else if (filter.kinds == journal::Kinds::Dealt)
            text = QStringLiteral("В дневнике нет раскладов, которые разложила программа.");
        else
            text = QStringLiteral(
                "В дневнике пока нет раскладов. Каждый новый расклад "
                "записывается сюда, пока включено «Вести дневник».");
    }
    hint_->setText(text);
    // Leaves 16 pixels on each side: a viewport of 800 by 300 gives the hint 768 by 268.
    // eventFilter repeats this when the viewport is resized.
    hint_->setGeometry(table_->viewport()->rect().adjusted(16, 16, -16, -16));
    hint_->setVisible(!text.isEmpty());
    // A screen reader reads it with the table.
    table_->setAccessibleDescription(text);
}

// Brings the lower half of the window and the commands in line with the table's current row. The
// entry is read from the store and not from the model's copy. It runs after each change of row and
// each reset, so it must cope with having no row at all.
void JournalWindow::ShowCurrent() {
    const QModelIndex current = table_->currentIndex();
    currentId_ = current.isValid() ? model_->IdAt(current.row()) : 0;
    const auto entry = currentId_ != 0 ? store_.Get(currentId_) : std::nullopt;
    // An entry that cannot be read counts as no entry; with the id at 0, saving and opening do
    // nothing.
    if (!entry)
        currentId_ = 0;
    // setPlainText emits textChanged, which is connected to SaveNote. Without this flag, merely
    // choosing a row would write its note back to the journal.
    showing_ = true;
    noteField_->setPlainText(entry ? QString::fromStdString(entry->note) : QString());
    if (QAbstractButton* button =
            marks_->button(static_cast<int>(entry ? entry->mark : journal::Mark::None)))
        button->setChecked(true);
    showing_ = false;
    // Editing needs both an entry and a journal that can be written; either one missing switches
    // off the note and the marks.
    const bool editable = entry.has_value() && store_.CanWrite();
    noteField_->setEnabled(editable);
    noteField_->setReadOnly(!store_.CanWrite());
    for (QAbstractButton* button : marks_->buttons())
        button->setEnabled(editable);
    // The button also needs a selection, while the menu commands follow the journal's state alone;
    // DeleteSelected returns quietly when nothing is selected.
    deleteButton_->setEnabled(store_.CanWrite() && table_->selectionModel()->hasSelection());
    deleteAction_->setEnabled(store_.CanWrite());
    clearAction_->setEnabled(store_.CanWrite());
    restoreAction_->setEnabled(store_.CanWrite());
    UpdateMarkFocus();
}

void JournalWindow::UpdateMarkFocus() {
    // Only the mark chosen is a stop of Tab; the others are reached by the arrows.
    for (QAbstractButton* button : marks_->buttons())
        button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

// Runs on every change of the text, so the note is stored as it is typed and there is no separate
// step to save it.
void JournalWindow::SaveNote() {
    if (showing_ || currentId_ == 0)
        return;
    // On a failure the typed text stays in the field and the table keeps the note it had.
    if (!store_.SetNote(currentId_, noteField_->toPlainText().toStdString())) {
        CurrentDialogs().Error(this, QString::fromStdString(store_.Problem()));
        return;
    }
    // Refreshing one row avoids a model reset, which would drop the current row and refill the
    // field under the user's cursor. A row of -1 is ignored by the model.
    model_->RefreshRow(model_->RowOf(currentId_));
}

// `mark` is the id of the button clicked, which makeMark set to the mark's number.
void JournalWindow::SaveMark(int mark) {
    if (showing_ || currentId_ == 0)
        return;
    if (!store_.SetMark(currentId_, journal::MarkFromNumber(mark))) {
        CurrentDialogs().Error(this, QString::fromStdString(store_.Problem()));
        return;
    }
    model_->RefreshRow(model_->RowOf(currentId_));
}

// Reached by a double click, the menu and Enter. The window does not open the fortune itself: it
// passes the id to the callback given at construction.
void JournalWindow::OpenCurrent() {
    if (currentId_ == 0 || !open_)
        return;
    open_(currentId_);
    // The fortune opens in the frame, which comes to the front with it.
    if (QWidget* frame = parentWidget() != nullptr ? parentWidget()->window() : nullptr) {
        frame->raise();
        frame->activateWindow();
    }
}

void JournalWindow::DeleteSelected() {
    if (!store_.CanWrite())
        return;
    // Ids are gathered instead of row numbers, since the store removes by id; the set keeps each
    // one once.
    std::set<int64_t> ids;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows())
        ids.insert(model_->IdAt(index.row()));
    // IdAt gives 0 for a row it does not have, which is not an entry to delete.
    ids.erase(0);
    if (ids.empty())
        return;
    const QString question =
        ids.size() == 1
            ? QStringLiteral("Удалить выбранный расклад из дневника?")
            : QStringLiteral("Удалить из дневника выбранные расклады (%1)?").arg(ids.size());
    if (!AskYesNo(this, question))
        return;
    if (!store_.Remove(std::vector<int64_t>(ids.begin(), ids.end())))
        CurrentDialogs().Error(this, QString::fromStdString(store_.Problem()));
    // Read again after a failure too, so that the table shows what the journal really holds.
    Reload();
}

void JournalWindow::ClearAll() {
    if (!store_.CanWrite())
        return;
    const QString done = ClearJournal(this, store_);
    // Empty means refused or failed. ClearJournal has already told any fault, so nothing is added
    // here.
    if (done.isEmpty())
        return;
    // The entries were removed through another connection, so this window's model still holds the
    // old rows until it reads again.
    Reload();
    Say(done);
    // FortuneJournal passes this on as stateChanged, so that the commands outside this window are
    // updated too.
    emit journalReplaced();
}

void JournalWindow::SaveCopy() {
    QFileDialog* dialog = NewFileDialog(this, QStringLiteral("journalCopyDialog"),
                                        QFileDialog::AcceptSave, {QString::fromUtf8(kCopyFilter)});
    dialog->setDefaultSuffix(QStringLiteral("sqlite"));
    dialog->selectFile(
        QStringLiteral("дневник-%1.sqlite").arg(QDate::currentDate().toString(Qt::ISODate)));
    // The choice is taken out before the dialog is deleted; an empty one means the user cancelled.
    const QString chosen = ChosenFile(*dialog);
    delete dialog;
    if (chosen.isEmpty())
        return;
    std::error_code same;
    // Compares the files themselves and not the spelling of their paths, so another path to the
    // journal is caught too. A target that does not exist yet is not the same file, and the error
    // code keeps the call from throwing.
    if (std::filesystem::equivalent(chosen.toStdString(), store_.Path(), same)) {
        CurrentDialogs().Error(this, QStringLiteral("Копию нельзя сохранить в сам дневник."));
        return;
    }
    // A long journal takes seconds to copy: the window goes on painting meanwhile.
    if (const std::string problem = SaveJournalCopy(this, store_, chosen.toStdString());
        !problem.empty()) {
        CurrentDialogs().Error(this, QString::fromStdString(problem));
        return;
    }
    Say(QStringLiteral("Копия дневника сохранена: %1").arg(chosen));
}

// Lets the user pick a copy and agree to the loss of later entries, then replaces the journal's
// entries on a worker thread. Cancelling the dialog or answering "no" leaves before anything is
// touched.
void JournalWindow::RestoreCopy() {
    if (!store_.CanWrite())
        return;
    QFileDialog* dialog = NewFileDialog(this, QStringLiteral("journalRestoreDialog"),
                                        QFileDialog::AcceptOpen, {QString::fromUtf8(kCopyFilter)});
    const QString chosen = ChosenFile(*dialog);
    delete dialog;
    if (chosen.isEmpty())
        return;
    // The journal's own Restore keeps the journal as it was beside it, so
    // no copy of it is taken here as well.
    if (!AskYesNo(this,
                  QStringLiteral("Заменить дневник копией %1? Расклады, записанные после "
                                 "неё, пропадут из дневника.\n\nПеред этим нынешний дневник, "
                                 "если в нём есть расклады, будет сохранён рядом с ним в файле "
                                 "%2.before-restore-<дата>-<время>.")
                      .arg(chosen, QString::fromStdString(store_.Path().string()))))
        return;
    const std::string problem = RestoreJournal(this, store_, chosen.toStdString());
    // Done before the result is looked at: whether or not the restore succeeded, the table shows
    // the journal as it now stands.
    Reload();
    if (!problem.empty()) {
        CurrentDialogs().Error(this, QString::fromStdString(problem));
        return;
    }
    // RestoreJournal returns nothing but a problem, so the name of the file kept beside the
    // journal is looked up in its folder.
    const std::filesystem::path kept = KeptBeforeRestore(store_.Path());
    Say(kept.empty() ? QStringLiteral("Дневник восстановлен из копии")
                     : QStringLiteral("Дневник восстановлен из копии; прежний сохранён в %1")
                           .arg(QString::fromStdString(kept.string())));
    emit journalReplaced();
}

void JournalWindow::ShowStatistics() {
    // Made on first use and then kept, as a child of this window. It is placed only when made, so
    // a later call leaves it where the user moved it.
    if (statistics_ == nullptr) {
        statistics_ = new StatisticsWindow(store_, dictionaries_.names, this);
        PlaceClearOfFrameBars(*statistics_);
    }
    // Handed over on each call, so the statistics start from the fortunes this table is showing
    // now.
    statistics_->SetFilter(model_->Filter());
    statistics_->show();
    statistics_->raise();
    statistics_->activateWindow();
}

// Only remembers the place. It takes effect when the window is first shown, and a call after that
// no longer moves it.
void JournalWindow::RestorePlace(const QByteArray& geometry) {
    rememberedPlace_ = geometry;
}

// Before the first showing, the place given earlier is returned unchanged; saving the default
// geometry of a window never shown would overwrite it.
QByteArray JournalWindow::Place() const {
    return placed_ ? saveGeometry() : rememberedPlace_;
}

// A remembered place that is empty or that Qt does not accept falls through to the default one.
void JournalWindow::PlaceFirstTime() {
    // Where it was left in an earlier run, made to fit a smaller screen;
    // else clear of the frame's menu and tool bar, which stay in reach.
    if (!rememberedPlace_.isEmpty() && restoreGeometry(rememberedPlace_)) {
        FitToScreen(*this);
        return;
    }
    PlaceClearOfFrameBars(*this);
}

void JournalWindow::ShowReadOnly() {
    // A journal that cannot be read at all is not called read-only; the hint over the table speaks
    // for that case.
    const bool readOnly = store_.CanRead() && !store_.CanWrite();
    readOnlyLabel_->setVisible(readOnly);
    setWindowTitle(readOnly ? QStringLiteral("Дневник раскладов — только для чтения")
                            : QStringLiteral("Дневник раскладов"));
    // The label and the title are brought up to date on every showing; the spoken notice below is
    // given once in the window's life.
    if (!readOnly || readOnlySaid_)
        return;
    // Said once: every fortune, note and mark meanwhile is not kept.
    readOnlySaid_ = true;
    QString text = QStringLiteral(
        "Дневник открыт только для чтения: новые расклады, заметки и "
        "отметки в нём не сохраняются.");
    if (!store_.Problem().empty())
        text += u' ' + QString::fromStdString(store_.Problem());
    Say(text);
}

void JournalWindow::setVisible(bool visible) {
    // Placed before the window manager first frames it, which then puts its
    // frame where it was asked rather than its inside.
    if (visible && !placed_ && !isVisible()) {
        // Has to come before the base class shows the window. Later showings skip it, and
        // showEvent returns the window to where it was hidden.
        PlaceFirstTime();
        placed_ = true;
    }
    QMainWindow::setVisible(visible);
}

void JournalWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window is brought back;
    // place, focus and rows then stay as they are.
    if (event->spontaneous())
        return;
    // hideEvent noted this position; it is asked for again because the window system may choose
    // another for a window shown anew.
    if (!lastPlace_.isNull())
        move(lastPlace_);
    // Shown, the window holds at least what its contents need: it is made
    // no larger than the screen again once they have had their say.
    FitToScreen(*this);
    // Not kept above the frame: a fortune opened from here comes in front of it.
    if (windowHandle() != nullptr)
        windowHandle()->setTransientParent(nullptr);
    // Catches up on a Reload() that was put off while hidden. The window already counts as visible
    // here, so the call goes through this time.
    if (stale_)
        Reload();
    ShowReadOnly();
    // The journal opens on its fortunes, the newest first, where Enter opens
    // one and a screen reader names the row; not on the querent filter.
    if (!table_->currentIndex().isValid() && model_->rowCount() > 0)
        table_->setCurrentIndex(model_->index(0, 0));
    // Comes after the row is chosen, so that SpeakCurrentRow, started by the focus, has a row to
    // name.
    table_->setFocus(Qt::ActiveWindowFocusReason);
}

void JournalWindow::hideEvent(QHideEvent* event) {
    // Minimising also hides the window, but spontaneously: its place is not noted and its notice
    // is not withdrawn.
    if (!event->spontaneous()) {
        lastPlace_ = pos();
        announcer_->Withdraw();  // a closed window's notice is over
    }
    QMainWindow::hideEvent(event);
}

void JournalWindow::SpeakCurrentRow() {
    // The table's own focus names the table; the row chosen is named after it.
    const QModelIndex current = table_->currentIndex();
    // Runs a moment after the focus arrived, so it checks again that the table still has it, and
    // does nothing unless an accessibility client is active.
    if (!QAccessible::isActive() || !current.isValid() || !table_->hasFocus())
        return;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(table_);
    if (table == nullptr || table->tableInterface() == nullptr)
        return;
    QAccessibleInterface* cell = table->tableInterface()->cellAt(current.row(), current.column());
    if (cell == nullptr)
        return;
    // The event is sent for the table with the cell as its child, so a screen reader takes the
    // focus to be in that cell and reads it.
    QAccessibleEvent focus(table_, QAccessible::Focus);
    focus.setChild(table->indexOfChild(cell));
    QAccessible::updateAccessibility(&focus);
}

bool JournalWindow::eventFilter(QObject* watched, QEvent* event) {
    // The zero timer lets the table's own focus notice go out first. Focus by mouse is left out,
    // since the click itself picks a row.
    if (watched == table_ && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
        QTimer::singleShot(0, this, &JournalWindow::SpeakCurrentRow);
    if (watched == table_->viewport() && event->type() == QEvent::Resize)
        hint_->setGeometry(table_->viewport()->rect().adjusted(16, 16, -16, -16));
    // Enter and Delete are handled here and reported as consumed, so the table does not act on
    // them as well; other keys go on to it.
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OpenCurrent();
            return true;
        }
        if (key == Qt::Key_Delete) {
            DeleteSelected();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

#include "moc_journal_window.cpp"
