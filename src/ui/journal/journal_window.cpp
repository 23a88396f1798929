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

    querentFilter = new QComboBox(this);
    querentFilter->setObjectName(QStringLiteral("querentFilter"));
    querentFilter->setAccessibleName(QStringLiteral("Гадающий"));
    querentFilter->addItem(QStringLiteral("Все гадающие"), QVariant());
    for (const Person& person : persons_) {
        // One item per card: two entries for the same card find the same fortunes.
        if (querentFilter->findData(person.card.number) < 0)
            querentFilter->addItem(ToQString(person.displayName), person.card.number);
    }
    searchField = new QLineEdit(this);
    searchField->setObjectName(QStringLiteral("searchField"));
    searchField->setAccessibleName(QStringLiteral("Поиск"));
    searchField->setPlaceholderText(QStringLiteral("Поиск по именам, заметкам и толкованиям"));
    searchField->setClearButtonEnabled(true);
    statisticsButton = new QPushButton(QStringLiteral("&Статистика..."), this);
    statisticsButton->setObjectName(QStringLiteral("statisticsButton"));
    deleteButton = new QPushButton(QStringLiteral("&Удалить..."), this);
    deleteButton->setObjectName(QStringLiteral("deleteButton"));

    auto* top = new QHBoxLayout;
    top->addWidget(querentFilter);
    top->addWidget(searchField, 1);
    top->addWidget(statisticsButton);
    top->addWidget(deleteButton);

    model_ = new JournalModel(store_, persons_, this);
    table = new QTableView(this);
    table->setObjectName(QStringLiteral("journalTable"));
    table->setAccessibleName(QStringLiteral("Расклады дневника"));
    table->setModel(model_);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows are chosen whole: Tab leaves the table for the note, as in a file list.
    table->setTabKeyNavigation(false);
    table->setSortingEnabled(true);
    table->sortByColumn(JournalModel::DateColumn, Qt::DescendingOrder);
    // One line a fortune: the columns take the width of what they show, and
    // the note, last, the rest.
    table->setWordWrap(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->installEventFilter(this);

    noteField = new QPlainTextEdit(this);
    noteField->setObjectName(QStringLiteral("noteField"));
    noteField->setAccessibleName(QStringLiteral("Заметка"));
    noteField->setPlaceholderText(QStringLiteral("Заметка к раскладу"));
    noteField->setTabChangesFocus(true);
    auto* noteLabel = new QLabel(QStringLiteral("&Заметка:"), this);
    noteLabel->setBuddy(noteField);

    marks_ = new QButtonGroup(this);
    auto makeMark = [this](const QString& text, const char* name, journal::Mark mark) {
        auto* button = new QRadioButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setAccessibleName(QString(text).remove(u'&'));
        marks_->addButton(button, static_cast<int>(mark));
        return button;
    };
    cameTrueButton =
        makeMark(QStringLiteral("&сбылось"), "cameTrueButton", journal::Mark::CameTrue);
    partlyTrueButton =
        makeMark(QStringLiteral("сбылось &отчасти"), "partlyTrueButton", journal::Mark::PartlyTrue);
    notTrueButton =
        makeMark(QStringLiteral("&не сбылось"), "notTrueButton", journal::Mark::DidNotComeTrue);
    noMarkButton = makeMark(QStringLiteral("&без отметки"), "noMarkButton", journal::Mark::None);
    auto* markRow = new QHBoxLayout;
    for (QRadioButton* button : {cameTrueButton, partlyTrueButton, notTrueButton, noMarkButton})
        markRow->addWidget(button);
    markRow->addStretch();

    auto* details = new QWidget(this);
    auto* detailsLayout = new QVBoxLayout(details);
    detailsLayout->setContentsMargins(0, 0, 0, 0);
    detailsLayout->addWidget(noteLabel);
    detailsLayout->addWidget(noteField, 1);
    detailsLayout->addLayout(markRow);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(table);
    splitter->addWidget(details);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);

    connect(querentFilter, &QComboBox::currentIndexChanged, this, &JournalWindow::ApplyFilter);
    connect(searchField, &QLineEdit::textChanged, this, &JournalWindow::ApplyFilter);
    connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &JournalWindow::ShowCurrent);
    connect(model_, &QAbstractItemModel::modelReset, this, &JournalWindow::ShowCurrent);
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        deleteButton->setEnabled(store_.CanWrite() && table->selectionModel()->hasSelection());
    });
    connect(table, &QAbstractItemView::doubleClicked, this, &JournalWindow::OpenCurrent);
    connect(noteField, &QPlainTextEdit::textChanged, this, &JournalWindow::SaveNote);
    connect(marks_, &QButtonGroup::idClicked, this, &JournalWindow::SaveMark);
    connect(deleteButton, &QPushButton::clicked, this, &JournalWindow::DeleteSelected);
    connect(statisticsButton, &QPushButton::clicked, this, &JournalWindow::ShowStatistics);
    ShowCurrent();
}

void JournalWindow::Reload() {
    const int64_t keep = currentId_;
    model_->Reload();
    const int row = model_->RowOf(keep);
    if (row >= 0)
        table->setCurrentIndex(model_->index(row, 0));
    ShowCurrent();
}

void JournalWindow::ApplyFilter() {
    journal::Filter filter;
    if (const QVariant card = querentFilter->currentData(); card.isValid())
        filter.querent = card.toInt();
    filter.search = searchField->text().trimmed().toStdString();
    model_->SetFilter(filter);
}

void JournalWindow::ShowCurrent() {
    const QModelIndex current = table->currentIndex();
    currentId_ = current.isValid() ? model_->IdAt(current.row()) : 0;
    const auto entry = currentId_ != 0 ? store_.Get(currentId_) : std::nullopt;
    if (!entry)
        currentId_ = 0;
    showing_ = true;
    noteField->setPlainText(entry ? QString::fromStdString(entry->note) : QString());
    if (QAbstractButton* button =
            marks_->button(static_cast<int>(entry ? entry->mark : journal::Mark::None)))
        button->setChecked(true);
    showing_ = false;
    const bool editable = entry.has_value() && store_.CanWrite();
    noteField->setEnabled(editable);
    for (QAbstractButton* button : marks_->buttons())
        button->setEnabled(editable);
    deleteButton->setEnabled(store_.CanWrite() && table->selectionModel()->hasSelection());
}

void JournalWindow::SaveNote() {
    if (showing_ || currentId_ == 0)
        return;
    if (!store_.SetNote(currentId_, noteField->toPlainText().toStdString())) {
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
    for (const QModelIndex& index : table->selectionModel()->selectedRows())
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
    if (!table->currentIndex().isValid() && model_->rowCount() > 0)
        table->setCurrentIndex(model_->index(0, 0));
    table->setFocus(Qt::ActiveWindowFocusReason);
}

bool JournalWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table && event->type() == QEvent::KeyPress) {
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
