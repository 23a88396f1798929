// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/fortune.h"
#include "journal/entry.h"

// Declared rather than included, so that code which only creates a Journal compiles without
// SQLite's header.
struct sqlite3;

namespace journal {

struct Fault;
struct StoredEntry;

// One kept fortune whole: its row and its layout file's bytes, checked.
struct Kept {
    Entry entry;
    std::string layout;
};
// A fortune to be recorded with AddAll, as an import or a generated journal
// brings it: with its note and mark already.
struct Recording {
    const Fortune& fortune;
    uint64_t fingerprint = 0;
    int64_t toldAt = 0;
    Kind kind = Kind::Dealt;
    std::string note;
    Mark mark = Mark::None;
};

// What reading one entry came to.
enum class Lookup { Found, Missing, Damaged, Failed };

// The journal kept in one SQLite file. A connection belongs to the thread
// that uses it; another thread opens a Journal of its own on the same file.
class Journal final {
  public:
    Journal() = default;
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;
    ~Journal();

    // Opens the file, making it (with its folder) when missing, and brings an
    // earlier version's up to date. The file is looked at read-only first: one
    // that is not a journal, is damaged or is newer is never written, and
    // Problem() says what it is, where, and that it was left as it is. A
    // write-ahead log beside it that is not its own is set aside, and said so.
    // A file, folder or mount that cannot be written is opened read-only.
    // True when the journal can at least be read; Problem() may then hold a
    // notice (read-only, a log set aside) to be told once.
    bool Open(const std::filesystem::path& path);
    // Opens an existing journal for reading only, writing nothing at all: for
    // a worker thread's statistics, or to look without changing.
    bool OpenReadOnly(const std::filesystem::path& path);
    void Close();

    State GetState() const { return state_; }
    bool CanRead() const { return state_ == State::ReadWrite || state_ == State::ReadOnly; }
    bool CanWrite() const { return state_ == State::ReadWrite; }
    // True when the journal is shown but nothing can be recorded in it.
    bool IsReadOnly() const { return state_ == State::ReadOnly; }
    const std::filesystem::path& Path() const { return path_; }
    // The last fault or notice as one UTF-8 sentence naming the file; empty when none.
    const std::string& Problem() const { return problem_; }

    // Records a fortune told at `toldAt` (seconds since 1970) with the dictionaries
    // of `fingerprint`. Its id, or nothing when it was not recorded (Problem()
    // says why; nothing of it is left behind).
    std::optional<int64_t> Add(const Fortune& fortune, uint64_t fingerprint, int64_t toldAt,
                               Kind kind = Kind::Dealt);
    // Records several fortunes in one transaction: all of them, or none.
    std::optional<std::vector<int64_t>> AddAll(std::span<const Recording> recordings);
    // Keeps the fortune's present cards, texts, caption and name in place of the
    // ones recorded; its date, note, mark and kind stay.
    bool Update(int64_t id, const Fortune& fortune);
    bool SetNote(int64_t id, std::string_view note);
    bool SetMark(int64_t id, Mark mark);
    bool Remove(const std::vector<int64_t>& ids);
    // Deletes every entry, and gives the file's space back.
    bool Clear();

    // One entry with its layout, refused (Damaged, Problem() says so) when its
    // bytes no longer match the checksum kept with it.
    Lookup Read(int64_t id, Kept& kept);
    // The same, in parts: nothing for a missing or damaged entry.
    std::optional<Entry> Get(int64_t id);
    std::optional<std::string> LayoutBytes(int64_t id);

    // A page of a listing after `after` (from the start when none); notes are
    // cut to their first words. Each page costs the same however far it is.
    Page ListPage(const Filter& filter, SortColumn sort, bool ascending,
                  const std::optional<PageKey>& after, int64_t limit);
    // A page `offset` rows in: for a short jump; ListPage for reading on.
    std::vector<Entry> List(const Filter& filter, SortColumn sort, bool ascending, int64_t offset,
                            int64_t limit);
    int64_t Count(const Filter& filter);
    Statistics Collect(const Filter& filter);

    // Copies the whole journal into `target` with SQLite's online backup, as a
    // file that stands alone.
    bool Backup(const std::filesystem::path& target);
    // Replaces every entry with those of `backup`, a journal (of this or an
    // earlier version) that is whole and checked, in one transaction that
    // other programs with the journal open see at once. The journal as it was
    // is first copied beside itself (its name, ".before-restore-", the time).
    bool Restore(const std::filesystem::path& backup);

    // PRAGMA integrity_check's first line ("ok" for a sound file).
    std::string IntegrityCheck();

  private:
    bool OpenExisting(bool mayWrite, bool writable);
    bool OpenNew(bool missing);
    bool OpenCopyOfEarlier();
    bool SetAsideForeignWal();
    bool SetAsideOrphanWal();
    bool Refuse(State state, const std::string& problem);
    bool Fail(const std::string& doing);
    bool Fail(const std::string& doing, const Fault& fault);
    bool RefuseDamagedEntry(int64_t id);
    // Reads entry `id` to be changed; false (with the problem set) when it
    // cannot be read, is missing or is damaged.
    bool ReadForChange(int64_t id, const std::string& doing, StoredEntry& old);

    sqlite3* db_ = nullptr;
    State state_ = State::Closed;
    std::filesystem::path path_;
    std::string problem_;
};

// The statistics of `filter` on a read-only connection of their own, for a
// worker thread; `problem` (when given) says why they are empty.
Statistics CollectStatistics(const std::filesystem::path& path, const Filter& filter,
                             std::string* problem = nullptr);

// What `zoravin-cli journal check` reports: SQLite's integrity check and each
// entry's checksum, read without writing anything.
struct CheckReport {
    std::string problem;                 // the file could not be checked at all
    std::vector<std::string> integrity;  // SQLite's findings; empty when sound
    std::vector<int64_t> damaged;        // entries whose bytes do not match
    int64_t entries = 0;
};
CheckReport CheckJournal(const std::filesystem::path& path);

}  // namespace journal
