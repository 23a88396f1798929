#pragma once

#include <QWidget>
#include <vector>

#include "data/card_names.h"
#include "journal/journal.h"

class QLineEdit;
class QTabWidget;
class QTableWidget;

// One chart, painted: a bar for each labelled value.
class BarChart : public QWidget {
    Q_OBJECT

  public:
    struct Bar {
        QString label;
        qint64 value = 0;
        QColor color;
    };
    explicit BarChart(QWidget* parent = nullptr);
    void SetBars(std::vector<Bar> bars);
    const std::vector<Bar>& Bars() const { return bars_; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<Bar> bars_;
};

// The statistics of the journal, or of one name: how often each card fell and
// in which times and positions, the balance of suits, and the cards of the
// fortunes that came true, as charts and, for screen readers, as a table.
class StatisticsWindow : public QWidget {
    Q_OBJECT

  public:
    StatisticsWindow(journal::Journal& store, const CardNames& names, QWidget* parent = nullptr);

    // The fortunes counted: the journal window's filter, narrowed by the name typed here.
    void SetFilter(const journal::Filter& filter);
    void Recount();

  private:
    journal::Journal& store_;
    const CardNames& names_;
    journal::Filter filter_;
    QLineEdit* nameField_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    BarChart* cardChart_ = nullptr;
    BarChart* suitChart_ = nullptr;
    BarChart* cameTrueChart_ = nullptr;
    BarChart* positionChart_ = nullptr;
    QTableWidget* numbers_ = nullptr;
};
