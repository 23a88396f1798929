// SPDX-License-Identifier: GPL-3.0-or-later
// The help document against the program it describes: every command of the
// main window's menus and every key the window answers must be in it.
#include <QAction>
#include <QFile>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <memory>

#include "app/main_window.h"
#include "qt_test_main.h"
#include "support.h"

namespace {

// The help as a reader sees it: its text without the markup.
QString HelpText() {
    QFile file(QStringLiteral(ZORAVIN_HELP_SOURCE));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QTextDocument document;
    document.setHtml(QString::fromUtf8(file.readAll()));
    return document.toPlainText().replace(QChar::Nbsp, u' ');
}

// A menu item as the help names it: without the mnemonic's ampersand and
// without the ellipsis that says a dialog follows.
QString CommandName(const QString& text) {
    QString name = text;
    name.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    name.remove(u'&');
    name.replace(u'\x01', u'&');
    if (name.endsWith(QStringLiteral("...")))
        name.chop(3);
    if (name.endsWith(u'…'))
        name.chop(1);
    return name.trimmed();
}

// Every action reachable from `menu`, its submenus' own included.
void CollectMenu(QMenu* menu, QList<QAction*>& actions) {
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        actions.append(action);
        if (action->menu() != nullptr)
            CollectMenu(action->menu(), actions);
    }
}

}  // namespace

class HelpCoverageTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void every_command_and_key_of_the_main_window_is_in_the_help() {
        const QString help = HelpText();
        QVERIFY2(help.size() > 1000, "the help document is missing or empty");

        // A first start: no recent layouts, nothing remembered.
        QTemporaryDir dir;
        QSettings settings(dir.filePath(QStringLiteral("zoravin.conf")), QSettings::IniFormat);
        const Dictionaries dictionaries = TestDictionaries();
        MainWindow frame(dictionaries);
        frame.UseSettings(&settings);

        QList<QAction*> commands;
        for (QAction* top : frame.menuBar()->actions()) {
            if (top->menu() == nullptr)
                continue;
            commands.append(top);
            CollectMenu(top->menu(), commands);
        }
        QVERIFY2(commands.size() >= 20, "the menus were not found");

        QStringList missing;
        for (QAction* action : std::as_const(commands)) {
            // Items made from data, not commands: the querents of the
            // dictionary (each carries its entry's index) and recent files.
            if (action->data().isValid())
                continue;
            QString name = CommandName(action->text());
            // «Новый для: Дама червей» names the last querent after the command.
            if (const qsizetype colon = name.indexOf(u':'); colon > 0)
                name.truncate(colon);
            if (!name.isEmpty() && !help.contains(name))
                missing.append(QStringLiteral("«%1»").arg(name));
        }
        // Keys: those of the menu items and those the window holds for itself.
        QList<QAction*> withKeys = commands;
        withKeys.append(frame.actions());
        for (QAction* action : std::as_const(withKeys)) {
            for (const QKeySequence& key : action->shortcuts()) {
                const QString text = key.toString(QKeySequence::PortableText);
                if (!help.contains(text) && !missing.contains(text))
                    missing.append(text);
            }
        }
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("not in the help: ") + missing.join(u", ")));
    }
};

ZORAVIN_QT_TEST(HelpCoverageTest, "ui_help_coverage_test")
#include "help_coverage_test.moc"
