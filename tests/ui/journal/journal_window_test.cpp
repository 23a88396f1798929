#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <memory>

#include "app/main_window.h"
#include "files/layout_file.h"
#include "qt_test_main.h"
#include "support.h"
#include "ui/journal/fortune_journal.h"
#include "ui/journal/journal_model.h"
#include "ui/journal/journal_window.h"
#include "ui/journal/statistics_window.h"
#include "ui/layout_window.h"
#include "window_parts.h"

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
    journal::Store& Store() { return form->Journal().Store(); }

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
        JournalTable(&again)->setCurrentIndex(JournalTable(&again)->model()->index(1, 0));
        QCOMPARE(again.CurrentId(), id);
        QCOMPARE(NoteField(&again)->toPlainText(), QStringLiteral("Сбылось в марте; 100% _так_"));
        QVERIFY(WindowPart<QRadioButton>(&again, "partlyTrueButton")->isChecked());

        // The search field and the querent filter narrow the table.
        WindowPart<QLineEdit>(&again, "searchField")->setText(QStringLiteral("100% _так_"));
        QCOMPARE(JournalTable(&again)->model()->rowCount(), 1);
        WindowPart<QLineEdit>(&again, "searchField")->setText(QStringLiteral("ива"));
        QCOMPARE(JournalTable(&again)->model()->rowCount(), 1);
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
        QTest::keyClick(JournalTable(&window), Qt::Key_Return);
        QCOMPARE(form->Children().size(), before + 1);
        LayoutWindow* opened = form->Children().first();
        QCOMPARE(LayoutFileBytes(opened->CurrentFortune()),
                 kept);  // the stored texts, not new ones
        QCOMPARE(opened->JournalId(), told->JournalId());

        JournalTable(&window)->selectAll();
        {
            ScriptedDialogs dialogs;
            dialogs.confirms = {Dialogs::Answer::No};
            QTest::mouseClick(WindowPart<QPushButton>(&window, "deleteButton"), Qt::LeftButton);
            QCOMPARE(dialogs.Asked(QStringLiteral("confirm")).size(), 1);
        }
        QCOMPARE(Store().Count({}), 2);
        JournalTable(&window)->selectAll();
        ScriptedDialogs dialogs;
        dialogs.confirms = {Dialogs::Answer::Yes};
        QTest::keyClick(JournalTable(&window), Qt::Key_Delete);
        QCOMPARE(Store().Count({}), 0);
        QCOMPARE(JournalTable(&window)->model()->rowCount(), 0);
    }

    void rows_are_fetched_as_they_are_shown() {
        LayoutWindow* child = NewFortune();
        for (int i = 0; i < 250; ++i)
            QVERIFY(Store().Add(child->CurrentFortune(), 0, i));
        JournalWindow& window = Window();
        JournalModel& model = window.Model();
        QCOMPARE(model.Total(), 251);
        QVERIFY(model.rowCount() < 251);
        while (model.canFetchMore({}))
            model.fetchMore({});
        QCOMPARE(model.rowCount(), 251);
        // Sorted by another column, from its first page again.
        JournalTable(&window)->sortByColumn(JournalModel::DateColumn, Qt::AscendingOrder);
        QCOMPARE(model.rowCount(), JournalModel::kPageRows);
        QCOMPARE(model.index(0, JournalModel::DateColumn).data(Qt::UserRole).toLongLong(), 2);
    }

    void clearing_asks_first() {
        NewFortune();
        {
            ScriptedDialogs dialogs;
            dialogs.confirms = {Dialogs::Answer::No};
            form->Journal().clearAction->trigger();
        }
        QCOMPARE(Store().Count({}), 1);
        ScriptedDialogs dialogs;
        dialogs.confirms = {Dialogs::Answer::Yes};
        form->Journal().clearAction->trigger();
        QCOMPARE(Store().Count({}), 0);
    }

    void statistics_show_the_numbers_as_a_table_too() {
        LayoutWindow* child = NewFortune();
        QVERIFY(Store().SetMark(child->JournalId(), journal::Mark::CameTrue));
        JournalWindow& window = Window();
        QTest::mouseClick(WindowPart<QPushButton>(&window, "statisticsButton"), Qt::LeftButton);
        auto* statistics = window.findChild<StatisticsWindow*>();
        QVERIFY(statistics != nullptr);
        QVERIFY(statistics->isVisible());
        qint64 total = 0;
        for (const BarChart::Bar& bar : WindowPart<BarChart>(statistics, "cardChart")->Bars())
            total += bar.value;
        QCOMPARE(total, 3 * 23);
        QCOMPARE(WindowPart<BarChart>(statistics, "suitChart")->Bars().size(), std::size_t{4});
        QVERIFY(!WindowPart<BarChart>(statistics, "cameTrueChart")->Bars().empty());
        QCOMPARE(WindowPart<QTableWidget>(statistics, "statisticsTable")->accessibleName(),
                 QStringLiteral("Статистика в числах"));
        QVERIFY(WindowPart<QTableWidget>(statistics, "statisticsTable")->rowCount() > 4);
        WindowPart<QLineEdit>(statistics, "statisticsNameField")->setText(QStringLiteral("Никто"));
        QVERIFY(WindowPart<BarChart>(statistics, "cardChart")->Bars().empty());
        QVERIFY(!statistics->grab().isNull());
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
