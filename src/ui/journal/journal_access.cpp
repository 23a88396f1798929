#include "ui/journal/journal_access.h"

#include <QDateTime>

std::unique_ptr<journal::Journal> OpenJournalReader(const std::filesystem::path& path) {
    auto reader = std::make_unique<journal::Journal>();
    if (!path.empty())
        reader->OpenReadOnly(path);
    return reader;
}

std::filesystem::path SafetyCopyPath(const std::filesystem::path& path) {
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss-zzz"));
    return path.parent_path() / "journal-backups" /
           (path.stem().string() + "-" + stamp.toStdString() + path.extension().string());
}

std::string RestoreJournal(journal::Journal& store, const std::filesystem::path& backup) {
    if (store.Path().empty())
        return "Дневник не открыт.";
    return store.Restore(backup) ? std::string() : store.Problem();
}
