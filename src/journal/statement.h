// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// SQLite as the journal's files use it: a fault remembered before anything
// replaces it, and a prepared statement that binds, steps and reads.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace journal {

// A fault kept across the rollback that would replace the connection's error.
struct Fault {
    int code = SQLITE_OK;
    std::string message;
    int systemError = 0;  // errno behind an I/O fault
};

// The last statement that failed in this thread.
inline thread_local Fault lastFault;

inline void Remember(sqlite3* db, int code) {
    lastFault.code = sqlite3_extended_errcode(db);
    if ((lastFault.code & 0xFF) == SQLITE_OK)
        lastFault.code = code;
    lastFault.message = sqlite3_errmsg(db);
    lastFault.systemError = sqlite3_system_errno(db);
}

inline bool Exec(sqlite3* db, const std::string& sql) {
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        Remember(db, code);
    return code == SQLITE_OK;
}

using Value = std::variant<int64_t, std::string, std::nullptr_t>;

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

    bool Ok() const {
        return stmt_ != nullptr &&
               (code_ == SQLITE_OK || code_ == SQLITE_ROW || code_ == SQLITE_DONE);
    }
    Statement& Bind(int64_t value) {
        if (Ok())
            code_ = sqlite3_bind_int64(stmt_, ++index_, value);
        return *this;
    }
    Statement& Bind(std::string_view text) {
        if (Ok())
            code_ = sqlite3_bind_text64(stmt_, ++index_, text.data(), text.size(), SQLITE_TRANSIENT,
                                        SQLITE_UTF8);
        return *this;
    }
    Statement& Bind(const std::string& text) { return Bind(std::string_view(text)); }
    Statement& Bind(const char* text) { return Bind(std::string_view(text)); }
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
    // Ready to be bound and run again.
    void Reset() {
        if (stmt_ == nullptr)
            return;
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        code_ = SQLITE_OK;
        index_ = 0;
    }
    int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    bool IsText(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_TEXT; }
    std::string Text(int column) const {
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

// Runs `body` in one transaction: all of it is kept, or none. On failure
// `fault` is what went wrong first (SQLITE_NOTFOUND when the body found no row).
template <typename Body>
bool InTransaction(sqlite3* db, Fault& fault, Body body) {
    lastFault = Fault{};
    if (Exec(db, "BEGIN IMMEDIATE") && body() && Exec(db, "COMMIT"))
        return true;
    fault = lastFault;
    if (fault.code == SQLITE_OK) {
        fault.code = SQLITE_NOTFOUND;
        fault.message = "такой записи нет";
    }
    if (!sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

}  // namespace journal
