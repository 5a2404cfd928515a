#include "core/TransferList.h"

#include "core/WireText.h"
#include "protocol/WireCodec.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>

namespace {

QString SizeOf(std::int64_t bytes) {
    return QLocale::system().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace

QString RateText(std::int64_t bytes, std::int64_t elapsedMs) {
    if (bytes <= 0 || elapsedMs <= 0)
        return {};
    return SizeOf(bytes * 1000 / elapsedMs) + QStringLiteral("/s");
}

QString TimeLeftText(std::int64_t remaining, std::int64_t bytes, std::int64_t elapsedMs) {
    if (bytes <= 0 || elapsedMs <= 0 || remaining < 0)
        return {};
    // Rounded up: "0:00" only once nothing is left.
    const std::int64_t seconds = (remaining * elapsedMs + bytes * 1000 - 1) / (bytes * 1000);
    const auto two = [](std::int64_t value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    if (seconds >= 3600)
        return QStringLiteral("%1:%2:%3").arg(seconds / 3600).arg(two(seconds / 60 % 60)).arg(two(seconds % 60));
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(two(seconds % 60));
}

TransferList::TransferList(const Clock& clock, QObject* parent) : QAbstractTableModel(parent), m_clock(clock) {}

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
    case DoneRole:
        return QVariant::fromValue<qint64>(row.done);
    case TotalRole:
        return QVariant::fromValue<qint64>(row.total);
    case IdRole:
        return row.id;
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
        return QCoreApplication::translate("TransferList", "%1 of %2").arg(SizeOf(row.done), SizeOf(row.total));
    case RateColumn:
        return RateText(row.done, elapsed);
    case TimeLeftColumn:
        return TimeLeftText(row.total - row.done, row.done, elapsed);
    default:
        return {};
    }
}

QVariant TransferList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns)
        return {};
    static const char* const kCaptions[kColumns] = {
        QT_TRANSLATE_NOOP("TransferList", "Transfer"), QT_TRANSLATE_NOOP("TransferList", "Progress"),
        QT_TRANSLATE_NOOP("TransferList", "Rate"), QT_TRANSLATE_NOOP("TransferList", "Time left"), ""};
    return QCoreApplication::translate("TransferList", kCaptions[section]);
}

int TransferList::RowIndex(int id) const {
    const auto found = std::find_if(m_rows.begin(), m_rows.end(), [id](const TransferRow& row) { return row.id == id; });
    return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin());
}

int TransferList::Add(TransferKind kind, std::string name, QString localPath, std::int64_t total) {
    const int row = rowCount();
    beginInsertRows({}, row, row);
    m_rows.push_back({m_nextId, kind, std::move(name), std::move(localPath), 0, std::max<std::int64_t>(total, 0),
                      m_clock.UtcMillisecondsNow()});
    endInsertRows();
    return m_nextId++;
}

void TransferList::SetDone(int id, std::int64_t done) {
    const int row = RowIndex(id);
    if (row < 0)
        return;
    m_rows[static_cast<std::size_t>(row)].done = done;
    emit dataChanged(index(row, 0), index(row, kColumns - 1));
}

void TransferList::Remove(int id) {
    const int row = RowIndex(id);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

void TransferList::Clear() {
    if (m_rows.empty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

std::optional<int> TransferList::FindDownload(std::string_view name) const {
    const std::string lowered = LowerAscii(name);
    for (const TransferRow& row : m_rows) {
        if (row.kind == TransferKind::Download && LowerAscii(row.name) == lowered)
            return row.id;
    }
    return std::nullopt;
}

std::optional<int> TransferList::FindUpload(const QString& localPath) const {
    for (const TransferRow& row : m_rows) {
        if (row.kind == TransferKind::Upload && row.localPath == localPath)
            return row.id;
    }
    return std::nullopt;
}

const TransferRow* TransferList::Row(int id) const {
    const int row = RowIndex(id);
    return row < 0 ? nullptr : &m_rows[static_cast<std::size_t>(row)];
}
