#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/fortune.h"

// The journal: every fortune told, kept in one file with its note and mark,
// searchable by name, note and reading. Texts going in and out are UTF-8; the
// fortune itself is kept as the bytes of its layout file.
namespace journal {

// Whether what a fortune foretold came true; stored as these numbers.
enum class Mark : int { None = 0, CameTrue = 1, PartlyTrue = 2, DidNotComeTrue = 3 };
// «сбылось», «сбылось отчасти», «не сбылось», or empty for None (UTF-8).
std::string_view MarkText(Mark mark);
// The mark a stored number stands for; None for anything unknown.
Mark MarkFromNumber(int64_t number);

// The schema version this code writes; a file with a higher one is only read.
inline constexpr int kSchemaVersion = 2;

// The file used when ZORAVIN_JOURNAL does not name another one:
// $XDG_DATA_HOME/zoravin/journal.sqlite (~/.local/share/zoravin when unset).
std::filesystem::path DefaultPath();

// One kept fortune as the table shows it.
struct Entry {
    int64_t id = 0;
    int64_t toldAt = 0;   // seconds since 1970, UTC
    int32_t querent = 0;  // the querent's card number
    std::string name;     // UTF-8
    std::string caption;  // UTF-8
    std::optional<uint32_t> number;
    std::string fingerprint;  // the dictionaries', 16 hex digits; empty when unknown
    Mark mark = Mark::None;
    std::string note;  // the whole note, or its first words in a listing
};

enum class SortColumn { ToldAt, Querent, Name, Number, Mark, Note };

// Which fortunes a listing shows.
struct Filter {
    std::optional<int32_t> querent;  // a querent card number
    std::string name;                // a part of the name, as typed; empty for any
    std::string search;              // words looked for in names, notes and readings
};

// Counts for the statistics.
struct CardCount {
    int32_t card = 0;
    int64_t count = 0;
};
struct Statistics {
    int64_t fortunes = 0;
    // Index: card number 1..52 (0 unused).
    std::vector<int64_t> cards = std::vector<int64_t>(53, 0);
    // [time 0..2][position 0..4][card 1..52]
    std::vector<int64_t> byTimeAndPosition = std::vector<int64_t>(3 * 5 * 53, 0);
    std::vector<int64_t> suits = std::vector<int64_t>(4, 0);
    // Cards of fortunes marked «сбылось», most frequent first.
    std::vector<CardCount> cameTrue;

    int64_t& At(int time, int position, int card) {
        return byTimeAndPosition[static_cast<std::size_t>((time * 5 + position) * 53 + card)];
    }
    int64_t At(int time, int position, int card) const {
        return byTimeAndPosition[static_cast<std::size_t>((time * 5 + position) * 53 + card)];
    }
};

enum class State {
    Closed,       // not opened, or given up after a fault
    ReadWrite,    // open for recording
    ReadOnly,     // a newer schema, read as far as this version can
    NotDatabase,  // the file is not an SQLite database: left alone
    Damaged,      // SQLite reports it corrupt: left alone
    CannotOpen,   // the folder or file cannot be made or opened
};

// A journal file as the program uses it, whatever keeps it. On its own it is a
// journal that cannot be opened: it holds nothing, every change fails, and
// Problem() gives the reason it was made with. The journal on SQLite
// (journal.h) is the one that keeps fortunes; the desktop program loads it from
// the zoravin-journal module (module.h) when it opens the journal, after its
// window is up, so that SQLite costs its start nothing.
//
// The program and the module each compile this class: a change to its members
// or its virtual functions must come with a new entry name in module.h, so
// that a module of the old shape is refused.
class Store {
  public:
    explicit Store(std::string problem = {}) : problem_(std::move(problem)) {}
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    virtual ~Store() = default;

    // Opens (making when missing, with its folder) the file and brings its schema
    // up to date. A file that is not ours, is damaged or is newer is never
    // written; Problem() then says what is wrong and where. True when the
    // journal can at least be read.
    virtual bool Open(const std::filesystem::path& path);
    virtual void Close();

    State GetState() const { return state_; }
    bool CanRead() const { return state_ == State::ReadWrite || state_ == State::ReadOnly; }
    bool CanWrite() const { return state_ == State::ReadWrite; }
    const std::filesystem::path& Path() const { return path_; }
    // The last fault as one UTF-8 sentence naming the file; empty when none.
    const std::string& Problem() const { return problem_; }

    // Records a fortune told at `toldAt` (seconds since 1970) with the dictionaries
    // of `fingerprint`. Its id, or nothing when it was not recorded (Problem()
    // says why; nothing of it is left behind).
    virtual std::optional<int64_t> Add(const Fortune& fortune, uint64_t fingerprint,
                                       int64_t toldAt);
    // Keeps the fortune's present cards, texts, caption and name in place of the
    // ones recorded; its date, note and mark stay.
    virtual bool Update(int64_t id, const Fortune& fortune);
    virtual bool SetNote(int64_t id, std::string_view note);
    virtual bool SetMark(int64_t id, Mark mark);
    virtual bool Remove(const std::vector<int64_t>& ids);
    virtual bool Clear();

    virtual std::optional<Entry> Get(int64_t id);
    // The layout-file bytes recorded.
    virtual std::optional<std::string> LayoutBytes(int64_t id);
    // A page of a listing, `offset` rows in. Notes are cut to their first words.
    virtual std::vector<Entry> List(const Filter& filter, SortColumn sort, bool ascending,
                                    int64_t offset, int64_t limit);
    virtual int64_t Count(const Filter& filter);
    virtual Statistics Collect(const Filter& filter);

    // Copies the whole journal into `target` with SQLite's online backup.
    virtual bool Backup(const std::filesystem::path& target);

    // PRAGMA integrity_check's first line ("ok" for a sound file).
    virtual std::string IntegrityCheck();

  protected:
    State state_ = State::Closed;
    std::filesystem::path path_;
    std::string problem_;
};

// The FTS5 query for words typed by a user: each word quoted as a phrase (a
// quote inside doubled) and matched as a prefix, all words required. Words
// without a letter or digit are left out; empty when none is left.
std::string SearchExpression(std::string_view typed);

}  // namespace journal
