#include "ui/journal/statistics_window.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/positions.h"
#include "platform/text.h"

namespace {

const char16_t* const kSuitNames[] = {u"трефы", u"бубны", u"черви", u"пики"};
const char16_t* const kTimeNames[] = {u"Прошлое", u"Настоящее", u"Будущее"};
// The suits' colours as the cards show them.
const QColor kSuitColors[] = {QColor(40, 40, 40), QColor(200, 30, 30), QColor(200, 30, 30),
                              QColor(40, 40, 40)};

}  // namespace

BarChart::BarChart(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(160);
}

void BarChart::SetBars(std::vector<Bar> bars) {
    bars_ = std::move(bars);
    update();
}

QSize BarChart::sizeHint() const {
    return {std::max(300, static_cast<int>(bars_.size()) * 22), 280};
}

void BarChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    if (bars_.empty()) {
        painter.setPen(palette().text().color());
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Нет раскладов"));
        return;
    }
    qint64 top = 1;
    for (const Bar& bar : bars_)
        top = std::max(top, bar.value);
    const QFontMetrics metrics = fontMetrics();
    // Room for the longest label, written upwards, up to half the chart.
    int longest = 0;
    for (const Bar& bar : bars_)
        longest = std::max(longest, metrics.horizontalAdvance(bar.label));
    const int labelSpace = std::min(longest + 6, height() / 2);
    const int valueSpace = metrics.height() + 4;
    const QRect plot = rect().adjusted(8, valueSpace, -8, -labelSpace);
    const double step = static_cast<double>(plot.width()) / static_cast<double>(bars_.size());
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        const Bar& bar = bars_[i];
        const double height = static_cast<double>(plot.height()) * static_cast<double>(bar.value) /
                              static_cast<double>(top);
        const QRectF column(plot.left() + step * static_cast<double>(i) + step * 0.15,
                            plot.bottom() - height, step * 0.7, height);
        painter.fillRect(column, bar.color.isValid() ? bar.color : palette().highlight().color());
        painter.setPen(palette().text().color());
        painter.drawText(
            QRectF(column.left() - step * 0.15, column.top() - valueSpace, step, valueSpace),
            Qt::AlignHCenter | Qt::AlignBottom, QString::number(bar.value));
        painter.save();
        painter.translate(column.center().x() + metrics.height() / 3.0, plot.bottom() + 4);
        painter.rotate(-90);
        painter.drawText(QRectF(-labelSpace, -metrics.height(), labelSpace - 2, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter,
                         metrics.elidedText(bar.label, Qt::ElideRight, labelSpace - 2));
        painter.restore();
    }
    painter.setPen(palette().mid().color());
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
}

StatisticsWindow::StatisticsWindow(journal::Journal& store, const CardNames& names, QWidget* parent)
    : QWidget(parent, Qt::Window), store_(store), names_(names) {
    setObjectName(QStringLiteral("statisticsWindow"));
    setWindowTitle(QStringLiteral("Дневник: статистика"));
    resize(900, 520);

    nameField_ = new QLineEdit(this);
    nameField_->setObjectName(QStringLiteral("statisticsNameField"));
    nameField_->setAccessibleName(QStringLiteral("Имя"));
    nameField_->setPlaceholderText(QStringLiteral("все имена"));
    connect(nameField_, &QLineEdit::textChanged, this, &StatisticsWindow::Recount);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("statisticsTabs"));
    const auto makeChart = [this](const char* name, const QString& accessibleName) {
        auto* chart = new BarChart(tabs_);
        chart->setObjectName(QString::fromLatin1(name));
        chart->setAccessibleName(accessibleName);
        return chart;
    };
    cardChart_ = makeChart("cardChart", QStringLiteral("Как часто выпадала каждая карта"));
    positionChart_ = makeChart("positionChart", QStringLiteral("Карты по временам и позициям"));
    suitChart_ = makeChart("suitChart", QStringLiteral("Баланс мастей"));
    cameTrueChart_ = makeChart("cameTrueChart", QStringLiteral("Карты раскладов, которые сбылись"));
    numbers_ = new QTableWidget(tabs_);
    numbers_->setObjectName(QStringLiteral("statisticsTable"));
    numbers_->setAccessibleName(QStringLiteral("Статистика в числах"));
    numbers_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    numbers_->setSortingEnabled(true);
    tabs_->addTab(cardChart_, QStringLiteral("Карты"));
    tabs_->addTab(positionChart_, QStringLiteral("Времена и позиции"));
    tabs_->addTab(suitChart_, QStringLiteral("Масти"));
    tabs_->addTab(cameTrueChart_, QStringLiteral("Сбылось"));
    tabs_->addTab(numbers_, QStringLiteral("Таблица"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Имя:"), nameField_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(tabs_, 1);
}

void StatisticsWindow::SetFilter(const journal::Filter& filter) {
    filter_ = filter;
    Recount();
}

void StatisticsWindow::Recount() {
    journal::Filter filter = filter_;
    filter.name = nameField_->text().trimmed().toStdString();
    const journal::Statistics statistics = store_.Collect(filter);
    auto cardName = [this](int card) { return ToQString(names_.DisplayName(Card{card, true}, 0)); };
    auto suitColor = [](int card) { return kSuitColors[CardSuit(card) & 3]; };

    // The cards of the pack that ever fell, in pack order.
    std::vector<int> cards;
    for (int card = 1; card <= 52; ++card)
        if (statistics.cards[static_cast<std::size_t>(card)] > 0)
            cards.push_back(card);

    std::vector<BarChart::Bar> bars;
    for (int card : cards)
        bars.push_back(
            {cardName(card), statistics.cards[static_cast<std::size_t>(card)], suitColor(card)});
    cardChart_->SetBars(std::move(bars));

    bars.clear();
    for (int suit = 0; suit < 4; ++suit)
        bars.push_back({QString::fromUtf16(kSuitNames[suit]),
                        statistics.suits[static_cast<std::size_t>(suit)], kSuitColors[suit]});
    suitChart_->SetBars(std::move(bars));

    bars.clear();
    for (const journal::CardCount& count : statistics.cameTrue)
        if (bars.size() < 20)
            bars.push_back({cardName(count.card), count.count, suitColor(count.card)});
    cameTrueChart_->SetBars(std::move(bars));

    // Per time and position: the card that fell there most, and how often.
    bars.clear();
    for (int time = 0; time < 3; ++time)
        for (const PositionInfo& info : kPositions) {
            int best = 0;
            for (int card : cards)
                if (best == 0 || statistics.At(time, info.position, card) >
                                     statistics.At(time, info.position, best))
                    best = card;
            const qint64 value = best != 0 ? statistics.At(time, info.position, best) : 0;
            bars.push_back({QString::fromUtf16(kTimeNames[time]) + QStringLiteral(", ") +
                                ToQString(info.heading) +
                                (best != 0 ? QStringLiteral(": ") + cardName(best) : QString()),
                            value, best != 0 ? suitColor(best) : QColor()});
        }
    positionChart_->SetBars(std::move(bars));

    // Every number of the charts, one row per card and per suit.
    QStringList headers = {QStringLiteral("Карта"), QStringLiteral("Всего"),
                           QStringLiteral("В сбывшихся")};
    for (int time = 0; time < 3; ++time)
        for (const PositionInfo& info : kPositions)
            headers.append(QString::fromUtf16(kTimeNames[time]) + QStringLiteral(": ") +
                           ToQString(info.heading));
    numbers_->setSortingEnabled(false);
    numbers_->clear();
    numbers_->setColumnCount(static_cast<int>(headers.size()));
    numbers_->setHorizontalHeaderLabels(headers);
    numbers_->setRowCount(static_cast<int>(cards.size()) + 4);
    auto number = [](qint64 value) {
        auto* item = new QTableWidgetItem;
        item->setData(Qt::DisplayRole, value);
        return item;
    };
    int row = 0;
    for (int card : cards) {
        qint64 cameTrue = 0;
        for (const journal::CardCount& count : statistics.cameTrue)
            if (count.card == card)
                cameTrue = count.count;
        numbers_->setItem(row, 0, new QTableWidgetItem(cardName(card)));
        numbers_->setItem(row, 1, number(statistics.cards[static_cast<std::size_t>(card)]));
        numbers_->setItem(row, 2, number(cameTrue));
        int column = 3;
        for (int time = 0; time < 3; ++time)
            for (const PositionInfo& info : kPositions)
                numbers_->setItem(row, column++, number(statistics.At(time, info.position, card)));
        ++row;
    }
    for (int suit = 0; suit < 4; ++suit, ++row) {
        numbers_->setItem(
            row, 0,
            new QTableWidgetItem(QStringLiteral("Масть: ") + QString::fromUtf16(kSuitNames[suit])));
        numbers_->setItem(row, 1, number(statistics.suits[static_cast<std::size_t>(suit)]));
    }
    numbers_->setSortingEnabled(true);
    setWindowTitle(QStringLiteral("Дневник: статистика (раскладов: %1)").arg(statistics.fortunes));
}

#include "moc_statistics_window.cpp"
