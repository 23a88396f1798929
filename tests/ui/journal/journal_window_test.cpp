// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <fstream>
#include <memory>
#include <set>

#include "app/main_window.h"
#include "files/layout_file.h"
#include "print/document.h"
#include "qt_test_main.h"
#include "support.h"
#include "ui/journal/fortune_journal.h"
#include "ui/journal/journal_access.h"
#include "ui/journal/journal_model.h"
#include "ui/journal/journal_window.h"
#include "ui/journal/statistics_window.h"
#include "ui/layout_window.h"
#include "window_parts.h"

namespace {

// How a yes/no question of the journal is answered.
enum class Reply { Enter, Escape, Yes };

// Answers the question about to be asked as a user would, and remembers what it offered.
struct QuestionAnswer {
    QStringList buttons;
    QString defaultButton;
    QString text;
    std::unique_ptr<ModalAnswer> modal;

    explicit QuestionAnswer(Reply reply) {
        modal = std::make_unique<ModalAnswer>([this, reply](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr)
                return;
            text = box->text();
            for (QAbstractButton* button : box->buttons())
                buttons.append(button->text().remove(u'&'));
            if (box->defaultButton() != nullptr)
                defaultButton = box->defaultButton()->text().remove(u'&');
            if (reply == Reply::Yes)
                WindowPart<QPushButton>(box, "yesButton")->click();
            else
                QTest::keyClick(box, reply == Reply::Enter ? Qt::Key_Return : Qt::Key_Escape);
        });
    }
};

// Types `text` key by key, letters outside ASCII too.
void TypeText(QWidget* widget, const QString& text) {
    for (const QChar letter : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(letter), Qt::NoModifier);
}

// The notice a screen reader hears from a window's status bar.
QString Announced(const QMainWindow& window) {
    auto* notice = window.statusBar()->findChild<QWidget*>(QStringLiteral("announcer"));
    if (notice == nullptr || !notice->isVisible())
        return {};
    return QAccessible::queryAccessibleInterface(notice)->text(QAccessible::Name);
}

// The names of the windows shown while it watches.
class ShownWindows : public QObject {
  public:
    ShownWindows() { qApp->installEventFilter(this); }
    QStringList names;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            names.append(watched->objectName());
        return false;
    }
};

// For each notice shown while it watches, the window in front as it appeared,
// by the window that gave it.
class NoticesShown : public QObject {
  public:
    NoticesShown() { qApp->installEventFilter(this); }
    QMultiMap<const QWidget*, QWidget*> frontWhenShown;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("announcer"))
            frontWhenShown.insert(static_cast<QWidget*>(watched)->window(),
                                  QApplication::activeWindow());
        return false;
    }
};

}  // namespace

Q_DECLARE_METATYPE(Reply)
Q_DECLARE_METATYPE(Qt::SortOrder)

class JournalWindowTest : public QObject {
    Q_OBJECT

    const Dictionaries dictionaries = TestDictionaries();
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<MainWindow> form;

    std::filesystem::path JournalFile() const {
        return std::filesystem::path(
            dir->filePath(QStringLiteral("data/journal.sqlite")).toStdString());
    }
    void StartFrame() {
        form = std::make_unique<MainWindow>(dictionaries);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->UseJournal(JournalFile());
    }
    LayoutWindow* NewFortune(const QString& name = QStringLiteral("Анна"), int entry = 0) {
        ScriptedDialogs dialogs;
        dialogs.names.append(name);
        const auto before = form->Children().size();
        NewFortuneMenu(form.get())->actions().at(entry)->trigger();
        return form->Children().size() > before ? form->ActiveLayoutWindow() : nullptr;
    }
    JournalWindow& Window() {
        form->Journal().showAction->trigger();
        return form->Journal().Window();
    }
    journal::Journal& Store() { return form->Journal().Store(); }
    StatisticsWindow* OpenStatistics(JournalWindow& window) {
        QTest::mouseClick(WindowPart<QPushButton>(&window, "statisticsButton"), Qt::LeftButton);
        auto* statistics = window.findChild<StatisticsWindow*>();
        if (statistics != nullptr && !QTest::qWaitFor([&] { return !statistics->Counting(); }))
            return nullptr;
        return statistics;
    }
    void Search(JournalWindow& window, const QString& text) {
        WindowPart<QLineEdit>(&window, "searchField")->setText(text);
        QTest::keyClick(WindowPart<QLineEdit>(&window, "searchField"), Qt::Key_Return);
    }

  private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Zoravin")); }

    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        StartFrame();
    }
    void cleanup() {
        form.reset();
        dir.reset();
    }

    // Dealt is kept; an edit updates the same entry; closing need not ask.
    void a_new_fortune_is_kept_as_it_is_dealt() {
        LayoutWindow* child = NewFortune();
        QVERIFY(child != nullptr);
        QVERIFY(child->JournalId() != 0);
        QCOMPARE(Store().Count({}), 1);
        QCOMPARE(*Store().LayoutBytes(child->JournalId()),
                 LayoutFileBytes(child->CurrentFortune()));
        QCOMPARE(Store().Get(child->JournalId())->name, std::string("Анна"));
        QCOMPARE(Store().Get(child->JournalId())->fingerprint,
                 FingerprintText(dictionaries.fingerprint));

        // A card of the present replaced, as the chooser replaces it.
        child->ShowTime(1);
        const Card before = *child->CurrentFortune().present.heart.At(0, 0);
        const CardPlace& heart = *std::find_if(
            kCardPlaces.begin(), kCardPlaces.end(),
            [](const CardPlace& p) { return p.viewName == std::string_view("heartCard1"); });
        child->ReplaceCard(heart, Card{before.number == 1 ? 2 : 1, true},
                           child->CurrentFortune().present.deck);
        QVERIFY(child->IsModified());
        QCOMPARE(Store().Count({}), 1);
        QCOMPARE(*Store().LayoutBytes(child->JournalId()),
                 LayoutFileBytes(child->CurrentFortune()));
        QVERIFY(
            !child->CurrentFortune().present.heart.changed);  // the texts were brought up to date

        ScriptedDialogs dialogs;  // no question may be asked
        child->SetModified(false);
        QVERIFY(child->SubWindow()->close());
        QVERIFY(dialogs.Asked(QStringLiteral("confirm")).isEmpty());
    }

    void with_the_journal_off_nothing_is_written_and_closing_asks() {
        form->Journal().keepAction->setChecked(false);
        LayoutWindow* child = NewFortune();
        QVERIFY(child != nullptr);
        QCOMPARE(child->JournalId(), 0);
        QCOMPARE(Store().Count({}), 0);
        {
            ScriptedDialogs dialogs;
            dialogs.confirms = {Dialogs::Answer::Cancel};
            QVERIFY(!child->SubWindow()->close());
            QCOMPARE(dialogs.Asked(QStringLiteral("confirm")).size(), 1);
        }
        // Added on request, it is kept after all and closes without a word.
        QVERIFY(form->Journal().addAction->isEnabled());
        form->Journal().addAction->trigger();
        QVERIFY(child->JournalId() != 0);
        form->Journal().addAction->trigger();  // added once only
        QCOMPARE(Store().Count({}), 1);
        ScriptedDialogs dialogs;
        QVERIFY(child->SubWindow()->close());
        QVERIFY(dialogs.Asked(QStringLiteral("confirm")).isEmpty());
    }

    void notes_and_marks_are_saved_as_typed_and_survive_a_restart() {
        NewFortune(QStringLiteral("Анна"));
        NewFortune(QStringLiteral("Иван"), 1);
        JournalWindow& window = Window();
        QVERIFY(window.windowTitle().contains(QStringLiteral("Дневник")));
        QCOMPARE(JournalTable(&window)->model()->rowCount(), 2);
        QCOMPARE(
            JournalTable(&window)->model()->index(0, JournalModel::NameColumn).data().toString(),
            QStringLiteral("Иван"));  // the newest first

        JournalTable(&window)->setCurrentIndex(JournalTable(&window)->model()->index(1, 0));
        const int64_t id = window.CurrentId();
        QVERIFY(id != 0);
        QCOMPARE(NoteField(&window)->accessibleName(), QStringLiteral("Заметка"));
        NoteField(&window)->setFocus();
        // Typed in two goes: each change is saved as it comes.
        NoteField(&window)->insertPlainText(QStringLiteral("Сбылось в марте"));
        QCOMPARE(Store().Get(id)->note, std::string("Сбылось в марте"));
        QTest::keyClicks(NoteField(&window), QStringLiteral("; 100% _"));
        NoteField(&window)->insertPlainText(QStringLiteral("так_"));
        QCOMPARE(Store().Get(id)->note, std::string("Сбылось в марте; 100% _так_"));
        QCOMPARE(WindowPart<QRadioButton>(&window, "cameTrueButton")->accessibleName(),
                 QStringLiteral("сбылось"));
        QCOMPARE(WindowPart<QRadioButton>(&window, "partlyTrueButton")->accessibleName(),
                 QStringLiteral("сбылось отчасти"));
        QCOMPARE(WindowPart<QRadioButton>(&window, "notTrueButton")->accessibleName(),
                 QStringLiteral("не сбылось"));
        QTest::mouseClick(WindowPart<QRadioButton>(&window, "partlyTrueButton"), Qt::LeftButton);
        QCOMPARE(Store().Get(id)->mark, journal::Mark::PartlyTrue);
        QCOMPARE(
            JournalTable(&window)->model()->index(1, JournalModel::MarkColumn).data().toString(),
            QStringLiteral("сбылось отчасти"));

        // A new run of the program reads them back.
        for (LayoutWindow* child : form->Children())
            child->SetModified(false);
        form.reset();
        StartFrame();
        JournalWindow& again = Window();
        QVERIFY(QTest::qWaitForWindowActive(&again));  // where its notices are heard
        JournalTable(&again)->setCurrentIndex(JournalTable(&again)->model()->index(1, 0));
        QCOMPARE(again.CurrentId(), id);
        QCOMPARE(NoteField(&again)->toPlainText(), QStringLiteral("Сбылось в марте; 100% _так_"));
        QVERIFY(WindowPart<QRadioButton>(&again, "partlyTrueButton")->isChecked());

        // The search field and the querent filter narrow the table.
        Search(again, QStringLiteral("100% _так_"));
        QCOMPARE(JournalTable(&again)->model()->rowCount(), 1);
        // Keys typed together search once, for what they typed.
        WindowPart<QLineEdit>(&again, "searchField")->clear();
        again.ApplySearchNow();
        const QSignalSpy searches(&again.Model(), &QAbstractItemModel::modelReset);
        TypeText(WindowPart<QLineEdit>(&again, "searchField"), QStringLiteral("ива"));
        QTRY_COMPARE(JournalTable(&again)->model()->rowCount(), 1);
        QCOMPARE(searches.count(), 1);  // the three keys searched once
        QCOMPARE(Announced(again), QStringLiteral("Найдено раскладов: 1"));
        WindowPart<QLineEdit>(&again, "searchField")->clear();
        WindowPart<QComboBox>(&again, "querentFilter")->setCurrentIndex(1);
        QCOMPARE(JournalTable(&again)->model()->rowCount(), 1);
        WindowPart<QComboBox>(&again, "querentFilter")->setCurrentIndex(0);
        QCOMPARE(JournalTable(&again)->model()->rowCount(), 2);
    }

    void enter_opens_the_kept_fortune_and_delete_asks_first() {
        LayoutWindow* told = NewFortune();
        const std::string kept = *Store().LayoutBytes(told->JournalId());
        NewFortune(QStringLiteral("Иван"));
        JournalWindow& window = Window();
        // The window opens on the newest fortune, with the keyboard in the table.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.focusWidget(), JournalTable(&window));
        QCOMPARE(JournalTable(&window)->currentIndex().row(), 0);
        QCOMPARE(
            JournalTable(&window)->currentIndex().siblingAtColumn(JournalModel::NameColumn).data(),
            QVariant(QStringLiteral("Иван")));
        // Tab leaves the table for the note, and stays in the journal.
        QTest::keyClick(JournalTable(&window), Qt::Key_Tab);
        QCOMPARE(window.focusWidget(), NoteField(&window));
        JournalTable(&window)->setCurrentIndex(JournalTable(&window)->model()->index(1, 0));
        const auto before = form->Children().size();
        NoticesShown notices;
        QTest::keyClick(JournalTable(&window), Qt::Key_Return);
        QCOMPARE(form->Children().size(), before + 1);
        LayoutWindow* opened = form->Children().first();
        QCOMPARE(LayoutFileBytes(opened->CurrentFortune()),
                 kept);  // the stored texts, not new ones
        QCOMPARE(opened->JournalId(), told->JournalId());

        // The fortune comes to the front with the frame, and says what it is.
        QTRY_COMPARE(QApplication::activeWindow(), form.get());
        QVERIFY(form->statusBar()->currentMessage().startsWith(
            QStringLiteral("Открыт расклад из дневника: Анна")));
        // The keyboard is on its card, not on the window around it, and the
        // notice is given with the frame in front, where a screen reader hears it.
        QTRY_VERIFY(opened->isAncestorOf(QApplication::focusWidget()));
        QTRY_COMPARE(Announced(*form), form->statusBar()->currentMessage());
        QCOMPARE(notices.frontWhenShown.values(form.get()), QList<QWidget*>{form.get()});
    }

    // Deleting and clearing ask «Да» or «Нет»; only «Да» removes anything, and
    // clearing keeps a copy first.
    void deleting_and_clearing_default_to_no_data() {
        QTest::addColumn<bool>("clearing");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("removed");
        QTest::newRow("delete, Enter") << false << Reply::Enter << false;
        QTest::newRow("delete, Escape") << false << Reply::Escape << false;
        QTest::newRow("delete, yes") << false << Reply::Yes << true;
        QTest::newRow("clear, Enter") << true << Reply::Enter << false;
        QTest::newRow("clear, Escape") << true << Reply::Escape << false;
        QTest::newRow("clear, yes") << true << Reply::Yes << true;
    }
    void deleting_and_clearing_default_to_no() {
        QFETCH(bool, clearing);
        QFETCH(Reply, reply);
        QFETCH(bool, removed);
        NewFortune();
        NewFortune(QStringLiteral("Иван"));
        JournalWindow& window = Window();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        JournalTable(&window)->selectAll();
        const std::filesystem::path copies = SafetyCopyPath(JournalFile()).parent_path();
        QuestionAnswer answer(reply);
        ShownWindows shown;
        if (clearing)
            form->Journal().clearAction->trigger();
        else
            QTest::keyClick(JournalTable(&window), Qt::Key_Delete);
        QVERIFY(answer.modal->Answered());
        QCOMPARE(answer.buttons.size(), 2);
        QVERIFY(answer.buttons.contains(QStringLiteral("Да")));
        QCOMPARE(answer.defaultButton, QStringLiteral("Нет"));
        QCOMPARE(Store().Count({}), removed ? 0 : 2);
        QCOMPARE(JournalTable(&window)->model()->rowCount(), removed ? 0 : 2);
        if (!clearing)
            return;
        QVERIFY(answer.text.contains(QString::fromStdString(copies.string())));
        // The copy taken first holds what was cleared.
        const bool copied = std::filesystem::exists(copies);
        QCOMPARE(copied, removed);
        if (!removed)
            return;
        // Copied and cleared with a sign that each was under way, gone once done.
        QCOMPARE(shown.names.count(QStringLiteral("journalWorkProgress")), 2);
        QVERIFY(window.findChild<QProgressDialog*>() == nullptr);
        const auto copy = std::filesystem::directory_iterator(copies)->path();
        const auto reader = OpenJournalReader(copy);
        QCOMPARE(reader->Count({}), 2);
    }

    // Without its copy the journal is not cleared.
    void a_journal_whose_copy_fails_is_not_cleared() {
        NewFortune();
        WriteFileBytes(SafetyCopyPath(JournalFile()).parent_path(), "не папка");
        ScriptedDialogs dialogs;
        QuestionAnswer answer(Reply::Yes);
        form->Journal().clearAction->trigger();
        QVERIFY(answer.modal->Answered());
        QCOMPARE(dialogs.Asked(QStringLiteral("error")).size(), 1);
        QVERIFY(dialogs.Asked(QStringLiteral("error"))
                    .first()
                    .endsWith(QStringLiteral("Дневник оставлен как есть.")));
        QCOMPARE(Store().Count({}), 1);
    }

    // The journal opens where it was left in the last run, made to fit the
    // screen when that is smaller; the first time, clear of the frame's bars.
    void the_journal_opens_where_it_was_left_in_the_last_run() {
        QSettings settings(dir->filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        const auto restart = [&] {
            form.reset();
            form = std::make_unique<MainWindow>(dictionaries);
            form->UseSettings(&settings);
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
            form->UseJournal(JournalFile());
        };
        restart();
        JournalWindow* window = &Window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect screen = window->screen()->availableGeometry();
        window->setGeometry(QRect(screen.topLeft() + QPoint(60, 50), QSize(420, 320)));
        const QRect left = window->geometry();
        QVERIFY(form->close());
        restart();
        window = &Window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->geometry(), left);

        window->resize(screen.size() * 2);
        QVERIFY(form->close());
        restart();
        window = &Window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY2(window->frameGeometry().width() <= screen.width() &&
                     window->frameGeometry().height() <= screen.height(),
                 qPrintable(QStringLiteral("%1×%2").arg(window->width()).arg(window->height())));
    }

    // Pages read on from the last row's key: however the table is sorted, and
    // where many rows share a value, each fortune comes once.
    void rows_are_fetched_as_they_are_shown_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::newRow("date, newest first") << int(JournalModel::DateColumn) << Qt::DescendingOrder;
        QTest::newRow("date, oldest first") << int(JournalModel::DateColumn) << Qt::AscendingOrder;
        QTest::newRow("one name for all") << int(JournalModel::NameColumn) << Qt::AscendingOrder;
        QTest::newRow("numbers, some none")
            << int(JournalModel::NumberColumn) << Qt::DescendingOrder;
        QTest::newRow("notes") << int(JournalModel::NoteColumn) << Qt::AscendingOrder;
    }
    void rows_are_fetched_as_they_are_shown() {
        QFETCH(int, column);
        QFETCH(Qt::SortOrder, order);
        LayoutWindow* child = NewFortune();
        Fortune laid = child->CurrentFortune();
        laid.number.reset();
        for (int i = 0; i < 250; ++i) {
            const auto id = i % 3 == 0 ? Store().Add(laid, 0, i, journal::Kind::Laid)
                                       : Store().Add(child->CurrentFortune(), 0, i);
            QVERIFY(id && Store().SetNote(*id, i % 2 == 0 ? "дорога" : ""));
        }
        JournalWindow& window = Window();
        JournalTable(&window)->sortByColumn(column, order);
        JournalModel& model = window.Model();
        QCOMPARE(model.rowCount(), JournalModel::kPageRows);
        QVERIFY(!model.AllFetched());
        // Scrolled to the end, the table fetches what it shows.
        for (int i = 0; i < 10 && model.canFetchMore({}); ++i) {
            JournalTable(&window)->scrollToBottom();
            QCoreApplication::processEvents();
        }
        QVERIFY(model.AllFetched());
        std::set<qlonglong> ids;
        for (int row = 0; row < model.rowCount(); ++row)
            ids.insert(model.index(row, 0).data(Qt::UserRole).toLongLong());
        QCOMPARE(model.rowCount(), 251);
        QCOMPARE(ids.size(), std::size_t{251});
        const qlonglong first = model.index(0, 0).data(Qt::UserRole).toLongLong();
        if (column == JournalModel::DateColumn)
            QCOMPARE(first, order == Qt::AscendingOrder ? 2 : 1);  // the frame's own is told now
    }

    // Fortunes dealt by the program and laid from the teller's own cards:
    // the journal and its statistics show either kind or both, and a laid
    // fortune says so where a dealt one shows its number.
    void dealt_and_laid_fortunes_are_told_apart_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("numberShown");
        QTest::newRow("both") << 0 << 3 << QString();
        QTest::newRow("dealt") << 1 << 2 << QString();
        QTest::newRow("laid") << 2 << 1 << QStringLiteral("свои карты");
    }
    void dealt_and_laid_fortunes_are_told_apart() {
        QFETCH(int, choice);
        QFETCH(int, rows);
        QFETCH(QString, numberShown);
        LayoutWindow* child = NewFortune();
        NewFortune(QStringLiteral("Иван"));
        Fortune laid = child->CurrentFortune();
        laid.number.reset();
        QVERIFY(Store().Add(laid, 0, 1, journal::Kind::Laid));
        JournalWindow& window = Window();
        auto* kinds = WindowPart<QComboBox>(&window, "kindFilter");
        kinds->setCurrentIndex(choice);
        QCOMPARE(window.Model().rowCount(), rows);
        for (int row = 0; row < rows; ++row) {
            const QString number =
                window.Model().index(row, JournalModel::NumberColumn).data().toString();
            const journal::Entry entry = *Store().Get(window.Model().IdAt(row));
            if (entry.kind == journal::Kind::Laid)
                QCOMPARE(number, QStringLiteral("свои карты"));
            else
                QCOMPARE(number, FortuneNumberText(*entry.number));
            if (!numberShown.isEmpty())
                QCOMPARE(number, numberShown);
        }
        // The statistics count the kind chosen, 69 cards a fortune, and can choose another.
        StatisticsWindow* statistics = OpenStatistics(window);
        QVERIFY(statistics != nullptr);
        auto counted = [statistics] {
            qint64 total = 0;
            for (const BarChart::Bar& bar : WindowPart<BarChart>(statistics, "cardChart")->Bars())
                total += bar.value;
            return total;
        };
        auto* statisticsKinds = WindowPart<QComboBox>(statistics, "statisticsKinds");
        QCOMPARE(statisticsKinds->currentIndex(), choice);
        QCOMPARE(counted(), rows * 69);
        statisticsKinds->setCurrentIndex(choice == 2 ? 1 : 2);
        QTRY_VERIFY(!statistics->Counting());
        QCOMPARE(counted(), (choice == 2 ? 2 : 1) * 69);
        // Nothing of a kind the journal lacks: the hint says what is missing.
        if (choice != 2)
            return;
        QVERIFY(Store().Remove({window.Model().IdAt(0)}));
        window.Reload();
        QCOMPARE(WindowPart<QLabel>(&window, "emptyJournalHint")->text(),
                 QStringLiteral("В дневнике нет раскладов из своих карт."));
    }

    // Each key searches as it is typed, the first as the last, without a
    // pause to wait out; keys that came together search once.
    void each_key_searches_as_it_is_typed() {
        NewFortune(QStringLiteral("Анна"));
        NewFortune(QStringLiteral("Иван"));
        JournalWindow& window = Window();
        auto* field = WindowPart<QLineEdit>(&window, "searchField");
        QSignalSpy resets(&window.Model(), &QAbstractItemModel::modelReset);
        TypeText(field, QStringLiteral("И"));
        QCoreApplication::processEvents();
        QCOMPARE(window.Model().Filter().search, std::string("И"));
        QCOMPARE(resets.size(), 1);
        TypeText(field, QStringLiteral("ва"));
        QCoreApplication::processEvents();
        QCOMPARE(window.Model().Filter().search, std::string("Ива"));
        QCOMPARE(resets.size(), 2);
        QCOMPARE(window.Model().rowCount(), 1);
        QCOMPARE(Announced(window), QStringLiteral("Найдено раскладов: 1"));
    }

    void statistics_show_the_numbers_as_a_table_too() {
        LayoutWindow* child = NewFortune();
        QVERIFY(Store().SetMark(child->JournalId(), journal::Mark::CameTrue));
        JournalWindow& window = Window();
        QTest::mouseClick(WindowPart<QPushButton>(&window, "statisticsButton"), Qt::LeftButton);
        auto* statistics = window.findChild<StatisticsWindow*>();
        QVERIFY(statistics != nullptr);
        QVERIFY(statistics->isVisible());
        // Counted off the window's thread, with a sign that it is counting.
        QVERIFY(statistics->Counting());
        QVERIFY(WindowPart<QProgressBar>(statistics, "statisticsProgress")->isVisible());
        QTRY_VERIFY(!statistics->Counting());
        QVERIFY(!WindowPart<QProgressBar>(statistics, "statisticsProgress")->isVisible());
        qint64 total = 0;
        for (const BarChart::Bar& bar : WindowPart<BarChart>(statistics, "cardChart")->Bars())
            total += bar.value;
        QCOMPARE(total, 3 * 23);
        QCOMPARE(WindowPart<BarChart>(statistics, "suitChart")->Bars().size(), std::size_t{4});
        QVERIFY(!WindowPart<BarChart>(statistics, "cameTrueChart")->Bars().empty());
        QCOMPARE(WindowPart<QTableWidget>(statistics, "statisticsTable")->accessibleName(),
                 QStringLiteral("Статистика в числах"));
        auto* table = WindowPart<QTableWidget>(statistics, "statisticsTable");
        QVERIFY(table->rowCount() > 4);
        // Each number says what it counts, and of which card.
        const QString card = table->item(0, 0)->text();
        const QString said = table->item(0, 1)->data(Qt::AccessibleTextRole).toString();
        QVERIFY2(said.startsWith(card + QStringLiteral(", Всего: ")), qPrintable(said));

        // Every chart is a chart to a screen reader, describes its bars, and
        // writes each label whole, with titles and a legend.
        statistics->resize(500, 400);
        for (const char* name : {"cardChart", "positionChart", "suitChart", "cameTrueChart"}) {
            auto* chart = WindowPart<BarChart>(statistics, name);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(chart);
            QCOMPARE(accessible->role(), QAccessible::Chart);
            const QString description = accessible->text(QAccessible::Description);
            const auto most = std::max_element(
                chart->Bars().begin(), chart->Bars().end(),
                [](const BarChart::Bar& a, const BarChart::Bar& b) { return a.value < b.value; });
            QVERIFY2(description.contains(
                         QStringLiteral("Больше всего: %1 — %2").arg(most->label).arg(most->value)),
                     qPrintable(description));
            chart->resize(chart->minimumSizeHint());
            for (int i = 0; i < static_cast<int>(chart->Bars().size()); ++i) {
                const QRect area = chart->LabelArea(i);
                QVERIFY2(chart->rect().contains(area), name);
                QVERIFY2(chart->fontMetrics().horizontalAdvance(
                             chart->Bars()[static_cast<std::size_t>(i)].label) <= area.width(),
                         name);
            }
        }
        // On the way to a chart or the table nothing is said as a layered pane.
        for (QWidget* page : {static_cast<QWidget*>(WindowPart<BarChart>(statistics, "cardChart")),
                              static_cast<QWidget*>(table)})
            for (QAccessibleInterface* up = QAccessible::queryAccessibleInterface(page);
                 up != nullptr; up = up->parent())
                QVERIFY2(up->role() != QAccessible::LayeredPane, qPrintable(page->objectName()));
        QVERIFY(WindowPart<BarChart>(statistics, "positionChart")
                    ->Bars()
                    .front()
                    .label.startsWith(QStringLiteral("Прошлое, Минувшее: ")));

        // A name typed counts again as it is typed.
        TypeText(WindowPart<QLineEdit>(statistics, "statisticsNameField"), QStringLiteral("Никто"));
        QTRY_VERIFY(WindowPart<BarChart>(statistics, "cardChart")->Bars().empty());
        QTRY_VERIFY(!statistics->Counting());
        QCOMPARE(
            QAccessible::queryAccessibleInterface(WindowPart<BarChart>(statistics, "cardChart"))
                ->text(QAccessible::Description),
            QStringLiteral("Нет раскладов"));
        QVERIFY(!statistics->grab().isNull());
        // Escape closes the statistics, then the journal.
        QVERIFY(QTest::qWaitForWindowActive(statistics));
        QTest::keyClick(statistics, Qt::Key_Escape);
        QVERIFY(!statistics->isVisible());
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(JournalTable(&window), Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    // A window to a screen reader; once closed it keeps still, and it opens
    // again where it was left, never over the frame's menu and tool bar.
    void the_journal_is_a_window_that_keeps_still_when_closed() {
        NewFortune();
        JournalWindow& window = Window();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(QAccessible::queryAccessibleInterface(&window)->role(), QAccessible::Window);
        const QRect bars = MainToolBar(form.get())->geometry().united(form->menuBar()->geometry());
        const QRect barsOnScreen(form->mapToGlobal(bars.topLeft()), bars.size());
        QVERIFY(!window.frameGeometry().intersects(barsOnScreen));
        QVERIFY(window.windowHandle()->transientParent() == nullptr);

        window.move(window.pos() + QPoint(40, 30));
        const QPoint moved = window.pos();
        QTest::keyClick(JournalTable(&window), Qt::Key_Escape);
        QVERIFY(!window.isVisible());
        // A fortune told meanwhile changes nothing in the hidden window...
        NewFortune(QStringLiteral("Иван"));
        QCOMPARE(window.Model().rowCount(), 1);
        // ...which shows it once it is open again, where it was.
        form->Journal().showAction->trigger();
        QCOMPARE(window.Model().rowCount(), 2);
        QCOMPARE(window.pos(), moved);
    }

    // The marks are one named group that Tab enters at the mark chosen.
    void tab_reaches_the_chosen_mark() {
        LayoutWindow* child = NewFortune();
        QVERIFY(Store().SetMark(child->JournalId(), journal::Mark::DidNotComeTrue));
        JournalWindow& window = Window();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(WindowPart<QGroupBox>(&window, "markGroup")->title(), QStringLiteral("Отметка"));
        NoteField(&window)->setFocus();
        QTest::keyClick(NoteField(&window), Qt::Key_Tab);
        QCOMPARE(window.focusWidget(), WindowPart<QRadioButton>(&window, "notTrueButton"));
        // An arrow chooses the next mark, which is saved, and Tab comes back to it.
        QTest::keyClick(window.focusWidget(), Qt::Key_Right);
        QCOMPARE(Store().Get(child->JournalId())->mark, journal::Mark::None);
        NoteField(&window)->setFocus();
        QTest::keyClick(NoteField(&window), Qt::Key_Tab);
        QCOMPARE(window.focusWidget(), WindowPart<QRadioButton>(&window, "noMarkButton"));
    }

    // Tab into the search field is said as the field. A screen reader takes
    // a caret moving in a field that has not yet said it has the focus for
    // the focus moving there unsaid: what the field selects as it is entered
    // comes after the focus has been given.
    void tab_into_the_search_field_names_it_first() {
        NewFortune();
        JournalWindow& window = Window();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* field = WindowPart<QLineEdit>(&window, "searchField");
        auto* querents = WindowPart<QComboBox>(&window, "querentFilter");
        for (const QString& typed : {QString(), QStringLiteral("Анна")}) {
            field->setText(typed);
            querents->setFocus();
            QSignalSpy moved(field, &QLineEdit::cursorPositionChanged);
            QSignalSpy selected(field, &QLineEdit::selectionChanged);
            QTest::keyClick(querents, Qt::Key_Tab);
            QCOMPARE(window.focusWidget(), field);
            QCOMPARE(moved.size() + selected.size(), 0);
            // Selected whole all the same, to be typed over.
            QTRY_COMPARE(field->selectedText(), typed);
        }
    }

    // An empty journal and a search that finds nothing each say so.
    void empty_lists_give_a_hint() {
        JournalWindow& window = Window();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* hint = WindowPart<QLabel>(&window, "emptyJournalHint");
        QVERIFY(hint->isVisible());
        QVERIFY(hint->text().startsWith(QStringLiteral("В дневнике пока нет раскладов")));
        window.close();
        NewFortune();
        form->Journal().showAction->trigger();
        QVERIFY(!hint->isVisible());
        Search(window, QStringLiteral("Мефодий"));
        QVERIFY(hint->isVisible());
        QVERIFY(hint->text().startsWith(QStringLiteral("Ничего не найдено по запросу «Мефодий»")));
        QCOMPARE(JournalTable(&window)->accessibleDescription(), hint->text());
        QCOMPARE(Announced(window), QStringLiteral("Ничего не найдено"));
    }

    // A copy saved from the window is brought back; a file that is no copy
    // of a journal changes nothing.
    void a_copy_of_the_journal_is_saved_and_restored() {
        NewFortune();
        JournalWindow& window = Window();
        const QString copy = dir->filePath(QStringLiteral("копия.sqlite"));
        {
            ScriptedDialogs dialogs;
            dialogs.files = {AcceptFile(copy)};
            ShownWindows shown;
            WindowPart<QAction>(&window, "saveCopyAction")->trigger();
            QVERIFY(dialogs.Asked(QStringLiteral("error")).isEmpty());
            // Copied off the window's thread, with a sign that it is under way.
            QCOMPARE(shown.names.count(QStringLiteral("journalWorkProgress")), 1);
            QCOMPARE(OpenJournalReader(copy.toStdString())->Count({}), 1);
        }
        NewFortune(QStringLiteral("Иван"));
        QCOMPARE(Store().Count({}), 2);

        const QString foreign = dir->filePath(QStringLiteral("чужой.sqlite"));
        WriteFileBytes(foreign.toStdString(), "не дневник");
        {
            ScriptedDialogs dialogs;
            dialogs.files = {AcceptFile(foreign)};
            QuestionAnswer answer(Reply::Yes);
            WindowPart<QAction>(&window, "restoreCopyAction")->trigger();
            QCOMPARE(dialogs.Asked(QStringLiteral("error")).size(), 1);
        }
        QCOMPARE(ReadFileBytes(foreign.toStdString()), std::string("не дневник"));
        QCOMPARE(Store().Count({}), 2);
        QVERIFY(Store().CanWrite());

        ScriptedDialogs dialogs;
        dialogs.files = {AcceptFile(copy)};
        QuestionAnswer answer(Reply::Yes);
        WindowPart<QAction>(&window, "restoreCopyAction")->trigger();
        QVERIFY(dialogs.Asked(QStringLiteral("error")).isEmpty());
        QCOMPARE(Store().Count({}), 1);
        QCOMPARE(window.Model().rowCount(), 1);
        QVERIFY(Store().CanWrite());
        QVERIFY(Announced(window).startsWith(QStringLiteral("Дневник восстановлен из копии")));
        // The journal replaced was copied aside first, both of its fortunes,
        // once: beside it, where the question said, and the file announced.
        const std::filesystem::path journal = JournalFile();
        QVERIFY(answer.text.contains(QString::fromStdString(journal.string()) +
                                     QStringLiteral(".before-restore-")));
        std::vector<int64_t> counts;
        std::filesystem::path kept;
        for (const auto& file : std::filesystem::directory_iterator(journal.parent_path()))
            if (file.path().filename().string().starts_with(journal.filename().string() +
                                                            ".before-restore-")) {
                counts.push_back(OpenJournalReader(file.path())->Count({}));
                kept = file.path();
            }
        QCOMPARE(counts, std::vector<int64_t>{2});
        QVERIFY(Announced(window).endsWith(QString::fromStdString(kept.string())));
        QVERIFY(!std::filesystem::exists(SafetyCopyPath(journal).parent_path()));
    }

    // A journal only this program's newer versions may write: shown, said to
    // be read-only once, and nothing is recorded in it.
    void a_read_only_journal_is_shown_and_kept_as_it_is() {
        NewFortune();
        for (LayoutWindow* child : form->Children())
            child->SetModified(false);
        form.reset();
        // The schema version, as SQLite keeps it in the file's header.
        std::string bytes = ReadFileBytes(JournalFile());
        QVERIFY(bytes.size() > 64);
        bytes[60] = 0, bytes[61] = 0, bytes[62] = 0x7f, bytes[63] = 0;
        WriteFileBytes(JournalFile(), bytes);

        form = std::make_unique<MainWindow>(dictionaries);
        form->show();
        ScriptedDialogs dialogs;
        form->UseJournal(JournalFile());
        QVERIFY(Store().CanRead());
        QVERIFY(!Store().CanWrite());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        NoticesShown notices;
        JournalWindow& window = Window();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.Model().rowCount(), 1);
        QVERIFY(window.windowTitle().contains(QStringLiteral("только для чтения")));
        // Said with the journal in front, where a screen reader hears it.
        QTRY_VERIFY(
            Announced(window).startsWith(QStringLiteral("Дневник открыт только для чтения")));
        QCOMPARE(notices.frontWhenShown.values(&window), QList<QWidget*>{&window});
        JournalTable(&window)->setCurrentIndex(window.Model().index(0, 0));
        QVERIFY(!NoteField(&window)->isEnabled());
        QVERIFY(!WindowPart<QAction>(&window, "clearJournalAction")->isEnabled());
        window.close();
        form->Journal().showAction->trigger();
        QVERIFY(Announced(window).isEmpty());  // said once

        const std::string before = ReadFileBytes(JournalFile());
        dialogs.names.append(QStringLiteral("Иван"));
        NewFortuneMenu(form.get())->actions().at(0)->trigger();
        QCOMPARE(Store().Count({}), 1);
        // A fortune opened from it and changed is not kept, without a word more.
        JournalTable(&window)->setCurrentIndex(window.Model().index(0, 0));
        window.OpenCurrent();
        LayoutWindow* opened = form->ActiveLayoutWindow();
        QVERIFY(opened != nullptr && opened->JournalId() != 0);
        opened->ShowTime(1);
        const CardPlace& heart = *std::find_if(
            kCardPlaces.begin(), kCardPlaces.end(),
            [](const CardPlace& p) { return p.viewName == std::string_view("heartCard1"); });
        const Card card = *opened->CurrentFortune().present.heart.At(0, 0);
        opened->ReplaceCard(heart, Card{card.number == 1 ? 2 : 1, true},
                            opened->CurrentFortune().present.deck);
        // Nor in the status bar, which a screen reader would speak at each change.
        QVERIFY(!form->statusBar()->currentMessage().contains(QStringLiteral("только для чтения")));
        QVERIFY2(dialogs.Asked(QStringLiteral("error")).size() <= 1,
                 qPrintable(dialogs.Asked(QStringLiteral("error")).join(u'|')));
        QCOMPARE(ReadFileBytes(JournalFile()), before);
        for (LayoutWindow* child : form->Children())
            child->SetModified(false);
    }

    // A file that is not a journal: said once, left alone, fortunes still told.
    void a_foreign_file_is_left_alone_and_fortunes_are_still_told() {
        form.reset();
        std::filesystem::create_directories(JournalFile().parent_path());
        {
            std::ofstream out(JournalFile(), std::ios::binary);
            out << "мои записи";
        }
        form = std::make_unique<MainWindow>(dictionaries);
        form->show();
        ScriptedDialogs dialogs;
        form->UseJournal(JournalFile());
        QCOMPARE(dialogs.Asked(QStringLiteral("error")).size(), 1);
        QVERIFY(dialogs.Asked(QStringLiteral("error"))
                    .first()
                    .contains(QString::fromStdString(JournalFile().string())));
        dialogs.names.append(QStringLiteral("Анна"));
        NewFortuneMenu(form.get())->actions().at(0)->trigger();
        QCOMPARE(form->Children().size(), 1);
        QCOMPARE(dialogs.Asked(QStringLiteral("error")).size(), 1);
        QCOMPARE(ReadFileBytes(JournalFile()), std::string("мои записи"));
        // Kept nowhere, the fortune is not closed without a question.
        dialogs.confirms.append(Dialogs::Answer::No);
        QVERIFY(form->Children().first()->SubWindow()->close());
        QCOMPARE(dialogs.Asked(QStringLiteral("confirm")).size(), 1);
    }
};

ZORAVIN_QT_TEST(JournalWindowTest, "ui_journal_window_test")
#include "journal_window_test.moc"
