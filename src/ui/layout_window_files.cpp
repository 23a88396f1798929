#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>
#include <filesystem>

#include "files/export.h"
#include "files/layout_file.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "print/document.h"
#include "print/pdf_file.h"
#include "ui/layout_window.h"

// The layout window's files: the fortune opened from a layout file or from the
// bytes of one, saved as a layout file, exported as RTF, HTML or PDF, printed.

namespace {

// The file types of the save dialog, in the order it lists them.
enum class SaveType { LayoutFile, Rtf, Html, Pdf };

struct SaveFilter {
    SaveType type;
    const char16_t* filter;
    const char16_t* suffix;
};

constexpr SaveFilter kSaveFilters[] = {
    {SaveType::LayoutFile, u"Расклады (*.crd)", u"crd"},
    {SaveType::Rtf, u"Интерпретации в формате RTF (*.rtf)", u"rtf"},
    {SaveType::Html, u"Интерпретации в формате HTML (*.html)", u"html"},
    {SaveType::Pdf, u"Расклад в формате PDF (*.pdf)", u"pdf"},
};

// The entry of the save dialog's filter; a filter the dialog did not offer is a layout file.
const SaveFilter& FilterNamed(const QString& filter) {
    for (const SaveFilter& entry : kSaveFilters) {
        if (filter == QString::fromUtf16(entry.filter))
            return entry;
    }
    return kSaveFilters[0];
}

// What to write: the type the typed name's extension says, whatever type the
// dialog shows, or the type shown for a name without one of ours.
SaveType SaveType(const QString& fileName, const QString& filterShown) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"htm")
        return SaveType::Html;
    for (const SaveFilter& entry : kSaveFilters) {
        if (suffix == QString::fromUtf16(entry.suffix))
            return entry.type;
    }
    return FilterNamed(filterShown).type;
}

// A file name for a fortune never saved: its caption, without the characters
// file systems refuse and without a leading dot that would hide the file.
QString FileNameFromCaption(const QString& caption) {
    QString name;
    for (const QChar ch : caption)
        name += ch < u' ' || QStringLiteral("/\\:*?\"<>|").contains(ch) ? QChar(u'_') : ch;
    name = name.simplified();
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("Расклад") : name;
}

std::filesystem::path LocalPath(const QString& fileName) {
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

}  // namespace

LayoutWindow::LayoutWindow(LayoutWindowOwner& owner, const QString& fileName)
    : LayoutWindow(owner) {
    fortune_ = Fortune::Prepared(owner_.Generator());
    const OpenStatus status = OpenLayoutFile(LocalPath(fileName), fortune_);
    ShowLoaded(status.result, QString::fromStdString(status.Message()), fileName);
}

LayoutWindow::LayoutWindow(LayoutWindowOwner& owner, const std::string& layoutBytes,
                           const QString& source)
    : LayoutWindow(owner) {
    fortune_ = Fortune::Prepared(owner_.Generator());
    const OpenResult result = ReadLayoutBytes(layoutBytes, fortune_);
    ShowLoaded(result, source + QStringLiteral(": ") + ToQString(OpenResultMessage(result)));
}

void LayoutWindow::ShowLoaded(OpenResult result, const QString& message, const QString& fileName) {
    fortune_.querentName =
        owner_.LoadedDictionaries().persons.NameInCaption(fortune_.caption, fortune_.past.querent);
    if (result != OpenResult::Ok) {
        loaded_ = false;
        dealTimer_->stop();
        CurrentDialogs().Message(owner_.LayoutArea()->window(), message);
        // Nothing of the attempt stays: the window was never shown and goes away
        // once control is back in the event loop.
        subWindow_->close();
        return;
    }
    ShowCaption();
    SetFileName(fileName);
    // A saved fortune is shown as it was left, not dealt again.
    RevealAll();
    ShowWindow();
}

void LayoutWindow::SetFileName(const QString& fileName) {
    fileName_ = fileName.isEmpty() ? QString() : QFileInfo(fileName).absoluteFilePath();
    // The caption stays the fortune's own; the file is told on hovering the window.
    subWindow_->setToolTip(QDir::toNativeSeparators(fileName_));
    emit fileNameChanged();
}

QFileDialog* LayoutWindow::SaveDialog() {
    // Made on first use: a file dialog takes long to build, and many windows never save.
    if (saveDialog_ != nullptr)
        return saveDialog_;
    saveDialog_ = new QFileDialog(this);
    saveDialog_->setObjectName(QStringLiteral("saveDialog"));
    // Qt's own dialog, in the program's language whatever the desktop's.
    saveDialog_->setOption(QFileDialog::DontUseNativeDialog);
    saveDialog_->setAcceptMode(QFileDialog::AcceptSave);
    saveDialog_->setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const SaveFilter& entry : kSaveFilters)
        filters.append(QString::fromUtf16(entry.filter));
    saveDialog_->setNameFilters(filters);
    saveDialog_->setDefaultSuffix(QString::fromUtf16(kSaveFilters[0].suffix));
    saveDialog_->setDirectory(QDir::currentPath());
    connect(saveDialog_, &QFileDialog::filterSelected, this, &LayoutWindow::FollowSaveType);
    return saveDialog_;
}

void LayoutWindow::PrepareSaveDialog(const QString& folder) {
    QFileDialog* dialog = SaveDialog();
    if (!fileName_.isEmpty()) {
        // Enter writes the fortune back where it came from, after the replace question.
        const QFileInfo file(fileName_);
        const QString layouts = QString::fromUtf16(kSaveFilters[0].filter);
        dialog->setDirectory(file.absolutePath());
        dialog->selectNameFilter(layouts);
        FollowSaveType(layouts);
        dialog->selectFile(file.fileName());
        return;
    }
    dialog->setDirectory(folder);
    dialog->selectFile(FileNameFromCaption(ToQString(fortune_.caption)) + u'.' +
                       dialog->defaultSuffix());
}

void LayoutWindow::FollowSaveType(const QString& filter) {
    SaveDialog()->setDefaultSuffix(QString::fromUtf16(FilterNamed(filter).suffix));
}

void LayoutWindow::SaveFortune() {
    QFileDialog* dialog = SaveDialog();
    if (!CurrentDialogs().Run(*dialog))
        return;
    const QStringList files = dialog->selectedFiles();
    if (files.isEmpty())
        return;
    const QString fileName = files.first();
    const std::filesystem::path path = LocalPath(fileName);

    WriteStatus status;
    switch (SaveType(fileName, dialog->selectedNameFilter())) {
        case SaveType::Rtf:
            MakeInterpreter().UpdateTexts(fortune_);
            status = WriteRtfExport(path, fortune_);
            break;
        case SaveType::Html:
            MakeInterpreter().UpdateTexts(fortune_);
            status = WriteHtmlExport(path, fortune_);
            break;
        case SaveType::Pdf:
            MakeInterpreter().UpdateTexts(fortune_);
            status = WriteFortunePdf(path, fortune_, QDateTime::currentDateTime(), nullptr,
                                     owner_.LoadedDictionaries().fingerprint,
                                     MakeInterpreter().Summarize(fortune_));
            break;
        case SaveType::LayoutFile:
            // A file always holds texts that belong to its cards.
            MakeInterpreter().UpdateTexts(fortune_);
            status = SaveLayoutFile(path, fortune_);
            // Only a file actually written makes the edits safe.
            if (status.Ok()) {
                modified_ = false;
                neverSaved_ = false;
                SetFileName(fileName);
            }
            break;
    }
    if (!status.Ok()) {
        CurrentDialogs().Error(this, QStringLiteral("Не удалось сохранить файл «%1»:\n%2")
                                         .arg(fileName, QString::fromLocal8Bit(status.Reason())));
    }
}

void LayoutWindow::PrintFortune() {
    QPrintPreviewDialog preview(this);
    preview.setObjectName(QStringLiteral("printPreview"));
    preview.setWindowTitle(QStringLiteral("Печать расклада"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) {
        const Interpreter interpreter = MakeInterpreter();
        interpreter.UpdateTexts(fortune_);
        FortuneDocument(fortune_, QDate::currentDate(), owner_.LoadedDictionaries().fingerprint,
                        interpreter.Summarize(fortune_))
            .Paint(*printer);
    });
    preview.exec();
}
