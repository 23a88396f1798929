// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include "core/cp1251.h"
#include "data/dictionaries.h"
#include "files/layout_file.h"
#include "journal/faults.h"
#include "journal/opening.h"
#include "journal/schema.h"
#include "journal/statement.h"
#include "journal/stored_entry.h"
#include "journal/stored_form.h"
#include "journal/tallies.h"

namespace fs = std::filesystem;

namespace journal {

namespace {

// Opens, reads and changes the journal, an SQLite file with the fortunes, their layout files, a
// word index and tallies for the statistics. Opening looks at the file before SQLite may change
// it, then ends in one of the states, with problem_ telling the user why. Each change runs in one
// transaction that keeps rows, checksum, index and tallies in step, so none of them may be written
// alone. Failures go through Fail, which closes the journal when SQLite reports damage. Queries
// join fixed SQL with bound values, whose order must follow the placeholders.
constexpr int kPageSize = 16384;
// How much of a note a listing carries: enough for its first words.
constexpr int kNoteSummaryCharacters = 80;
// Begins with a space because it is appended to a finished sentence.
constexpr const char* kLeftAlone = " Он оставлен как есть, ничего не изменено; дневник не ведётся.";

// The fortune's own texts are in CP1251, while the journal's columns and messages are in UTF-8.
std::string Utf8(std::string_view cp1251Text) {
    return cp1251::ToUtf8(cp1251Text);
}

void RemoveSideFiles(const fs::path& path) {
    std::error_code error;
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        fs::remove(path.string() + suffix, error);
}

// Reads the mode from the file's header without opening a database: bytes 18 and 19 are SQLite's
// write and read versions, both 2 in WAL mode. A file that is too short or does not open gives
// false.
bool InWalMode(const fs::path& path) {
    unsigned char header[20];
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool read = ::pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header);
    ::close(fd);
    return read && header[18] == 2 && header[19] == 2;
}

// The result goes into the SQL as text, so it may only ever be one of these fixed strings. A
// fortune without a number sorts as -1: compared as NULL with the key of a page, it would drop out
// of the listing.
const char* SortExpression(SortColumn sort) {
    switch (sort) {
        case SortColumn::ToldAt:
            break;
        case SortColumn::Querent:
            return "f.querent";
        case SortColumn::Name:
            return "f.name";
        case SortColumn::Number:
            return "coalesce(f.number, -1)";
        case SortColumn::Mark:
            return "f.mark";
        case SortColumn::Note:
            return "f.note";
    }
    return "f.told_at";
}

// The WHERE clause of a filter and the values it binds, in order.
std::string WhereClause(const Filter& filter, std::vector<Value>& values) {
    // Always true, so that each condition after it can begin with AND, whichever of them are
    // present.
    std::string where = " WHERE 1";
    if (filter.querent) {
        where += " AND f.querent = ?";
        values.emplace_back(static_cast<int64_t>(*filter.querent));
    }
    if (filter.kinds != Kinds::Both) {
        where += " AND f.kind = ?";
        values.emplace_back(static_cast<int64_t>(filter.kinds == Kinds::Laid ? 1 : 0));
    }
    // instr takes the typed text literally, so % and _ are plain characters here. The text is
    // folded because it is compared with folded_name, which Insert and Update fill with the same
    // folding.
    if (const std::string name = FoldForSearch(filter.name); !name.empty()) {
        where += " AND instr(f.folded_name, ?) > 0";
        values.emplace_back(name);
    }
    if (!filter.search.empty()) {
        // Words through the index; a text with no word in it (punctuation
        // alone) where it stands in a name or a note. The unary plus keeps the
        // matches from driving the query: a page of a search that finds most of
        // the journal is read along the sort's index, not by looking up every
        // match and sorting them all.
        const std::string expression = SearchExpression(filter.search);
        if (!expression.empty()) {
            where += " AND +f.id IN (SELECT rowid FROM search WHERE search MATCH ?)";
            values.emplace_back(expression);
        } else {
            where += " AND (instr(f.name, ?) > 0 OR instr(f.note, ?) > 0)";
            // Bound twice, once for the name and once for the note, and not folded, since both
            // columns hold the text as it was entered.
            values.emplace_back(filter.search);
            values.emplace_back(filter.search);
        }
    }
    return where;
}

}  // namespace

Journal::~Journal() {
    Close();
}

// May be called at any time, also on a closed journal. It leaves problem_ alone, so the reason for
// a refusal outlives the connection.
void Journal::Close() {
    if (db_ != nullptr)
        sqlite3_close_v2(db_);
    db_ = nullptr;
    state_ = State::Closed;
}

// Close sets the state to Closed, so the wanted state is set after it. Returns false so that a
// caller can refuse and return in one statement. `problem` may be problem_ itself, as in
// OpenExisting, because Close does not change it.
bool Journal::Refuse(State state, const std::string& problem) {
    Close();
    state_ = state;
    problem_ = problem;
    return false;
}

// Prefers the connection's own error, if it still holds one, to lastFault, which may come from
// another connection. A fault inside a transaction goes to the other overload, with the Fault that
// InTransaction filled in.
bool Journal::Fail(const std::string& doing) {
    Fault fault = lastFault;
    if (db_ != nullptr && (sqlite3_errcode(db_) & 0xFF) != SQLITE_OK) {
        fault.code = sqlite3_extended_errcode(db_);
        fault.message = sqlite3_errmsg(db_);
        fault.systemError = sqlite3_system_errno(db_);
    }
    return Fail(doing, fault);
}

bool Journal::Fail(const std::string& doing, const Fault& fault) {
    // Damage ends the session: the journal is closed and later calls find it shut. Any other fault
    // leaves the connection and the state as they are, so the user can try again.
    if (IsDamage(fault.code))
        return Refuse(State::Damaged, "Файл дневника " + path_.string() +
                                          " повреждён: SQLite не может его прочитать (" +
                                          DamageWords(fault.message) + ")." + kLeftAlone);
    problem_ = doing + " " + path_.string() + ": " + FaultWords(fault, path_) + ".";
    return false;
}

bool Journal::RefuseDamagedEntry(int64_t id) {
    problem_ = "Гадание " + std::to_string(id) + " в дневнике " + path_.string() +
               " повреждено: его байты не совпадают с контрольной суммой, записанной с ним. Оно не "
               "показывается и не выгружается; «zoravin-cli journal check» перечислит всё "
               "повреждённое.";
    return false;
}

// Reads the fortune as it is stored before it is changed. A damaged one is refused: its old words
// and cards could not be taken out of the index and the tallies as they went in, and a new
// checksum would hide the damage.
bool Journal::ReadForChange(int64_t id, const std::string& doing, StoredEntry& old) {
    const Lookup found = ReadStored(db_, id, old);
    if (found == Lookup::Failed)
        return Fail(doing);
    if (found == Lookup::Missing)
        return Fail(doing, Fault{SQLITE_NOTFOUND, {}, 0});
    return old.Sound() || RefuseDamagedEntry(id);
}

// Goes by the head of the file: a foreign or unreadable one is refused, a missing or empty one
// starts a new journal, and an SQLite file goes on to OpenExisting. True means the journal can be
// read, perhaps only read; problem_ may then still hold a notice for the user.
bool Journal::Open(const fs::path& path) {
    Close();
    path_ = path;
    problem_.clear();

    std::error_code error;
    // A bare file name has no parent, and its folder is the working directory, which needs no
    // making.
    if (path.has_parent_path() && !fs::exists(path.parent_path(), error)) {
        fs::create_directories(path.parent_path(), error);
        if (error)
            return Refuse(State::CannotOpen, "Не удалось создать папку дневника " +
                                                 path.parent_path().string() + ": " +
                                                 error.message() + ".");
    }
    std::string reason;
    const Head head = ReadHead(path, reason);
    switch (head) {
        case Head::NotSqlite:
            return Refuse(State::NotDatabase, "Файл дневника " + path.string() +
                                                  " — не дневник и не база данных SQLite, а "
                                                  "чужой файл." +
                                                  kLeftAlone);
        case Head::Unreadable:
            return Refuse(State::CannotOpen, "Не удалось открыть файл дневника " + path.string() +
                                                 ": " + reason + ".");
        case Head::Missing:
        case Head::Empty:
            if (!Writable(path))
                return Refuse(State::CannotOpen, "Не удалось создать дневник " + path.string() +
                                                     ": нет права на запись в его папку.");
            // Done before SQLite sees the path. A log that another program has open is in use and
            // is left where it is.
            if (HasWal(path) && !WalInUse(path) && !SetAsideOrphanWal())
                return false;
            return OpenNew(head == Head::Missing);
        case Head::Sqlite:
            break;
    }
    const bool writable = Writable(path);
    // Only where the file can be written, since setting the log aside means renaming it in the
    // journal's folder.
    if (writable && HasWal(path) && !WalInUse(path) && !SetAsideForeignWal())
        return false;
    return OpenExisting(true, writable);
}

// Makes no folder and no file and sets no log aside; a missing or empty file is refused and not
// turned into a new journal.
bool Journal::OpenReadOnly(const fs::path& path) {
    Close();
    path_ = path;
    problem_.clear();
    std::string reason;
    if (ReadHead(path, reason) != Head::Sqlite)
        return Refuse(State::CannotOpen, "Дневник " + path.string() + " не открыт для чтения.");
    return OpenExisting(false, false);
}

// True means opening may go on, whether the log was kept, set aside or put back; false means it
// could not be moved and the journal is refused.
bool Journal::SetAsideForeignWal() {
    const fs::path wal = WalPath(path_);
    // A log nobody has open is left by a crash, or put there by hand: a log of
    // the journal's own that is older or newer than the file (a copy put back
    // with cp) passes every check of its header, so the file is read through
    // with it, every page, before it is taken in.
    if (!WalPlainlyForeign(path_) && Inspect(path_, true).verdict == Inspection::Verdict::Readable)
        return true;
    // The time in the name keeps logs set aside at different times from replacing one another.
    const fs::path aside = wal.string() + ".set-aside-" + TimeForFileName();
    std::error_code error;
    fs::rename(wal, aside, error);
    if (error)
        return Refuse(State::CannotOpen, "Рядом с дневником " + path_.string() +
                                             " лежит журнал записи SQLite не от него, и его не "
                                             "удалось отложить (" +
                                             error.message() + ")." + kLeftAlone);
    // Without it, is the file itself the journal? If not, the log goes back and
    // the file is told about as it is.
    if (Inspect(path_, false).verdict != Inspection::Verdict::Readable) {
        // Puts the log back under its old name, so the folder is as it was found before
        // OpenExisting tells what the file is.
        fs::rename(aside, wal, error);
        return true;
    }
    // A notice and not an error: OpenExisting saves it and gives it back once the journal is open.
    problem_ = "Рядом с дневником " + path_.string() +
               " лежал журнал записи SQLite (-wal) не от него: он отложен в файл " +
               aside.string() + ", записанные гадания не тронуты.";
    return true;
}

// Unlike SetAsideForeignWal it needs no inspection, as there is no journal the log could belong
// to. False stops the making of a new journal.
bool Journal::SetAsideOrphanWal() {
    // SQLite would take a log left without its journal into the new one, or
    // delete it: it may hold the last fortunes of the journal that was here.
    const fs::path wal = WalPath(path_);
    const fs::path aside = wal.string() + ".set-aside-" + TimeForFileName();
    std::error_code error;
    fs::rename(wal, aside, error);
    if (error)
        return Refuse(State::CannotOpen, "Рядом с местом дневника " + path_.string() +
                                             " лежит журнал записи SQLite (-wal) без самого "
                                             "дневника, и его не удалось отложить (" +
                                             error.message() + "). Новый дневник не создан.");
    problem_ = "Рядом с местом дневника " + path_.string() +
               " лежал журнал записи SQLite (-wal) без самого дневника: он отложен в файл " +
               aside.string() + ", начат новый дневник.";
    return true;
}

// `mayWrite` is what the caller asks for, `writable` what the file and its folder allow; both are
// needed for a journal open for recording. Without `mayWrite` the read-only state is what was
// asked for, so no complaint is made about it.
bool Journal::OpenExisting(bool mayWrite, bool writable) {
    // Kept because a failing step may write over problem_, and put back at the end when opening
    // succeeds.
    const std::string notice = problem_;
    Inspection inspection = Inspect(path_, false);
    const bool earlier = inspection.schema.shape == Shape::EarlierJournal;
    const bool newer =
        inspection.schema.shape == Shape::Journal && inspection.schema.version > kSchemaVersion;
    // A file about to be changed (brought up to date, or put in WAL mode) is
    // first read through; a damaged one is then left exactly as it is.
    const bool changes = mayWrite && writable && !newer && (earlier || !InWalMode(path_));
    // The second, thorough inspection takes the place of the first, so damage found only by
    // reading every page is caught by the switch below.
    if (inspection.verdict == Inspection::Verdict::Readable && changes)
        inspection = Inspect(path_, true);
    switch (inspection.verdict) {
        case Inspection::Verdict::Unopenable:
            return Refuse(State::CannotOpen, "Не удалось открыть дневник " + path_.string() + ": " +
                                                 FaultWords(inspection.fault) + ".");
        case Inspection::Verdict::Foreign:
            return Refuse(
                State::Foreign,
                "Файл дневника " + path_.string() + " — база данных другой программы (" +
                    (inspection.schema.tables.empty() ? std::string("в ней нет таблиц")
                                                      : "таблицы: " + inspection.schema.tables) +
                    "), а не дневник Zoravin." + kLeftAlone);
        case Inspection::Verdict::Damaged:
            return Refuse(State::Damaged,
                          "Файл дневника " + path_.string() + " повреждён: " +
                              (inspection.schema.shape == Shape::Damaged
                                   ? inspection.schema.flaw
                                   : "SQLite не может его прочитать (" +
                                         DamageWords(inspection.fault.message) + ")") +
                              "." + kLeftAlone);
        case Inspection::Verdict::Readable:
            break;
    }
    // From here the file is not changed: a newer journal is read as it is, and an earlier one is
    // brought up to date in a temporary copy, since the queries expect the present columns.
    if (!mayWrite || !writable || newer) {
        if (earlier ? !OpenCopyOfEarlier() : !OpenConnection(path_, true, &db_))
            return Refuse(State::CannotOpen, "Не удалось открыть дневник " + path_.string() +
                                                 " для чтения: " + FaultWords(lastFault) + ".");
        state_ = State::ReadOnly;
        if (newer)
            problem_ = "Дневник " + path_.string() +
                       " записан более новой версией программы: он открыт только для чтения, "
                       "новые гадания в него не записываются.";
        else if (mayWrite)
            problem_ = "Дневник " + path_.string() +
                       " открыт только для чтения: нет права на запись в файл или его папку. Новые "
                       "гадания в него не записываются.";
        return true;
    }
    if (!OpenConnection(path_, false, &db_))
        return Fail("Не удалось открыть дневник");
    state_ = State::ReadWrite;
    if (earlier) {
        Fault fault;
        const bool migrated = InTransaction(db_, fault, [&] {
            // Read again inside the transaction: another program may have just done it.
            SchemaReading now;
            if (!ReadSchema(db_, now))
                return false;
            // If another program has finished the migration, the transaction ends with nothing to
            // do; otherwise Migrate starts from the version just read, not from the one seen
            // before the lock.
            return now.shape == Shape::Journal || Migrate(db_, now.version);
        });
        if (!migrated) {
            Fail("Не удалось обновить дневник", fault);
            Close();
            if (state_ != State::Damaged)
                state_ = State::CannotOpen;
            return false;
        }
        // The earlier versions kept every text twice: the space goes back now,
        // in the pages new journals have (a page size changes only outside WAL
        // mode, and only while no other program has the file open).
        Exec(db_, "PRAGMA journal_mode=DELETE");
        Exec(db_, "PRAGMA page_size=" + std::to_string(kPageSize));
        // The results of these three are not checked: the migration is already committed, and if
        // they fail the journal only stays larger than it needs to be.
        Exec(db_, "VACUUM");
    }
    // WAL lets the program read while the command-line tool writes; a commit
    // is synced so that a crash right after it keeps the fortune.
    if (!Exec(db_, "PRAGMA journal_mode=WAL") || !Exec(db_, "PRAGMA synchronous=FULL")) {
        Fail("Не удалось открыть дневник");
        // Fail may already have refused the file as damaged, and that state is kept. For any other
        // fault Refuse closes the connection and keeps the words Fail wrote.
        if (state_ != State::Damaged)
            Refuse(State::CannotOpen, problem_);
        return false;
    }
    // An open without trouble thus still passes on the notice about a log set aside.
    problem_ = notice;
    return true;
}

// `missing` tells a path with no file from a file of no bytes. The first is created here and
// removed again on failure; the second was there before and is never deleted.
bool Journal::OpenNew(bool missing) {
    bool madeHere = false;
    if (missing) {
        // Made here rather than by SQLite, so that it is the user's alone from
        // the start; SQLite gives its side files the same mode.
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        // EEXIST means that another program made the file in the meantime. It is then opened like
        // any other, and madeHere stays false.
        if (fd < 0 && errno != EEXIST)
            return Refuse(State::CannotOpen, "Не удалось создать дневник " + path_.string() + ": " +
                                                 std::strerror(errno) + ".");
        madeHere = fd >= 0;
        if (fd >= 0)
            ::close(fd);
    }
    const auto makeSchema = [&] {
        // Another program may have made it meanwhile.
        SchemaReading now;
        if (!ReadSchema(db_, now))
            return false;
        // Either the other program's finished journal is taken as it is, or a schema is made in an
        // empty database. Any other shape fails, and nothing is written into it.
        return now.shape == Shape::Journal || (now.shape == Shape::Empty && CreateSchema(db_));
    };
    // Large pages hold several deflated layout files each instead of one
    // with most of a small page left empty.
    Fault fault;
    // The order is fixed: the page size must be set before the first table is made and before WAL
    // mode, after which it can no longer change, and the journal mode cannot change inside a
    // transaction.
    const bool made = OpenConnection(path_, false, &db_) &&
                      Exec(db_, "PRAGMA page_size=" + std::to_string(kPageSize)) &&
                      InTransaction(db_, fault, makeSchema) &&
                      Exec(db_, "PRAGMA journal_mode=WAL") && Exec(db_, "PRAGMA synchronous=FULL");
    if (made) {
        state_ = State::ReadWrite;
        return true;
    }
    // `fault` is filled only by the transaction; when one of the other steps failed, the account
    // is in lastFault.
    if (fault.code == SQLITE_OK)
        fault = lastFault;
    Close();
    // Worded before the file is removed, as FaultWords looks at its size.
    problem_ =
        "Не удалось создать дневник " + path_.string() + ": " + FaultWords(fault, path_) + ".";
    state_ = State::CannotOpen;
    // Nothing half made is left behind.
    if (madeHere) {
        // Only a file this call created is removed, never one that another program made or that
        // was already there.
        std::error_code error;
        fs::remove(path_, error);
        RemoveSideFiles(path_);
    }
    return false;
}

bool Journal::OpenCopyOfEarlier() {
    // An earlier version's journal that cannot be written is brought up to
    // date in a private temporary database that SQLite deletes on closing.
    sqlite3* source = nullptr;
    // Opened for reading only, so the user's file is not touched. All of the work below happens in
    // db_, and changes made there are lost on closing.
    if (!OpenConnection(path_, true, &source))
        return false;
    bool ok =
        sqlite3_open_v2("", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup* backup = sqlite3_backup_init(db_, "main", source, "main");
        // A single step must copy everything. A busy source is not waited for but counts as a
        // failure, and the opening is refused.
        ok = backup != nullptr && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        sqlite3_backup_finish(backup);
    }
    sqlite3_close_v2(source);
    Fault fault;
    const auto migrate = [&] {
        SchemaReading now;
        // The version is read from the copy, and Migrate works on that same copy.
        return ReadSchema(db_, now) && Migrate(db_, now.version);
    };
    ok = ok && InTransaction(db_, fault, migrate);
    if (!ok) {
        // Set to null after closing, or the Close that follows in Refuse would close the same
        // connection again.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    return ok;
}

namespace {

// A fortune about to be recorded, with everything derived from it.
struct Prepared {
    Entry entry;
    // `bytes` is the layout file as it would stand on disk, and `deflated` is what gets stored of
    // it; the checksum is made over `bytes`. `cards` feeds the tallies and `texts` the word index.
    std::string bytes, cards, texts, deflated;
};

// Does all the work that needs no database, so that Insert only has to write. It may run out of
// memory and throw, which AddAll catches.
Prepared Prepare(const Recording& recording) {
    const Fortune& fortune = recording.fortune;
    Prepared prepared;
    prepared.bytes = LayoutFileBytes(fortune);
    prepared.cards = PackedCards(fortune);
    prepared.texts = SearchTexts(fortune);
    prepared.deflated = Deflate(prepared.bytes);
    Entry& entry = prepared.entry;
    entry.toldAt = recording.toldAt;
    entry.querent = fortune.past.querent.number;
    entry.name = Utf8(fortune.querentName);
    entry.caption = Utf8(fortune.caption);
    entry.number = fortune.number;
    // Zero stands for unknown dictionaries and is stored as an empty text, not as sixteen zeros.
    entry.fingerprint =
        recording.fingerprint != 0 ? FingerprintText(recording.fingerprint) : std::string();
    entry.kind = recording.kind;
    entry.note = recording.note;
    entry.mark = recording.mark;
    return prepared;
}

// Must run inside a transaction: it writes in several places, and a failure halfway leaves the
// earlier ones for the rollback. Takes `prepared` by reference to hand back the new id in its
// entry.
bool Insert(sqlite3* db, Prepared& prepared) {
    Entry& entry = prepared.entry;
    Statement insert(db,
                     "INSERT INTO fortunes(told_at, querent, name, caption, number, "
                     "fingerprint, note, mark, folded_name, kind, cards, checksum) "
                     "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)");
    insert.Bind(entry.toldAt)
        .Bind(static_cast<int64_t>(entry.querent))
        .Bind(entry.name)
        .Bind(entry.caption);
    // The placeholder must be bound either way; leaving it out would shift every value after it by
    // one column.
    if (entry.number)
        insert.Bind(static_cast<int64_t>(*entry.number));
    else
        insert.BindNull();
    insert.Bind(entry.fingerprint)
        .Bind(entry.note)
        .Bind(static_cast<int64_t>(entry.mark))
        .Bind(FoldForSearch(entry.name))
        .Bind(static_cast<int64_t>(entry.kind))
        .BindBlob(prepared.cards);
    if (!insert.Run())
        return false;
    // Read before the next INSERT, which may change the last row id. The checksum goes in as 0
    // above and is set by StoreChecksum once the entry has its id.
    entry.id = sqlite3_last_insert_rowid(db);
    Statement layout(db, "INSERT INTO layout_files(fortune, size, deflated) VALUES(?, ?, ?)");
    layout.Bind(entry.id)
        .Bind(static_cast<int64_t>(prepared.bytes.size()))
        .BindBlob(prepared.deflated);
    const Tallied tallied{FoldForSearch(entry.name), entry.kind, entry.mark == Mark::CameTrue,
                          prepared.cards};
    // Stops at the first step that fails. For IndexWords, false puts words in and true takes them
    // out; the 1 for Tally adds the fortune to the counts, where -1 takes it off.
    return layout.Run() && StoreChecksum(db, entry, prepared.cards, prepared.bytes) &&
           IndexWords(db, entry, prepared.texts, false) && Tally(db, tallied, 1);
}

}  // namespace

std::optional<int64_t> Journal::Add(const Fortune& fortune, uint64_t fingerprint, int64_t toldAt,
                                    Kind kind) {
    // A new fortune starts with an empty note and no mark.
    const Recording recording{fortune, fingerprint, toldAt, kind, {}, Mark::None};
    const auto ids = AddAll({&recording, 1});
    if (!ids)
        return std::nullopt;
    // There is an id to take: AddAll gives one for each recording when it succeeds, and it was
    // given one.
    return ids->front();
}

// All recordings go in or none does; the ids come back in the order of the recordings. An empty
// span gives an empty list.
std::optional<std::vector<int64_t>> Journal::AddAll(std::span<const Recording> recordings) {
    const std::string doing =
        recordings.size() == 1 ? "Расклад не записан в дневник" : "Расклады не записаны в дневник";
    if (!CanWrite()) {
        // A journal that was refused keeps its own reason in problem_, which tells the user more
        // than «не открыт». The sentence is written only when there is no reason yet or the
        // journal is read-only.
        if (problem_.empty() || state_ == State::ReadOnly)
            problem_ = doing + " " + path_.string() +
                       (state_ == State::ReadOnly ? ": дневник открыт только для чтения."
                                                  : ": дневник не открыт.");
        return std::nullopt;
    }
    std::vector<int64_t> ids;
    Fault fault;
    try {
        const bool ok = InTransaction(db_, fault, [&] {
            for (const Recording& recording : recordings) {
                Prepared prepared = Prepare(recording);
                if (!Insert(db_, prepared))
                    return false;
                ids.push_back(prepared.entry.id);
            }
            return true;
        });
        if (!ok) {
            Fail(doing, fault);
            // The ids gathered so far are dropped with the rollback, since their rows are gone.
            return std::nullopt;
        }
    } catch (const std::bad_alloc&) {
        // The exception may have left the transaction open. SQLite is asked first, because a
        // ROLLBACK outside a transaction is an error of its own.
        if (!sqlite3_get_autocommit(db_))
            Exec(db_, "ROLLBACK");
        Fail(doing, Fault{SQLITE_NOMEM, {}, 0});
        return std::nullopt;
    }
    return ids;
}

// Replaces the fortune but keeps its time, kind, fingerprint, note and mark, which come from the
// stored entry.
bool Journal::Update(int64_t id, const Fortune& fortune) {
    const std::string doing = "Изменения расклада не записаны в дневник";
    if (!CanWrite())
        return false;
    StoredEntry old;
    if (!ReadForChange(id, doing, old))
        return false;
    Entry entry = old.kept.entry;
    entry.querent = fortune.past.querent.number;
    entry.name = Utf8(fortune.querentName);
    entry.caption = Utf8(fortune.caption);
    entry.number = fortune.number;
    std::string bytes, cards, texts, deflated;
    // Packing and deflating come before the transaction, so running out of memory here needs no
    // rollback and the write lock is not held meanwhile.
    try {
        bytes = LayoutFileBytes(fortune);
        cards = PackedCards(fortune);
        texts = SearchTexts(fortune);
        deflated = Deflate(bytes);
    } catch (const std::bad_alloc&) {
        return Fail(doing, Fault{SQLITE_NOMEM, {}, 0});
    }
    Fault fault;
    const bool ok = InTransaction(db_, fault, [&] {
        Statement update(db_,
                         "UPDATE fortunes SET querent = ?, name = ?, caption = ?, number = ?, "
                         "folded_name = ?, cards = ? WHERE id = ?");
        update.Bind(static_cast<int64_t>(entry.querent)).Bind(entry.name).Bind(entry.caption);
        if (entry.number)
            update.Bind(static_cast<int64_t>(*entry.number));
        else
            update.BindNull();
        update.Bind(FoldForSearch(entry.name)).BindBlob(cards).Bind(id);
        Statement layout(db_, "UPDATE layout_files SET size = ?, deflated = ? WHERE fortune = ?");
        layout.Bind(static_cast<int64_t>(bytes.size())).BindBlob(deflated).Bind(id);
        // A copy of the stored fortune with the new entry and cards, used to work out the tally to
        // add in the same way as the one to take off.
        StoredEntry now = old;
        now.kept.entry = entry;
        now.cards = cards;
        // The old words are taken out with the old entry and the texts of the old layout, exactly
        // as they went in, and only then are the new ones added under the same id. Words given
        // differently would leave the index out of step.
        return update.Run() && layout.Run() && StoreChecksum(db_, entry, cards, bytes) &&
               IndexWords(db_, old.kept.entry, TextsOf(old.kept.layout), true) &&
               IndexWords(db_, entry, texts, false) && Tally(db_, old.Tally(), -1) &&
               Tally(db_, now.Tally(), 1);
    });
    return ok || Fail(doing, fault);
}

// The note is part of both the checksum and the word index, so both are renewed. The tallies are
// left alone, as they do not depend on notes.
bool Journal::SetNote(int64_t id, std::string_view note) {
    const std::string doing = "Заметка не записана в дневник";
    if (!CanWrite())
        return false;
    StoredEntry old;
    if (!ReadForChange(id, doing, old))
        return false;
    Entry entry = old.kept.entry;
    entry.note = std::string(note);
    // The readings do not change with the note, so the same texts serve for taking the old words
    // out and for putting the new ones in.
    const std::string texts = TextsOf(old.kept.layout);
    Fault fault;
    const bool ok = InTransaction(db_, fault, [&] {
        Statement update(db_, "UPDATE fortunes SET note = ? WHERE id = ?");
        update.Bind(entry.note).Bind(id);
        return update.Run() && StoreChecksum(db_, entry, old.cards, old.kept.layout) &&
               IndexWords(db_, old.kept.entry, texts, true) && IndexWords(db_, entry, texts, false);
    });
    return ok || Fail(doing, fault);
}

// Marks are not searched for, so the index stays as it is, but the statistics count the cards of
// fortunes that came true. The old tally is taken off and the new one added for any change of
// mark, also when the two are the same.
bool Journal::SetMark(int64_t id, Mark mark) {
    const std::string doing = "Отметка не записана в дневник";
    if (!CanWrite())
        return false;
    StoredEntry old;
    if (!ReadForChange(id, doing, old))
        return false;
    StoredEntry now = old;
    now.kept.entry.mark = mark;
    Fault fault;
    const bool ok = InTransaction(db_, fault, [&] {
        Statement update(db_, "UPDATE fortunes SET mark = ? WHERE id = ?");
        update.Bind(static_cast<int64_t>(mark)).Bind(id);
        return update.Run() && StoreChecksum(db_, now.kept.entry, now.cards, now.kept.layout) &&
               Tally(db_, old.Tally(), -1) && Tally(db_, now.Tally(), 1);
    });
    return ok || Fail(doing, fault);
}

// All in one transaction: a failure on one id brings back the ones before it. An id that is not
// there is passed over, so with {7, 7} the second 7 finds nothing and does no harm.
bool Journal::Remove(const std::vector<int64_t>& ids) {
    if (!CanWrite())
        return false;
    Fault fault;
    const bool ok = InTransaction(db_, fault, [&] {
        // Set when a damaged fortune is deleted. The recount goes over the whole journal, so it is
        // done once at the end however many were damaged.
        bool recount = false;
        for (int64_t id : ids) {
            StoredEntry old;
            const Lookup found = ReadStored(db_, id, old);
            if (found == Lookup::Failed)
                return false;
            if (found == Lookup::Missing)
                continue;
            Statement entry(db_, "DELETE FROM fortunes WHERE id = ?");
            entry.Bind(id);
            Statement layout(db_, "DELETE FROM layout_files WHERE fortune = ?");
            layout.Bind(id);
            if (!entry.Run() || !layout.Run())
                return false;
            // A damaged entry goes too: the user is deleting it. What it would
            // take out of the index and the counts is not what was put in, so
            // its words stay behind (pointing at an id never given again) and
            // the counts are made anew.
            if (!old.Sound()) {
                recount = true;
                continue;
            }
            if (!IndexWords(db_, old.kept.entry, TextsOf(old.kept.layout), true) ||
                !Tally(db_, old.Tally(), -1))
                return false;
        }
        // Runs inside the same transaction, after the last deletion, so the new counts cover just
        // the fortunes that remain.
        return !recount || RecountTallies(db_);
    });
    return ok || Fail("Расклады не удалены из дневника", fault);
}

bool Journal::Clear() {
    if (!CanWrite())
        return false;
    Fault fault;
    // The index is emptied with the FTS5 command delete-all, without giving it the words of each
    // fortune as Remove has to.
    const bool ok = InTransaction(db_, fault, [&] {
        return Exec(db_, "DELETE FROM fortunes") && Exec(db_, "DELETE FROM layout_files") &&
               Exec(db_, "INSERT INTO search(search) VALUES('delete-all')") &&
               Exec(db_, "DELETE FROM tallies");
    });
    if (!ok)
        return Fail("Дневник не очищен", fault);
    // The file shrinks to what is left; a failure here loses nothing.
    Exec(db_, "VACUUM");
    // After VACUUM the rewritten pages stand in the log; this moves them into the file and cuts
    // the log to nothing. Both run after the commit, as VACUUM is not allowed inside a
    // transaction.
    Exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)");
    return true;
}

// `kept` is written only when the result is Found. Missing leaves problem_ as it was, while Failed
// on an open journal and Damaged put a sentence there.
Lookup Journal::Read(int64_t id, Kept& kept) {
    if (!CanRead())
        return Lookup::Failed;
    StoredEntry stored;
    const Lookup found = ReadStored(db_, id, stored);
    if (found == Lookup::Failed) {
        Fail("Не удалось прочитать дневник");
        return Lookup::Failed;
    }
    if (found == Lookup::Missing)
        return Lookup::Missing;
    if (!stored.Sound()) {
        RefuseDamagedEntry(id);
        return Lookup::Damaged;
    }
    kept = std::move(stored.kept);
    return Lookup::Found;
}

// Nothing comes back for a missing, a damaged and an unreadable fortune alike; a caller that has
// to tell them apart uses Read.
std::optional<Entry> Journal::Get(int64_t id) {
    Kept kept;
    if (Read(id, kept) != Lookup::Found)
        return std::nullopt;
    return std::move(kept.entry);
}

std::optional<std::string> Journal::LayoutBytes(int64_t id) {
    Kept kept;
    if (Read(id, kept) != Lookup::Found)
        return std::nullopt;
    return std::move(kept.layout);
}

// Continues after the last row seen instead of counting rows to skip, so a late page costs no more
// than the first. `after` must come from a page with the same filter, column and direction.
Page Journal::ListPage(const Filter& filter, SortColumn sort, bool ascending,
                       const std::optional<PageKey>& after, int64_t limit) {
    Page page;
    if (!CanRead())
        return page;
    std::vector<Value> values;
    const std::string key = SortExpression(sort);
    std::string where = WhereClause(filter, values);
    // Compares column and id as a pair, so rows with equal values are neither repeated nor lost.
    // Ascending after (1000, 7), the rows (1000, 8) and (1001, 3) follow, while (1000, 7) does
    // not.
    if (after) {
        where += " AND (" + key + ", f.id) " + (ascending ? ">" : "<") + " (?, ?)";
        if (const auto* number = std::get_if<int64_t>(&after->value))
            values.emplace_back(*number);
        else
            values.emplace_back(std::get<std::string>(after->value));
        values.emplace_back(after->id);
    }
    const char* direction = ascending ? " ASC" : " DESC";
    // The sort value is selected once more as column 10, after the nine columns of an entry and
    // the shortened note. The key of a page needs the whole note: its first 80 characters would
    // not mark the right place.
    Statement rows(db_, std::string("SELECT ") + kEntryColumns + "substr(f.note, 1, " +
                            std::to_string(kNoteSummaryCharacters) + "), " + key +
                            " FROM fortunes f" + where + " ORDER BY " + key + direction + ", f.id" +
                            direction + " LIMIT ?");
    // The order is that of the placeholders: first the filter's values, then the two of the page
    // key, then the limit.
    for (const Value& value : values)
        rows.BindValue(value);
    rows.Bind(limit);
    std::optional<PageKey> last;
    while (rows.Step()) {
        page.entries.push_back(ReadEntry(rows));
        PageKey next;
        next.id = page.entries.back().id;
        // The value keeps its type, because SQLite sorts every number before every text, and a
        // number bound as text would miss its place.
        if (rows.IsText(10))
            next.value = rows.Text(10);
        else
            next.value = rows.Int(10);
        last = std::move(next);
    }
    if (!rows.Ok()) {
        Fail("Не удалось прочитать дневник");
        return {};
    }
    // A full page is taken to have a successor. If the journal ends just there, the next page
    // comes back empty and without a key: with a limit of 50 and 50 rows, the second page has
    // none.
    if (static_cast<int64_t>(page.entries.size()) == limit)
        page.next = std::move(last);
    return page;
}

// Skips by count, so the start of a page shifts when fortunes are added or removed in between, and
// a large offset reads through all it skips. After a fault the rows read so far are returned, with
// the reason in problem_.
std::vector<Entry> Journal::List(const Filter& filter, SortColumn sort, bool ascending,
                                 int64_t offset, int64_t limit) {
    std::vector<Entry> entries;
    if (!CanRead())
        return entries;
    std::vector<Value> values;
    const std::string key = SortExpression(sort);
    const char* direction = ascending ? " ASC" : " DESC";
    // WhereClause fills `values` while the text is put together, so they can be bound only after
    // this statement.
    Statement rows(db_, std::string("SELECT ") + kEntryColumns + "substr(f.note, 1, " +
                            std::to_string(kNoteSummaryCharacters) + ") FROM fortunes f" +
                            WhereClause(filter, values) + " ORDER BY " + key + direction +
                            ", f.id" + direction + " LIMIT ? OFFSET ?");
    for (const Value& value : values)
        rows.BindValue(value);
    rows.Bind(limit).Bind(offset);
    while (rows.Step())
        entries.push_back(ReadEntry(rows));
    if (!rows.Ok())
        Fail("Не удалось прочитать дневник");
    return entries;
}

int64_t Journal::Count(const Filter& filter) {
    if (!CanRead())
        return 0;
    std::vector<Value> values;
    Statement count(db_, "SELECT count(*) FROM fortunes f" + WhereClause(filter, values));
    for (const Value& value : values)
        count.BindValue(value);
    // count(*) gives one row even for an empty journal, so no row at all means a fault. The 0
    // returned then looks like an empty journal, and only problem_ tells them apart.
    if (count.Step())
        return count.Int(0);
    Fail("Не удалось прочитать дневник");
    return 0;
}

Statistics Journal::Collect(const Filter& filter) {
    if (!CanRead())
        return {};
    std::optional<Statistics> statistics;
    // The tallies are kept by name, kind and whether the fortune came true, so they can answer for
    // those filters without reading any fortune. The querent's card and searched words are not in
    // them, and the entries themselves have to be read.
    if (!filter.querent && filter.search.empty()) {
        statistics = StatisticsFromTallies(db_, filter);
    } else {
        std::vector<Value> values;
        const std::string where = WhereClause(filter, values);
        statistics = StatisticsFromEntries(db_, " f" + where, values);
    }
    if (!statistics) {
        Fail("Не удалось прочитать статистику дневника");
        return {};
    }
    return std::move(*statistics);
}

// Returns the first row only: "ok", or the first fault of possibly several. Empty means that no
// journal is open; CheckJournal gives the full account.
std::string Journal::IntegrityCheck() {
    if (!CanRead())
        return {};
    Statement check(db_, "PRAGMA integrity_check");
    return check.Step() ? check.Text(0) : std::string(sqlite3_errmsg(db_));
}

// Works on a journal object of its own, closed on return, so it needs no journal already open.
// `problem` may be null. It can hold a message although the statistics are filled in, as for a
// journal of a newer version, which is still read.
Statistics CollectStatistics(const fs::path& path, const Filter& filter, std::string* problem) {
    Journal journal;
    Statistics statistics;
    if (journal.OpenReadOnly(path))
        statistics = journal.Collect(filter);
    if (problem != nullptr)
        *problem = journal.Problem();
    return statistics;
}

}  // namespace journal
