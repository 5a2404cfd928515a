#pragma once

// The journal's rows for a view: newest first, through a filter. The matching ids are
// found on a thread of the model's own, a first screen of them before the rest, so that
// a journal of a million rows opens and filters as fast as one of a thousand; the rows
// themselves are read a page at a time when the view reaches them.

#include "core/JournalStore.h"

#include <QAbstractTableModel>
#include <QThread>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class JournalModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { When, Who, Server, Kind, Target, Summary, ColumnCount };

    // Every call of opener makes a connection of its own: one for the model's thread, one
    // for the pages the view asks for.
    explicit JournalModel(JournalOpener opener, QObject* parent = nullptr);
    ~JournalModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Asks again; the rows shown stay until the answer comes.
    void setFilter(const JournalFilter& filter);
    const JournalFilter& filter() const { return m_filter; }
    // The same filter again, after rows were written.
    void reload();

    // The whole row; none past the end or when the store cannot be read.
    std::optional<JournalEntry> entryAt(int row) const;
    // Every matching row's id is known (rowCount is then the number of matches).
    bool isComplete() const { return m_complete; }
    // The rows of the whole journal, -1 until counted.
    std::int64_t totalCount() const { return m_total; }
    const std::vector<std::int64_t>& ids() const { return m_ids; }

    // A first screen's worth: what the view gets before the rest are counted.
    static constexpr std::size_t kFirstPage = 200;

signals:
    // The rows, the count of matches or the journal's total changed.
    void countsChanged();

private:
    void startQuery();
    void takeIds(std::uint64_t generation, std::vector<std::int64_t> ids, bool complete, std::int64_t total);
    const JournalEntry* cached(int row) const;

    JournalOpener m_opener;
    JournalFilter m_filter;
    std::vector<std::int64_t> m_ids;
    bool m_complete = false;
    std::int64_t m_total = -1;
    std::uint64_t m_generation = 0;
    bool m_firstPageWanted = true;

    std::unique_ptr<JournalStore> m_pageStore;
    mutable std::unordered_map<std::int64_t, JournalEntry> m_cache;

    // Lives on m_thread and owns that thread's connection.
    class Worker;
    QThread m_thread;
    Worker* m_worker;
};

// Local time, as the window and the export show a row's moment.
QString JournalTimeText(std::int64_t utcMilliseconds);
// "Nickname (account)", or the one that is known.
QString JournalWhoText(const JournalEntry& entry);
