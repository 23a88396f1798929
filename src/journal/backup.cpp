// SPDX-License-Identifier: GPL-3.0-or-later
// Copies of the journal: backup, restore, and the check of a file.
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "journal/faults.h"
#include "journal/journal.h"
#include "journal/opening.h"
#include "journal/schema.h"
#include "journal/statement.h"
#include "journal/stored_entry.h"
#include "journal/stored_form.h"

namespace fs = std::filesystem;

namespace journal {

namespace {

// Copies a journal whole, puts such a copy back, and checks a journal file without changing it.
// Copying goes through SQLite's backup interface, so a journal that is open is copied as a
// database and not as bytes. Restore runs in stages: UnfitCopy turns away a file that is no usable
// journal, CheckJournal reads the rest, the page sizes are made equal, the present journal is
// saved with Backup, and only then are its pages replaced. Each refusal puts a sentence for the
// user in problem_. The shared lastFault holds the latest SQLite fault, so it is copied before
// another call can overwrite it.
int64_t PageSize(sqlite3* db) {
    Statement read(db, "PRAGMA page_size");
    return read.Step() ? read.Int(0) : 0;
}

// Compares the files themselves, not the spelling of the paths, so a link to the journal counts as
// the journal. An error, such as a target that does not exist yet, gives false, which lets Backup
// create a new file.
bool SameFile(const fs::path& one, const fs::path& other) {
    std::error_code error;
    return fs::equivalent(one, other, error);
}

// Why `copy` cannot replace the journal at `journal`, in the user's words;
// empty when it may be read as a journal and checked.
std::string UnfitCopy(const fs::path& copy, const fs::path& journal) {
    // ReadHead fills this in for a file it cannot read, and the words then go into the refusal.
    // The head is looked at before SQLite is given the file at all.
    std::string reason;
    switch (ReadHead(copy, reason)) {
        case Head::Missing:
            return "такого файла нет";
        case Head::Unreadable:
            return "файл не читается (" + reason + ")";
        case Head::Empty:
        case Head::NotSqlite:
            return "это не копия дневника и не база данных SQLite";
        case Head::Sqlite:
            break;
    }
    // Comes after the switch, when the copy is known to exist; SameFile gives false on an error
    // and could not tell a missing file from a different one.
    if (SameFile(copy, journal))
        return "это и есть сам дневник";
    // With false the file is not read through page by page. Restore leaves that to CheckJournal,
    // which it runs once this function has found nothing against the copy.
    const Inspection inspection = Inspect(copy, false);
    switch (inspection.verdict) {
        case Inspection::Verdict::Foreign:
            return "это база данных другой программы" +
                   (inspection.schema.tables.empty()
                        ? std::string()
                        : " (таблицы: " + inspection.schema.tables + ")") +
                   ", а не копия дневника";
        case Inspection::Verdict::Damaged:
            // Damage comes from one of two places: the schema reading describes its own flaw, or
            // SQLite gave a message, which DamageWords puts on one line.
            return "копия повреждена (" +
                   (inspection.schema.shape == Shape::Damaged
                        ? inspection.schema.flaw
                        : DamageWords(inspection.fault.message)) +
                   ")";
        case Inspection::Verdict::Unopenable:
            return "копия не открывается (" + FaultWords(inspection.fault) + ")";
        case Inspection::Verdict::Readable:
            break;
    }
    if (inspection.schema.shape == Shape::Empty)
        return "в копии нет дневника: это пустая база данных";
    // Only a higher version is refused. An earlier journal passes, since OpenReadOnly brings it up
    // to date in a temporary database before Restore takes its pages.
    if (inspection.schema.shape == Shape::Journal && inspection.schema.version > kSchemaVersion)
        return "копия сделана более новой версией программы";
    return {};
}

}  // namespace

// Needs only a journal open for reading, so one in the ReadOnly state can be copied too. An
// existing target is replaced at the very end, and stays as it was if an earlier step fails.
bool Journal::Backup(const fs::path& target) {
    if (!CanRead()) {
        problem_ = "Дневник не открыт: копия не сделана.";
        return false;
    }
    // Put in the journal's place, a copy would leave any program with the
    // journal open writing into a file no longer there.
    if (SameFile(target, path_)) {
        problem_ = "Копия дневника не сделана: " + target.string() + " — это сам дневник.";
        return false;
    }
    // The copy is made beside the target and put in its place only when whole.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // The same folder means the same file system, which rename needs to swap the file in one step;
    // from another file system it would fail.
    std::string temporary = (folder / (".journal-backup-XXXXXX")).string();
    // Writes the chosen name over the X's in `temporary` and creates the file for this user alone.
    // SQLite then opens an existing file of no bytes, which it takes as an empty database, so
    // SQLITE_OPEN_CREATE is not needed.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        problem_ = "Не удалось записать копию дневника " + target.string() + ": " +
                   std::strerror(errno) + ".";
        return false;
    }
    ::close(fd);
    // Starts as null because SQLite may hand back a connection even when opening fails; the close
    // further down goes by this pointer and not by `ok`.
    sqlite3* copy = nullptr;
    bool ok =
        sqlite3_open_v2(temporary.c_str(), &copy, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    Fault fault;
    if (ok) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main");
        ok = backup != nullptr;
        if (ok) {
            int code;
            // SQLITE_OK means pages are left, so the loop goes straight on; a busy or locked
            // database is tried again after 50 ms, with no limit on the tries. With pages of 16384
            // bytes, one step of 256 pages moves 4 MiB, and other programs can use the journal
            // between steps.
            while ((code = sqlite3_backup_step(backup, 256)) == SQLITE_OK || code == SQLITE_BUSY ||
                   code == SQLITE_LOCKED)
                sqlite3_sleep(code == SQLITE_OK ? 0 : 50);
            ok = code == SQLITE_DONE;
            // Finished before the error is read and the copy closed: finishing leaves the error of
            // a failed step in the destination connection, and SQLite refuses to close a
            // connection with a backup still under way.
            sqlite3_backup_finish(backup);
        }
        if (!ok) {
            // SQLite keeps the errors of a backup in the destination connection, so `copy` is
            // asked and not db_.
            Remember(copy, sqlite3_errcode(copy));
            fault = lastFault;
        }
        // The copy stands alone: no side files need to travel with it.
        if (ok && !Exec(copy, "PRAGMA journal_mode=DELETE")) {
            ok = false;
            fault = lastFault;
        }
    }
    // Closed before the rename, so that nothing is still to be written when the file takes its
    // final name. A close that fails counts as a failed copy.
    if (copy != nullptr && sqlite3_close(copy) != SQLITE_OK)
        ok = false;
    std::error_code error;
    if (ok) {
        fs::rename(temporary, target, error);
        ok = !error;
        // A failed rename is no SQLite fault, so it is dressed as one: FaultWords then adds the
        // system's reason to the words for a file that does not open, or tells of a full disk when
        // the error is ENOSPC.
        if (error)
            fault = Fault{SQLITE_CANTOPEN, error.message(), error.value()};
    }
    if (!ok) {
        problem_ = "Не удалось записать копию дневника " + target.string() + ": " +
                   FaultWords(fault, temporary) + ".";
        // Removed only after the sentence is made, because FaultWords measures this file to see
        // whether the file-size limit stopped the write.
        fs::remove(temporary, error);
    }
    return ok;
}

// Up to the final copy each failure leaves the journal's contents as they were. The order matters:
// all checks of the backup come before the safety copy, so a refused backup leaves no extra file
// behind.
bool Journal::Restore(const fs::path& backup) {
    const std::string doing =
        "Дневник " + path_.string() + " не восстановлен из копии " + backup.string();
    if (!CanWrite()) {
        problem_ = doing + ": дневник " + path_.string() + " закрыт для записи.";
        return false;
    }
    // The copy is read as any journal is, and only a whole one is taken.
    if (const std::string unfit = UnfitCopy(backup, path_); !unfit.empty()) {
        problem_ = doing + ": " + unfit + ". Дневник не изменён.";
        return false;
    }
    // A second journal object with a connection of its own. For a backup of an earlier version it
    // holds the migrated temporary database, so the pages taken from it already have the present
    // schema.
    Journal source;
    if (!source.OpenReadOnly(backup)) {
        problem_ = doing + ": " + source.Problem();
        return false;
    }
    // Checks the file named by the user, not the connection in `source`. Any one finding is enough
    // to refuse: a problem, a line from the integrity check or a damaged fortune.
    const CheckReport check = CheckJournal(backup);
    if (!check.problem.empty() || !check.integrity.empty() || !check.damaged.empty()) {
        problem_ = doing + ": копия повреждена" +
                   (check.damaged.empty()
                        ? std::string()
                        : " (повреждённых гаданий: " + std::to_string(check.damaged.size()) + ")") +
                   ". Дневник не изменён.";
        return false;
    }
    // A journal in WAL mode takes pages of its own size only: a copy with
    // others (an earlier version's) is first rewritten with this version's,
    // in a file of its own beside the journal.
    const fs::path resized = path_.string() + ".restoring";
    // Removes the rewritten file on every way out of Restore, early returns included. Where no
    // rewriting was needed there is nothing to remove, and the error is ignored.
    struct Remover {
        fs::path path;
        ~Remover() {
            std::error_code error;
            fs::remove(path, error);
        }
    } removeResized{resized};
    if (PageSize(source.db_) != PageSize(db_)) {
        sqlite3* copy = nullptr;
        const bool rewritten =
            source.Backup(resized) &&
            sqlite3_open_v2(resized.c_str(), &copy, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            Exec(copy, "PRAGMA page_size=" + std::to_string(PageSize(db_))) && Exec(copy, "VACUUM");
        // Closed before `source` opens the same file. A null pointer, left when Backup failed,
        // does nothing here.
        sqlite3_close_v2(copy);
        if (!rewritten || !source.OpenReadOnly(resized)) {
            problem_ = doing + ": копию не удалось переписать (" + FaultWords(lastFault) +
                       "). Дневник не изменён.";
            return false;
        }
    }
    // An empty journal is not worth saving and is skipped. Otherwise the journal is first copied
    // beside itself under a name with the time in it, and a failed copy stops the restore.
    if (Count({}) > 0 && !Backup(path_.string() + ".before-restore-" + TimeForFileName())) {
        problem_ = doing + ": не удалось сохранить дневник, каким он был. " + problem_ +
                   " Дневник не изменён.";
        return false;
    }
    const auto copy = [&] {
        sqlite3_backup* backup = sqlite3_backup_init(db_, "main", source.db_, "main");
        // Stands for failure when the backup cannot even be started and the loop never sets a
        // code.
        int code = SQLITE_ERROR;
        if (backup != nullptr) {
            // With -1 all pages go in a single step, unlike the 256 at a time in Backup. A busy or
            // locked database is waited for without limit.
            while ((code = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || code == SQLITE_LOCKED)
                sqlite3_sleep(50);
            sqlite3_backup_finish(backup);
        }
        return code;
    };
    const int code = copy();
    if (code != SQLITE_DONE)
        return Fail(doing, Fault{code, sqlite3_errstr(code), 0});
    // The result is not looked at: the restored fortunes are already in place, and a failure here
    // does not undo them.
    Exec(db_, "PRAGMA journal_mode=WAL");
    return true;
}

// Tells its findings apart: `problem` means the file could not be checked at all, `integrity`
// holds what SQLite found wrong in the database, and `damaged` lists the ids of fortunes that do
// not read back as they were recorded.
CheckReport CheckJournal(const fs::path& path) {
    CheckReport report;
    std::string reason;
    if (ReadHead(path, reason) != Head::Sqlite) {
        report.problem = "Файл " + path.string() + " — не дневник.";
        return report;
    }
    const Inspection inspection = Inspect(path, false);
    if (inspection.verdict == Inspection::Verdict::Foreign ||
        inspection.verdict == Inspection::Verdict::Unopenable) {
        report.problem =
            "Файл " + path.string() + " не проверен: это не дневник Zoravin (" +
            (inspection.verdict == Inspection::Verdict::Foreign ? "база данных другой программы"
                                                                : FaultWords(inspection.fault)) +
            ").";
        return report;
    }
    sqlite3* db = nullptr;
    if (!OpenConnection(path, true, &db)) {
        report.problem = "Не удалось открыть " + path.string() + ": " + FaultWords(lastFault) + ".";
        return report;
    }
    {
        // Yields a single row "ok" for a sound database, else one row for each fault, at most 100.
        Statement check(db, "PRAGMA integrity_check(100)");
        while (check.Step())
            if (check.Text(0) != "ok")
                report.integrity.push_back(check.Text(0));
        // Step also ends the loop when reading fails, so Ok has to tell the end of the rows from a
        // fault.
        if (!check.Ok())
            report.integrity.push_back(lastFault.message);
    }
    // Inspect may have met damage that the check did not list; one line is added so that the
    // report does not pass for a good one.
    if (inspection.verdict == Inspection::Verdict::Damaged && report.integrity.empty())
        report.integrity.push_back(DamageWords(inspection.fault.message));
    // Only the present schema is read fortune by fortune. An earlier journal gets the integrity
    // check alone, and its `entries` stays as it was.
    if (inspection.schema.shape == Shape::Journal) {
        Statement ids(db, "SELECT id FROM fortunes ORDER BY id");
        while (ids.Step()) {
            ++report.entries;
            StoredEntry stored;
            const Lookup found = ReadStored(db, ids.Int(0), stored);
            // An earlier version may have kept a layout that no longer reads:
            // its checksum was made over those bytes, and it is refused all the same.
            if (found != Lookup::Found || !stored.Sound() || !DeriveFromLayout(stored.kept.layout))
                report.damaged.push_back(ids.Int(0));
        }
        if (!ids.Ok())
            report.integrity.push_back(lastFault.message);
    }
    sqlite3_close_v2(db);
    return report;
}

}  // namespace journal
