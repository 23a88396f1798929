// SPDX-License-Identifier: GPL-3.0-or-later
// The frame's ties to files and to the desktop: layouts opened from the command
// line, from another start of the program or dropped on the frame, the list of
// recent layouts, and the settings kept from one run to the next.
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QToolBar>
#include <QUrl>
#include <algorithm>

#include "app/main_window.h"
#include "app/recent_files.h"
#include "platform/appearance.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "ui/interpretation_window.h"
#include "ui/journal/fortune_journal.h"
#include "ui/table_picture.h"

namespace {

// The tool bar's name in the window state of earlier versions.
const QString kOldToolBarName = QStringLiteral("ToolBar1");

// The local files among dropped URLs.
QStringList LocalFiles(const QMimeData* data) {
    QStringList files;
    if (data == nullptr || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            files.append(url.toLocalFile());
    }
    return files;
}

}  // namespace

void MainWindow::CreateFileHooks() {
    recentFiles_ = new RecentFiles(recentMenu_, this);
    connect(recentFiles_, &RecentFiles::fileChosen, this, &MainWindow::OpenRecentFile);
    connect(recentFiles_, &RecentFiles::changed, this,
            [this] { settings_->SetRecentFiles(recentFiles_->Files()); });
    connect(Action(Command::EditMode), &QAction::toggled, this,
            [this](bool on) { settings_->SetEditMode(on); });
    // The table settings are kept before the layout windows are given them.
    connect(Action(Command::AnimateDeal), &QAction::toggled, this, [this](bool on) {
        settings_->SetAnimateDeal(on);
        FollowTableSettings();
    });
    connect(Action(Command::PositionCaptions), &QAction::toggled, this, [this](bool on) {
        settings_->SetPositionCaptions(on);
        FollowTableSettings();
    });
    connect(Action(Command::KeepJournal), &QAction::toggled, this,
            [this](bool on) { settings_->SetKeepJournal(on); });
    setAcceptDrops(true);
}

QStringList MainWindow::OpenFiles(const QStringList& files) {
    QStringList opened;
    for (const QString& file : files) {
        // A file open already is not read twice: its window comes to the front.
        if (LayoutWindow* open = WindowOfFile(file)) {
            QMdiSubWindow* sub = open->SubWindow();
            if (sub->isMinimized())
                sub->showNormal();
            mdiArea_->setActiveSubWindow(sub);
            recentFiles_->Add(file);
            opened.append(file);
            continue;
        }
        Document::Opening opening = Document::OpenFile(dictionaries_, file);
        if (opening.document == nullptr) {
            CurrentDialogs().Message(this, opening.refusal);
            continue;
        }
        ShowDocument(std::move(opening.document), LayoutWindow::Opening::Dealt);
        if (!opening.warning.isEmpty())
            CurrentDialogs().Information(this, opening.warning);
        recentFiles_->Add(file);
        opened.append(file);
    }
    return opened;
}

LayoutWindow* MainWindow::WindowOfFile(const QString& file) const {
    const QString wanted = QFileInfo(file).canonicalFilePath();
    if (wanted.isEmpty())
        return nullptr;
    for (LayoutWindow* child : Children()) {
        if (!child->FileName().isEmpty() &&
            QFileInfo(child->FileName()).canonicalFilePath() == wanted)
            return child;
    }
    return nullptr;
}

void MainWindow::OpenRecentFile(const QString& file) {
    if (!QFileInfo(file).isFile()) {
        CurrentDialogs().Error(this, QStringLiteral("Файл «%1» не найден. Он убран из списка "
                                                    "последних раскладов.")
                                         .arg(QDir::toNativeSeparators(file)));
        recentFiles_->Remove(file);
        return;
    }
    OpenFiles({file});
}

void MainWindow::BringToFront() {
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

QString MainWindow::LastFolder() const {
    const QString folder = settings_->LastFolder();
    return folder.isEmpty() ? QDir::currentPath() : folder;
}

void MainWindow::SetLastFolder(const QString& folder) {
    if (folder.isEmpty())
        return;
    settings_->SetLastFolder(folder);
    // One folder for both dialogs: an open dialog already made follows a save elsewhere.
    if (openDialog_ != nullptr)
        openDialog_->setDirectory(folder);
}

void MainWindow::NoteOpened(QFileDialog& dialog) {
    SetLastFolder(dialog.directory().absolutePath());
}

void MainWindow::SaveWithDialog(LayoutWindow& child) {
    // A fortune kept in a file is offered back to that file; another starts in
    // the folder last used, under a name made from its caption.
    child.PrepareSaveDialog(LastFolder());
    const QString written = child.SaveFortune();
    if (written.isEmpty())
        return;
    const QFileInfo saved(written);
    ShowStatus(QStringLiteral("Сохранено: %1").arg(QDir::toNativeSeparators(written)));
    SetLastFolder(saved.absolutePath());
    if (saved.suffix().compare(QStringLiteral("crd"), Qt::CaseInsensitive) == 0)
        recentFiles_->Add(saved.absoluteFilePath());
}

void MainWindow::SavePicture() {
    // The picture is of the cards on the table.
    LayoutWindow* child = ActiveWindowDealt();
    if (child == nullptr)
        return;
    if (pictureDialog_ == nullptr) {
        pictureDialog_ =
            NewFileDialog(this, QStringLiteral("pictureDialog"), QFileDialog::AcceptSave,
                          {QStringLiteral("Картинки PNG (*.png)")});
        pictureDialog_->setDefaultSuffix(QStringLiteral("png"));
    }
    pictureDialog_->setDirectory(LastFolder());
    pictureDialog_->selectFile(PictureFileName(ToQString(child->CurrentFortune().caption)));
    const QString file = ChosenFile(*pictureDialog_);
    if (file.isEmpty())
        return;
    const QString failure = WritePicture(TablePicture(child->Table()), file);
    if (!failure.isEmpty()) {
        CurrentDialogs().Error(this, QStringLiteral("Не удалось сохранить картинку «%1»:\n%2")
                                         .arg(QDir::toNativeSeparators(file), failure));
        return;
    }
    ShowStatus(QStringLiteral("Картинка сохранена: %1").arg(QDir::toNativeSeparators(file)));
    SetLastFolder(QFileInfo(file).absolutePath());
}

void MainWindow::CopyPicture() {
    LayoutWindow* child = ActiveWindowDealt();
    if (child == nullptr)
        return;
    QGuiApplication::clipboard()->setImage(TablePicture(child->Table()));
    ShowStatus(QStringLiteral("Картинка расклада скопирована"));
}

void MainWindow::UseSettings(QSettings* store) {
    settings_ = std::make_unique<Settings>(store);
    ShowSettings();
}

void MainWindow::ShowSettings() {
    // Each setting shown as it is writes nothing back: it has not changed.
    const Settings& shown = *settings_;
    SetBackgroundColor(shown.BackgroundColor());
    Action(Command::EditMode)->setChecked(shown.EditMode());
    Action(Command::AnimateDeal)->setChecked(shown.AnimateDeal());
    Action(Command::PositionCaptions)->setChecked(shown.PositionCaptions());
    Action(Command::KeepJournal)->setChecked(shown.KeepJournal());
    ShowLook(shown.Look());
    ShowQuerents();
    recentFiles_->SetFiles(shown.RecentFiles());
    journal_->SetWindowPlace(shown.JournalGeometry());
    if (openDialog_ != nullptr)
        openDialog_->setDirectory(LastFolder());
    RestoreFrameLayout();
}

void MainWindow::RestoreFrameLayout() {
    // Without a geometry of its own the frame keeps its first look, maximised.
    if (!settings_->FrameGeometry().isEmpty())
        restoreGeometry(settings_->FrameGeometry());
    const QByteArray state = settings_->FrameState();
    if (settings_->StateNamesToolBar()) {
        restoreState(state);
        return;
    }
    const QString name = toolBar_->objectName();
    toolBar_->setObjectName(kOldToolBarName);
    restoreState(state);
    toolBar_->setObjectName(name);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QStringList files = LocalFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop has finished, so that a refusal's message does not
    // hold the file manager's drag.
    QMetaObject::invokeMethod(
        this, [this, files] { OpenFiles(files); }, Qt::QueuedConnection);
}
