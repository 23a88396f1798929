// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/journal/journal_access.h"

#include <QDateTime>

// Opens a separate read-only connection to the journal file, left closed when the path is empty,
// and builds the time-stamped path of its backup.
std::unique_ptr<journal::Journal> OpenJournalReader(const std::filesystem::path& path) {
    auto reader = std::make_unique<journal::Journal>();
    if (!path.empty())
        reader->OpenReadOnly(path);
    return reader;
}

std::filesystem::path SafetyCopyPath(const std::filesystem::path& path) {
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss-zzz"));
    // "journal.sqlite" becomes "journal-backups/journal-<stamp>.sqlite"; the folder is not created
    // here.
    return path.parent_path() / "journal-backups" /
           (path.stem().string() + "-" + stamp.toStdString() + path.extension().string());
}
