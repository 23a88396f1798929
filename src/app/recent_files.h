// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QMenu;

// The layout files last opened or saved, the most recent first, shown as a
// submenu whose items are numbered 1 to 8 as mnemonics and end with an item
// that clears the list.
class RecentFiles : public QObject {
    Q_OBJECT

  public:
    static constexpr int kMaxFiles = 8;

    // Fills `menu`, which the caller places; the list starts empty.
    explicit RecentFiles(QMenu* menu, QObject* parent = nullptr);

    QStringList Files() const { return files_; }
    // Puts `path` (made absolute) first, dropping an older entry of it and any past eight.
    void Add(const QString& path);
    void Remove(const QString& path);
    void Clear();
    void SetFiles(const QStringList& files);

    QMenu* Menu() const { return menu_; }

  signals:
    void changed();
    // An item of the menu was chosen.
    void fileChosen(const QString& path);

  private:
    void Rebuild();

    QMenu* menu_;
    QStringList files_;
};
