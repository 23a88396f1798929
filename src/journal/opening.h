// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Looking at a journal file before anything is written to it: what its first
// bytes say, whether a write-ahead log beside it is its own, and what its
// schema says, all read-only.
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "journal/schema.h"
#include "journal/statement.h"

namespace journal {

// Another program writing (the command-line tool beside the desktop program)
// is waited for this long before a change is given up.
inline constexpr int kBusyTimeoutMs = 10000;

// What the first bytes of a file say.
enum class Head { Missing, Empty, Sqlite, NotSqlite, Unreadable };
// `reason` says why a file is unreadable or not a regular file.
Head ReadHead(const std::filesystem::path& path, std::string& reason);

// Whether this process may write the file and make its side files beside it.
bool Writable(const std::filesystem::path& path);

// Opens a connection with the journal's settings; false with the fault
// remembered (and *db null) when it cannot. Read-only connections fall back
// to treating the file as immutable where the side files cannot be made (a
// read-only folder or mount).
bool OpenConnection(const std::filesystem::path& path, bool readOnly, sqlite3** db);

// What the file holds, as a read-only connection sees it. `thorough` adds
// SQLite's quick check of every page, for a file about to be changed.
struct Inspection {
    enum class Verdict { Readable, Foreign, Damaged, Unopenable } verdict = Verdict::Unopenable;
    SchemaReading schema;
    Fault fault;  // for Damaged and Unopenable
};
Inspection Inspect(const std::filesystem::path& path, bool thorough);

// The local time as the names of files set aside carry it: 20260308-140509.
std::string TimeForFileName();

// The write-ahead log beside `path`, when it holds anything.
std::filesystem::path WalPath(const std::filesystem::path& path);
bool HasWal(const std::filesystem::path& path);
// Whether a connection in another process has the journal open: SQLite keeps
// a shared lock on a byte of the shared-memory file for as long as it does.
bool WalInUse(const std::filesystem::path& path);
// Whether a log cannot be the file's own without reading it through SQLite:
// the file is not in WAL mode (as `journal backup` writes it), or the log's
// page size differs from the file's.
bool WalPlainlyForeign(const std::filesystem::path& path);

}  // namespace journal
