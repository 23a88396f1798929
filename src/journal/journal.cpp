/*
 * Keeps told fortunes in an SQLite database, together with notes, marks and searchable texts. Open
 * must come first: it judges the file, opens it and lets Migrate bring it to the current schema;
 * CanRead and CanWrite then guard the other methods. Changes run through InTransaction, so the
 * tables fortunes, layouts, cards and search, linked by the fortune's id, move together. Faults
 * are caught in lastFault or read from the connection, and Fail turns them into the message in
 * problem_. List, Count and Collect build their conditions with WhereClause, so the same filter
 * selects the same fortunes.
 */
#include "journal/journal.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <system_error>
#include <utility>
#include <variant>

#include "core/cp1251.h"
#include "core/random.h"
#include "data/dictionaries.h"
#include "files/layout_file.h"

namespace fs = std::filesystem;

namespace journal {

// A fault kept across the rollback that would replace it.
struct Fault {
    int code = 0;
    std::string message;
    int systemError = 0;  // errno behind an I/O fault
};

namespace {

// The length is given because the signature's sixteenth byte is a zero, at which a plain C string
// would end.
constexpr std::string_view kSqliteSignature{"SQLite format 3\0", 16};
// Another program writing (the command-line tool beside the desktop program)
// is waited for this long before a change is given up.
constexpr int kBusyTimeoutMs = 10000;
// How much of a note a listing carries: enough for its first words.
constexpr int kNoteSummaryCharacters = 80;

// Each step brings a file of the version before it to its own version. A fresh
// file goes through all of them, so every step is run by every test.
constexpr const char* kVersion1 = R"sql(
CREATE TABLE fortunes(
    id INTEGER PRIMARY KEY,
    told_at INTEGER NOT NULL,
    querent INTEGER NOT NULL,
    name TEXT NOT NULL,
    caption TEXT NOT NULL,
    number INTEGER,
    fingerprint TEXT NOT NULL,
    layout BLOB NOT NULL,
    note TEXT NOT NULL DEFAULT '');
CREATE INDEX fortunes_by_time ON fortunes(told_at);
)sql";

// Version 2: marks, the cards of each fortune for the statistics, the
// full-text index over names, notes and readings, and the layout bytes in a
// table of their own, so that listing and searching never read through them.
constexpr const char* kVersion2 = R"sql(
ALTER TABLE fortunes ADD COLUMN mark INTEGER NOT NULL DEFAULT 0;
CREATE INDEX fortunes_by_querent ON fortunes(querent, told_at);
CREATE TABLE cards(
    fortune INTEGER NOT NULL,
    time INTEGER NOT NULL,
    position INTEGER NOT NULL,
    card INTEGER NOT NULL);
CREATE INDEX cards_by_fortune ON cards(fortune);
CREATE VIRTUAL TABLE search USING fts5(name, note, texts,
    tokenize = 'unicode61 remove_diacritics 2');
CREATE TABLE layouts(
    fortune INTEGER PRIMARY KEY,
    bytes BLOB NOT NULL);
)sql";

// The end of version 2, once the cards and texts have been read from the layouts.
constexpr const char* kVersion2Layouts = R"sql(
INSERT INTO layouts(fortune, bytes) SELECT id, layout FROM fortunes;
ALTER TABLE fortunes DROP COLUMN layout;
)sql";

using Value = std::variant<int64_t, std::string, std::nullptr_t>;

// The last statement that failed in this thread, read before anything (a
// finalize, a rollback) replaces the connection's error.
thread_local Fault lastFault;

// Copies the connection's error at once, since the next call on it may replace it. The passed code
// stands in when the connection itself reports no error.
void Remember(sqlite3* db, int code) {
    lastFault.code = sqlite3_extended_errcode(db);
    if ((lastFault.code & 0xFF) == SQLITE_OK)
        lastFault.code = code;
    lastFault.message = sqlite3_errmsg(db);
    lastFault.systemError = sqlite3_system_errno(db);
}

// One prepared statement, finalized when it goes.
class Statement {
  public:
    Statement(sqlite3* db, const std::string& sql) : db_(db) {
        code_ = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr);
        if (code_ != SQLITE_OK)
            Remember(db_, code_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }

    // A row and the end both count as success, so after a loop over Step this tells a complete
    // result from one cut short.
    bool Ok() const {
        return stmt_ != nullptr &&
               (code_ == SQLITE_OK || code_ == SQLITE_ROW || code_ == SQLITE_DONE);
    }
    // Binds go to the parameters in the order of the calls, so a chain must follow the question
    // marks of its SQL. After one bind fails the rest are skipped and the statement does not run.
    Statement& Bind(int64_t value) {
        if (Ok())
            code_ = sqlite3_bind_int64(stmt_, ++index_, value);
        return *this;
    }
    Statement& Bind(std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so a temporary such as the result of
        // Utf8 may be gone before Step.
        if (Ok())
            code_ = sqlite3_bind_text64(stmt_, ++index_, text.data(), text.size(), SQLITE_TRANSIENT,
                                        SQLITE_UTF8);
        return *this;
    }
    Statement& BindBlob(std::string_view bytes) {
        if (Ok())
            code_ =
                sqlite3_bind_blob64(stmt_, ++index_, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& BindNull() {
        if (Ok())
            code_ = sqlite3_bind_null(stmt_, ++index_);
        return *this;
    }
    Statement& Bind(const std::string& text) { return Bind(std::string_view(text)); }
    Statement& Bind(const char* text) { return Bind(std::string_view(text)); }
    Statement& BindValue(const Value& value) {
        if (const auto* number = std::get_if<int64_t>(&value))
            return Bind(*number);
        if (const auto* text = std::get_if<std::string>(&value))
            return Bind(std::string_view(*text));
        return BindNull();
    }
    // True for a row; false at the end or on a fault (Ok() tells which).
    bool Step() {
        if (!Ok())
            return false;
        code_ = sqlite3_step(stmt_);
        if (code_ != SQLITE_ROW && code_ != SQLITE_DONE)
            Remember(db_, code_);
        return code_ == SQLITE_ROW;
    }
    // Runs a statement that returns no rows.
    bool Run() {
        Step();
        return code_ == SQLITE_DONE;
    }
    int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    std::string Text(int column) const {
        // Also used for blobs: the size comes from SQLite, so zero bytes inside the value are
        // kept. A NULL or empty value becomes an empty string.
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
        const int size = sqlite3_column_bytes(stmt_, column);
        return data != nullptr ? std::string(data, static_cast<std::size_t>(size)) : std::string();
    }

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    int code_ = SQLITE_OK;
    int index_ = 0;
};

std::string Utf8(std::string_view cp1251Text) {
    return cp1251::ToUtf8(cp1251Text);
}

// The readings of all three times, for the search index.
std::string ReadingTexts(const Fortune& fortune) {
    std::string texts;
    for (Time time : kTimes) {
        const Layout& layout = fortune.LayoutFor(time);
        for (const PositionInfo& info : kPositions) {
            texts += Utf8(layout.interpret.text[static_cast<std::size_t>(info.position)]);
            // The line break keeps the last word of one reading and the first of the next from
            // being indexed as one word.
            texts += '\n';
        }
    }
    return texts;
}

// Whether the file begins as an SQLite database does. An empty file is taken
// as a new journal; anything else is somebody else's and is not touched.
enum class Kind { Missing, Empty, Sqlite, Foreign, Unreadable };
// Reads the head without SQLite. A FIFO does not block the open, and a folder, which opens for
// reading, is told apart by fstat and comes out as Foreign.
Kind FileKind(const fs::path& path, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return Kind::Missing;
        reason = std::strerror(errno);
        return Kind::Unreadable;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        reason = "это не обычный файл";
        return Kind::Foreign;
    }
    char head[16];
    const ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    if (got == 0)
        return Kind::Empty;
    if (got == static_cast<ssize_t>(sizeof head) &&
        std::string_view(head, sizeof head) == kSqliteSignature)
        return Kind::Sqlite;
    return Kind::Foreign;
}

}  // namespace

Journal::~Journal() {
    Close();
}

void Journal::Close() {
    // sqlite3_close_v2 also works while statements are alive, as when Fail closes a damaged
    // journal under a Statement still in scope; the connection goes once the last of them is
    // finalized.
    if (db_ != nullptr)
        sqlite3_close_v2(db_);
    db_ = nullptr;
    state_ = State::Closed;
}

bool Journal::Exec(const char* sql) {
    const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        Remember(db_, code);
    return code == SQLITE_OK;
}

// Takes the connection's present error, so it must come right after the failed call, before a
// rollback or another statement. Without a connection the fault counts as one of opening.
bool Journal::Fail(const char* doing) {
    Fault fault;
    fault.code = db_ != nullptr ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN;
    fault.message = db_ != nullptr ? sqlite3_errmsg(db_) : "нет доступа";
    fault.systemError = db_ != nullptr ? sqlite3_system_errno(db_) : 0;
    return Fail(doing, fault);
}

// Puts the fault into problem_ for the user, with doing as its opening words. The result is false
// in every case, so a caller can write ok || Fail(...) as its return value.
bool Journal::Fail(const char* doing, const Fault& fault) {
    const int code = fault.code;
    const std::string& reason = fault.message;
    // Extended codes carry their detail above the low byte: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xFF gives 10, SQLITE_IOERR.
    const int primary = code & 0xFF;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
        // A damaged file is left exactly as it is: nothing more is written to it.
        problem_ = "Файл дневника " + path_.string() + " повреждён (" + reason +
                   "). Он оставлен как есть, дневник не ведётся.";
        // Close sets the state to Closed, so Damaged is set after it.
        Close();
        state_ = State::Damaged;
        return false;
    }
    std::string what;
    // A file-size limit fails writes as a full disk does.
    const bool full =
        primary == SQLITE_FULL ||
        (primary == SQLITE_IOERR && (fault.systemError == ENOSPC || fault.systemError == EFBIG ||
                                     fault.systemError == EDQUOT));
    switch (full ? SQLITE_FULL : primary) {
        case SQLITE_FULL:
            what = "диск заполнен";
            break;
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            what = "нет права на запись";
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            what = "файл занят другой программой";
            break;
        default:
            what = reason;
            break;
    }
    problem_ = std::string(doing) + ": " + what + " (" + path_.string() + ").";
    return false;
}

// The result tells whether the journal can be used, not whether problem_ is empty: a journal of a
// newer schema opens for reading, returns true and still leaves a notice there.
bool Journal::Open(const fs::path& path) {
    Close();
    path_ = path;
    problem_.clear();

    std::error_code error;
    if (path.has_parent_path() && !fs::exists(path.parent_path(), error)) {
        fs::create_directories(path.parent_path(), error);
        if (error) {
            problem_ = "Не удалось создать папку дневника " + path.parent_path().string() + ": " +
                       error.message() + ".";
            state_ = State::CannotOpen;
            return false;
        }
    }

    std::string reason;
    const Kind kind = FileKind(path, reason);
    if (kind == Kind::Foreign) {
        problem_ = "Файл дневника " + path.string() +
                   " не является базой данных SQLite. Он оставлен как есть, дневник не ведётся.";
        state_ = State::NotDatabase;
        return false;
    }
    if (kind == Kind::Unreadable) {
        problem_ = "Не удалось открыть файл дневника " + path.string() + ": " + reason + ".";
        state_ = State::CannotOpen;
        return false;
    }
    if (kind == Kind::Missing) {
        // Made here rather than by SQLite, so that it is the user's alone from
        // the start; SQLite gives its side files the same mode.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        // EEXIST means another program made the file since FileKind looked, and that file is then
        // opened like one found there.
        if (fd < 0 && errno != EEXIST) {
            problem_ = "Не удалось создать файл дневника " + path.string() + ": " +
                       std::strerror(errno) + ".";
            state_ = State::CannotOpen;
            return false;
        }
        if (fd >= 0)
            ::close(fd);
    }

    // Without SQLITE_OPEN_CREATE, as the file exists by now. SQLITE_OPEN_NOMUTEX leaves out
    // SQLite's own lock on the connection, so two threads must not use one Journal at the same
    // time.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // A failed open can still hand back a connection; it is released before db_ takes the
        // read-only one.
        sqlite3_close_v2(db_);
        db_ = nullptr;
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            Fail("Не удалось открыть дневник");
            Close();
            state_ = State::CannotOpen;
            return false;
        }
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    state_ = (flags & SQLITE_OPEN_READONLY) != 0 ? State::ReadOnly : State::ReadWrite;

    int64_t version = 0;
    {
        // SQLite puts off reading the file until the first query, so damage can show up here
        // although the open succeeded. A new, empty file gives version 0.
        Statement read(db_, "PRAGMA user_version");
        if (!read.Step()) {
            Fail("Не удалось прочитать дневник");
            if (state_ != State::Damaged) {
                Close();
                state_ = State::CannotOpen;
            }
            return false;
        }
        version = read.Int(0);
    }
    if (version > kSchemaVersion) {
        // A later program's journal: read what this one understands, write nothing.
        Close();
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            Fail("Не удалось открыть дневник");
            Close();
            state_ = State::CannotOpen;
            return false;
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        state_ = State::ReadOnly;
        problem_ = "Дневник " + path.string() +
                   " записан более новой версией программы: он открыт только для чтения.";
        return true;
    }
    if (state_ == State::ReadOnly) {
        problem_ = "Дневник " + path.string() + " открыт только для чтения: нет права на запись.";
        // An older file cannot be migrated without writing, so only one already at kSchemaVersion
        // will do.
        return version == kSchemaVersion;
    }
    // WAL lets the program read while the command-line tool writes; a commit
    // is synced so that a crash right after it keeps the fortune.
    {
        Statement wal(db_, "PRAGMA journal_mode=WAL");
        if (!wal.Step()) {
            Fail("Не удалось открыть дневник");
            // Remembered because Close resets the state that Fail may have set.
            const bool damaged = state_ == State::Damaged;
            Close();
            state_ = damaged ? State::Damaged : State::CannotOpen;
            return false;
        }
    }
    Exec("PRAGMA synchronous=FULL");
    return Migrate();
}

// Runs the missing steps and sets the new version number in one transaction, so an interrupted
// migration leaves the file at its former version. BEGIN IMMEDIATE takes the write lock at once; a
// second program waits, then finds the version raised and has nothing left to do.
bool Journal::Migrate() {
    if (!Exec("BEGIN IMMEDIATE"))
        return Fail("Не удалось открыть дневник");
    // The order matters: Fail reads the error before ROLLBACK replaces it, and the state is noted
    // before Close resets it. After damage db_ is already null and no ROLLBACK is sent.
    auto fail = [&] {
        Fail("Не удалось обновить дневник");
        if (db_ != nullptr)
            Exec("ROLLBACK");
        const bool damaged = state_ == State::Damaged;
        Close();
        state_ = damaged ? State::Damaged : State::CannotOpen;
        return false;
    };
    int64_t version = 0;
    {
        // Read again inside the transaction: another program may have just done it.
        Statement read(db_, "PRAGMA user_version");
        if (!read.Step())
            return fail();
        version = read.Int(0);
    }
    // A new file at version 0 takes this step and the next; a file at version 1 takes only the
    // next.
    if (version < 1 && !Exec(kVersion1))
        return fail();
    if (version < 2) {
        if (!Exec(kVersion2))
            return fail();
        // The cards and texts of fortunes kept before, read from their layout bytes.
        Statement rows(db_, "SELECT id, layout, name, note FROM fortunes");
        while (rows.Step()) {
            const int64_t id = rows.Int(0);
            Random random(0);
            Fortune fortune = Fortune::Prepared(random);
            std::string texts;
            // A layout that cannot be read does not stop the migration: its fortune gets no cards
            // and no texts, but is still indexed by name and note.
            if (ReadLayoutBytes(rows.Text(1), fortune) == OpenResult::Ok) {
                texts = ReadingTexts(fortune);
                // The time is stored as its index in kTimes, the same number InsertCardsAndText
                // writes and Collect reads back.
                for (std::size_t t = 0; t < kTimes.size(); ++t)
                    for (const PositionInfo& info : kPositions)
                        for (const Card& card :
                             fortune.LayoutFor(kTimes[t]).Grid(info.position).cards)
                            if (IsPlayingCard(card.number)) {
                                Statement insert(db_,
                                                 "INSERT INTO cards(fortune, time, position, card) "
                                                 "VALUES(?, ?, ?, ?)");
                                insert.Bind(id)
                                    .Bind(static_cast<int64_t>(t))
                                    .Bind(static_cast<int64_t>(info.position))
                                    .Bind(static_cast<int64_t>(card.number));
                                if (!insert.Run())
                                    return fail();
                            }
            }
            // The rowid is the fortune's id, which lets WhereClause match search results to
            // fortunes.
            Statement index(db_, "INSERT INTO search(rowid, name, note, texts) VALUES(?, ?, ?, ?)");
            index.Bind(id).Bind(rows.Text(2)).Bind(rows.Text(3)).Bind(texts);
            if (!index.Run())
                return fail();
        }
        // Step also returns false on a fault; going on then would leave the remaining fortunes
        // without cards and texts.
        if (!rows.Ok())
            return fail();
        // Comes last because the loop reads the layout column, which this copies to layouts and
        // then drops.
        if (!Exec(kVersion2Layouts))
            return fail();
    }
    if (version < kSchemaVersion &&
        !Exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str()))
        return fail();
    if (!Exec("COMMIT"))
        return fail();
    return true;
}

namespace {

// Runs `body` in one transaction: all of it is kept, or none.
template <typename Body>
bool InTransaction(sqlite3* db, Fault& fault, Body body) {
    // Cleared so that a fault left by earlier work is not taken for one of this transaction.
    lastFault = Fault{};
    auto exec = [db](const char* sql) {
        const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK)
            Remember(db, code);
        return code == SQLITE_OK;
    };
    if (exec("BEGIN IMMEDIATE") && body() && exec("COMMIT"))
        return true;
    // The statements of body are finalized by now and the connection's error may have changed, so
    // the fault comes from lastFault and is taken before the rollback.
    fault = lastFault;
    if (fault.code == SQLITE_OK) {  // a change that found no row
        fault.code = SQLITE_NOTFOUND;
        fault.message = "такой записи нет";
    }
    // Some faults, a full disk among them, can make SQLite roll back by itself; autocommit is then
    // on again and a second ROLLBACK would only fail.
    if (!sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// Runs inside the caller's transaction. It only adds cards, so for an existing fortune the caller
// must have deleted the old ones, as Update does; otherwise they would be counted twice.
bool InsertCardsAndText(sqlite3* db, int64_t id, const Fortune& fortune, bool newRow) {
    for (std::size_t t = 0; t < kTimes.size(); ++t)
        for (const PositionInfo& info : kPositions)
            for (const Card& card : fortune.LayoutFor(kTimes[t]).Grid(info.position).cards) {
                if (!IsPlayingCard(card.number))
                    continue;
                Statement insert(db,
                                 "INSERT INTO cards(fortune, time, position, card) "
                                 "VALUES(?, ?, ?, ?)");
                insert.Bind(id)
                    .Bind(static_cast<int64_t>(t))
                    .Bind(static_cast<int64_t>(info.position))
                    .Bind(static_cast<int64_t>(card.number));
                if (!insert.Run())
                    return false;
            }
    if (newRow) {
        Statement index(db, "INSERT INTO search(rowid, name, note, texts) VALUES(?, ?, '', ?)");
        index.Bind(id).Bind(Utf8(fortune.querentName)).Bind(ReadingTexts(fortune));
        return index.Run();
    }
    // The note column is left out, so an edited fortune keeps its searchable note.
    Statement index(db, "UPDATE search SET name = ?, texts = ? WHERE rowid = ?");
    index.Bind(Utf8(fortune.querentName)).Bind(ReadingTexts(fortune)).Bind(id);
    return index.Run();
}

}  // namespace

std::optional<int64_t> Journal::Add(const Fortune& fortune, uint64_t fingerprint, int64_t toldAt) {
    if (!CanWrite()) {
        // When the journal failed to open, problem_ already holds the cause, such as damage, and
        // is kept; the read-only notice is replaced, since it says nothing of this fortune.
        if (problem_.empty() || state_ == State::ReadOnly)
            problem_ =
                "Расклад не записан в дневник " + path_.string() + ": дневник закрыт для записи.";
        return std::nullopt;
    }
    // The bytes are made before the transaction, so running out of memory here leaves the file
    // untouched and no write lock is held meanwhile.
    std::string bytes;
    try {
        bytes = LayoutFileBytes(fortune);
    } catch (const std::bad_alloc&) {
        problem_ = "Расклад не записан в дневник: не хватает памяти.";
        return std::nullopt;
    }
    int64_t id = 0;
    Fault fault;
    const bool ok = InTransaction(db_, fault, [&] {
        Statement insert(db_,
                         "INSERT INTO fortunes(told_at, querent, name, caption, number, "
                         "fingerprint, note, mark) VALUES(?, ?, ?, ?, ?, ?, '', 0)");
        insert.Bind(toldAt)
            .Bind(static_cast<int64_t>(fortune.past.querent.number))
            .Bind(Utf8(fortune.querentName))
            .Bind(Utf8(fortune.caption));
        if (fortune.number)
            insert.Bind(static_cast<int64_t>(*fortune.number));
        else
            insert.BindNull();
        // A fingerprint of 0 is stored as empty text, because the column does not allow NULL.
        insert.Bind(fingerprint != 0 ? FingerprintText(fingerprint) : std::string());
        if (!insert.Run())
            return false;
        // Read before the inserts that follow, since those into cards get row ids of their own.
        id = sqlite3_last_insert_rowid(db_);
        Statement layout(db_, "INSERT INTO layouts(fortune, bytes) VALUES(?, ?)");
        layout.Bind(id).BindBlob(bytes);
        if (!layout.Run())
            return false;
        return InsertCardsAndText(db_, id, fortune, true);
    });
    if (!ok) {
        Fail("Расклад не записан в дневник", fault);
        return std::nullopt;
    }
    return id;
}

// Replaces what the fortune itself holds. The time told, the fingerprint, the note and the mark
// belong to the entry and stay as they were.
bool Journal::Update(int64_t id, const Fortune& fortune) {
    if (!CanWrite())
        return false;
    std::string bytes;
    try {
        bytes = LayoutFileBytes(fortune);
    } catch (const std::bad_alloc&) {
        problem_ = "Изменения расклада не записаны в дневник: не хватает памяти.";
        return false;
    }
    Fault fault;
    const bool ok = InTransaction(db_, fault, [&] {
        Statement update(db_,
                         "UPDATE fortunes SET querent = ?, name = ?, caption = ?, number = ? "
                         "WHERE id = ?");
        update.Bind(static_cast<int64_t>(fortune.past.querent.number))
            .Bind(Utf8(fortune.querentName))
            .Bind(Utf8(fortune.caption));
        if (fortune.number)
            update.Bind(static_cast<int64_t>(*fortune.number));
        else
            update.BindNull();
        update.Bind(id);
        // An UPDATE that matches no row is a success to SQLite; the count of changes shows an
        // unknown id. lastFault is then empty, and InTransaction reports that there is no such
        // entry. Writing the same values again still counts as a change.
        if (!update.Run() || sqlite3_changes(db_) == 0)
            return false;
        Statement layout(db_, "UPDATE layouts SET bytes = ? WHERE fortune = ?");
        layout.BindBlob(bytes).Bind(id);
        if (!layout.Run())
            return false;
        Statement forget(db_, "DELETE FROM cards WHERE fortune = ?");
        forget.Bind(id);
        return forget.Run() && InsertCardsAndText(db_, id, fortune, false);
    });
    return ok || Fail("Изменения расклада не записаны в дневник", fault);
}

// The note is kept twice, in fortunes for display and in search for the word index, and both must
// change together.
bool Journal::SetNote(int64_t id, std::string_view note) {
    if (!CanWrite())
        return false;
    Fault fault;
    const bool ok = InTransaction(db_, fault, [&] {
        Statement update(db_, "UPDATE fortunes SET note = ? WHERE id = ?");
        update.Bind(note).Bind(id);
        if (!update.Run() || sqlite3_changes(db_) == 0)
            return false;
        Statement index(db_, "UPDATE search SET note = ? WHERE rowid = ?");
        index.Bind(note).Bind(id);
        return index.Run();
    });
    return ok || Fail("Заметка не записана в дневник", fault);
}

bool Journal::SetMark(int64_t id, Mark mark) {
    if (!CanWrite())
        return false;
    Fault fault;
    const bool ok = InTransaction(db_, fault, [&] {
        // The mark is not part of the search index, so one table is enough.
        Statement update(db_, "UPDATE fortunes SET mark = ? WHERE id = ?");
        update.Bind(static_cast<int64_t>(mark)).Bind(id);
        return update.Run() && sqlite3_changes(db_) > 0;
    });
    return ok || Fail("Отметка не записана в дневник", fault);
}

// An id that is not in the journal deletes nothing and is no fault, unlike in SetNote and SetMark.
// An empty list succeeds too.
bool Journal::Remove(const std::vector<int64_t>& ids) {
    if (!CanWrite())
        return false;
    Fault fault;
    const bool ok = InTransaction(db_, fault, [&] {
        // The schema has no foreign keys, so each table is cleared by hand. SQLite may give the
        // highest freed id to a new fortune, and a row left in layouts would then clash with its
        // primary key.
        for (int64_t id : ids)
            for (const char* sql :
                 {"DELETE FROM fortunes WHERE id = ?", "DELETE FROM cards WHERE fortune = ?",
                  "DELETE FROM layouts WHERE fortune = ?", "DELETE FROM search WHERE rowid = ?"}) {
                Statement remove(db_, sql);
                remove.Bind(id);
                if (!remove.Run())
                    return false;
            }
        return true;
    });
    return ok || Fail("Расклады не удалены из дневника", fault);
}

bool Journal::Clear() {
    if (!CanWrite())
        return false;
    Fault fault;
    const bool ok = InTransaction(db_, fault, [&] {
        return Exec("DELETE FROM fortunes") && Exec("DELETE FROM cards") &&
               Exec("DELETE FROM layouts") && Exec("DELETE FROM search");
    });
    return ok || Fail("Дневник не очищен", fault);
}

namespace {

// ReadEntry reads these by number, so the two must change together. The trailing comma awaits the
// ninth column, the note: whole in Get, shortened in List.
constexpr const char* kEntryColumns =
    "id, told_at, querent, name, caption, number, fingerprint, mark, ";

Entry ReadEntry(const Statement& row) {
    Entry entry;
    entry.id = row.Int(0);
    entry.toldAt = row.Int(1);
    entry.querent = static_cast<int32_t>(row.Int(2));
    entry.name = row.Text(3);
    entry.caption = row.Text(4);
    if (!row.IsNull(5))
        entry.number = static_cast<uint32_t>(row.Int(5));
    entry.fingerprint = row.Text(6);
    entry.mark = MarkFromNumber(row.Int(7));
    entry.note = row.Text(8);
    return entry;
}

// The WHERE clause of a filter and the values it binds, in order.
std::string WhereClause(const Filter& filter, std::vector<Value>& values) {
    // The constant condition lets each filter be added with AND. A querent and a name give WHERE 1
    // AND querent = ? AND instr(name, ?) > 0, with two values in that order.
    std::string where = " WHERE 1";
    if (filter.querent) {
        where += " AND querent = ?";
        values.emplace_back(static_cast<int64_t>(*filter.querent));
    }
    // instr looks for the exact text, so letter case counts, and % or _ are no wildcards.
    if (!filter.name.empty()) {
        where += " AND instr(name, ?) > 0";
        values.emplace_back(filter.name);
    }
    if (!filter.search.empty()) {
        // The words through the index; the text as typed, punctuation and all,
        // also found where it stands in a name or a note.
        const std::string expression = SearchExpression(filter.search);
        where += " AND (instr(name, ?) > 0 OR instr(note, ?) > 0";
        // Pushed twice, once for the name and once for the note, to match the two question marks.
        values.emplace_back(filter.search);
        values.emplace_back(filter.search);
        if (!expression.empty()) {
            where += " OR id IN (SELECT rowid FROM search WHERE search MATCH ?)";
            values.emplace_back(expression);
        }
        where += ")";
    }
    return where;
}

}  // namespace

std::optional<Entry> Journal::Get(int64_t id) {
    if (!CanRead())
        return std::nullopt;
    Statement row(db_, std::string("SELECT ") + kEntryColumns + "note FROM fortunes WHERE id = ?");
    row.Bind(id);
    if (row.Step())
        return ReadEntry(row);
    // No row and a fault both give nothing; only a fault changes problem_.
    if (!row.Ok())
        Fail("Не удалось прочитать дневник");
    return std::nullopt;
}

std::optional<std::string> Journal::LayoutBytes(int64_t id) {
    if (!CanRead())
        return std::nullopt;
    Statement row(db_, "SELECT bytes FROM layouts WHERE fortune = ?");
    row.Bind(id);
    if (row.Step())
        return row.Text(0);
    if (!row.Ok())
        Fail("Не удалось прочитать дневник");
    return std::nullopt;
}

// Returns one page. Rows read before a fault are still returned, with the fault in problem_.
std::vector<Entry> Journal::List(const Filter& filter, SortColumn sort, bool ascending,
                                 int64_t offset, int64_t limit) {
    std::vector<Entry> entries;
    if (!CanRead())
        return entries;
    std::vector<Value> values;
    // Column names cannot be bound as parameters, so they come from this fixed list and no outside
    // text enters the SQL.
    const char* column = "told_at";
    switch (sort) {
        case SortColumn::ToldAt:
            break;
        case SortColumn::Querent:
            column = "querent";
            break;
        case SortColumn::Name:
            column = "name";
            break;
        case SortColumn::Number:
            column = "number";
            break;
        case SortColumn::Mark:
            column = "mark";
            break;
        case SortColumn::Note:
            column = "note";
            break;
    }
    const char* direction = ascending ? " ASC" : " DESC";
    // The id as second key gives equal values a fixed order. Without it, fortunes with the same
    // name could change places between calls, and one page might repeat a row another had shown.
    // WhereClause fills values here, before they are bound below.
    const std::string sql = std::string("SELECT ") + kEntryColumns + "substr(note, 1, " +
                            std::to_string(kNoteSummaryCharacters) + ") FROM fortunes" +
                            WhereClause(filter, values) + " ORDER BY " + column + direction +
                            ", id" + direction + " LIMIT ? OFFSET ?";
    Statement rows(db_, sql);
    for (const Value& value : values)
        rows.BindValue(value);
    // LIMIT comes before OFFSET in the text, so limit is bound first. SQLite takes a negative
    // limit as no limit.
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
    Statement count(db_, "SELECT count(*) FROM fortunes" + WhereClause(filter, values));
    for (const Value& value : values)
        count.BindValue(value);
    // count(*) gives a row even for an empty journal, so no row means a fault.
    if (count.Step())
        return count.Int(0);
    Fail("Не удалось прочитать дневник");
    return 0;
}

Statistics Journal::Collect(const Filter& filter) {
    Statistics statistics;
    if (!CanRead())
        return statistics;
    std::vector<Value> values;
    // A subquery shared by both statements below; each has to bind the same values again.
    const std::string chosen = "SELECT id FROM fortunes" + WhereClause(filter, values);
    statistics.fortunes = Count(filter);
    {
        Statement rows(db_, "SELECT time, position, card, count(*) FROM cards WHERE fortune IN (" +
                                chosen + ") GROUP BY time, position, card");
        for (const Value& value : values)
            rows.BindValue(value);
        while (rows.Step()) {
            const int64_t time = rows.Int(0), position = rows.Int(1), card = rows.Int(2);
            // The numbers become array indexes, so a row outside the 3 times, the 5 positions or
            // the playing cards is passed over.
            if (time < 0 || time > 2 || position < 0 || position > 4 ||
                !IsPlayingCard(static_cast<int32_t>(card)))
                continue;
            const int64_t count = rows.Int(3);
            // A row with count 4 adds 4 to the cell of its time, position and card, 4 to the
            // card's total and 4 to its suit.
            statistics.At(static_cast<int>(time), static_cast<int>(position),
                          static_cast<int>(card)) += count;
            statistics.cards[static_cast<std::size_t>(card)] += count;
            statistics.suits[static_cast<std::size_t>(CardSuit(static_cast<int32_t>(card)))] +=
                count;
        }
    }
    {
        // chosen ends in a WHERE clause that is never absent, so another AND can follow; a
        // search's OR stands in brackets and does not break it. Only fortunes with mark 1 are
        // counted, the most frequent card first and the lower number first among equals.
        Statement rows(db_, "SELECT card, count(*) AS n FROM cards WHERE fortune IN (" + chosen +
                                " AND mark = 1) GROUP BY card ORDER BY n DESC, card");
        for (const Value& value : values)
            rows.BindValue(value);
        while (rows.Step())
            statistics.cameTrue.push_back({static_cast<int32_t>(rows.Int(0)), rows.Int(1)});
    }
    return statistics;
}

bool Journal::Backup(const fs::path& target) {
    if (!CanRead()) {
        problem_ = "Дневник не открыт: копия не сделана.";
        return false;
    }
    // The copy is made beside the target and put in its place only when whole.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // In the target's folder, so that the rename stays within one file system and replaces an
    // existing target in one step.
    std::string temporary = (folder / (".journal-backup-XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        problem_ = "Не удалось записать копию дневника " + target.string() + ": " +
                   std::strerror(errno) + ".";
        return false;
    }
    ::close(fd);
    sqlite3* copy = nullptr;
    bool ok =
        sqlite3_open_v2(temporary.c_str(), &copy, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    std::string reason;
    if (ok) {
        // Errors of a backup are kept in copy, the destination, which is why the reason is read
        // from there.
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main");
        ok = backup != nullptr;
        if (ok) {
            int code;
            // Copies 256 pages at a time: 1000 pages take four steps. Between steps the journal is
            // free for writers, and a busy or locked database is tried again after 50 ms.
            while ((code = sqlite3_backup_step(backup, 256)) == SQLITE_OK || code == SQLITE_BUSY ||
                   code == SQLITE_LOCKED)
                sqlite3_sleep(code == SQLITE_OK ? 0 : 50);
            ok = code == SQLITE_DONE;
            sqlite3_backup_finish(backup);
        }
        if (!ok)
            reason = sqlite3_errmsg(copy);
        // The copy stands alone: no side files need to travel with it.
        ok = ok && sqlite3_exec(copy, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) ==
                       SQLITE_OK;
    }
    // The copy has to be closed before it gets its final name; a failed close counts as a failed
    // copy.
    if (copy != nullptr && sqlite3_close(copy) != SQLITE_OK)
        ok = false;
    std::error_code error;
    if (ok) {
        fs::rename(temporary, target, error);
        ok = !error;
        reason = error.message();
    }
    if (!ok) {
        fs::remove(temporary, error);
        problem_ = "Не удалось записать копию дневника " + target.string() +
                   (reason.empty() ? std::string(".") : ": " + reason + ".");
    }
    return ok;
}

// Gives ok for an intact file, otherwise the first problem found or the error that stopped the
// check, and an empty string when the journal cannot be read. problem_ is left alone.
std::string Journal::IntegrityCheck() {
    if (!CanRead())
        return {};
    Statement check(db_, "PRAGMA integrity_check");
    return check.Step() ? check.Text(0) : std::string(sqlite3_errmsg(db_));
}

}  // namespace journal
