#pragma once

// Where the journal's rows live, behind one interface: the SQLite file of the program
// folder, or the PostgreSQL journal the staff team shares. One object is one connection,
// used by one thread at a time; a reader in another thread opens its own through an
// opener.

#include "core/JournalEntry.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

enum class JournalOrder { NewestFirst, OldestFirst };

// A line for the log of the program, or for standard error of admora-cli.
using JournalLog = std::function<void(const QString& line)>;

class JournalStore {
public:
    virtual ~JournalStore() = default;

    // Commits the row at once and fills its id (and its uid when empty). False when it
    // could not be recorded: the action goes ahead all the same, and the store has said
    // so in its log, once until a row goes through again.
    virtual bool append(JournalEntry& entry) = 0;

    // -1 when the store cannot be read.
    virtual std::int64_t count(const JournalFilter& filter) = 0;
    // The ids of the matching rows, newest first; at most limit of them, 0 for all.
    virtual std::vector<std::int64_t> ids(const JournalFilter& filter, std::size_t limit) = 0;
    // The rows of these ids in the order given; ids no longer stored are left out.
    virtual std::vector<JournalEntry> rows(const std::vector<std::int64_t>& ids) = 0;
    // Every matching row in order, until each answers false. False when the store could
    // not be read.
    virtual bool visit(const JournalFilter& filter, JournalOrder order,
                       const std::function<bool(const JournalEntry&)>& each) = 0;
};

using JournalOpener = std::function<std::unique_ptr<JournalStore>()>;

// The matching rows in order, at most limit (0 for all): the query of `admora-cli journal`
// (oldest first) and of the text editor's versions (newest first).
std::vector<JournalEntry> QueryJournal(JournalStore& store, const JournalFilter& filter, JournalOrder order,
                                       std::size_t limit = 0);
