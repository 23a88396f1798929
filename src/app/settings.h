// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/appearance.h"

class QSettings;

// What the program remembers from one run to the next, each setting under one
// key of its own. All are read once, when this is made, and each change writes
// its own key and nothing else. Without a store nothing is remembered: every
// setting starts as on a first start and changes last for the run.
class Settings {
  public:
    explicit Settings(QSettings* store = nullptr);

    // The cloth of the layout windows.
    QColor BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const QColor& color);
    // «Режим редактирования», «Анимировать расклад», «Подписи позиций» and «Вести дневник».
    bool EditMode() const { return editMode_; }
    void SetEditMode(bool on);
    bool AnimateDeal() const { return animateDeal_; }
    void SetAnimateDeal(bool on);
    bool PositionCaptions() const { return positionCaptions_; }
    void SetPositionCaptions(bool on);
    bool KeepJournal() const { return keepJournal_; }
    void SetKeepJournal(bool on);
    // «Оформление».
    Appearance Look() const { return look_; }
    void SetLook(Appearance look);
    // The folder the open and save dialogs last used; empty before any was,
    // or when the one remembered is gone.
    QString LastFolder() const { return lastFolder_; }
    void SetLastFolder(const QString& folder);
    // The querent entry Ctrl+N tells a fortune for.
    int LastQuerent() const { return lastQuerent_; }
    void SetLastQuerent(int querent);
    // «Последние расклады», the most recent first.
    QStringList RecentFiles() const { return recentFiles_; }
    void SetRecentFiles(const QStringList& files);
    // The reading's window; invalid before it was first shown.
    QSize ReadingSize() const { return readingSize_; }
    void SetReadingSize(QSize size);
    // The journal window's place and size, as QWidget saves them; empty before it was shown.
    QByteArray JournalGeometry() const { return journalGeometry_; }
    void SetJournalGeometry(const QByteArray& geometry);
    // The frame's place and its bars, as QMainWindow saves them; empty on a first start.
    QByteArray FrameGeometry() const { return frameGeometry_; }
    QByteArray FrameState() const { return frameState_; }
    // Whether the state names the tool bar as it is named now; a state of an
    // earlier version names it «ToolBar1».
    bool StateNamesToolBar() const { return stateNamesToolBar_; }
    void SetFrameLayout(const QByteArray& geometry, const QByteArray& state);

  private:
    // Writes `value` under `key` when it differs from `kept`, which takes it.
    template <typename T>
    void Change(T& kept, const T& value, const QString& key, const QVariant& stored);

    QSettings* store_;
    QColor backgroundColor_{0, 160, 0};
    bool editMode_ = true;
    bool animateDeal_ = true;
    bool positionCaptions_ = false;
    bool keepJournal_ = true;
    Appearance look_ = Appearance::System;
    QString lastFolder_;
    int lastQuerent_ = 0;
    QStringList recentFiles_;
    QSize readingSize_;
    QByteArray journalGeometry_;
    QByteArray frameGeometry_;
    QByteArray frameState_;
    bool stateNamesToolBar_ = true;
};
