// SPDX-License-Identifier: GPL-3.0-or-later
// The zoravin-pdf module: the PDF writer as a library that zoravin-cli loads at
// run time. It starts a headless QGuiApplication for the time of the call when
// the process has none.

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QTimeZone>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "core/random.h"
#include "files/layout_file.h"
#include "print/pdf_file.h"
#include "print/pdf_module_api.h"

namespace {

void SetError(char* error, size_t size, const std::string& text) {
    if (error == nullptr || size == 0)
        return;
    const size_t length = std::min(text.size(), size - 1);
    std::memcpy(error, text.data(), length);
    error[length] = '\0';
}

// Qt's own notes (a missing runtime folder and the like) mean nothing to the
// tool's user; only errors are let through.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "zoravin-cli: %s\n", qPrintable(message));
}

// The moment the document is dated by: now, or SOURCE_DATE_EPOCH when it is set,
// so that a build or a test can make the same document twice.
QDateTime MadeAt() {
    const QByteArray epoch = qgetenv("SOURCE_DATE_EPOCH");
    bool ok = false;
    const qint64 seconds = epoch.toLongLong(&ok);
    if (ok && seconds >= 0)
        return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
    return QDateTime::currentDateTime();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int zoravin_pdf_write_v3(
    const char* layout, size_t layoutSize, const char* querentName, int numbered, uint32_t number,
    uint64_t dictionaries, const char* const* summaries, const char* path, char* error,
    size_t errorSize) {
    if (layout == nullptr || path == nullptr) {
        SetError(error, errorSize, "no fortune or no file given");
        return ZORAVIN_PDF_NOT_MADE;
    }
    std::unique_ptr<QGuiApplication> app;
    if (QCoreApplication::instance() == nullptr) {
        // Fonts need a GUI application, a display does not.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(QuietMessages);
        static int argc = 1;
        static char name[] = "zoravin-cli";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }

    Random random(1);
    Fortune fortune = Fortune::Prepared(random);
    if (ReadLayoutBytes(std::string_view(layout, layoutSize), fortune) != OpenResult::Ok) {
        SetError(error, errorSize, "переданный расклад — не целый файл расклада");
        return ZORAVIN_PDF_NOT_MADE;
    }
    fortune.querentName = querentName != nullptr ? querentName : "";
    std::optional<uint64_t> fingerprint;
    if (numbered != 0) {
        fortune.number = number;
        fingerprint = dictionaries;
    }

    FortuneSummary summary;
    if (summaries != nullptr) {
        for (std::size_t t = 0; t < summary.times.size(); ++t)
            summary.times[t] = summaries[t] != nullptr ? summaries[t] : "";
        summary.whole = summaries[3] != nullptr ? summaries[3] : "";
    }

    QString problem;
    const WriteStatus status =
        WriteFortunePdf(path, fortune, MadeAt(), &problem, fingerprint, summary);
    if (!problem.isEmpty()) {
        SetError(error, errorSize, problem.toStdString());
        return ZORAVIN_PDF_NOT_MADE;
    }
    if (!status) {
        SetError(error, errorSize, status.Reason());
        return ZORAVIN_PDF_WRITE_FAILED;
    }
    return ZORAVIN_PDF_OK;
}
