// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <optional>
#include <vector>

#include "data/persons.h"
#include "journal/journal.h"

// The journal's fortunes as a table, fetched a page at a time as the view
// scrolls to them, so that a long journal never sits in memory whole.
class JournalModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column {
        DateColumn,
        QuerentColumn,
        NameColumn,
        NumberColumn,
        MarkColumn,
        NoteColumn,
        ColumnCount
    };
    // The rows each fetch adds.
    static constexpr int kPageRows = 100;

    JournalModel(journal::Journal& store, const Persons& persons, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void SetFilter(const journal::Filter& filter);
    const journal::Filter& Filter() const { return filter_; }
    // Reads the journal anew, from its first page.
    void Reload();
    // Reads one row again after its note or mark changed.
    void RefreshRow(int row);

    int64_t IdAt(int row) const;
    int RowOf(int64_t id) const;
    // Whether every fortune the filter finds has been fetched.
    bool AllFetched() const { return allFetched_; }
    // The querent entry's name for a card number.
    QString QuerentName(int32_t card) const;

  private:
    // The one place rows are read: the page after the rows fetched so far.
    journal::Page NextPage() const;
    void Append(journal::Page page);

    journal::Journal& store_;
    const Persons& persons_;
    journal::Filter filter_;
    journal::SortColumn sort_ = journal::SortColumn::ToldAt;
    bool ascending_ = false;
    std::vector<journal::Entry> rows_;
    // Where the rows fetched so far end; none before the first page and after the last.
    std::optional<journal::PageKey> next_;
    bool allFetched_ = true;
};
