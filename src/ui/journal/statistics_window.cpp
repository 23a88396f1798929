// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/journal/statistics_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>

#include "core/positions.h"
#include "platform/accessibility.h"
#include "platform/text.h"
#include "ui/journal/journal_access.h"
#include "ui/journal/kinds_box.h"

namespace {

// Counts the journal's fortunes on a worker thread and shows the outcome as four bar charts and a
// table. A change of the name or the kinds leads to Recount, which starts a count or, while one
// runs, leaves the newest filter in waiting_. CountFinished then starts the waiting count or
// passes the outcome on to be shown. The worker writes into a shared Result that the interface
// reads after the thread has ended, so no lock is needed. A chart draws its own bars and rewrites
// its spoken description when its bars or axis titles change.
const char16_t* const kSuitNames[] = {u"трефы", u"бубны", u"черви", u"пики"};
const char16_t* const kTimeNames[] = {u"Прошлое", u"Настоящее", u"Будущее"};
// The suits' colours as the cards show them.
const QColor kBlackSuit(40, 40, 40);
const QColor kRedSuit(200, 30, 30);
// Same order as kSuitNames: the suit chart takes a bar's name and colour with one index.
const QColor kSuitColors[] = {kBlackSuit, kRedSuit, kRedSuit, kBlackSuit};
constexpr int kMargin = 8;

// A chart is a chart to a screen reader, with its description.
QAccessibleInterface* ChartAccessibility(const QString& key, QObject* object) {
    // Qt passes the class name as the key, so renaming BarChart means changing this string too.
    // For other classes nullptr leaves the choice to the other factories.
    if (key == QLatin1String("BarChart") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Chart);
    return nullptr;
}

QWidget* Scrolled(QWidget* chart, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    // The area takes ownership of the chart, which is created without a parent.
    area->setWidget(chart);
    // The chart widens with the window, yet is never squeezed below its minimumSizeHint: with many
    // bars the area scrolls instead.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);  // Tab goes to the chart, which says what it shows
    return area;
}

std::vector<BarChart::LegendEntry> SuitLegend() {
    return {{QStringLiteral("черви и бубны"), kRedSuit},
            {QStringLiteral("пики и трефы"), kBlackSuit}};
}

}  // namespace

BarChart::BarChart(QWidget* parent) : QWidget(parent) {
    // A static set by a lambda runs once, so the factory is installed once however many charts are
    // made.
    static const bool installed = [] {
        QAccessible::installFactory(ChartAccessibility);
        return true;
    }();
    Q_UNUSED(installed);
    setFocusPolicy(Qt::StrongFocus);  // a screen reader's user reaches its description by Tab
    Describe();
}

void BarChart::SetBars(std::vector<Bar> bars) {
    bars_ = std::move(bars);
    Describe();
    // The size hints depend on the number of bars and the longest label, so the layout has to ask
    // for them again; update() alone would only repaint at the old size.
    updateGeometry();
    update();
}

void BarChart::SetAxisTitles(const QString& labels, const QString& values) {
    labelTitle_ = labels;
    valueTitle_ = values;
    Describe();
    updateGeometry();
    update();
}

void BarChart::SetLegend(std::vector<LegendEntry> legend) {
    // Describe() is not called here, because the description says nothing of the legend.
    legend_ = std::move(legend);
    updateGeometry();
    update();
}

// Puts the chart into words for a screen reader: what the bars are, how many, the three largest
// and, when there are more than three, the smallest.
void BarChart::Describe() {
    if (bars_.empty()) {
        setAccessibleDescription(QStringLiteral("Нет раскладов"));
        return;
    }
    // Pointers are sorted instead of the bars, so the drawing order stays as it was given.
    std::vector<const Bar*> order;
    for (const Bar& bar : bars_)
        order.push_back(&bar);
    // Stable, so equal bars are named in chart order: values 5, 9, 5, 7 give 9, 7 and the first 5
    // as the largest, and the second 5 as the smallest.
    std::stable_sort(order.begin(), order.end(),
                     [](const Bar* a, const Bar* b) { return a->value > b->value; });
    QStringList most;
    for (std::size_t i = 0; i < order.size() && i < 3; ++i)
        most.append(QStringLiteral("%1 — %2").arg(order[i]->label).arg(order[i]->value));
    // «Карта (столбцов: 23): сколько раз выпала. Больше всего: …»
    QString text = QStringLiteral("%1 (столбцов: %2): %3. Больше всего: %4.")
                       .arg(labelTitle_.isEmpty() ? QStringLiteral("Столбцы") : labelTitle_)
                       .arg(bars_.size())
                       .arg(valueTitle_.toLower(), most.join(QStringLiteral("; ")));
    // With three bars or fewer the smallest has already been named above.
    if (order.size() > 3)
        text += QStringLiteral(" Меньше всего: %1 — %2.")
                    .arg(order.back()->label)
                    .arg(order.back()->value);
    text += QStringLiteral(" Все числа — на вкладке «Таблица».");
    setAccessibleDescription(text);
}

int BarChart::RowHeight() const {
    // The 6 pixels are the gap between bars: paintEvent starts a bar 3 pixels below the row's top
    // and makes it 6 pixels lower than the row.
    return fontMetrics().height() + 6;
}

int BarChart::LabelWidth() const {
    const QFontMetrics metrics = fontMetrics();
    // The title stands over the labels in the same column, so it counts as one of them.
    int longest = metrics.horizontalAdvance(labelTitle_);
    for (const Bar& bar : bars_)
        longest = std::max(longest, metrics.horizontalAdvance(bar.label));
    // LabelArea takes these 12 pixels off again, which leaves a gap between the right-aligned
    // labels and the bars.
    return longest + 12;
}

int BarChart::TopSpace() const {
    // The legend and the labels' title share the top line.
    return kMargin + fontMetrics().height() + 6;
}

QRect BarChart::LabelArea(int index) const {
    return QRect(kMargin, TopSpace() + index * RowHeight(), LabelWidth() - 12, RowHeight());
}

QSize BarChart::minimumSizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    int legendWidth = 0;
    for (const LegendEntry& entry : legend_)
        legendWidth += metrics.height() + 4 + metrics.horizontalAdvance(entry.text) + 16;
    const int width =
        std::max({2 * kMargin + LabelWidth() + 120,
                  2 * kMargin + metrics.horizontalAdvance(labelTitle_) + 16 + legendWidth,
                  2 * kMargin + metrics.horizontalAdvance(valueTitle_)});
    // An empty chart keeps the height of one row, so there is room for «Нет раскладов».
    const int rows = std::max<int>(1, static_cast<int>(bars_.size()));
    // The two font heights under the rows are for the axis numbers and the value title. With a
    // font 16 pixels high and 5 bars: 30 + 5 * 22 + 32 + 8 + 8 = 188. A change of the spacing in
    // paintEvent has to be repeated here.
    return {width, TopSpace() + rows * RowHeight() + 2 * metrics.height() + kMargin + 8};
}

QSize BarChart::sizeHint() const {
    const QSize least = minimumSizeHint();
    // Asks for 360 pixels of plot beside the labels where the minimum settles for 120; the height
    // is the same, as rows do not stretch.
    return {std::max(least.width(), 2 * kMargin + LabelWidth() + 360), least.height()};
}

void BarChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QFontMetrics metrics = fontMetrics();
    const QColor ink = palette().text().color();
    painter.setPen(ink);
    if (bars_.empty()) {
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Нет раскладов"));
        return;
    }
    // The labels' title over them, the legend to its right.
    painter.drawText(QRect(kMargin, kMargin, LabelWidth(), metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, labelTitle_);
    int x = kMargin + std::max(LabelWidth(), metrics.horizontalAdvance(labelTitle_) + 16);
    for (const LegendEntry& entry : legend_) {
        const int swatch = metrics.height() - 4;
        painter.fillRect(QRect(x, kMargin + 2, swatch, swatch), entry.color);
        x += swatch + 4;
        painter.drawText(
            QRect(x, kMargin, metrics.horizontalAdvance(entry.text) + 2, metrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter, entry.text);
        x += metrics.horizontalAdvance(entry.text) + 16;
    }

    // Starts at 1 and not 0, so the division by top below holds even when every bar is 0.
    qint64 top = 1;
    for (const Bar& bar : bars_)
        top = std::max(top, bar.value);
    // Room for the widest number, kept free to the right of the plot so that the longest bar still
    // has its value beside it.
    const int valueWidth = metrics.horizontalAdvance(QString::number(top)) + 8;
    const int plotLeft = kMargin + LabelWidth();
    // In a very narrow widget the subtraction could go below zero; 10 pixels keep the bars and the
    // axis drawn from left to right.
    const int plotWidth = std::max(10, width() - plotLeft - kMargin - valueWidth);
    const int rowHeight = RowHeight();
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        const Bar& bar = bars_[i];
        const QRect label = LabelArea(static_cast<int>(i));
        painter.setPen(ink);
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, bar.label);
        // The largest value fills the plot and the rest are in proportion: with top 40 and a plot
        // of 300 pixels, a value of 10 gets 300 * 10 / 40 = 75 pixels.
        const double length = static_cast<double>(plotWidth) * static_cast<double>(bar.value) /
                              static_cast<double>(top);
        const QRectF column(plotLeft, label.top() + 3, length, rowHeight - 6);
        // A bar given no colour has an invalid QColor and takes the palette's highlight.
        painter.fillRect(column, bar.color.isValid() ? bar.color : palette().highlight().color());
        painter.drawText(QRectF(column.right() + 4, label.top(), valueWidth, rowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::number(bar.value));
    }
    // The value axis under the bars, with its title.
    const int axisY = TopSpace() + static_cast<int>(bars_.size()) * rowHeight + 2;
    painter.setPen(palette().mid().color());
    painter.drawLine(plotLeft, TopSpace(), plotLeft, axisY);
    painter.drawLine(plotLeft, axisY, plotLeft + plotWidth, axisY);
    painter.setPen(ink);
    // The box reaches 20 pixels to both sides of the axis, which centres the 0 under its start;
    // the box for the largest value is centred on the axis end in the same way.
    painter.drawText(QRect(plotLeft - 20, axisY + 2, 40, metrics.height()), Qt::AlignCenter,
                     QStringLiteral("0"));
    painter.drawText(QRect(plotLeft + plotWidth - 40, axisY + 2, 80, metrics.height()),
                     Qt::AlignCenter, QString::number(top));
    painter.drawText(QRect(plotLeft, axisY + 2 + metrics.height(), plotWidth, metrics.height()),
                     Qt::AlignHCenter | Qt::AlignVCenter, valueTitle_);
}

// Builds and connects the widgets but counts nothing: the first count comes with SetFilter or a
// change in one of the two fields.
StatisticsWindow::StatisticsWindow(journal::Journal& store, const CardNames& names, QWidget* parent)
    : QMainWindow(parent, Qt::Window), store_(store), names_(names) {
    setObjectName(QStringLiteral("statisticsWindow"));
    setWindowTitle(QStringLiteral("Дневник: статистика"));
    resize(900, 560);

    nameField_ = new QLineEdit(this);
    nameField_->setObjectName(QStringLiteral("statisticsNameField"));
    nameField_->setAccessibleName(QStringLiteral("Имя"));
    nameField_->setPlaceholderText(QStringLiteral("все имена"));
    // Each key counts again at once: a count under way is not stopped, and
    // keys typed meanwhile are counted once, for what was typed last.
    connect(nameField_, &QLineEdit::textChanged, this, &StatisticsWindow::Recount);
    kindsField_ = NewKindsBox(this);
    kindsField_->setObjectName(QStringLiteral("statisticsKinds"));
    // Connected after NewKindsBox has added its items, since the first item added changes the
    // current index and would otherwise start a count.
    connect(kindsField_, &QComboBox::currentIndexChanged, this, &StatisticsWindow::Recount);

    auto* central = new QWidget(this);
    tabs_ = new QTabWidget(central);
    tabs_->setObjectName(QStringLiteral("statisticsTabs"));
    // The pages' stack is no place of its own: said as a layered pane, it
    // would come before every chart and the table.
    if (auto* pages = tabs_->findChild<QStackedWidget*>())
        ExposeAsPlainPane(*pages);
    // The charts made here differ in name and label title; the value title and the suit legend are
    // common to them.
    const auto makeChart = [this](const char* name, const QString& accessibleName,
                                  const QString& labels) {
        auto* chart = new BarChart;
        chart->setObjectName(QString::fromLatin1(name));
        chart->setAccessibleName(accessibleName);
        chart->SetAxisTitles(labels, QStringLiteral("Сколько раз выпала"));
        chart->SetLegend(SuitLegend());
        return chart;
    };
    cardChart_ = makeChart("cardChart", QStringLiteral("Как часто выпадала каждая карта"),
                           QStringLiteral("Карта"));
    positionChart_ =
        makeChart("positionChart", QStringLiteral("Карта, чаще всех выпадавшая на каждом месте"),
                  QStringLiteral("Время и позиция: карта"));
    suitChart_ = makeChart("suitChart", QStringLiteral("Баланс мастей"), QStringLiteral("Масть"));
    cameTrueChart_ = makeChart("cameTrueChart", QStringLiteral("Карты раскладов, которые сбылись"),
                               QStringLiteral("Карта"));
    numbers_ = new QTableWidget(tabs_);
    numbers_->setObjectName(QStringLiteral("statisticsTable"));
    numbers_->setAccessibleName(QStringLiteral("Статистика в числах"));
    numbers_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    numbers_->setSortingEnabled(true);
    tabs_->addTab(Scrolled(cardChart_, tabs_), QStringLiteral("Карты"));
    tabs_->addTab(Scrolled(positionChart_, tabs_), QStringLiteral("Времена и позиции"));
    tabs_->addTab(Scrolled(suitChart_, tabs_), QStringLiteral("Масти"));
    tabs_->addTab(Scrolled(cameTrueChart_, tabs_), QStringLiteral("Сбылось"));
    tabs_->addTab(numbers_, QStringLiteral("Таблица"));

    auto* form = new QFormLayout;
    // The form makes each label the buddy of its field, so the letter after & moves the focus
    // there.
    form->addRow(QStringLiteral("&Расклады:"), kindsField_);
    form->addRow(QStringLiteral("&Имя:"), nameField_);
    // The window opens on the name; Tab goes on to the charts, Shift+Tab to the kinds.
    setTabOrder(kindsField_, nameField_);
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(form);
    layout->addWidget(tabs_, 1);
    setCentralWidget(central);

    progressLabel_ = new QLabel(QStringLiteral("Считаю расклады…"), this);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("statisticsProgress"));
    progress_->setAccessibleName(QStringLiteral("Считаю расклады"));
    progress_->setRange(0, 0);  // a count tells nothing of how far it has come
    progress_->setMaximumWidth(160);
    statusBar()->addWidget(progressLabel_);
    statusBar()->addWidget(progress_);
    progressLabel_->hide();
    progress_->hide();

    // Unlike a QDialog, a QMainWindow does not close on Escape by itself.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    nameField_->setFocus();
}

StatisticsWindow::~StatisticsWindow() {
    // A count under way finishes on its own connection; nothing of it is kept.
    if (worker_ != nullptr) {
        // Destroying a QThread that still runs aborts the program, so closing down blocks here
        // until the count ends. A call of CountFinished still queued is dropped with the window.
        worker_->wait();
        delete worker_;
    }
}

void StatisticsWindow::SetFilter(const journal::Filter& filter) {
    // Recount replaces the name and the kinds in its own copy with what the fields show; the rest
    // of this filter goes into each later count unchanged.
    filter_ = filter;
    // ShowKinds blocks the box's signal, so the Recount below is the only one this call makes.
    ShowKinds(*kindsField_, filter.kinds);
    Recount();
}

void StatisticsWindow::Recount() {
    journal::Filter filter = filter_;
    filter.name = nameField_->text().trimmed().toStdString();
    filter.kinds = ChosenKinds(*kindsField_);
    if (worker_ != nullptr) {
        // One place, overwritten each time: if «А», «Ан» and «Анн» are typed during a count, only
        // «Анн» is counted after it.
        waiting_ = std::move(filter);
        return;
    }
    StartCount(std::move(filter));
}

void StatisticsWindow::StartCount(journal::Filter filter) {
    // A new Result for each count, shared with the thread's lambda, so it outlives whichever of
    // the two lets go first.
    result_ = std::make_shared<Result>();
    // The path is copied and the filter moved in here, before the thread starts, so the lambda
    // uses no member of the window. Keep it so: capturing `this` would let the thread read fields
    // the interface is changing.
    worker_ = QThread::create([path = store_.Path(), filter = std::move(filter), result = result_] {
        // A connection of the thread's own: the interface keeps using the program's.
        const std::unique_ptr<journal::Journal> reader = OpenJournalReader(path);
        if (!reader->CanRead()) {
            // The statistics stay unset on this path, so CountFinished shows this text instead of
            // figures.
            result->problem = QString::fromStdString(reader->Problem());
            return;
        }
        result->statistics = reader->Collect(filter);
        if (!reader->Problem().empty() && result->statistics->fortunes == 0)
            result->problem = QString::fromStdString(reader->Problem());
        reader->Close();
    });
    // Connected before start(), so even a very short count is noticed. The signal comes from the
    // worker's thread, so CountFinished is queued and runs in the interface's.
    connect(worker_, &QThread::finished, this, &StatisticsWindow::CountFinished);
    progressLabel_->setText(QStringLiteral("Считаю расклады…"));
    progressLabel_->show();
    progress_->show();
    // A status bar message covers the widgets added with addWidget, so the previous total has to
    // go before the progress can be seen.
    statusBar()->clearMessage();
    worker_->start();
}

void StatisticsWindow::CountFinished() {
    // The signal is sent shortly before the thread has really ended; waiting makes the deletion
    // below legal and the worker's writes to the Result visible here.
    worker_->wait();
    delete worker_;
    // Cleared before anything else is started, because Recount takes a non-null worker_ to mean
    // that a count is running.
    worker_ = nullptr;
    const std::shared_ptr<Result> result = std::move(result_);
    if (waiting_) {
        // Counted for what is no longer asked: the newer request is counted instead.
        journal::Filter next = std::move(*waiting_);
        // An optional that was moved from still holds a value; without the reset the next finish
        // would find a request again and the counting would never stop.
        waiting_.reset();
        StartCount(std::move(next));
        return;
    }
    progressLabel_->hide();
    progress_->hide();
    if (result->statistics)
        Show(*result->statistics);
    else
        ShowProblem(result->problem);
}

void StatisticsWindow::ShowProblem(const QString& problem) {
    // The charts and the table are left as they were; the message stays until StartCount clears
    // it.
    statusBar()->showMessage(QStringLiteral("Статистику не удалось посчитать: ") + problem);
}

// Fills the charts and then the table from one set of figures, replacing whatever they showed
// before.
void StatisticsWindow::Show(const journal::Statistics& statistics) {
    auto cardName = [this](int card) { return ToQString(names_.DisplayName(Card{card, true}, 0)); };
    // The mask keeps the index within the four colours.
    auto suitColor = [](int card) { return kSuitColors[CardSuit(card) & 3]; };

    // The cards of the pack that ever fell, in pack order.
    std::vector<int> cards;
    // Cards are numbered from 1, so the loop ends at 52 inclusive. The resulting list also decides
    // which cards get a row in the table.
    for (int card = 1; card <= 52; ++card)
        if (statistics.cards[static_cast<std::size_t>(card)] > 0)
            cards.push_back(card);

    std::vector<BarChart::Bar> bars;
    for (int card : cards)
        bars.push_back(
            {cardName(card), statistics.cards[static_cast<std::size_t>(card)], suitColor(card)});
    cardChart_->SetBars(std::move(bars));

    // A vector that was moved from has no promised content, so it is emptied before it is used
    // again.
    bars.clear();
    // With nothing counted the list stays empty and the chart says «Нет раскладов» instead of
    // drawing four bars of 0.
    if (statistics.fortunes > 0)
        for (int suit = 0; suit < 4; ++suit)
            bars.push_back({QString::fromUtf16(kSuitNames[suit]),
                            statistics.suits[static_cast<std::size_t>(suit)], kSuitColors[suit]});
    suitChart_->SetBars(std::move(bars));

    bars.clear();
    // The chart stops after the first 20 entries, in the order the count gave them; the table
    // below looks through the whole list.
    for (const journal::CardCount& count : statistics.cameTrue)
        if (bars.size() < 20)
            bars.push_back({cardName(count.card), count.count, suitColor(count.card)});
    cameTrueChart_->SetBars(std::move(bars));

    // Per time and position: the card that fell there most, and how often.
    bars.clear();
    // With no cards `best` would stay 0, which is no card, and would be passed to cardName.
    if (!cards.empty())
        for (int time = 0; time < 3; ++time)
            for (const PositionInfo& info : kPositions) {
                // 0 means none chosen yet. The strict comparison keeps the earlier card on a tie:
                // if cards 5, 9 and 12 fell 2, 4 and 4 times, 5 is taken first, 9 replaces it and
                // 12 does not.
                int best = 0;
                for (int card : cards)
                    if (best == 0 || statistics.At(time, info.position, card) >
                                         statistics.At(time, info.position, best))
                        best = card;
                bars.push_back({QString::fromUtf16(kTimeNames[time]) + QStringLiteral(", ") +
                                    ToQString(info.heading) + QStringLiteral(": ") + cardName(best),
                                statistics.At(time, info.position, best), suitColor(best)});
            }
    positionChart_->SetBars(std::move(bars));

    // Every number of the charts, one row per card and per suit; each number
    // says to a screen reader what it counts.
    QStringList headers = {QStringLiteral("Карта"), QStringLiteral("Всего"),
                           QStringLiteral("В сбывшихся")};
    // Times outside, positions inside: the loop that fills the card rows has to run in the same
    // order, or numbers land under the wrong heading.
    for (int time = 0; time < 3; ++time)
        for (const PositionInfo& info : kPositions)
            headers.append(QString::fromUtf16(kTimeNames[time]) + QStringLiteral(": ") +
                           ToQString(info.heading));
    // While sorting is on, setting an item in the sorted column can move its row at once, and the
    // following cells would go into another row.
    numbers_->setSortingEnabled(false);
    // Removes the headings along with the items, so the headings are set after it.
    numbers_->clear();
    numbers_->setColumnCount(static_cast<int>(headers.size()));
    numbers_->setHorizontalHeaderLabels(headers);
    // The 4 rows added are the suits, placed after the cards.
    numbers_->setRowCount(static_cast<int>(cards.size()) + 4);
    int row = 0;
    QString rowName;
    // Takes `row` and `rowName` by reference, so both have to be set for the current row before it
    // is called.
    auto number = [&](int column, qint64 value) {
        auto* item = new QTableWidgetItem;
        // Stored as a number and not as text, so that sorting puts 9 before 10.
        item->setData(Qt::DisplayRole, value);
        item->setData(Qt::AccessibleTextRole,
                      QStringLiteral("%1, %2: %3").arg(rowName, headers[column]).arg(value));
        numbers_->setItem(row, column, item);
    };
    QStringList rowNames;
    for (int card : cards) {
        // Stays 0 for a card the list does not mention, so the cell shows 0 and is not left blank.
        qint64 cameTrue = 0;
        for (const journal::CardCount& count : statistics.cameTrue)
            if (count.card == card)
                cameTrue = count.count;
        rowName = cardName(card);
        rowNames.append(rowName);
        numbers_->setItem(row, 0, new QTableWidgetItem(rowName));
        number(1, statistics.cards[static_cast<std::size_t>(card)]);
        number(2, cameTrue);
        // Columns 0 to 2 hold the name, the total and the count in «сбывшихся».
        int column = 3;
        for (int time = 0; time < 3; ++time)
            for (const PositionInfo& info : kPositions)
                number(column++, statistics.At(time, info.position, card));
        ++row;
    }
    // `row` goes on from the last card. A suit has a name and a total; its other cells stay empty.
    for (int suit = 0; suit < 4; ++suit, ++row) {
        rowName = QStringLiteral("Масть: ") + QString::fromUtf16(kSuitNames[suit]);
        rowNames.append(rowName);
        numbers_->setItem(row, 0, new QTableWidgetItem(rowName));
        number(1, statistics.suits[static_cast<std::size_t>(suit)]);
    }
    numbers_->setVerticalHeaderLabels(rowNames);
    numbers_->verticalHeader()->hide();  // the first column names the row
    // Turning sorting on also sorts at once by the column the header marks, so rows must not be
    // addressed by `row` after this.
    numbers_->setSortingEnabled(true);
    setWindowTitle(QStringLiteral("Дневник: статистика (раскладов: %1)").arg(statistics.fortunes));
    // Given no timeout, so the total stays until the next count begins.
    statusBar()->showMessage(statistics.fortunes == 0
                                 ? QStringLiteral("Нет раскладов, которые можно посчитать")
                                 : QStringLiteral("Раскладов: %1").arg(statistics.fortunes));
}

#include "moc_statistics_window.cpp"
