// The frame's ties to files and to the desktop: layouts opened from the command
// line, from another start of the program or dropped on the frame, the list of
// recent layouts, and the settings kept from one run to the next.
#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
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
#include "ui/interpretation_window.h"

namespace {

const QString kColorKey = QStringLiteral("view/backgroundColor");
const QString kEditModeKey = QStringLiteral("view/editMode");
const QString kAnimateKey = QStringLiteral("view/animateDeal");
const QString kCaptionsKey = QStringLiteral("view/positionCaptions");
const QString kGeometryKey = QStringLiteral("frame/geometry");
const QString kStateKey = QStringLiteral("frame/state");
// Window state written before the tool bar had its descriptive name finds it
// under the old one; the state is rewritten under the new name at exit.
const QString kStateNamingKey = QStringLiteral("frame/stateNaming");
constexpr int kDescriptiveNaming = 2;
const QString kOldToolBarName = QStringLiteral("ToolBar1");
const QString kFolderKey = QStringLiteral("files/lastFolder");
const QString kKeepJournalKey = QStringLiteral("journal/keep");
const QString kQuerentKey = QStringLiteral("fortune/lastQuerent");
const QString kAppearanceKey = QStringLiteral("view/appearance");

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
    connect(recentFiles_, &RecentFiles::changed, this, &MainWindow::StoreSettings);
    connect(Action(Command::EditMode), &QAction::toggled, this, &MainWindow::StoreSettings);
    connect(Action(Command::AnimateDeal), &QAction::toggled, this, &MainWindow::StoreSettings);
    connect(Action(Command::PositionCaptions), &QAction::toggled, this, &MainWindow::StoreSettings);
    connect(Action(Command::KeepJournal), &QAction::toggled, this, &MainWindow::StoreSettings);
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
    return lastFolder_.isEmpty() ? QDir::currentPath() : lastFolder_;
}

void MainWindow::SetLastFolder(const QString& folder) {
    if (folder.isEmpty() || folder == lastFolder_)
        return;
    lastFolder_ = folder;
    // One folder for both dialogs: an open dialog already made follows a save elsewhere.
    if (openDialog_ != nullptr)
        openDialog_->setDirectory(folder);
    StoreSettings();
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

void MainWindow::UseSettings(QSettings* settings) {
    settings_ = nullptr;  // nothing is written back while it is read
    if (settings != nullptr) {
        const QColor color(settings->value(kColorKey).toString());
        if (color.isValid())
            SetBackgroundColor(color);
        Action(Command::EditMode)->setChecked(settings->value(kEditModeKey, true).toBool());
        Action(Command::AnimateDeal)->setChecked(settings->value(kAnimateKey, true).toBool());
        Action(Command::PositionCaptions)
            ->setChecked(settings->value(kCaptionsKey, false).toBool());
        Action(Command::KeepJournal)->setChecked(settings->value(kKeepJournalKey, true).toBool());
        const QString folder = settings->value(kFolderKey).toString();
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            lastFolder_ = folder;
        ShowLook(AppearanceNamed(settings->value(kAppearanceKey).toString()));
        lastQuerent_ = std::max(0, settings->value(kQuerentKey, 0).toInt());
        ShowQuerents();
        recentFiles_->Load(*settings);
        // Without a geometry of its own the frame keeps its first look, maximised.
        if (const QByteArray geometry = settings->value(kGeometryKey).toByteArray();
            !geometry.isEmpty())
            restoreGeometry(geometry);
        RestoreWindowState(*settings);
    }
    settings_ = settings;
}

void MainWindow::RestoreWindowState(const QSettings& settings) {
    const QByteArray state = settings.value(kStateKey).toByteArray();
    if (settings.value(kStateNamingKey, 1).toInt() >= kDescriptiveNaming) {
        restoreState(state);
        return;
    }
    const QString name = toolBar_->objectName();
    toolBar_->setObjectName(kOldToolBarName);
    restoreState(state);
    toolBar_->setObjectName(name);
}

void MainWindow::StoreSettings() {
    if (settings_ == nullptr)
        return;
    settings_->setValue(kColorKey, backgroundColor_.name());
    settings_->setValue(kEditModeKey, Action(Command::EditMode)->isChecked());
    settings_->setValue(kAnimateKey, Action(Command::AnimateDeal)->isChecked());
    settings_->setValue(kCaptionsKey, Action(Command::PositionCaptions)->isChecked());
    settings_->setValue(kKeepJournalKey, Action(Command::KeepJournal)->isChecked());
    if (!lastFolder_.isEmpty())
        settings_->setValue(kFolderKey, lastFolder_);
    settings_->setValue(kQuerentKey, lastQuerent_);
    settings_->setValue(kAppearanceKey, AppearanceName(look_));
    if (interpretationWindow_ != nullptr)
        settings_->setValue(QStringLiteral("reading/size"), interpretationWindow_->size());
    recentFiles_->Save(*settings_);
    settings_->setValue(kGeometryKey, saveGeometry());
    settings_->setValue(kStateKey, saveState());
    settings_->setValue(kStateNamingKey, kDescriptiveNaming);
    settings_->sync();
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
