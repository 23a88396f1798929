// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recent_files.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {

// Keeps a short list of file paths, newest first, and draws it as a menu. Every path passes
// through Normal before it is stored or looked up, so different spellings of one absolute path
// compare equal as plain strings. Add, Remove and Clear alter files_, rebuild the menu and then
// emit changed, while SetFiles loads a list without that signal. Choosing an item only emits
// fileChosen; the order changes when Add is called.
QString Normal(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The folder of `file`, with the home folder written as "~".
QString ShortFolder(const QString& file) {
    const QString folder = QFileInfo(file).absolutePath();
    const QString home = QDir::homePath();
    if (folder == home)
        return QStringLiteral("~");
    // The slash keeps a sibling out: with home /home/ann, /home/ann/cards becomes ~/cards but
    // /home/anna stays whole. Home itself has no such slash, hence the test above.
    if (folder.startsWith(home + u'/'))
        return QDir::toNativeSeparators(QStringLiteral("~") + folder.mid(home.size()));
    return QDir::toNativeSeparators(folder);
}

}  // namespace

RecentFiles::RecentFiles(QMenu* menu, QObject* parent) : QObject(parent), menu_(menu) {
    // QMenu does not show its actions' tooltips by default, and the full path is given in one.
    menu_->setToolTipsVisible(true);
    Rebuild();
}

void RecentFiles::Add(const QString& path) {
    const QString file = Normal(path);
    // Removing first makes a repeat a move: adding C to A, B, C gives C, A, B.
    files_.removeAll(file);
    files_.prepend(file);
    while (files_.size() > kMaxFiles)
        files_.removeLast();
    Rebuild();
    emit changed();
}

void RecentFiles::Remove(const QString& path) {
    // An unknown path changes nothing, so no signal is sent.
    if (files_.removeAll(Normal(path)) == 0)
        return;
    Rebuild();
    emit changed();
}

void RecentFiles::Clear() {
    if (files_.isEmpty())
        return;
    files_.clear();
    Rebuild();
    emit changed();
}

void RecentFiles::SetFiles(const QStringList& files) {
    files_.clear();
    for (const QString& file : files) {
        const QString normal = Normal(file);
        // Order is kept and the first of any duplicates wins; from ten different files the first
        // eight stay.
        if (!file.isEmpty() && !files_.contains(normal) && files_.size() < kMaxFiles)
            files_.append(normal);
    }
    Rebuild();
}

// Clearing the menu deletes the items it owns, so a pointer to one must not be kept across a
// change.
void RecentFiles::Rebuild() {
    menu_->clear();
    // Gathered beforehand so that the first of two equal names is already seen as a duplicate.
    QStringList names;
    for (const QString& file : files_)
        names.append(QFileInfo(file).fileName());
    for (int i = 0; i < files_.size(); ++i) {
        const QString file = files_[i];
        QString name = names[i];
        // Two entries of one name are told apart by their folders.
        if (names.count(name) > 1)
            name += QStringLiteral(" — %1").arg(ShortFolder(file));
        // A '&' in a file name is shown, not taken for a mnemonic.
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The name goes in last, so a "%1" within it is not taken for a place to fill.
        QAction* item = menu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        item->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
        item->setData(file);
        item->setToolTip(QDir::toNativeSeparators(file));
        item->setStatusTip(QDir::toNativeSeparators(file));
        // Captures the path, not the index, which may stand for another file once the list
        // changes.
        connect(item, &QAction::triggered, this, [this, file] { emit fileChosen(file); });
    }
    if (files_.isEmpty()) {
        QAction* none = menu_->addAction(QStringLiteral("Список пуст"));
        none->setObjectName(QStringLiteral("recentFilesEmptyAction"));
        none->setEnabled(false);
    }
    menu_->addSeparator();
    QAction* clear = menu_->addAction(QStringLiteral("&Очистить список"));
    clear->setObjectName(QStringLiteral("clearRecentFilesAction"));
    clear->setEnabled(!files_.isEmpty());
    connect(clear, &QAction::triggered, this, &RecentFiles::Clear);
}

#include "moc_recent_files.cpp"
