#include "ui/journal/journal_window.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <set>

#include "platform/dialogs.h"
#include "platform/text.h"
#include "ui/journal/journal_model.h"
#include "ui/journal/statistics_window.h"

JournalWindow::JournalWindow(journal::Journal& store, const Dictionaries& dictionaries,
                             std::function<void(int64_t)> open, QWidget* parent)
    : QWidget(parent, Qt::Window),
      store_(store),
      dictionaries_(dictionaries),
      persons_(dictionaries.persons),
      open_(std::move(open)) {
    setObjectName(QStringLiteral("journalWindow"));
    setWindowTitle(QStringLiteral("Дневник раскладов"));
    resize(820, 560);

    querentFilter_ = new QComboBox(this);
    querentFilter_->setObjectName(QStringLiteral("querentFilter"));
    querentFilter_->setAccessibleName(QStringLiteral("Гадающий"));
    querentFilter_->addItem(QStringLiteral("Все гадающие"), QVariant());
    for (const Person& person : persons_) {
        // One item per card: two entries for the same card find the same fortunes.
        if (querentFilter_->findData(person.card.number) < 0)
            querentFilter_->addItem(ToQString(person.displayName), person.card.number);
    }
    searchField_ = new QLineEdit(this);
    searchField_->setObjectName(QStringLiteral("searchField"));
    searchField_->setAccessibleName(QStringLiteral("Поиск"));
    searchField_->setPlaceholderText(QStringLiteral("Поиск по именам, заметкам и толкованиям"));
    searchField_->setClearButtonEnabled(true);
    statisticsButton_ = new QPushButton(QStringLiteral("&Статистика..."), this);
    statisticsButton_->setObjectName(QStringLiteral("statisticsButton"));
    deleteButton_ = new QPushButton(QStringLiteral("&Удалить..."), this);
    deleteButton_->setObjectName(QStringLiteral("deleteButton"));

    auto* top = new QHBoxLayout;
    top->addWidget(querentFilter_);
    top->addWidget(searchField_, 1);
    top->addWidget(statisticsButton_);
    top->addWidget(deleteButton_);

    model_ = new JournalModel(store_, persons_, this);
    table_ = new QTableView(this);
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

    noteField_ = new QPlainTextEdit(this);
    noteField_->setObjectName(QStringLiteral("noteField"));
    noteField_->setAccessibleName(QStringLiteral("Заметка"));
    noteField_->setPlaceholderText(QStringLiteral("Заметка к раскладу"));
    noteField_->setTabChangesFocus(true);
    auto* noteLabel = new QLabel(QStringLiteral("&Заметка:"), this);
    noteLabel->setBuddy(noteField_);

    marks_ = new QButtonGroup(this);
    auto makeMark = [this](const QString& text, const char* name, journal::Mark mark) {
        auto* button = new QRadioButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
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
    auto* markRow = new QHBoxLayout;
    for (QRadioButton* button : {cameTrueButton_, partlyTrueButton_, notTrueButton_, noMarkButton_})
        markRow->addWidget(button);
    markRow->addStretch();

    auto* details = new QWidget(this);
    auto* detailsLayout = new QVBoxLayout(details);
    detailsLayout->setContentsMargins(0, 0, 0, 0);
    detailsLayout->addWidget(noteLabel);
    detailsLayout->addWidget(noteField_, 1);
    detailsLayout->addLayout(markRow);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(table_);
    splitter->addWidget(details);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);

    connect(querentFilter_, &QComboBox::currentIndexChanged, this, &JournalWindow::ApplyFilter);
    connect(searchField_, &QLineEdit::textChanged, this, &JournalWindow::ApplyFilter);
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &JournalWindow::ShowCurrent);
    connect(model_, &QAbstractItemModel::modelReset, this, &JournalWindow::ShowCurrent);
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        deleteButton_->setEnabled(store_.CanWrite() && table_->selectionModel()->hasSelection());
    });
    connect(table_, &QAbstractItemView::doubleClicked, this, &JournalWindow::OpenCurrent);
    connect(noteField_, &QPlainTextEdit::textChanged, this, &JournalWindow::SaveNote);
    connect(marks_, &QButtonGroup::idClicked, this, &JournalWindow::SaveMark);
    connect(deleteButton_, &QPushButton::clicked, this, &JournalWindow::DeleteSelected);
    connect(statisticsButton_, &QPushButton::clicked, this, &JournalWindow::ShowStatistics);
    ShowCurrent();
}

void JournalWindow::Reload() {
    const int64_t keep = currentId_;
    model_->Reload();
    const int row = model_->RowOf(keep);
    if (row >= 0)
        table_->setCurrentIndex(model_->index(row, 0));
    ShowCurrent();
}

void JournalWindow::ApplyFilter() {
    journal::Filter filter;
    if (const QVariant card = querentFilter_->currentData(); card.isValid())
        filter.querent = card.toInt();
    filter.search = searchField_->text().trimmed().toStdString();
    model_->SetFilter(filter);
}

void JournalWindow::ShowCurrent() {
    const QModelIndex current = table_->currentIndex();
    currentId_ = current.isValid() ? model_->IdAt(current.row()) : 0;
    const auto entry = currentId_ != 0 ? store_.Get(currentId_) : std::nullopt;
    if (!entry)
        currentId_ = 0;
    showing_ = true;
    noteField_->setPlainText(entry ? QString::fromStdString(entry->note) : QString());
    if (QAbstractButton* button =
            marks_->button(static_cast<int>(entry ? entry->mark : journal::Mark::None)))
        button->setChecked(true);
    showing_ = false;
    const bool editable = entry.has_value() && store_.CanWrite();
    noteField_->setEnabled(editable);
    for (QAbstractButton* button : marks_->buttons())
        button->setEnabled(editable);
    deleteButton_->setEnabled(store_.CanWrite() && table_->selectionModel()->hasSelection());
}

void JournalWindow::SaveNote() {
    if (showing_ || currentId_ == 0)
        return;
    if (!store_.SetNote(currentId_, noteField_->toPlainText().toStdString())) {
        CurrentDialogs().Error(this, QString::fromStdString(store_.Problem()));
        return;
    }
    model_->RefreshRow(model_->RowOf(currentId_));
}

void JournalWindow::SaveMark(int mark) {
    if (showing_ || currentId_ == 0)
        return;
    if (!store_.SetMark(currentId_, journal::MarkFromNumber(mark))) {
        CurrentDialogs().Error(this, QString::fromStdString(store_.Problem()));
        return;
    }
    model_->RefreshRow(model_->RowOf(currentId_));
}

void JournalWindow::OpenCurrent() {
    if (currentId_ != 0 && open_)
        open_(currentId_);
}

void JournalWindow::DeleteSelected() {
    std::set<int64_t> ids;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows())
        ids.insert(model_->IdAt(index.row()));
    ids.erase(0);
    if (ids.empty())
        return;
    const QString question =
        ids.size() == 1
            ? QStringLiteral("Удалить выбранный расклад из дневника?")
            : QStringLiteral("Удалить из дневника выбранные расклады (%1)?").arg(ids.size());
    if (CurrentDialogs().Confirm(this, question) != Dialogs::Answer::Yes)
        return;
    if (!store_.Remove(std::vector<int64_t>(ids.begin(), ids.end())))
        CurrentDialogs().Error(this, QString::fromStdString(store_.Problem()));
    Reload();
}

void JournalWindow::ShowStatistics() {
    if (statistics_ == nullptr)
        statistics_ = new StatisticsWindow(store_, dictionaries_.names, this);
    statistics_->SetFilter(model_->Filter());
    statistics_->show();
    statistics_->raise();
    statistics_->activateWindow();
}

void JournalWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The journal opens on its fortunes, the newest first, where Enter opens
    // one and a screen reader names the row; not on the querent filter.
    if (!table_->currentIndex().isValid() && model_->rowCount() > 0)
        table_->setCurrentIndex(model_->index(0, 0));
    table_->setFocus(Qt::ActiveWindowFocusReason);
}

bool JournalWindow::eventFilter(QObject* watched, QEvent* event) {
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
    return QWidget::eventFilter(watched, event);
}

#include "moc_journal_window.cpp"
