// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's windows timed as a person meets them, from the key to the
// first painted result: Ctrl+J to the table painted with rows, «Статистика...»
// to the chart painted with bars (and the longest the window stood still
// meanwhile), and typing a name in the search field, its first key and its
// last, to the table painted with what was found. Medians of several runs.
// Run under a display, for instance Xvfb:
//   xvfb-run -s '-screen 0 1920x1080x24' build/bin/zoravin-journal-window-bench
//       /tmp/journal-100k.sqlite --fill 100000     (one command line)
// --fill N first adds generated fortunes until the journal holds N; --copy
// also times the copy taken before the journal is cleared, and --clear the
// clearing itself, which empties the journal.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/main_window.h"
#include "core/cp1251.h"
#include "core/random.h"
#include "data/dictionaries.h"
#include "interpret/interpreter.h"
#include "io/search_folders.h"
#include "journal/journal.h"
#include "ui/journal/fortune_journal.h"
#include "ui/journal/journal_model.h"
#include "ui/journal/journal_questions.h"
#include "ui/journal/journal_window.h"
#include "ui/journal/statistics_window.h"

namespace {

const char* const kNames[] = {"Анна",   "Иван",  "Мария",   "Пётр",    "Ольга",
                              "Сергей", "Елена", "Дмитрий", "Наталья", "Алексей"};
constexpr int kRuns = 5;

void Fill(const std::filesystem::path& path, const Dictionaries& dictionaries, int64_t wanted) {
    journal::Journal journal;
    if (!journal.Open(path)) {
        std::fprintf(stderr, "%s\n", journal.Problem().c_str());
        return;
    }
    for (int64_t n = journal.Count({}); n < wanted; ++n) {
        Random random(static_cast<uint32_t>(n));
        const Interpreter interpreter(dictionaries, random);
        const Persons& persons = dictionaries.persons;
        const Person& person = persons[static_cast<std::size_t>(n) % persons.size()];
        Fortune fortune = interpreter.NewFortune(person, cp1251::FromUtf8(kNames[n % 10]));
        // One in ten laid from the teller's own cards, which have no number.
        const journal::Kind kind = n % 10 == 9 ? journal::Kind::Laid : journal::Kind::Dealt;
        if (kind == journal::Kind::Dealt)
            fortune.number = static_cast<uint32_t>(n);
        const auto id =
            journal.Add(fortune, dictionaries.fingerprint, 1'700'000'000 + n * 3600, kind);
        if (id && n % 7 == 0)
            journal.SetNote(*id, "Сбылось через месяц, дорога была дальней");
        if (id && n % 5 == 0)
            journal.SetMark(*id, journal::Mark::CameTrue);
        if (n % 1000 == 0)
            std::fprintf(stderr, "\rfilling the journal: %lld of %lld", static_cast<long long>(n),
                         static_cast<long long>(wanted));
    }
    std::fprintf(stderr, "\n");
}

// Notes the first paint of a widget after Arm().
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(
        QWidget* widget, std::function<bool()> shows = [] { return true; })
        : shows_(std::move(shows)) {
        widget->installEventFilter(this);
    }
    void Arm() { painted_ = false; }
    bool Painted() const { return painted_; }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && shows_())
            painted_ = true;
        return false;
    }

  private:
    std::function<bool()> shows_;
    bool painted_ = false;
};

bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 120'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double Milliseconds(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

long ResidentKilobytes() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return 0;
    char line[256];
    long kilobytes = 0;
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::sscanf(line, "VmRSS: %ld kB", &kilobytes) == 1)
            break;
    std::fclose(status);
    return kilobytes;
}

void TypeLetter(QWidget* widget, QChar letter) {
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(letter), Qt::NoModifier);
}

// The longest the window's thread went without a tick of a 5 ms timer
// between Start() and Stop().
class StallWatch {
  public:
    StallWatch() {
        ticker_.setInterval(5);
        QObject::connect(&ticker_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, Milliseconds(tick_));
            tick_.restart();
        });
    }
    void Start() {
        longest_ = 0;
        tick_.start();
        ticker_.start();
    }
    // The longest stall, the one still running at the stop included.
    double Stop() {
        ticker_.stop();
        longest_ = std::max(longest_, Milliseconds(tick_));
        return longest_;
    }

  private:
    QElapsedTimer tick_;
    double longest_ = 0;
    QTimer ticker_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: %s JOURNAL [--fill N]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path path = arguments[1].toStdString();
    DictionarySearch search;
    const Dictionaries dictionaries =
        Dictionaries::Find(DataSearchFolders(ExecutableFolder(nullptr)), search);
    if (const qsizetype fill = arguments.indexOf(QStringLiteral("--fill"));
        fill > 0 && fill + 1 < arguments.size())
        Fill(path, dictionaries, arguments[fill + 1].toLongLong());

    MainWindow frame(dictionaries);
    frame.resize(1280, 900);
    frame.show();
    if (!QTest::qWaitForWindowExposed(&frame))
        return 1;
    frame.UseJournal(path);
    QTest::qWait(200);

    // Ctrl+J, the window made the first time, shown again later.
    std::vector<double> opening;
    double firstOpening = 0;
    PaintWatch* tableWatch = nullptr;
    JournalWindow* window = nullptr;
    for (int run = 0; run <= kRuns; ++run) {
        if (tableWatch != nullptr)
            tableWatch->Arm();
        // The key goes to the frame, as it does when the frame has the keyboard.
        frame.activateWindow();
        if (!QTest::qWaitForWindowActive(&frame))
            return 1;
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(&frame, Qt::Key_J, Qt::ControlModifier);
        if (window == nullptr) {
            window = &frame.Journal().Window();
            auto* table = window->findChild<QTableView*>(QStringLiteral("journalTable"));
            // Rows, or an empty journal's hint once it is known to be empty.
            tableWatch = new PaintWatch(table->viewport(), [window] {
                return window->Model().rowCount() > 0 || window->Model().AllFetched();
            });
        }
        if (!WaitFor([&] { return tableWatch->Painted(); })) {
            std::fprintf(stderr, "the journal's rows were never painted (%s, %d rows)\n",
                         window->isVisible() ? "shown" : "not shown", window->Model().rowCount());
            return 1;
        }
        if (run == 0)
            firstOpening = Milliseconds(clock);
        else
            opening.push_back(Milliseconds(clock));
        if (run < kRuns) {
            window->close();
            QTest::qWait(100);
        }
    }
    std::printf("Ctrl+J to rows painted: first %.1f ms, again %.1f ms (median)\n", firstOpening,
                Median(opening));
    std::printf("rows fetched: %d\n", window->Model().rowCount());

    // Scrolling deep: each page as the table fetches it, the first ten and
    // the ten that end 20,000 rows in.
    std::vector<double> nearPages;
    std::vector<double> deepPages;
    JournalModel& model = window->Model();
    for (int page = 1; page < 200 && model.canFetchMore({}); ++page) {
        QElapsedTimer clock;
        clock.start();
        model.fetchMore({});
        (page <= 10 ? nearPages : deepPages).push_back(Milliseconds(clock));
        if (deepPages.size() > 10)
            deepPages.erase(deepPages.begin());
    }
    std::printf("a page of %d rows: %.2f ms near the top, %.2f ms %d rows in (medians)\n",
                JournalModel::kPageRows, Median(nearPages), Median(deepPages), model.rowCount());
    model.Reload();

    // The search, typed as a person types: a key every 150 ms.
    auto* field = window->findChild<QLineEdit*>(QStringLiteral("searchField"));
    std::vector<double> firstKey;
    std::vector<double> lastKey;
    for (int run = 0; run < kRuns; ++run) {
        field->clear();
        window->ApplySearchNow();
        QTest::qWait(300);
        field->setFocus();
        const QString name = QStringLiteral("Анна");
        for (int i = 0; i < name.size(); ++i) {
            bool reset = false;
            const auto connection = QObject::connect(
                &window->Model(), &QAbstractItemModel::modelReset, [&reset] { reset = true; });
            tableWatch->Arm();
            QElapsedTimer clock;
            clock.start();
            TypeLetter(field, name[i]);
            const bool first = i == 0;
            const bool last = i + 1 == name.size();
            if (first || last) {
                if (!WaitFor([&] { return reset && tableWatch->Painted(); }))
                    return 1;
                (first ? firstKey : lastKey).push_back(Milliseconds(clock));
            }
            QObject::disconnect(connection);
            // The rest of a person's pause between keys.
            QTest::qWait(std::max(0, 150 - static_cast<int>(clock.elapsed())));
        }
    }
    std::printf("search, first key «А» to rows painted: %.1f ms (median)\n", Median(firstKey));
    std::printf("search, last key of «Анна» to rows painted: %.1f ms (median)\n", Median(lastKey));
    field->clear();
    window->ApplySearchNow();

    // «Статистика...»: to the first chart painted with bars, and the longest the
    // window's thread went without a tick of a 5 ms timer meanwhile.
    std::vector<double> statistics;
    std::vector<double> stalls;
    StatisticsWindow* statisticsWindow = nullptr;
    PaintWatch* chartWatch = nullptr;
    auto* button = window->findChild<QPushButton*>(QStringLiteral("statisticsButton"));
    for (int run = 0; run < kRuns; ++run) {
        StallWatch stall;
        if (chartWatch != nullptr)
            chartWatch->Arm();
        QElapsedTimer clock;
        clock.start();
        stall.Start();
        QTest::mouseClick(button, Qt::LeftButton);
        if (statisticsWindow == nullptr) {
            statisticsWindow = window->findChild<StatisticsWindow*>();
            auto* chart = statisticsWindow->findChild<BarChart*>(QStringLiteral("cardChart"));
            chartWatch =
                new PaintWatch(chart, [statisticsWindow] { return !statisticsWindow->Counting(); });
        }
        if (!WaitFor([&] { return chartWatch->Painted() && !statisticsWindow->Counting(); }))
            return 1;
        statistics.push_back(Milliseconds(clock));
        stalls.push_back(stall.Stop());
        statisticsWindow->close();
        // Shown anew with the charts of the count before, which paint at once:
        // they are cleared so that the next run waits for its own count.
        statisticsWindow->findChild<BarChart*>(QStringLiteral("cardChart"))->SetBars({});
        QTest::qWait(100);
    }
    std::printf(
        "«Статистика...» to the chart painted: %.1f ms (median); the window stood "
        "still at most %.1f ms meanwhile\n",
        Median(statistics), Median(stalls));
    std::printf("resident memory with the journal and the statistics open: %ld kB\n",
                ResidentKilobytes());

    // The copy taken before the journal is cleared, once (it is as large as
    // the journal), and the longest the window's thread stood still meanwhile.
    if (arguments.contains(QStringLiteral("--copy"))) {
        StallWatch stall;
        QElapsedTimer clock;
        clock.start();
        stall.Start();
        const QString copy = TakeSafetyCopy(window, frame.Journal().Store());
        const double taken = Milliseconds(clock);
        const double longest = stall.Stop();
        std::printf(
            "the copy before clearing: %.0f ms for %lld MB; the window stood still at most "
            "%.1f ms meanwhile\n",
            taken, static_cast<long long>(QFileInfo(copy).size() >> 20), longest);
        QFile::remove(copy);
    }
    // Clearing itself, after the copy: it empties the journal given, so it
    // is for a throwaway one.
    if (arguments.contains(QStringLiteral("--clear"))) {
        StallWatch stall;
        QElapsedTimer clock;
        clock.start();
        stall.Start();
        const bool cleared = EmptyJournal(window, frame.Journal().Store());
        const double longest = stall.Stop();
        std::printf(
            "clearing the journal%s: %.0f ms; the window stood still at most %.1f ms meanwhile\n",
            cleared ? "" : " (failed)", Milliseconds(clock), longest);
    }
    return 0;
}
