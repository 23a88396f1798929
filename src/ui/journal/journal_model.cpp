// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/journal/journal_model.h"

#include <QDateTime>
#include <algorithm>

#include "platform/text.h"
#include "print/document.h"

// Serves journal entries to a table view from a vector that grows by a page whenever the view asks
// for more. Each page read leaves a key that tells the next read where to start; a missing key
// ends the listing. Changing the sort or the filter drops the rows and reads again from the first
// page, while a single changed row can be re-read in place. The store and the persons are held by
// reference, so both must outlive the model.
JournalModel::JournalModel(journal::Journal& store, const Persons& persons, QObject* parent)
    : QAbstractTableModel(parent), store_(store), persons_(persons) {
    Reload();
}

int JournalModel::rowCount(const QModelIndex& parent) const {
    // Table cells have no children, hence zero under a valid parent. The count is of the rows
    // fetched so far, not of the whole listing.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int JournalModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString JournalModel::QuerentName(int32_t card) const {
    // The first person with the card gives the name; a card without a person is shown by its
    // number.
    for (const Person& person : persons_)
        if (person.card.number == card)
            return ToQString(person.displayName);
    return QString::number(card);
}

QVariant JournalModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const journal::Entry& entry = rows_[static_cast<std::size_t>(index.row())];
    if (role == Qt::UserRole)
        return QVariant::fromValue<qlonglong>(entry.id);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
        case DateColumn:
            return QLocale().toString(QDateTime::fromSecsSinceEpoch(entry.toldAt),
                                      QLocale::ShortFormat);
        case QuerentColumn:
            return QuerentName(entry.querent);
        case NameColumn:
            return QString::fromStdString(entry.name);
        case NumberColumn:
            // A fortune laid from the teller's own cards has no number: the
            // column says so. A number is grouped as the status bar, the
            // reading and the print show it.
            if (entry.kind == journal::Kind::Laid)
                return QStringLiteral("свои карты");
            return entry.number ? QVariant(FortuneNumberText(*entry.number)) : QVariant();
        case MarkColumn:
            return QString::fromUtf8(journal::MarkText(entry.mark));
        case NoteColumn: {
            // The first words, on one line.
            QString note = QString::fromStdString(entry.note).simplified();
            // Shortened for the cell, while the tool tip keeps the whole note: 75 characters are
            // shown as 60 and an ellipsis.
            if (role == Qt::DisplayRole && note.size() > 60)
                note = note.left(60) + u'…';
            return note;
        }
        default:
            return {};
    }
}

QVariant JournalModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // In the order of the Column enumerators, which index this table.
    static const char16_t* const kHeaders[] = {u"Дата",  u"Гадающий", u"Имя",
                                               u"Номер", u"Отметка",  u"Заметка"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf16(kHeaders[section])
                                                 : QVariant();
}

bool JournalModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !allFetched_;
}

void JournalModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || allFetched_)
        return;
    journal::Page page = NextPage();
    // An empty page must not reach beginInsertRows, whose last row would then come before its
    // first.
    if (page.entries.empty()) {
        allFetched_ = true;
        return;
    }
    const int first = rowCount();
    // The range is announced before the rows are appended, and its last row is included: 100 rows
    // and a page of 40 announce 100 to 139.
    beginInsertRows({}, first, first + static_cast<int>(page.entries.size()) - 1);
    Append(std::move(page));
    endInsertRows();
}

journal::Page JournalModel::NextPage() const {
    // Read on from the last row's sort key, so that a page deep in a long
    // journal costs what the first one does.
    return store_.ListPage(filter_, sort_, ascending_, next_, kPageRows);
}

void JournalModel::Append(journal::Page page) {
    // The engine says when a page was the last: no count of the whole listing is needed.
    next_ = std::move(page.next);
    allFetched_ = !next_.has_value();
    std::move(page.entries.begin(), page.entries.end(), std::back_inserter(rows_));
}

void JournalModel::sort(int column, Qt::SortOrder order) {
    // Indexed by Column as well, so a new column needs its entry here in the same place.
    static const journal::SortColumn kColumns[] = {
        journal::SortColumn::ToldAt, journal::SortColumn::Querent, journal::SortColumn::Name,
        journal::SortColumn::Number, journal::SortColumn::Mark,    journal::SortColumn::Note};
    if (column < 0 || column >= ColumnCount)
        return;
    sort_ = kColumns[column];
    ascending_ = order == Qt::AscendingOrder;
    Reload();
}

void JournalModel::SetFilter(const journal::Filter& filter) {
    filter_ = filter;
    Reload();
}

void JournalModel::Reload() {
    beginResetModel();
    rows_.clear();
    // clear() alone would keep the memory of a listing scrolled far down.
    rows_.shrink_to_fit();
    // Without a key NextPage() reads from the start, so the old one must go before the page is
    // read.
    next_.reset();
    allFetched_ = false;
    if (store_.CanRead())
        Append(NextPage());
    else
        allFetched_ = true;
    endResetModel();
}

void JournalModel::RefreshRow(int row) {
    if (row < 0 || row >= rowCount())
        return;
    journal::Entry& entry = rows_[static_cast<std::size_t>(row)];
    // An entry no longer in the store leaves the row as it was. The row also keeps its position,
    // even when the table is sorted by the value that changed.
    if (const auto fresh = store_.Get(entry.id))
        entry = *fresh;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

int64_t JournalModel::IdAt(int row) const {
    // Zero stands for no row; the window treats it as no entry.
    return row >= 0 && row < rowCount() ? rows_[static_cast<std::size_t>(row)].id : 0;
}

int JournalModel::RowOf(int64_t id) const {
    // Looks through the fetched rows, so -1 can also mean an entry further down the listing.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].id == id)
            return static_cast<int>(i);
    return -1;
}

#include "moc_journal_model.cpp"
