/*
 * Declares the Store implementation that keeps its entries in an SQLite database. State, path and
 * problem text live in the base class, so callers holding a Store read them the same way for
 * either kind; this class adds only the database handle.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/store.h"

// Declared rather than included, so that code which only creates a Journal compiles without
// SQLite's header.
struct sqlite3;

namespace journal {

struct Fault;

// The journal kept in one SQLite file.
class Journal final : public Store {
  public:
    // A new journal has state_ Closed, so CanRead() and CanWrite() are false until Open() changes
    // it.
    Journal() = default;
    ~Journal() override;

    bool Open(const std::filesystem::path& path) override;
    void Close() override;

    std::optional<int64_t> Add(const Fortune& fortune, uint64_t fingerprint,
                               int64_t toldAt) override;
    bool Update(int64_t id, const Fortune& fortune) override;
    bool SetNote(int64_t id, std::string_view note) override;
    bool SetMark(int64_t id, Mark mark) override;
    bool Remove(const std::vector<int64_t>& ids) override;
    bool Clear() override;

    std::optional<Entry> Get(int64_t id) override;
    std::optional<std::string> LayoutBytes(int64_t id) override;
    std::vector<Entry> List(const Filter& filter, SortColumn sort, bool ascending, int64_t offset,
                            int64_t limit) override;
    int64_t Count(const Filter& filter) override;
    Statistics Collect(const Filter& filter) override;

    bool Backup(const std::filesystem::path& target) override;
    std::string IntegrityCheck() override;

  private:
    bool Fail(const char* doing);
    bool Fail(const char* doing, const Fault& fault);
    bool Migrate();
    bool Exec(const char* sql);

    // Null until a database is opened. Store deletes copying, so a Journal cannot be copied along
    // with this handle.
    sqlite3* db_ = nullptr;
};

}  // namespace journal
