/*
 * Feeds a table view from the journal through two connections: a worker thread finds the matching
 * ids, while the rows are read by id, a page at a time, when a cell is asked for. Each query gets
 * a new generation number, and both the worker and takeIds drop work whose number is no longer
 * current. Ids come back as queued calls, so takeIds changes the list and signals the view on the
 * model's own thread. The destructor has to stop the thread before it deletes the worker.
 */
#include "core/JournalModel.h"

#include <QDateTime>
#include <QPointer>
#include <algorithm>
#include <atomic>

namespace {

constexpr std::size_t kPage = 256;
// Rows kept read; past this the cache starts again with the page the view needs.
constexpr std::size_t kCacheLimit = 20'000;

} // namespace

class JournalModel::Worker final : public QObject {
public:
    explicit Worker(JournalOpener opener) : m_opener(std::move(opener)) {}

    JournalStore* store() {
        // Opened by the first query, so the connection belongs to the worker's thread. A failed
        // open leaves the pointer empty, and the next query tries again.
        if (!m_store)
            m_store = m_opener();
        return m_store.get();
    }
    void drop() { m_store.reset(); }

    // The generation asked for last: a query overtaken by a later one stops early.
    std::atomic<std::uint64_t> latest{0};

private:
    JournalOpener m_opener;
    std::unique_ptr<JournalStore> m_store;
};

QString JournalTimeText(std::int64_t utcMilliseconds) {
    return QDateTime::fromMSecsSinceEpoch(utcMilliseconds, Qt::UTC)
        .toLocalTime()
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString JournalWhoText(const JournalEntry& entry) {
    if (entry.nickname.isEmpty())
        return entry.account;
    if (entry.account.isEmpty())
        return entry.nickname;
    // The two-text form of arg fills both places in one pass, so a nickname holding "%2" stays as
    // it is.
    return QStringLiteral("%1 (%2)").arg(entry.nickname, entry.account);
}

JournalModel::JournalModel(JournalOpener opener, QObject* parent)
    : QAbstractTableModel(parent), m_opener(std::move(opener)), m_worker(new Worker(m_opener)) {
    m_worker->moveToThread(&m_thread);
    // The thread's connection closes on the thread that opened it.
    Worker* worker = m_worker;
    // The ending thread itself emits finished, and the direct connection runs drop right there,
    // before wait returns in the destructor.
    connect(
        &m_thread, &QThread::finished, worker, [worker] { worker->drop(); }, Qt::DirectConnection);
    m_thread.setObjectName(QStringLiteral("journal reader"));
    m_thread.start();
    startQuery();
}

JournalModel::~JournalModel() {
    // The largest number there is, which no query carries: one still running stops at its next
    // check instead of going on to the full list.
    m_worker->latest = ~std::uint64_t{0};
    m_thread.quit();
    // Has to come before the delete, since a query may use the worker until this returns.
    m_thread.wait();
    delete m_worker;
}

void JournalModel::setFilter(const JournalFilter& filter) {
    m_filter = filter;
    // Lets takeIds show the first 200 matches before the complete list is in.
    m_firstPageWanted = true;
    startQuery();
}

void JournalModel::reload() {
    // While an answer is still coming, its first screen is still wanted.
    if (m_complete)
        m_firstPageWanted = false;
    startQuery();
}

void JournalModel::startQuery() {
    const std::uint64_t generation = ++m_generation;
    m_worker->latest = generation;
    Worker* worker = m_worker;
    const JournalFilter filter = m_filter;
    QPointer<JournalModel> model(this);
    QMetaObject::invokeMethod(
        worker,
        [worker, filter, generation, model] {
            const auto answer = [model, generation](std::vector<std::int64_t> ids, bool complete,
                                                    std::int64_t total) {
                if (model.isNull())
                    return;
                QMetaObject::invokeMethod(
                    model.data(),
                    [model, generation, ids = std::move(ids), complete, total]() mutable {
                        if (!model.isNull())
                            model->takeIds(generation, std::move(ids), complete, total);
                    },
                    Qt::QueuedConnection);
            };
            // Queries wait in the worker's event queue and run in turn; those already overtaken
            // end here without touching the store.
            if (worker->latest != generation)
                return;
            JournalStore* store = worker->store();
            if (store == nullptr) {
                // Without a store the answer is complete and has no rows; a total of -1 leaves the
                // last known one alone.
                answer({}, true, -1);
                return;
            }
            answer(store->ids(filter, kFirstPage), false, -1);
            if (worker->latest != generation)
                return;
            std::vector<std::int64_t> all = store->ids(filter, 0);
            if (worker->latest != generation)
                return;
            // With no filter the ids are the whole journal, which saves a second count.
            const std::int64_t total =
                filter.isEmpty() ? static_cast<std::int64_t>(all.size()) : store->count({});
            answer(std::move(all), true, total);
        },
        Qt::QueuedConnection);
}

void JournalModel::takeIds(std::uint64_t generation, std::vector<std::int64_t> ids, bool complete,
                           std::int64_t total) {
    // The worker's checks cannot stop an answer that was already queued when a newer query began,
    // so it is dropped here.
    if (generation != m_generation)
        return;
    // A reload keeps the rows shown until its whole answer is in, so it never flickers.
    if (!complete && !m_firstPageWanted)
        return;
    const auto size = static_cast<std::ptrdiff_t>(m_ids.size());
    const auto newSize = static_cast<std::ptrdiff_t>(ids.size());
    // Insertions let the view keep its selection and place, which a reset does not. With 200 ids
    // shown and 1,000 arriving that begin with them, rows 200 to 999 are inserted at the end; with
    // 1,000 shown and 1,003 arriving that end with them, rows 0 to 2 go in on top. An equal list
    // changes no rows, and anything else is a reset.
    const bool extendsAtEnd = newSize >= size && std::equal(m_ids.begin(), m_ids.end(), ids.begin());
    const bool extendsAtTop = newSize > size && std::equal(m_ids.begin(), m_ids.end(), ids.end() - size);
    if (extendsAtEnd && newSize > size) {
        beginInsertRows(QModelIndex(), static_cast<int>(size), static_cast<int>(newSize - 1));
        m_ids = std::move(ids);
        endInsertRows();
    } else if (extendsAtTop) {
        beginInsertRows(QModelIndex(), 0, static_cast<int>(newSize - size - 1));
        m_ids = std::move(ids);
        endInsertRows();
    } else if (!extendsAtEnd) {
        beginResetModel();
        m_ids = std::move(ids);
        endResetModel();
    }
    m_complete = complete;
    if (total >= 0)
        m_total = total;
    emit countsChanged();
}

int JournalModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_ids.size());
}

int JournalModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// The pointer leads into m_cache and holds only until a later call clears it, so entryAt hands out
// a copy.
const JournalEntry* JournalModel::cached(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= m_ids.size())
        return nullptr;
    const std::int64_t id = m_ids[static_cast<std::size_t>(row)];
    if (auto it = m_cache.find(id); it != m_cache.end())
        return &it->second;
    // m_pageStore is not mutable as m_cache is, hence the cast. The store is opened when the first
    // row is needed, and after a failure again at the next call.
    auto* self = const_cast<JournalModel*>(this);
    if (!self->m_pageStore)
        self->m_pageStore = m_opener();
    if (!m_pageStore)
        return nullptr;
    // Done before the new page is added, so the row wanted now is not thrown away and the cache
    // stays within 20,256 rows.
    if (m_cache.size() > kCacheLimit)
        m_cache.clear();
    // Pages start at multiples of 256: row 300 reads rows 256 to 511, or up to the end of a
    // shorter list.
    const std::size_t from = static_cast<std::size_t>(row) / kPage * kPage;
    const std::size_t to = std::min(from + kPage, m_ids.size());
    const std::vector<std::int64_t> page(m_ids.begin() + static_cast<std::ptrdiff_t>(from),
                                         m_ids.begin() + static_cast<std::ptrdiff_t>(to));
    for (JournalEntry& entry : m_pageStore->rows(page)) {
        const std::int64_t key = entry.id;
        m_cache.insert_or_assign(key, std::move(entry));
    }
    // The store leaves out ids it no longer has, so the row can still be missing; its cells are
    // then empty.
    auto it = m_cache.find(id);
    return it == m_cache.end() ? nullptr : &it->second;
}

std::optional<JournalEntry> JournalModel::entryAt(int row) const {
    const JournalEntry* entry = cached(row);
    return entry ? std::optional<JournalEntry>(*entry) : std::nullopt;
}

QVariant JournalModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const JournalEntry* entry = cached(index.row());
    if (entry == nullptr)
        return {};
    switch (index.column()) {
    case When:
        return JournalTimeText(entry->utcMilliseconds);
    case Who:
        return JournalWhoText(*entry);
    case Server:
        return entry->gameServer;
    case Kind:
        return JournalKindCaption(entry->kind);
    case Target:
        return entry->target;
    case Summary:
        return entry->summary;
    default:
        return {};
    }
}

QVariant JournalModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case When:
        return tr("When");
    case Who:
        return tr("Who");
    case Server:
        return tr("Server");
    case Kind:
        return tr("Kind");
    case Target:
        return tr("Target");
    case Summary:
        return tr("Summary");
    default:
        return {};
    }
}
