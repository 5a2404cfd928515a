/*
 * Collects the visited rows in a list and stops at the limit; a failed read returns the rows that
 * came before it.
 */
#include "core/JournalStore.h"

std::vector<JournalEntry> QueryJournal(JournalStore& store, const JournalFilter& filter, JournalOrder order,
                                       std::size_t limit) {
    std::vector<JournalEntry> rows;
    store.visit(filter, order, [&rows, limit](const JournalEntry& entry) {
        rows.push_back(entry);
        return limit == 0 || rows.size() < limit;
    });
    return rows;
}
