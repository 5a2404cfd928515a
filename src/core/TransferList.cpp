/*
 * Keeps the transfers as rows of a Qt table model and renders their figures as text when a view
 * asks. Add opens a row, SetDone moves it on and Finish closes it with a time to leave.
 * RemoveLeavers takes out the rows whose time has come, called by the timer, by Add and by the
 * release of a hold, and ScheduleLeaving then sets the timer for the next one. Callers hold on to
 * ids, since row numbers shift as rows leave.
 */
#include "core/TransferList.h"

#include "core/WireText.h"
#include "protocol/WireCodec.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>

namespace {

QString SizeOf(std::int64_t bytes) {
    // The traditional format counts in steps of 1024 under the names kB and MB, so 1536 bytes read
    // as 1.5 kB, with the decimal mark of the system locale.
    return QLocale::system().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace

QString TransferEndText(TransferEnd end) {
    switch (end) {
    case TransferEnd::Running:
        break;
    case TransferEnd::Done:
        return QCoreApplication::translate("TransferList", "Done");
    case TransferEnd::Cancelled:
        return QCoreApplication::translate("TransferList", "Cancelled");
    case TransferEnd::Failed:
        return QCoreApplication::translate("TransferList", "Failed");
    }
    return {};
}

// The average since the start, not the current speed: 3000000 bytes in 2000 ms make 1500000 bytes
// a second. Multiplying before dividing keeps rates below a byte per millisecond from becoming 0.
QString RateText(std::int64_t bytes, std::int64_t elapsedMs) {
    if (bytes <= 0 || elapsedMs <= 0)
        return {};
    return SizeOf(bytes * 1000 / elapsedMs) + QStringLiteral("/s");
}

// Assumes the rest moves at the average rate so far. With 1000 bytes left after 3000 in 1000 ms, a
// third of a second rounds up to "0:01". The first check also keeps the divisor above zero.
QString TimeLeftText(std::int64_t remaining, std::int64_t bytes, std::int64_t elapsedMs) {
    if (bytes <= 0 || elapsedMs <= 0 || remaining < 0)
        return {};
    // Rounded up: "0:00" only once nothing is left.
    const std::int64_t seconds = (remaining * elapsedMs + bytes * 1000 - 1) / (bytes * 1000);
    const auto two = [](std::int64_t value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    // 3723 seconds become "1:02:03" and 750 become "12:30"; the leading number is not padded.
    if (seconds >= 3600)
        return QStringLiteral("%1:%2:%3").arg(seconds / 3600).arg(two(seconds / 60 % 60)).arg(two(seconds % 60));
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(two(seconds % 60));
}

// The clock is kept by reference and has to outlive the list.
TransferList::TransferList(const Clock& clock, QObject* parent)
    : QAbstractTableModel(parent), m_clock(clock) {
    m_leaveTimer.setSingleShot(true);
    connect(&m_leaveTimer, &QTimer::timeout, this, &TransferList::RemoveLeavers);
}

// In a table the cells have no children, so a valid parent has no rows.
int TransferList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TransferList::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant TransferList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TransferRow& row = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    // These roles give the raw values whatever the column is.
    case DoneRole:
        return QVariant::fromValue<qint64>(row.done);
    case TotalRole:
        return QVariant::fromValue<qint64>(row.total);
    case IdRole:
        return row.id;
    case FinishedRole:
        return row.finished();
    case Qt::AccessibleTextRole:
        // The arrow means nothing read aloud.
        return index.column() == NameColumn ? QVariant(Description(row)) : QVariant();
    case Qt::DisplayRole:
        break;
    default:
        return {};
    }
    const std::int64_t elapsed = m_clock.UtcMillisecondsNow() - row.startedMs;
    switch (index.column()) {
    case NameColumn:
        return (row.kind == TransferKind::Download ? QStringLiteral("\u2193 ") : QStringLiteral("\u2191 ")) +
               TextFromWire(row.name);
    case ProgressColumn:
        if (row.finished())
            return TransferEndText(row.end);
        return QCoreApplication::translate("TransferList", "%1 of %2").arg(SizeOf(row.done), SizeOf(row.total));
    case RateColumn:
        return row.finished() ? QString() : RateText(row.done, elapsed);
    case TimeLeftColumn:
        // When more has moved than the total says, as with a total of 0, the remainder is negative
        // and the text stays empty.
        return row.finished() ? QString() : TimeLeftText(row.total - row.done, row.done, elapsed);
    default:
        return {};
    }
}

QVariant TransferList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns)
        return {};
    // In the order of the Column enum. The macro only marks the texts for extraction; the lookup
    // happens in the translate call below, in the language installed by then.
    static const char* const kCaptions[kColumns] = {
        QT_TRANSLATE_NOOP("TransferList", "Transfer"), QT_TRANSLATE_NOOP("TransferList", "Progress"),
        QT_TRANSLATE_NOOP("TransferList", "Rate"), QT_TRANSLATE_NOOP("TransferList", "Time left"), ""};
    return QCoreApplication::translate("TransferList", kCaptions[section]);
}

Qt::ItemFlags TransferList::flags(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= rowCount())
        return Qt::NoItemFlags;
    if (m_rows[static_cast<std::size_t>(index.row())].finished())
        return Qt::ItemNeverHasChildren;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QString TransferList::Description(const TransferRow& row) const {
    const QString name = TextFromWire(row.name);
    const bool download = row.kind == TransferKind::Download;
    if (!row.finished())
        return download ? QCoreApplication::translate("TransferList", "Download of %1").arg(name)
                        : QCoreApplication::translate("TransferList", "Upload of %1").arg(name);
    const QString end = TransferEndText(row.end);
    // Both values go into one arg call, so a "%2" inside a file name is not taken for the place of
    // the ending.
    return download
               ? QCoreApplication::translate("TransferList", "Download of %1, finished: %2").arg(name, end)
               : QCoreApplication::translate("TransferList", "Upload of %1, finished: %2").arg(name, end);
}

int TransferList::RowIndex(int id) const {
    const auto found = std::find_if(m_rows.begin(), m_rows.end(), [id](const TransferRow& row) { return row.id == id; });
    return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin());
}

int TransferList::Add(TransferKind kind, std::string name, QString localPath, std::int64_t total) {
    const std::int64_t now = m_clock.UtcMillisecondsNow();
    // Ended rows become due at once: one that would leave at 15000 leaves at 12000 if the next
    // transfer starts then. While the rows are held they stay, already due, until the release.
    for (TransferRow& ended : m_rows) {
        if (ended.finished())
            ended.leavesAtMs = std::min(ended.leavesAtMs, now);
    }
    RemoveLeavers();
    // Counted only after RemoveLeavers, which may have shortened the list; the view must be told
    // the true position.
    const int row = rowCount();
    beginInsertRows({}, row, row);
    TransferRow added;
    added.id = m_nextId;
    added.kind = kind;
    added.name = std::move(name);
    added.localPath = std::move(localPath);
    added.total = std::max<std::int64_t>(total, 0);
    added.startedMs = now;
    m_rows.push_back(std::move(added));
    endInsertRows();
    return m_nextId++;
}

// Progress that comes in after the end, or for a row that has left, is ignored.
void TransferList::SetDone(int id, std::int64_t done) {
    const int row = RowIndex(id);
    if (row < 0 || m_rows[static_cast<std::size_t>(row)].finished())
        return;
    m_rows[static_cast<std::size_t>(row)].done = done;
    // The whole row is announced, because progress, rate and time left all follow from this one
    // number.
    emit dataChanged(index(row, 0), index(row, kColumns - 1));
}

// The first ending counts: a Cancelled row does not turn into Failed later.
void TransferList::Finish(int id, TransferEnd end) {
    const int row = RowIndex(id);
    if (row < 0 || end == TransferEnd::Running)
        return;
    TransferRow& ended = m_rows[static_cast<std::size_t>(row)];
    if (ended.finished())
        return;
    ended.end = end;
    ended.leavesAtMs = m_clock.UtcMillisecondsNow() + m_finishedRowMs;
    emit dataChanged(index(row, 0), index(row, kColumns - 1));
    ScheduleLeaving();
}

void TransferList::setFinishedRowsHeld(bool held) {
    if (held == m_held)
        return;
    m_held = held;
    // A timer that fired during the hold removed nothing and was not set again, so the release has
    // to catch up here.
    if (!held)
        RemoveLeavers();
}

// Rows that have already ended keep the leaving time they were given.
void TransferList::setFinishedRowMs(std::int64_t milliseconds) {
    m_finishedRowMs = std::max<std::int64_t>(milliseconds, 0);
}

// One row at a time, so that a view keeps its selection and its current row on the
// transfers that stay.
void TransferList::RemoveLeavers() {
    if (m_held)
        return;
    const std::int64_t now = m_clock.UtcMillisecondsNow();
    // From the last row up, so that erasing one does not shift those still to be checked.
    for (int row = rowCount() - 1; row >= 0; --row) {
        const TransferRow& entry = m_rows[static_cast<std::size_t>(row)];
        if (!entry.finished() || entry.leavesAtMs > now)
            continue;
        beginRemoveRows({}, row, row);
        m_rows.erase(m_rows.begin() + row);
        endRemoveRows();
    }
    ScheduleLeaving();
}

void TransferList::ScheduleLeaving() {
    // The earliest leaving time among the ended rows; one timer serves them all.
    std::optional<std::int64_t> next;
    for (const TransferRow& row : m_rows) {
        if (row.finished() && (!next || row.leavesAtMs < *next))
            next = row.leavesAtMs;
    }
    if (!next) {
        m_leaveTimer.stop();
        return;
    }
    // Asked again when it fires: the clock decides, and a clock set back waits no longer than one row's time.
    const std::int64_t wait =
        std::clamp<std::int64_t>(*next - m_clock.UtcMillisecondsNow(), 0, m_finishedRowMs);
    // Starting a running timer replaces its earlier wait.
    m_leaveTimer.start(static_cast<int>(wait));
}

// An ended download of the same name does not match, even while its row is still shown.
std::optional<int> TransferList::FindDownload(std::string_view name) const {
    const std::string lowered = LowerAscii(name);
    for (const TransferRow& row : m_rows) {
        if (row.kind == TransferKind::Download && !row.finished() && LowerAscii(row.name) == lowered)
            return row.id;
    }
    return std::nullopt;
}

std::optional<int> TransferList::FindUpload(const QString& localPath) const {
    for (const TransferRow& row : m_rows) {
        if (row.kind == TransferKind::Upload && !row.finished() && row.localPath == localPath)
            return row.id;
    }
    return std::nullopt;
}

// The pointer goes into m_rows, so it holds only until a row is added or removed, which the timer
// can also do.
const TransferRow* TransferList::Row(int id) const {
    const int row = RowIndex(id);
    return row < 0 ? nullptr : &m_rows[static_cast<std::size_t>(row)];
}
