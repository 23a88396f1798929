// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "core/cp1251.h"
#include "font_fit.h"
#include "platform/text.h"
#include "qt_test_main.h"
#include "ui/interpretation_window.h"
#include "window_parts.h"

namespace {

// Numbers the texts by their index after the tag, so a check can tell both which set and which
// slot a box shows: with the tag "2", slot 0 holds "2 0" and the heart's slot 4 holds "2 4".
LayoutTexts Texts(std::string_view tag) {
    LayoutTexts texts;
    for (std::size_t k = 0; k < texts.text.size(); ++k) {
        texts.text[k] = std::string(tag) + " " + std::to_string(k);
    }
    return texts;
}

// Shows the texts and, while the window is up, runs `whileShown` and closes it
// with `close` (the window must be closed for ShowTexts to return).
void ShowAndAnswer(InterpretationWindow& form, const LayoutTexts& texts,
                   const std::function<void()>& whileShown, const std::function<void()>& close,
                   const std::string& summary = {}, const std::string& fortuneSummary = {}) {
    // ShowTexts blocks until the window closes, so the work is queued first and runs from the
    // window's own event loop. Capturing by reference is sound for the same reason: the locals
    // live until ShowTexts returns. A failed QVERIFY in whileShown leaves only that lambda, so the
    // close still runs.
    bool answered = false;
    QTimer::singleShot(0, &form, [&] {
        answered = true;
        whileShown();
        close();
        if (form.isVisible())
            form.reject();  // a failed check above must not leave it open
    });
    form.ShowTexts(texts, summary, fortuneSummary);
    // Catches a ShowTexts that returned without running its event loop, in which case none of the
    // checks would have run. The failure returns from this helper only; the calling test goes on,
    // already marked as failed.
    QVERIFY(answered);
}

}  // namespace

// Each test builds its own window and looks at it from a zero timer while ShowTexts or ShowFortune
// is blocking. Several tests show the same window twice, because it is hidden, not destroyed, on
// closing, and what one display leaves behind must not reach the next. Texts are handed over in
// the program's own encoding through _cp and compared as QString.
class InterpretationWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void window_opens_at_its_designed_size_and_may_be_resized() {
        InterpretationWindow form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Интерпретация"));
        QCOMPARE(form.size(), QSize(679, 562));
        // The minimum must be below the designed size in both directions and the maximum far above
        // it, or the window could not be resized even with the buttons in its frame.
        QVERIFY(form.minimumSize().width() < 679 && form.minimumSize().height() < 562);
        QVERIFY(form.maximumSize().width() > 4000 && form.maximumSize().height() > 4000);
        QVERIFY(form.windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    }

    // The boxes share the room the window gets, as designed, and scroll only a
    // text longer than they are.
    void the_texts_grow_with_the_window() {
        InterpretationWindow form;
        LayoutTexts texts;
        texts.text[kPast] = "Дорога дальняя"_cp;
        std::string longText;
        for (int i = 0; i < 30; ++i)
            longText += "Хлопоты пустые, казённый дом, дальняя дорога. "_cp;
        // Thirty repeats overflow the heart's box at the designed size but fit once the window is
        // 1800 by 1000, so one text shows the scroll bar both coming and going.
        texts.text[kHeart] = longText;
        ShowAndAnswer(
            form, texts,
            [&] {
                QTextEdit* past = TextBox(&form, kPast);
                QTextEdit* heart = TextBox(&form, kHeart);
                // Pending layout events must be handled before the scroll bars are asked about,
                // and again after the resize below.
                QCoreApplication::processEvents();
                QVERIFY(!past->verticalScrollBar()->isVisible());
                QVERIFY(heart->verticalScrollBar()->isVisible());
                form.resize(1800, 1000);
                QCoreApplication::processEvents();
                for (QTextEdit* box : TextBoxes(&form)) {
                    // Two columns of over 800 fill more than 1600 of the 1800 pixels, so neither
                    // column may stay near its designed 329.
                    QVERIFY2(box->width() > 800, qPrintable(box->objectName()));
                    // At least twice the designed height of the shortest box (the heart, 73).
                    QVERIFY2(box->height() > 146, qPrintable(box->objectName()));
                    QVERIFY(!box->horizontalScrollBar()->isVisible());
                }
                // Side by side boxes stay equal; the heart spans both.
                QVERIFY(std::abs(TextBox(&form, kPast)->width() -
                                 TextBox(&form, kNearPast)->width()) <= 1);
                // The heart is wider than two boxes because it covers the gap between them as
                // well: by design 665 against 2 * 329 = 658.
                QVERIFY(heart->width() > 2 * past->width());
                // The designed proportion, 73 high against 105, must survive the growth.
                QVERIFY(heart->height() < past->height());
                QVERIFY(!heart->verticalScrollBar()->isVisible());
                // The summaries span the window below the texts and grow with it too.
                for (QTextEdit* box : {SummaryBox(&form), FortuneSummaryBox(&form)}) {
                    // Unlike the boxes in two columns, a summary takes nearly the whole 1800
                    // pixels of width.
                    QVERIFY2(box->width() > 1700, qPrintable(box->objectName()));
                    QVERIFY2(box->height() > 73, qPrintable(box->objectName()));
                    QVERIFY(!box->verticalScrollBar()->isVisible());
                }
                // The far future's box is in the lowest row of texts, so being below it means
                // being below all five.
                QVERIFY(TextBox(&form, kFarFuture)->geometry().bottom() <
                        SummaryHeading(&form)->geometry().top());
                QVERIFY(FortuneSummaryBox(&form)->geometry().bottom() <
                        OkButton(&form)->geometry().top());
            },
            [&] { QTest::mouseClick(OkButton(&form), Qt::LeftButton); },
            std::string("Итог прошлого"_cp), std::string("Итог всего гадания"_cp));
        // It keeps the size it was given for the next display.
        QCOMPARE(form.size(), QSize(1800, 1000));
    }

    void a_fortunes_reading_names_it_and_switches_times() {
        InterpretationWindow form;
        // Lower than the designed 562, which the window must accept; the size is compared again
        // after the reading, so switching times must not change it.
        form.RestoreSize(QSize(760, 540));
        QList<int> asked;
        // Records each time the window asks for, so the test can tell when texts are fetched as
        // well as which.
        const auto texts = [&](int time) {
            asked.append(time);
            return Texts(std::to_string(time));
        };
        bool answered = false;
        // The helper above calls only ShowTexts, so the same arrangement is written out here for
        // ShowFortune.
        QTimer::singleShot(0, &form, [&] {
            answered = true;
            // The checks sit in a lambda of their own. A failed one returns from there only, and
            // the reject after it still closes the window; otherwise ShowFortune would not return.
            [&] {
                QVERIFY(WindowPart<QWidget>(&form, "timeBar")->isVisible());
                QCOMPARE(form.windowTitle(),
                         QStringLiteral("Интерпретация — Дама бубен Анна, прошлое"));
                QCOMPARE(TextBox(&form, kPast)->toPlainText(), QStringLiteral("0 0"));
                QCOMPARE(SummaryBox(&form)->toPlainText(), QStringLiteral("Итог 0"));
                QCOMPARE(FortuneSummaryBox(&form)->toPlainText(), QStringLiteral("Итог гадания"));
                QTest::mouseClick(TimeButton(&form, 2), Qt::LeftButton);
                QCOMPARE(form.windowTitle(),
                         QStringLiteral("Интерпретация — Дама бубен Анна, будущее"));
                QCOMPARE(TextBox(&form, kPast)->toPlainText(), QStringLiteral("2 0"));
                // The «Итог» is of the time shown; the fortune's stays.
                QCOMPARE(SummaryBox(&form)->toPlainText(), QStringLiteral("Итог 2"));
                QCOMPARE(FortuneSummaryBox(&form)->toPlainText(), QStringLiteral("Итог гадания"));
                // The keys of the frame's «Время» menu work here too.
                form.activateWindow();
                // Shortcuts reach only an active window, so the key press has to wait for the
                // activation.
                QVERIFY(QTest::qWaitForWindowActive(&form));
                // The keys count from 1 and the times from 0: Alt+2 chooses time 1.
                QTest::keyClick(&form, Qt::Key_2, Qt::AltModifier);
                QCOMPARE(form.Time(), 1);
                QVERIFY(TimeButton(&form, 1)->isChecked());
                QCOMPARE(SummaryBox(&form)->toPlainText(), QStringLiteral("Итог 1"));
            }();
            form.reject();
        });
        // The layout's summary is a function of the time, while the fortune's is one string for
        // the whole reading.
        const auto summaries = [](int time) {
            return std::string("Итог "_cp) + std::to_string(time);
        };
        form.ShowFortune(QStringLiteral("Дама бубен Анна"), 0, texts, summaries,
                         std::string("Итог гадания"_cp));
        QVERIFY(answered);
        // Texts are fetched when their time is shown: 0 on opening, 2 by the button, 1 by the key.
        // Asking for all three in advance would give another list.
        QCOMPARE(asked, (QList<int>{0, 2, 1}));
        QCOMPARE(form.size(), QSize(760, 540));
        // Texts without a fortune have neither times nor a fortune's title.
        ShowAndAnswer(
            form, Texts("x"),
            [&] {
                // The same window has just shown a fortune, so its time bar and title have to be
                // taken back.
                QVERIFY(!WindowPart<QWidget>(&form, "timeBar")->isVisible());
                QCOMPARE(form.windowTitle(), QStringLiteral("Интерпретация"));
                // Nor the summaries of the fortune shown before.
                QVERIFY(SummaryBox(&form)->toPlainText().isEmpty());
                QVERIFY(FortuneSummaryBox(&form)->toPlainText().isEmpty());
            },
            [&] { form.reject(); });
    }

    // The index is the text's slot, which does not run along the rows of the window: slot 2, the
    // far future, is on the right and slot 3, the near future, on the left. The rectangles fit
    // together: two boxes of 329 and a gap of 7 make the heart's 665, and the heart ends at 24 +
    // 73 = 97, leaving 23 pixels for the headings above the row at 120.
    void each_text_goes_into_the_box_of_its_position_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("textIndex");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("heading");
        QTest::newRow("past") << "pastText" << 0 << QRect(8, 120, 329, 105) << "pastHeading"
                              << "Минувшее";
        QTest::newRow("near_past")
            << "nearPastText" << 1 << QRect(344, 120, 329, 105) << "nearPastHeading"
            << "Только что минувшее";
        QTest::newRow("far_future")
            << "farFutureText" << 2 << QRect(344, 248, 329, 105) << "farFutureHeading"
            << "Не скоро грядущее";
        QTest::newRow("near_future")
            << "nearFutureText" << 3 << QRect(8, 248, 329, 105) << "nearFutureHeading"
            << "Скоро грядущее";
        QTest::newRow("heart") << "heartText" << 4 << QRect(8, 24, 665, 73) << "heartHeading"
                               << "На сердце у гадающего";
    }

    void each_text_goes_into_the_box_of_its_position() {
        QFETCH(QString, box);
        QFETCH(int, textIndex);
        QFETCH(QRect, place);
        QFETCH(QString, label);
        QFETCH(QString, heading);

        InterpretationWindow form;
        // Looked up by object name, so renaming a box or a heading in the window breaks this test.
        auto* edit = form.findChild<QTextEdit*>(box);
        auto* title = form.findChild<QLabel*>(label);
        QVERIFY(edit != nullptr);
        QVERIFY(title != nullptr);
        QCOMPARE(edit->geometry(), place);
        QCOMPARE(title->text(), heading);
        QCOMPARE(title->x(), place.x());
        // QRect::bottom is the last row inside the rectangle, so the heading of a box starting at
        // 120 may reach row 121 at most, a slight overlap.
        QVERIFY(title->geometry().bottom() <= place.top() + 1);
        QVERIFY(edit->isReadOnly());

        // Slot 5 has no box. It gets a text of its own so that its turning up in any box, the
        // summaries included, would be noticed.
        LayoutTexts texts = Texts("Карта"_cp);
        texts.text[5] = "Шестой текст"_cp;
        const QString expected = QStringLiteral("Карта %1").arg(textIndex);
        ShowAndAnswer(
            form, texts,
            [&] {
                QVERIFY(form.isVisible());
                QVERIFY(form.isModal());
                QCOMPARE(edit->toPlainText(), expected);
                for (auto* other : form.findChildren<QTextEdit*>()) {
                    QVERIFY(!other->toPlainText().contains(QStringLiteral("Шестой")));
                }
            },
            [&] { QTest::mouseClick(OkButton(&form), Qt::LeftButton); });
        QVERIFY(!form.isVisible());
        // Closing hides the window but leaves the texts in the boxes; the next display replaces
        // them.
        QCOMPARE(edit->toPlainText(), expected);
    }

    void keeps_its_design_and_grows_with_a_larger_font() {
        {
            // In a block of its own, so this window is gone before the font changes and the design
            // is checked at the usual font first.
            InterpretationWindow form;
            VERIFY_NOTHING_CLIPPED(form);
            QCOMPARE(form.size(), QSize(679, 562));
        }
        // Has to come before the second window, which is laid out for the font in force when it is
        // made.
        ApplicationFont large(14);
        InterpretationWindow form;
        VERIFY_NOTHING_CLIPPED(form);
        // The designed height cannot hold the larger headings and buttons, so the window must
        // become taller; its width is left open.
        QVERIFY2(form.height() > 562,
                 qPrintable(QStringLiteral("%1 x %2").arg(form.width()).arg(form.height())));
        for (int k = 0; k < kPositionCount; ++k) {
            const QTextEdit* box = TextBox(&form, static_cast<Position>(k));
            // The smallest designed measures, 329 wide and 73 high: the room for larger headings
            // must come from a larger window, not from the boxes.
            QVERIFY2(box->width() >= 329 && box->height() >= 73, qPrintable(box->objectName()));
            // Its heading stays above it.
            const QLabel* heading = TextHeading(&form, static_cast<Position>(k));
            QVERIFY2(heading->geometry().bottom() < box->geometry().top(),
                     qPrintable(heading->objectName()));
        }
    }

    void copy_puts_the_shown_texts_under_their_headings_on_the_clipboard() {
        QClipboard* clipboard = QGuiApplication::clipboard();
        // The clipboard outlives a single test, so a known other text is put there first; a copy
        // that did nothing would then show.
        clipboard->setText(QStringLiteral("earlier"));
        InterpretationWindow form;
        QCOMPARE(CopyButton(&form)->text(), QStringLiteral("&Копировать"));
        LayoutTexts texts;
        texts.text[kPast] = "Дорога дальняя"_cp;
        // A CR LF pair is copied as a single line end and trailing spaces are dropped: this text
        // arrives as two lines without the two spaces.
        texts.text[kNearPast] = "Хлопоты\r\nпустые  "_cp;
        texts.text[kFarFuture] = "<b>Казённый дом</b>"_cp;
        // An empty text still keeps its heading in the copy.
        texts.text[kNearFuture] = "";
        texts.text[kHeart] = "Любовь"_cp;
        texts.text[5] = "Шестой текст"_cp;
        // Copying and closing are split between the two callbacks, so the window can be checked in
        // between.
        ShowAndAnswer(
            form, texts, [&] { QTest::mouseClick(CopyButton(&form), Qt::LeftButton); },
            [&] {
                QVERIFY(form.isVisible());  // copying leaves the window open
                QTest::mouseClick(OkButton(&form), Qt::LeftButton);
            });
        // The copy goes in reading order, not slot order: heart, past, near past, near future, far
        // future. Each part is a heading, a line end, the text and a line end, with a blank line
        // between parts. The empty near future therefore leaves three line ends in a row after its
        // heading. The sixth text is absent, and tags are copied as plain characters.
        QCOMPARE(clipboard->text(), QStringLiteral("На сердце у гадающего\nЛюбовь\n\n"
                                                   "Минувшее\nДорога дальняя\n\n"
                                                   "Только что минувшее\nХлопоты\nпустые\n\n"
                                                   "Скоро грядущее\n\n\n"
                                                   "Не скоро грядущее\n<b>Казённый дом</b>\n"));

        // The next display copies its own texts.
        ShowAndAnswer(
            form, Texts("Второй"_cp), [&] { QTest::mouseClick(CopyButton(&form), Qt::LeftButton); },
            [&] { QTest::keyClick(&form, Qt::Key_Escape); });
        // Slot 0 of the second set, under the heading of the past; nothing of the first set may
        // remain.
        QVERIFY(clipboard->text().contains(QStringLiteral("Минувшее\nВторой 0\n")));
        QVERIFY(!clipboard->text().contains(QStringLiteral("Любовь")));
    }

    void summaries_follow_the_five_texts_and_are_copied_with_them() {
        InterpretationWindow form;
        QCOMPARE(SummaryHeading(&form)->text(), QStringLiteral("Итог"));
        QCOMPARE(WindowPart<QLabel>(&form, "fortuneSummaryHeading")->text(),
                 QStringLiteral("Итог гадания"));
        // Below every position's box, the layout's summary above the fortune's.
        for (QTextEdit* box : TextBoxes(&form))
            QVERIFY(box->geometry().bottom() < SummaryHeading(&form)->geometry().top());
        // The expected order downwards is heading, layout's summary, second heading, fortune's
        // summary, button, each strictly below the one before.
        QVERIFY(SummaryHeading(&form)->geometry().bottom() < SummaryBox(&form)->geometry().top());
        QVERIFY(SummaryBox(&form)->geometry().bottom() <
                WindowPart<QLabel>(&form, "fortuneSummaryHeading")->geometry().top());
        QVERIFY(WindowPart<QLabel>(&form, "fortuneSummaryHeading")->geometry().bottom() <
                FortuneSummaryBox(&form)->geometry().top());
        QVERIFY(FortuneSummaryBox(&form)->geometry().bottom() < OkButton(&form)->geometry().top());
        QVERIFY(SummaryBox(&form)->isReadOnly() && FortuneSummaryBox(&form)->isReadOnly());

        QClipboard* clipboard = QGuiApplication::clipboard();
        LayoutTexts texts;
        // Only the heart has a text, so the five parts end in an empty one and the summaries must
        // follow it correctly.
        texts.text[kHeart] = "Любовь"_cp;
        ShowAndAnswer(
            form, texts,
            [&] {
                QCOMPARE(SummaryBox(&form)->toPlainText(),
                         QStringLiteral("Черви берут верх. На сердце любовь."));
                QCOMPARE(FortuneSummaryBox(&form)->toPlainText(),
                         QStringLiteral("Пик к будущему всё меньше."));
                QTest::mouseClick(CopyButton(&form), Qt::LeftButton);
            },
            [&] { QTest::mouseClick(OkButton(&form), Qt::LeftButton); },
            std::string("Черви берут верх. На сердце любовь."_cp),
            std::string("Пик к будущему всё меньше."_cp));
        // The far future is empty, so its heading is followed by one line end for the heading, one
        // for the empty text and one for the blank line before the first summary.
        QVERIFY(
            clipboard->text().endsWith(QStringLiteral("Не скоро грядущее\n\n"
                                                      "\nИтог\nЧерви берут верх. На сердце "
                                                      "любовь.\n\nИтог гадания\nПик к "
                                                      "будущему всё меньше.\n")));

        // A display without summaries shows none, and copies none.
        ShowAndAnswer(
            form, texts,
            [&] {
                QVERIFY(SummaryBox(&form)->toPlainText().isEmpty());
                QVERIFY(FortuneSummaryBox(&form)->toPlainText().isEmpty());
                QTest::mouseClick(CopyButton(&form), Qt::LeftButton);
            },
            [&] { QTest::keyClick(&form, Qt::Key_Escape); });
        // One search covers both headings, as «Итог гадания» begins with the same word. An empty
        // summary drops its heading from the copy, whereas an empty position text keeps its own.
        QVERIFY(!clipboard->text().contains(QStringLiteral("Итог")));
    }

    void texts_are_shown_as_written_not_as_markup() {
        InterpretationWindow form;
        LayoutTexts texts;
        // Has a tag, an entity and a line break. Read as HTML, the tags would vanish, &amp; would
        // turn into & and the break into a space.
        texts.text[0] = "<b>Король</b> &amp; дама\nвторая строка"_cp;
        // Closed with Return this time, so the key is checked along with the texts.
        ShowAndAnswer(
            form, texts,
            [&] {
                QCOMPARE(TextBox(&form, kPast)->toPlainText(),
                         QStringLiteral("<b>Король</b> &amp; дама\nвторая строка"));
            },
            [&] { QTest::keyClick(&form, Qt::Key_Return); });
    }

    void boxes_show_the_arrow_cursor() {
        InterpretationWindow form;
        for (auto* edit : form.findChildren<QTextEdit*>()) {
            // The viewport is the child widget under the mouse, so its cursor is the one the user
            // sees; a text box would otherwise show the text cursor there.
            QCOMPARE(edit->viewport()->cursor().shape(), Qt::ArrowCursor);
        }
        // Five positions and two summaries. Without the count, the loop above would pass even if
        // it found no boxes.
        QCOMPARE(form.findChildren<QTextEdit*>().size(), 7);
    }

    // A screen reader reads each text by line from a caret, the caret moved by
    // the keys, under a heading that names its box.
    void texts_are_read_by_line_under_their_headings() {
        InterpretationWindow form;
        LayoutTexts texts;
        texts.text[kPast] = "Первая строка\nВторая строка\nТретья строка"_cp.data();
        ShowAndAnswer(
            form, texts,
            [&] {
                // The five positions' texts and both summaries.
                QList<std::pair<QLabel*, QTextEdit*>> named;
                for (const PositionInfo& info : kPositions)
                    named.append(
                        {TextHeading(&form, info.position), TextBox(&form, info.position)});
                named.append({SummaryHeading(&form), SummaryBox(&form)});
                named.append(
                    {WindowPart<QLabel>(&form, "fortuneSummaryHeading"), FortuneSummaryBox(&form)});
                // The box must carry its heading's text as its accessible name, since a reader
                // that moves the focus straight into the box does not pass the heading.
                for (auto [heading, box] : named) {
                    QAccessibleInterface* label = QAccessible::queryAccessibleInterface(heading);
                    QCOMPARE(label->role(), QAccessible::Heading);
                    QCOMPARE(label->text(QAccessible::Name), heading->text());
                    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(box);
                    QCOMPARE(text->text(QAccessible::Name), heading->text());
                    // Two empty names would be equal as well.
                    QVERIFY(!text->text(QAccessible::Name).isEmpty());
                    QVERIFY(text->state().readOnly);
                    // This flag is what gives a read-only QTextEdit a caret that the keys can
                    // move.
                    QVERIFY(box->textInteractionFlags() & Qt::TextSelectableByKeyboard);
                }
                QTextEdit* past = TextBox(&form, kPast);
                past->setFocus();
                QAccessibleTextInterface* text =
                    QAccessible::queryAccessibleInterface(past)->textInterface();
                QVERIFY(text != nullptr);
                QCOMPARE(text->cursorPosition(), 0);
                QTest::keyClick(past, Qt::Key_Down);
                // Down goes to the start of the next line: 13 letters and spaces and the line end
                // make 14.
                QCOMPARE(text->cursorPosition(), QStringLiteral("Первая строка\n").size());
                QTest::keyClick(past, Qt::Key_End);
                // End goes to the last character of the second line, 14 + 13 = 27, before its line
                // end.
                QCOMPARE(text->cursorPosition(),
                         QStringLiteral("Первая строка\nВторая строка").size());
                // Still read-only: typing changes nothing.
                QTest::keyClicks(past, QStringLiteral("x"));
                QCOMPARE(past->toPlainText(), ToQString(texts.text[kPast]));
            },
            [&] { form.accept(); });
    }

    // Copied from a fortune's reading, the texts say whose they are, of which
    // time and which fortune.
    void copying_a_fortunes_reading_names_it_its_time_and_number() {
        QClipboard* clipboard = QGuiApplication::clipboard();
        InterpretationWindow form;
        // The number is set apart from the reading, before it is shown, and stays with the window
        // until it is set again.
        form.ShowNumber(1030537426u);
        QTimer::singleShot(0, &form, [&] {
            // The reading opens at time 0 and is switched before copying, so the copy has to name
            // the time shown now, not the one it opened with.
            QTest::mouseClick(TimeButton(&form, 1), Qt::LeftButton);
            QTest::mouseClick(CopyButton(&form), Qt::LeftButton);
            form.reject();
        });
        form.ShowFortune(QStringLiteral("Дама бубен Анна"), 0,
                         [](int time) { return Texts(std::to_string(time)); });
        // The digits are grouped by threes from the right with no-break spaces, so 1030537426
        // reads 1 030 537 426. The last line, "1 4", is slot 4, the heart, of time 1.
        QVERIFY(clipboard->text().startsWith(
            QStringLiteral("Дама бубен Анна — настоящее\nРасклад № 1\u00a0030\u00a0537\u00a0426\n\n"
                           "На сердце у гадающего\n1 4\n")));
        // Without a number there is no number line.
        form.ShowNumber(std::nullopt);
        // Copied without switching, so the time named is the one the reading opened at, 2.
        QTimer::singleShot(0, &form, [&] {
            QTest::mouseClick(CopyButton(&form), Qt::LeftButton);
            form.reject();
        });
        form.ShowFortune(QStringLiteral("Король треф Иван"), 2,
                         [](int time) { return Texts(std::to_string(time)); });
        QVERIFY(clipboard->text().startsWith(
            QStringLiteral("Король треф Иван — будущее\n\nНа сердце у гадающего\n2 4\n")));
    }

    // Alt and a time's letter show that time before its button takes the
    // focus, so the focus lands on a chosen button.
    void a_times_mnemonic_chooses_it_before_focusing_it() {
        InterpretationWindow form;
        // One entry for each time a button receives the focus, telling whether it was already
        // checked at that moment; focus on other widgets, or on none, is passed over.
        QList<bool> checkedOnFocus;
        connect(qApp, &QApplication::focusChanged, &form, [&](QWidget*, QWidget* now) {
            if (auto* button = qobject_cast<QAbstractButton*>(now))
                checkedOnFocus.append(button->isChecked());
        });
        QTimer::singleShot(0, &form, [&] {
            form.activateWindow();
            if (QTest::qWaitForWindowActive(&form)) {
                // «&Настоящее», then «&Будущее».
                for (char16_t letter : {u'Н', u'Б'})
                    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(),
                                        static_cast<Qt::Key>(letter), QString(QChar(letter)),
                                        Qt::AltModifier);
            }
            // The two letters choose time 1 and then time 2, so the last one must be showing.
            QCOMPARE(form.Time(), 2);
            form.reject();
        });
        form.ShowFortune(QStringLiteral("Дама бубен Анна"), 0,
                         [](int time) { return Texts(std::to_string(time)); });
        // With no entries the check below would pass without having seen a single button focused.
        QVERIFY(!checkedOnFocus.isEmpty());
        QVERIFY(!checkedOnFocus.contains(false));
    }

    // A sentence longer than a line of its box is read whole, and Up and Down
    // go from sentence to sentence.
    void a_screen_reader_reads_whole_sentences() {
        InterpretationWindow form;
        LayoutTexts texts;
        // The space after the full stop belongs to the first sentence and the line end to the
        // second, so the three pieces join without gaps and their sizes give the exact offsets
        // used below.
        const QString first = QStringLiteral(
            "Поездка, в которой вас сопровождает приятный спутник, и путь, после которого вы "
            "смотрите на жизнь шире. ");
        const QString second = QStringLiteral("Мелкая неудача.\n");
        const QString third = QStringLiteral("Доверие старших.");
        texts.text[kPast] = FromQString(first + second + third);
        ShowAndAnswer(
            form, texts,
            [&] {
                QTextEdit* past = TextBox(&form, kPast);
                past->setFocus();
                QCoreApplication::processEvents();
                // The box's width cuts the first sentence into lines.
                QVERIFY(past->document()->firstBlock().layout()->lineCount() > 1);
                QAccessibleTextInterface* text =
                    QAccessible::queryAccessibleInterface(past)->textInterface();
                // Values that no answer can have, so a call that left them untouched would be
                // noticed.
                int start = -1;
                int end = -1;
                // Offset 5 is inside the first sentence. Asked for a line, the interface answers
                // with the whole sentence although the box shows it on several, and its trailing
                // space comes with it.
                QCOMPARE(text->textAtOffset(5, QAccessible::LineBoundary, &start, &end), first);
                QCOMPARE(start, 0);
                QCOMPARE(text->textAfterOffset(5, QAccessible::LineBoundary, &start, &end), second);
                // Two characters into the second sentence, so the piece before it is the whole
                // first one.
                QCOMPARE(text->textBeforeOffset(first.size() + 2, QAccessible::LineBoundary, &start,
                                                &end),
                         first);
                // The steps build on each other, each starting from the caret the previous one
                // left. Down goes to the start of the next sentence and stays put on the last one;
                // Up goes back the same way to 0. Moving by the lines on the screen would stop
                // inside the first sentence instead.
                const struct {
                    Qt::Key key;
                    qsizetype caret;
                } steps[] = {{Qt::Key_Down, first.size()},
                             {Qt::Key_Down, first.size() + second.size()},
                             {Qt::Key_Down, first.size() + second.size()},  // the last stays
                             {Qt::Key_Up, first.size()},
                             {Qt::Key_Up, 0}};
                for (const auto& step : steps) {
                    QTest::keyClick(past, step.key);
                    QCOMPARE(text->cursorPosition(), step.caret);
                }
            },
            [&] { form.accept(); });
    }

    void closing_hides_the_window_for_the_next_display() {
        InterpretationWindow form;
        // Closed through QWidget::close, the way the window's own close button works, and not by a
        // dialog key; it must be accepted.
        ShowAndAnswer(
            form, Texts("Первый"_cp), [] {}, [&] { QVERIFY(form.close()); });
        QVERIFY(!form.isVisible());

        // The second display replaces every box, empty texts included.
        LayoutTexts second;
        // Only slot 2, the far future, has a text. The other four boxes held texts of the first
        // display and must now be blank, so an empty text has to be written to its box and not
        // skipped.
        second.text[2] = "Второй"_cp;
        ShowAndAnswer(
            form, second,
            [&] {
                QVERIFY(form.isVisible());
                QCOMPARE(TextBox(&form, kFarFuture)->toPlainText(), QStringLiteral("Второй"));
                for (Position position : {kPast, kNearPast, kNearFuture, kHeart}) {
                    const QTextEdit* empty = TextBox(&form, position);
                    QVERIFY2(empty->toPlainText().isEmpty(), qPrintable(empty->objectName()));
                }
            },
            [&] { QTest::keyClick(&form, Qt::Key_Escape); });
        QVERIFY(!form.isVisible());
    }
};

// The class has Q_OBJECT but lives in a .cpp file, so its moc output is included below, after the
// full definition of the class.
ZORAVIN_QT_TEST(InterpretationWindowTest, "forms_interpretation_window_test")
#include "interpretation_window_test.moc"
