// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <filesystem>

#include "core/laying.h"
#include "files/fortune_files.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "ui/layout_window.h"

// The layout window's files: the fortune saved as a layout file, exported as
// RTF, HTML or PDF, printed.

namespace {

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The kind of the save dialog's filter; a filter the dialog did not offer is a layout file.
const OutputKindInfo& KindFiltered(const QString& filter) {
    for (const OutputKindInfo& info : OutputKinds()) {
        if (filter == Utf8(info.filter))
            return info;
    }
    return InfoFor(OutputKind::LayoutFile);
}

std::filesystem::path LocalPath(const QString& fileName) {
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

// What to write: the kind the typed name's extension says, whatever kind the
// dialog shows, or the kind shown for a name without one of ours.
OutputKind KindToWrite(const QString& fileName, const QString& filterShown) {
    return OutputKindOf(LocalPath(fileName)).value_or(KindFiltered(filterShown).kind);
}

}  // namespace

void LayoutWindow::ShowFileName(const QString& fileName) {
    // The caption stays the fortune's own; the file is told on hovering the window.
    if (QMdiSubWindow* sub = SubWindow())
        sub->setToolTip(QDir::toNativeSeparators(fileName));
}

QFileDialog* LayoutWindow::SaveDialog() {
    // Made on first use: a file dialog takes long to build, and many windows never save.
    if (saveDialog_ != nullptr)
        return saveDialog_;
    QStringList filters;
    for (const OutputKindInfo& info : OutputKinds())
        filters.append(Utf8(info.filter));
    saveDialog_ =
        NewFileDialog(this, QStringLiteral("saveDialog"), QFileDialog::AcceptSave, filters);
    saveDialog_->setDefaultSuffix(Utf8(InfoFor(OutputKind::LayoutFile).suffix));
    saveDialog_->setDirectory(QDir::currentPath());
    connect(saveDialog_, &QFileDialog::filterSelected, this, &LayoutWindow::FollowSaveType);
    return saveDialog_;
}

void LayoutWindow::PrepareSaveDialog(const QString& folder) {
    QFileDialog* dialog = SaveDialog();
    if (!document_->FileName().isEmpty()) {
        // Enter writes the fortune back where it came from, after the replace question.
        const QFileInfo file(document_->FileName());
        const QString layouts = Utf8(InfoFor(OutputKind::LayoutFile).filter);
        dialog->setDirectory(file.absolutePath());
        dialog->selectNameFilter(layouts);
        FollowSaveType(layouts);
        dialog->selectFile(file.fileName());
        return;
    }
    dialog->setDirectory(folder);
    dialog->selectFile(FileNameFromCaption(ToQString(document_->CurrentFortune().caption)) + u'.' +
                       dialog->defaultSuffix());
}

void LayoutWindow::FollowSaveType(const QString& filter) {
    SaveDialog()->setDefaultSuffix(Utf8(KindFiltered(filter).suffix));
}

QString LayoutWindow::SaveFortune() {
    QFileDialog* dialog = SaveDialog();
    const QString fileName = ChosenFile(*dialog);
    if (fileName.isEmpty())
        return {};
    const OutputKind kind = KindToWrite(fileName, dialog->selectedNameFilter());
    // A fortune still being laid is kept as a layout file only: an export is a reading.
    if (const std::string reason = NotFullReason(document_->CurrentFortune());
        kind != OutputKind::LayoutFile && !reason.empty()) {
        CurrentDialogs().Message(this, ToQString(reason));
        return {};
    }
    const WriteStatus status = document_->Write(kind, fileName);
    if (!status.Ok()) {
        CurrentDialogs().Error(this, QStringLiteral("Не удалось сохранить файл «%1»:\n%2")
                                         .arg(fileName, QString::fromLocal8Bit(status.Reason())));
        return {};
    }
    return fileName;
}

void LayoutWindow::PrintFortune() {
    QPrintPreviewDialog preview(this);
    preview.setObjectName(QStringLiteral("printPreview"));
    preview.setWindowTitle(QStringLiteral("Печать расклада"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* printer) { document_->Print(*printer); });
    preview.exec();
}
