/*
 * Drives InterpretationWindow as a user does, with mouse clicks and keys, and checks what its
 * boxes, headings, title and the clipboard then hold. ShowTexts and ShowFortune return only after
 * the window is closed, so checks on a shown window run from a zero timer queued before the call;
 * ShowAndAnswer wraps this for ShowTexts. The texts made by Texts carry their own index, which
 * tells a check which of them a box received. Each slot builds its own window, so only
 * application-wide state such as the clipboard passes from one slot to the next.
 */
#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "core/cp1251.h"
#include "font_fit.h"
#include "platform/text.h"
#include "ui/interpretation_window.h"

namespace {

// Fills each text with the tag and its index, so Texts("x") gives "x 0", "x 1" and so on, and a
// text in the wrong box shows at once.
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
    bool answered = false;
    // The timer cannot fire before an event loop runs, and the next one is that of ShowTexts, so
    // the lambda finds the window already up. Capturing by reference is sound because ShowTexts
    // does not return until the window is closed, which this lambda does.
    QTimer::singleShot(0, &form, [&] {
        answered = true;
        // A failed check returns only from the lambda it stands in, so `close` still runs after it
        // and the test does not hang in ShowTexts.
        whileShown();
        close();
        if (form.isVisible())
            form.reject();  // a failed check above must not leave it open
    });
    form.ShowTexts(texts, summary, fortuneSummary);
    // Without this, a ShowTexts that returned before the timer fired would skip the checks in
    // `whileShown` and the test would still pass.
    QVERIFY(answered);
}

}  // namespace

// Qt Test runs the private slots one by one; a slot whose name ends in _data is not a test but
// fills the table for the slot of the same name.
class InterpretFormTest : public QObject {
    Q_OBJECT

  private slots:
    void window_opens_at_its_designed_size_and_may_be_resized() {
        InterpretationWindow form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Интерпретация"));
        QCOMPARE(form.size(), QSize(679, 562));
        // A window of fixed size would have its minimum and maximum equal to 679 x 562, so limits
        // well apart on both sides show that it can shrink as well as grow.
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
        // Thirty times 46 characters makes 1380: more than the heart's box holds at its designed
        // size, but little enough to fit without scrolling once the window is 1800 wide.
        for (int i = 0; i < 30; ++i)
            longText += "Хлопоты пустые, казённый дом, дальняя дорога. "_cp;
        texts.text[kHeart] = longText;
        ShowAndAnswer(
            form, texts,
            [&] {
                QTextEdit* past = form.interpretationBoxes[kPast];
                QTextEdit* heart = form.interpretationBoxes[kHeart];
                // Layout and scroll bar changes may wait in the event queue, so it is emptied
                // before sizes and visibility are read, here and again after the resize.
                QCoreApplication::processEvents();
                QVERIFY(!past->verticalScrollBar()->isVisible());
                QVERIFY(heart->verticalScrollBar()->isVisible());
                form.resize(1800, 1000);
                QCoreApplication::processEvents();
                for (QTextEdit* box : form.interpretationBoxes) {
                    QVERIFY2(box->width() > 800, qPrintable(box->objectName()));
                    // At least twice the designed height of the shortest box (the heart, 73).
                    QVERIFY2(box->height() > 146, qPrintable(box->objectName()));
                    QVERIFY(!box->horizontalScrollBar()->isVisible());
                }
                // Side by side boxes stay equal; the heart spans both.
                QVERIFY(std::abs(form.interpretationBoxes[kPast]->width() -
                                 form.interpretationBoxes[kNearPast]->width()) <= 1);
                // The heart covers both columns and the gap between them: by design 665 wide
                // against 2 * 329 = 658, which is why the comparison can be strict.
                QVERIFY(heart->width() > 2 * past->width());
                // The heart keeps its lower share of the height, designed as 73 against 105 for
                // the other boxes.
                QVERIFY(heart->height() < past->height());
                QVERIFY(!heart->verticalScrollBar()->isVisible());
                // The summaries span the window below the texts and grow with it too.
                for (QTextEdit* box : {form.summaryBox, form.fortuneSummaryBox}) {
                    QVERIFY2(box->width() > 1700, qPrintable(box->objectName()));
                    QVERIFY2(box->height() > 73, qPrintable(box->objectName()));
                    QVERIFY(!box->verticalScrollBar()->isVisible());
                }
                // The far future lies in the lower row of boxes, so if it ends above the summary's
                // heading the row above it does too.
                QVERIFY(form.interpretationBoxes[kFarFuture]->geometry().bottom() <
                        form.summaryHeading->geometry().top());
                QVERIFY(form.fortuneSummaryBox->geometry().bottom() <
                        form.okButton->geometry().top());
            },
            [&] { QTest::mouseClick(form.okButton, Qt::LeftButton); },
            std::string("Итог прошлого"_cp), std::string("Итог всего гадания"_cp));
        // It keeps the size it was given for the next display.
        QCOMPARE(form.size(), QSize(1800, 1000));
    }

    void a_fortunes_reading_names_it_and_switches_times() {
        InterpretationWindow form;
        form.RestoreSize(QSize(900, 600));
        // Records each time the window asks texts for, in order, so the test can tell both which
        // times were fetched and how often.
        QList<int> asked;
        const auto texts = [&](int time) {
            asked.append(time);
            return Texts(std::to_string(time));
        };
        bool answered = false;
        QTimer::singleShot(0, &form, [&] {
            answered = true;
            // The checks sit in a lambda of their own, called at once, because a failed QVERIFY or
            // QCOMPARE returns from the enclosing function. Only this inner one is left then, and
            // form.reject() below still runs; otherwise ShowFortune would wait for a close that
            // does not come.
            [&] {
                QVERIFY(form.timeBar->isVisible());
                QCOMPARE(form.windowTitle(),
                         QStringLiteral("Интерпретация — Дама бубен Анна, прошлое"));
                QCOMPARE(form.interpretationBoxes[kPast]->toPlainText(), QStringLiteral("0 0"));
                QCOMPARE(form.summaryBox->toPlainText(), QStringLiteral("Итог 0"));
                QCOMPARE(form.fortuneSummaryBox->toPlainText(), QStringLiteral("Итог гадания"));
                // The title and texts are compared straight after the click, with no events
                // processed between, so the switch has to happen within the button's own handler.
                QTest::mouseClick(form.timeButtons[2], Qt::LeftButton);
                QCOMPARE(form.windowTitle(),
                         QStringLiteral("Интерпретация — Дама бубен Анна, будущее"));
                QCOMPARE(form.interpretationBoxes[kPast]->toPlainText(), QStringLiteral("2 0"));
                // The «Итог» is of the time shown; the fortune's stays.
                QCOMPARE(form.summaryBox->toPlainText(), QStringLiteral("Итог 2"));
                QCOMPARE(form.fortuneSummaryBox->toPlainText(), QStringLiteral("Итог гадания"));
                // The keys of the frame's «Время» menu work here too.
                form.activateWindow();
                // Qt delivers a shortcut only to the active window, so Alt+2 would be lost if it
                // were sent before activation is complete.
                QVERIFY(QTest::qWaitForWindowActive(&form));
                // The keys count from one and the times from zero: Alt+2 selects time 1.
                QTest::keyClick(&form, Qt::Key_2, Qt::AltModifier);
                QCOMPARE(form.Time(), 1);
                QVERIFY(form.timeButtons[1]->isChecked());
                QCOMPARE(form.summaryBox->toPlainText(), QStringLiteral("Итог 1"));
            }();
            form.reject();
        });
        const auto summaries = [](int time) {
            return std::string("Итог "_cp) + std::to_string(time);
        };
        form.ShowFortune(QStringLiteral("Дама бубен Анна"), 0, texts, summaries,
                         std::string("Итог гадания"_cp));
        QVERIFY(answered);
        // One request for the opening time 0, one for the click on button 2 and one for Alt+2. A
        // window that fetched all times ahead, or the same time twice, would give a different
        // list.
        QCOMPARE(asked, (QList<int>{0, 2, 1}));
        // The size set by RestoreSize must survive the showing and the changes of time.
        QCOMPARE(form.size(), QSize(900, 600));
        // Texts without a fortune have neither times nor a fortune's title.
        ShowAndAnswer(
            form, Texts("x"),
            [&] {
                QVERIFY(!form.timeBar->isVisible());
                QCOMPARE(form.windowTitle(), QStringLiteral("Интерпретация"));
                // Nor the summaries of the fortune shown before.
                QVERIFY(form.summaryBox->toPlainText().isEmpty());
                QVERIFY(form.fortuneSummaryBox->toPlainText().isEmpty());
            },
            [&] { form.reject(); });
    }

    // Each row ties a box's object name to its text index, designed place, heading label and
    // heading words. The index is not the reading order: text 2 belongs at the lower right, text 3
    // at the lower left, and text 4 in the wide box at the top.
    void each_text_goes_into_the_box_of_its_position_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("textIndex");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("heading");
        QTest::newRow("past") << "past" << 0 << QRect(8, 120, 329, 105) << "pastHeading"
                              << "Минувшее";
        QTest::newRow("near_past")
            << "near_past" << 1 << QRect(344, 120, 329, 105) << "nearPastHeading"
            << "Только что минувшее";
        QTest::newRow("far_future")
            << "far_future" << 2 << QRect(344, 248, 329, 105) << "farFutureHeading"
            << "Не скоро грядущее";
        QTest::newRow("near_future")
            << "near_future" << 3 << QRect(8, 248, 329, 105) << "nearFutureHeading"
            << "Скоро грядущее";
        QTest::newRow("fortune") << "fortune" << 4 << QRect(8, 24, 665, 73) << "heartHeading"
                                 << "На сердце у гадающего";
    }

    void each_text_goes_into_the_box_of_its_position() {
        QFETCH(QString, box);
        QFETCH(int, textIndex);
        QFETCH(QRect, place);
        QFETCH(QString, label);
        QFETCH(QString, heading);

        InterpretationWindow form;
        // Boxes and labels are looked up by object name, so renaming a widget in the window breaks
        // this test even when nothing visible has changed.
        auto* edit = form.findChild<QTextEdit*>(box);
        auto* title = form.findChild<QLabel*>(label);
        QVERIFY(edit != nullptr);
        QVERIFY(title != nullptr);
        QCOMPARE(edit->geometry(), place);
        QCOMPARE(title->text(), heading);
        QCOMPARE(title->x(), place.x());
        // QRect::bottom() is the last row inside the rectangle, so a label flush with its box ends
        // at top - 1. The bound lets it overlap by up to two rows: above a box at 120 it may end
        // at 121.
        QVERIFY(title->geometry().bottom() <= place.top() + 1);
        QVERIFY(edit->isReadOnly());
        // The form's own table by position agrees with what the user sees.
        QCOMPARE(form.interpretationBoxes[static_cast<std::size_t>(textIndex)], edit);
        QCOMPARE(form.headings[static_cast<std::size_t>(textIndex)], title);

        LayoutTexts texts = Texts("Карта"_cp);
        // There are five positions but more texts than that. The sixth must appear in no box, and
        // the search below covers the summary boxes too.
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
            [&] { QTest::mouseClick(form.okButton, Qt::LeftButton); });
        QVERIFY(!form.isVisible());
        // Closing only hides the window; the box keeps its text until the next display.
        QCOMPARE(edit->toPlainText(), expected);
    }

    void keeps_its_design_and_grows_with_a_larger_font() {
        {
            InterpretationWindow form;
            VERIFY_NOTHING_CLIPPED(form);
            QCOMPARE(form.size(), QSize(679, 562));
        }
        // Declared before the window, so the larger font is set when the window is built and
        // outlives it. The window of the default size is confined to the block above for the same
        // reason.
        ApplicationFont large(14);
        InterpretationWindow form;
        VERIFY_NOTHING_CLIPPED(form);
        QVERIFY2(form.height() > 562,
                 qPrintable(QStringLiteral("%1 x %2").arg(form.width()).arg(form.height())));
        // Headings and boxes share one index, so the offset of a box in its array finds its
        // heading. The limits 329 and 73 are the narrowest width and the lowest height of the
        // design: a larger font may enlarge a box but not shrink it.
        for (QTextEdit* box : form.interpretationBoxes) {
            QVERIFY2(box->width() >= 329 && box->height() >= 73, qPrintable(box->objectName()));
            // Its heading stays above it.
            const QLabel* heading = form.headings[static_cast<std::size_t>(
                std::find(form.interpretationBoxes.begin(), form.interpretationBoxes.end(), box) -
                form.interpretationBoxes.begin())];
            QVERIFY2(heading->geometry().bottom() < box->geometry().top(),
                     qPrintable(heading->objectName()));
        }
    }

    void copy_puts_the_shown_texts_under_their_headings_on_the_clipboard() {
        QClipboard* clipboard = QGuiApplication::clipboard();
        // A known earlier content makes sure that the text compared below was put there by the
        // copy button.
        clipboard->setText(QStringLiteral("earlier"));
        InterpretationWindow form;
        QCOMPARE(form.copyButton->text(), QStringLiteral("&Копировать"));
        LayoutTexts texts;
        texts.text[kPast] = "Дорога дальняя"_cp;
        // The copy is expected to turn "\r\n" into a single "\n" and to drop the two spaces at the
        // end.
        texts.text[kNearPast] = "Хлопоты\r\nпустые  "_cp;
        texts.text[kFarFuture] = "<b>Казённый дом</b>"_cp;
        texts.text[kNearFuture] = "";
        texts.text[kHeart] = "Любовь"_cp;
        texts.text[5] = "Шестой текст"_cp;
        ShowAndAnswer(
            form, texts, [&] { QTest::mouseClick(form.copyButton, Qt::LeftButton); },
            [&] {
                QVERIFY(form.isVisible());  // copying leaves the window open
                QTest::mouseClick(form.okButton, Qt::LeftButton);
            });
        // The copy follows the order on screen, heart first and then row by row, which is text
        // order 4, 0, 1, 3, 2. An empty text keeps its heading, so «Скоро грядущее» is followed by
        // its own empty line and the blank line between entries. The sixth text and the unused
        // summaries leave no trace.
        QCOMPARE(clipboard->text(), QStringLiteral("На сердце у гадающего\nЛюбовь\n\n"
                                                   "Минувшее\nДорога дальняя\n\n"
                                                   "Только что минувшее\nХлопоты\nпустые\n\n"
                                                   "Скоро грядущее\n\n\n"
                                                   "Не скоро грядущее\n<b>Казённый дом</b>\n"));

        // The next display copies its own texts.
        ShowAndAnswer(
            form, Texts("Второй"_cp), [&] { QTest::mouseClick(form.copyButton, Qt::LeftButton); },
            [&] { QTest::keyClick(&form, Qt::Key_Escape); });
        // Text 0 is the past's, hence «Второй 0» under «Минувшее».
        QVERIFY(clipboard->text().contains(QStringLiteral("Минувшее\nВторой 0\n")));
        QVERIFY(!clipboard->text().contains(QStringLiteral("Любовь")));
    }

    void summaries_follow_the_five_texts_and_are_copied_with_them() {
        InterpretationWindow form;
        QCOMPARE(form.summaryHeading->text(), QStringLiteral("Итог"));
        QCOMPARE(form.fortuneSummaryHeading->text(), QStringLiteral("Итог гадания"));
        // Below every position's box, the layout's summary above the fortune's.
        for (QTextEdit* box : form.interpretationBoxes)
            QVERIFY(box->geometry().bottom() < form.summaryHeading->geometry().top());
        QVERIFY(form.summaryHeading->geometry().bottom() < form.summaryBox->geometry().top());
        QVERIFY(form.summaryBox->geometry().bottom() <
                form.fortuneSummaryHeading->geometry().top());
        QVERIFY(form.fortuneSummaryHeading->geometry().bottom() <
                form.fortuneSummaryBox->geometry().top());
        QVERIFY(form.fortuneSummaryBox->geometry().bottom() < form.okButton->geometry().top());
        QVERIFY(form.summaryBox->isReadOnly() && form.fortuneSummaryBox->isReadOnly());

        QClipboard* clipboard = QGuiApplication::clipboard();
        LayoutTexts texts;
        texts.text[kHeart] = "Любовь"_cp;
        ShowAndAnswer(
            form, texts,
            [&] {
                QCOMPARE(form.summaryBox->toPlainText(),
                         QStringLiteral("Черви берут верх. На сердце любовь."));
                QCOMPARE(form.fortuneSummaryBox->toPlainText(),
                         QStringLiteral("Пик к будущему всё меньше."));
                QTest::mouseClick(form.copyButton, Qt::LeftButton);
            },
            [&] { QTest::mouseClick(form.okButton, Qt::LeftButton); },
            std::string("Черви берут верх. На сердце любовь."_cp),
            std::string("Пик к будущему всё меньше."_cp));
        // Only the heart has a text here, so the far future ends in an empty line; after it come
        // the layout's summary and then the fortune's, each under its heading.
        QVERIFY(
            clipboard->text().endsWith(QStringLiteral("Не скоро грядущее\n\n"
                                                      "\nИтог\nЧерви берут верх. На сердце "
                                                      "любовь.\n\nИтог гадания\nПик к "
                                                      "будущему всё меньше.\n")));

        // A display without summaries shows none, and copies none.
        ShowAndAnswer(
            form, texts,
            [&] {
                QVERIFY(form.summaryBox->toPlainText().isEmpty());
                QVERIFY(form.fortuneSummaryBox->toPlainText().isEmpty());
                QTest::mouseClick(form.copyButton, Qt::LeftButton);
            },
            [&] { QTest::keyClick(&form, Qt::Key_Escape); });
        // Both summary headings begin with «Итог», so one search rules out the two of them.
        QVERIFY(!clipboard->text().contains(QStringLiteral("Итог")));
    }

    void texts_are_shown_as_written_not_as_markup() {
        InterpretationWindow form;
        LayoutTexts texts;
        // The tags, the entity and the line break must all come back unchanged; read as HTML, the
        // tags would vanish and "&amp;" would become "&".
        texts.text[0] = "<b>Король</b> &amp; дама\nвторая строка"_cp;
        ShowAndAnswer(
            form, texts,
            [&] {
                QCOMPARE(form.findChild<QTextEdit*>("past")->toPlainText(),
                         QStringLiteral("<b>Король</b> &amp; дама\nвторая строка"));
            },
            [&] { QTest::keyClick(&form, Qt::Key_Return); });
    }

    void boxes_show_the_arrow_cursor() {
        InterpretationWindow form;
        for (auto* edit : form.findChildren<QTextEdit*>()) {
            // The cursor is read from the viewport, the child widget that lies under the mouse in
            // a QTextEdit, and not from the edit itself.
            QCOMPARE(edit->viewport()->cursor().shape(), Qt::ArrowCursor);
        }
        // Five boxes for the positions and two for the summaries; a new text box in the window
        // changes this count.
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
                for (const PositionInfo& info : kPositions) {
                    QLabel* heading = form.headings[info.position];
                    QTextEdit* box = form.interpretationBoxes[info.position];
                    QAccessibleInterface* label = QAccessible::queryAccessibleInterface(heading);
                    QCOMPARE(label->role(), QAccessible::Heading);
                    QCOMPARE(label->text(QAccessible::Name), heading->text());
                    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(box);
                    QCOMPARE(text->text(QAccessible::Name), heading->text());
                    QVERIFY(text->state().readOnly);
                    // Without this flag a read-only box has no caret for the keys to move, and the
                    // reading by line tested below would not work.
                    QVERIFY(box->textInteractionFlags() & Qt::TextSelectableByKeyboard);
                }
                QTextEdit* past = form.interpretationBoxes[kPast];
                past->setFocus();
                QAccessibleTextInterface* text =
                    QAccessible::queryAccessibleInterface(past)->textInterface();
                QVERIFY(text != nullptr);
                QCOMPARE(text->cursorPosition(), 0);
                QTest::keyClick(past, Qt::Key_Down);
                // Down goes to the start of the second line, offset 14: thirteen letters and
                // spaces plus the line break. End then adds the thirteen of the second line,
                // giving 27.
                QCOMPARE(text->cursorPosition(), QStringLiteral("Первая строка\n").size());
                QTest::keyClick(past, Qt::Key_End);
                QCOMPARE(text->cursorPosition(),
                         QStringLiteral("Первая строка\nВторая строка").size());
                // Still read-only: typing changes nothing.
                QTest::keyClicks(past, QStringLiteral("x"));
                QCOMPARE(past->toPlainText(), ToQString(texts.text[kPast]));
            },
            [&] { form.accept(); });
    }

    void closing_hides_the_window_for_the_next_display() {
        InterpretationWindow form;
        // close() returns true only if the window accepts the close event, and it has to end
        // ShowTexts just as the button and the keys do.
        ShowAndAnswer(
            form, Texts("Первый"_cp), [] {}, [&] { QVERIFY(form.close()); });
        QVERIFY(!form.isVisible());

        // The second display replaces every box, empty texts included.
        LayoutTexts second;
        // The other texts stay empty, so a box that skipped empty texts would still show its
        // «Первый» from the first display.
        second.text[2] = "Второй"_cp;
        ShowAndAnswer(
            form, second,
            [&] {
                QVERIFY(form.isVisible());
                QCOMPARE(form.findChild<QTextEdit*>("far_future")->toPlainText(),
                         QStringLiteral("Второй"));
                for (const char* name : {"past", "near_past", "near_future", "fortune"}) {
                    const QTextEdit* empty = form.findChild<QTextEdit*>(name);
                    QVERIFY2(empty->toPlainText().isEmpty(), qPrintable(empty->objectName()));
                }
            },
            [&] { QTest::keyClick(&form, Qt::Key_Escape); });
        QVERIFY(!form.isVisible());
    }
};

QTEST_MAIN(InterpretFormTest)
#include "interpretation_window_test.moc"
