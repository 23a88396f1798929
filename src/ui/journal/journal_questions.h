// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "journal/journal.h"

class QWidget;

// A question with two answers, «Да» and «Нет», where «Нет» is the default:
// Enter, Escape and closing the box all leave things as they are. For what
// cannot be undone, such as deleting fortunes.
bool AskYesNo(QWidget* parent, const QString& question);

// Asks, copies the journal aside, then removes every fortune kept. What was
// done, for the status bar; empty when nothing was (a refusal or a fault is
// said in a message of its own).
QString ClearJournal(QWidget* parent, journal::Journal& store);

// Removes every fortune kept, off the interface thread and with a sign that
// it is under way, after the copy was taken; false after saying why not.
bool EmptyJournal(QWidget* parent, journal::Journal& store);

// Copies the whole journal into `target`, off the interface thread and with
// a sign that it is under way. Empty on success, else why not.
std::string SaveJournalCopy(QWidget* parent, journal::Journal& store,
                            const std::filesystem::path& target);

// Copies the journal aside before it is cleared, off the
// interface thread and with a sign that it is under way; the copy's path, or
// empty after saying why it could not be made.
QString TakeSafetyCopy(QWidget* parent, journal::Journal& store);

// Replaces the entries of the journal that `store` keeps with those of the
// backup at `backup`, which is checked first and never changed, off the
// interface thread and with a sign that it is under way. The journal keeps
// itself as it was beside it first (Journal::Restore). Empty on success,
// else why nothing changed.
std::string RestoreJournal(QWidget* parent, journal::Journal& store,
                           const std::filesystem::path& backup);
