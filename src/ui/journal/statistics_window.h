// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "data/card_names.h"
#include "journal/journal.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTabWidget;
class QTableWidget;
class QThread;

// One chart, painted: a bar for each labelled value, laid across so that the
// longest label is written whole, with a title on each axis and a legend of
// its colours.
class BarChart : public QWidget {
    Q_OBJECT

  public:
    struct Bar {
        QString label;
        qint64 value = 0;
        QColor color;
    };
    struct LegendEntry {
        QString text;
        QColor color;
    };
    explicit BarChart(QWidget* parent = nullptr);
    void SetBars(std::vector<Bar> bars);
    const std::vector<Bar>& Bars() const { return bars_; }
    // What the labels are («Карта») and what the values count («Сколько раз»).
    void SetAxisTitles(const QString& labels, const QString& values);
    void SetLegend(std::vector<LegendEntry> legend);
    // Where the label of bar `index` is written, whole.
    QRect LabelArea(int index) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int RowHeight() const;
    int LabelWidth() const;
    int TopSpace() const;
    void Describe();

    std::vector<Bar> bars_;
    std::vector<LegendEntry> legend_;
    QString labelTitle_;
    QString valueTitle_;
};

// The statistics of the journal, or of one name: how often each card fell and
// in which times and positions, the balance of suits, and the cards of the
// fortunes that came true, as charts and, for screen readers, as a table.
// They are counted on a thread of their own, through a connection of its
// own, so that the window answers while a long journal is counted.
class StatisticsWindow : public QMainWindow {
    Q_OBJECT

  public:
    StatisticsWindow(journal::Journal& store, const CardNames& names, QWidget* parent = nullptr);
    ~StatisticsWindow() override;

    // The fortunes counted: the journal window's filter, narrowed by the name
    // typed here; which kinds of fortune are counted is chosen here too.
    void SetFilter(const journal::Filter& filter);
    // Counts again; what was shown stays until the new counts come.
    void Recount();
    bool Counting() const { return worker_ != nullptr; }

  private:
    void StartCount(journal::Filter filter);
    void Show(const journal::Statistics& statistics);
    void ShowProblem(const QString& problem);
    void CountFinished();

    journal::Journal& store_;
    const CardNames& names_;
    journal::Filter filter_;
    QLineEdit* nameField_ = nullptr;
    QComboBox* kindsField_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    BarChart* cardChart_ = nullptr;
    BarChart* suitChart_ = nullptr;
    BarChart* cameTrueChart_ = nullptr;
    BarChart* positionChart_ = nullptr;
    QTableWidget* numbers_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* progressLabel_ = nullptr;
    QThread* worker_ = nullptr;
    // What the worker counts into, and what it found wrong; read once it ends.
    struct Result {
        std::optional<journal::Statistics> statistics;
        QString problem;
    };
    std::shared_ptr<Result> result_;
    // A count asked for while another runs, started when that one ends.
    std::optional<journal::Filter> waiting_;
};
