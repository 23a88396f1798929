#include "ui/journal/journal_access.h"

#include <QDateTime>
#include <system_error>

#include "io/modules.h"
#include "io/search_folders.h"
#include "journal/module.h"

std::unique_ptr<journal::Store> OpenJournalReader(const std::filesystem::path& path) {
    std::unique_ptr<journal::Store> reader =
        journal::LoadJournal(ModuleFolders(ExecutableFolder(nullptr)));
    if (!path.empty())
        reader->Open(path);
    return reader;
}

std::filesystem::path SafetyCopyPath(const std::filesystem::path& path) {
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss-zzz"));
    return path.parent_path() / "journal-backups" /
           (path.stem().string() + "-" + stamp.toStdString() + path.extension().string());
}

namespace {

void RemoveIfThere(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

}  // namespace

std::string RestoreJournal(journal::Store& store, const std::filesystem::path& backup) {
    const std::filesystem::path target = store.Path();
    if (target.empty())
        return "Дневник не открыт.";
    std::error_code error;
    // The backup is read through a copy: opening a journal may bring its
    // schema up to date, and the user's file stays as it was.
    const std::filesystem::path checked = target.string() + ".restoring";
    std::filesystem::remove(checked, error);
    if (!std::filesystem::copy_file(backup, checked, error))
        return "Не удалось прочитать копию " + backup.string() + ": " + error.message();
    {
        std::unique_ptr<journal::Store> probe = OpenJournalReader({});
        const bool readable = probe->Open(checked) && probe->CanWrite();
        const std::string problem = probe->Problem();
        probe->Close();
        RemoveIfThere(checked.string() + "-wal");
        RemoveIfThere(checked.string() + "-shm");
        if (!readable) {
            RemoveIfThere(checked);
            return "Файл " + backup.string() + " не подходит как копия дневника" +
                   (problem.empty() ? std::string(".") : ": " + problem);
        }
    }
    // The journal closes with its log written back, so the copy takes the
    // place of the whole of it.
    store.Close();
    RemoveIfThere(target.string() + "-wal");
    RemoveIfThere(target.string() + "-shm");
    std::filesystem::rename(checked, target, error);
    std::string problem;
    if (error) {
        RemoveIfThere(checked);
        problem = "Не удалось заменить дневник " + target.string() + ": " + error.message();
    }
    if (!store.Open(target) && problem.empty())
        problem = store.Problem();
    return problem;
}
