// SPDX-License-Identifier: GPL-3.0-or-later
// The crossing between the engine's Windows-1251 bytes and Qt's Unicode text.
#include <QTest>
#include <string>

#include "core/cp1251.h"
#include "platform/text.h"
#include "qt_test_main.h"

// Checks the conversion between QString and Windows-1251 bytes in three ways: against bytes
// written out by hand, against cp1251::FromUtf8 given the same text as UTF-8, and by a round trip
// through ToQString and FromQString. The rule under test is that a character the code page lacks
// becomes exactly one question mark, however many UTF-16 units or UTF-8 bytes it takes.
class TextTest : public QObject {
    Q_OBJECT

  private slots:
    void each_character_outside_the_code_page_is_one_question_mark_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("latin") << QStringLiteral("Anna 1") << QByteArray("Anna 1");
        QTest::newRow("cyrillic") << QStringLiteral("Ёлка ё")
                                  << QByteArray("\xA8\xEB\xEA\xE0 \xB8");
        QTest::newRow("code page's own signs")
            << QStringLiteral("«€»") << QByteArray("\xAB\x88\xBB");
        // The emoji is a surrogate pair, two QChars in the string, yet gives one question mark.
        QTest::newRow("emoji") << QStringLiteral("Анна😀") << QByteArray("\xC0\xED\xED\xE0?");
        QTest::newRow("two emoji") << QStringLiteral("😀🃏") << QByteArray("??");
        QTest::newRow("outside the code page, below 65536")
            << QStringLiteral("漢字") << QByteArray("??");
        // Half a pair with no partner counts as one character and must not swallow the letter
        // beside it.
        QTest::newRow("lone high surrogate")
            << QString(QChar(char16_t(0xD83D))) + QStringLiteral("a") << QByteArray("?a");
        QTest::newRow("lone low surrogate")
            << QStringLiteral("a") + QString(QChar(char16_t(0xDE00))) << QByteArray("a?");
        QTest::newRow("empty") << QString() << QByteArray();
    }
    void each_character_outside_the_code_page_is_one_question_mark() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        const std::string converted = FromQString(text);
        QCOMPARE(QByteArray(converted.data(), static_cast<qsizetype>(converted.size())), bytes);
    }

    // The program and the command-line tool read a typed name the same way.
    void the_program_reads_text_as_the_command_line_tool_does() {
        for (const QString& text : {QStringLiteral("Иван 👑 Грозный"), QStringLiteral("𝔄𝔫𝔫𝔞"),
                                    QStringLiteral("café — «ok»")}) {
            // The first text's crown takes four bytes here and two units in the QString; both
            // paths must make one question mark of it.
            const QByteArray utf8 = text.toUtf8();
            QCOMPARE(FromQString(text),
                     cp1251::FromUtf8(std::string_view(utf8.data(), utf8.size())));
        }
    }

    // Every byte but 0x98, which the code page leaves unassigned and which
    // shows as the replacement character.
    void every_assigned_byte_comes_back_as_it_was() {
        // Starts with a zero byte, so the conversions must go by length and not stop at a
        // terminator.
        std::string all;
        for (int byte = 0; byte < 256; ++byte)
            all += static_cast<char>(byte);
        std::string expected = all;
        // The replacement character is itself outside the code page, so it returns as a question
        // mark.
        expected[0x98] = '?';
        QCOMPARE(FromQString(ToQString(all)), expected);
    }
};

ZORAVIN_QT_TEST(TextTest, "forms_text_test")
#include "text_test.moc"
