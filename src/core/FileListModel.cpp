/*
 * Turns a vector of folder entries into a four-column table for a Qt view, with the formatting,
 * ordering and search rules that go with it. SetFiles takes the entries in the order they come and
 * does not sort them; ClickColumn and SortFiles then reorder that same vector, so a row number
 * held outside goes stale with either. data formats the raw entry whenever it is asked, and no
 * formatted text is stored. Names stay wire bytes inside the model: lookups and comparisons use
 * the bytes, and display text is made on the way out.
 */
#include "core/FileListModel.h"

#include "core/WireText.h"
#include "protocol/TextOrder.h"
#include "protocol/WireCodec.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <array>
#include <cstdio>

namespace {

int Sign(bool less, bool greater) {
    return less ? -1 : (greater ? 1 : 0);
}

} // namespace

FileIcon FileIconOf(std::string_view name) {
    // The last dot decides and stays part of the extension: "a.nw.txt" gives ".txt" and so Other.
    // A name without a dot gets an empty extension, which is Other too.
    const std::size_t dot = name.rfind('.');
    const std::string extension = dot == std::string_view::npos ? std::string() : LowerAscii(name.substr(dot));
    if (extension == ".nw" || extension == ".quarv")
        return FileIcon::Level;
    if (extension == ".qmap")
        return FileIcon::Map;
    return FileIcon::Other;
}

std::string SizeText(std::int32_t size) {
    if (size < 1024)
        return std::to_string(size) + " B";
    // One decimal, in the binary units desktops show sizes in: 59,999,232 bytes is "57.2 MB".
    static constexpr std::array<const char*, 3> kUnits = {"KB", "MB", "GB"};
    // 1536 bytes become 1.5 and stay "KB". The largest 32-bit size is divided down to just under 2
    // in "GB", so the unit index stays inside the table.
    double value = size / 1024.0;
    std::size_t unit = 0;
    while (value >= 1024.0 && unit + 1 < kUnits.size()) {
        value /= 1024.0;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
    return text;
}

namespace {

// The long time format names this machine's zone, but the server's time is shown
// unconverted: the zone would be a false label. Quoted text is kept as it is.
QString LongTimeFormatWithoutZone(const QLocale& locale) {
    // A 't' outside quotes stands for the zone, so "HH:mm:ss t" becomes "HH:mm:ss"; simplified()
    // takes away the blank left at the end. A doubled apostrophe toggles twice and leaves the
    // quoted state as it was.
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == '\'')
            quoted = !quoted;
        if (quoted || c != 't')
            kept.append(c);
    }
    return kept.simplified();
}

} // namespace

QString ModifiedText(std::uint32_t modified) {
    // Read as UTC and never converted, so the clock time shown is the same on machines in
    // different zones.
    const QDateTime time = QDateTime::fromSecsSinceEpoch(modified, Qt::UTC);
    const QLocale locale = QLocale::system();
    const QString date = locale.toString(time.date(), QLocale::ShortFormat);
    if (time.time() == QTime(0, 0))
        return date;
    return date + ' ' + locale.toString(time.time(), LongTimeFormatWithoutZone(locale));
}

int CompareFiles(const FileAttributes& a, const FileAttributes& b, int column) {
    switch (column) {
    case 0:
        return CompareLowered(a.Name, b.Name);
    case 1:
        return CompareLowered(a.Rights, b.Rights);
    case 2:
        // The bigger size counts as the lesser one, so the ascending order of this column puts
        // 2000 bytes before 10. The first click on it shows the largest file on top.
        return Sign(a.Size > b.Size, a.Size < b.Size);
    default:
        // Turned round like the size: the newest file comes first in ascending order.
        return Sign(a.Modified > b.Modified, a.Modified < b.Modified);
    }
}

std::optional<int> FindByTypedText(const std::vector<FileAttributes>& files, std::string_view typed, int start) {
    const int count = static_cast<int>(files.size());
    if (typed.empty() || count == 0)
        return std::nullopt;
    const std::string lowered = LowerAscii(typed);
    // The range is valid because an empty list has already returned. A start past the end begins
    // at the last row, a negative one at row 0.
    const int first = std::clamp(start, 0, count - 1);
    for (int step = 0; step < count; ++step) {
        // With 5 rows and a first row of 3 the order is 3, 4, 0, 1, 2: each row is tried once, the
        // start row first.
        const int row = (first + step) % count;
        if (HasPrefix(lowered, LowerAscii(files[static_cast<std::size_t>(row)].Name)))
            return row;
    }
    return std::nullopt;
}

FileListModel::FileListModel(QObject* parent) : QAbstractTableModel(parent) {}

int FileListModel::rowCount(const QModelIndex& parent) const {
    // A table has no rows below its cells, so a valid parent must answer 0; Qt's item models ask
    // this way.
    return parent.isValid() ? 0 : static_cast<int>(m_files.size());
}

int FileListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const FileAttributes& file = m_files[static_cast<std::size_t>(index.row())];
    if (role == IconRole && index.column() == 0)
        return static_cast<int>(FileIconOf(file.Name));
    if (role == Qt::TextAlignmentRole) {
        if (index.column() == 1)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        if (index.column() == 2)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    }
    // The editor gets the same text the cell shows, so a rename begins with the current name.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case 0:
        return TextFromWire(file.Name);
    case 1:
        return TextFromWire(file.Rights);
    case 2:
        return QString::fromStdString(SizeText(file.Size));
    default:
        return ModifiedText(file.Modified);
    }
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns)
        return {};
    if (role == Qt::TextAlignmentRole) {
        if (section == 1)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        if (section == 2)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    // The macro only marks the texts for translation. The lookup happens at each call below, so a
    // translator installed later still takes effect.
    static const char* const kCaptions[kColumns] = {
        QT_TRANSLATE_NOOP("FileListModel", "Filename"), QT_TRANSLATE_NOOP("FileListModel", "Rights"),
        QT_TRANSLATE_NOOP("FileListModel", "Size"), QT_TRANSLATE_NOOP("FileListModel", "Modified")};
    return QCoreApplication::translate("FileListModel", kCaptions[section]);
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const {
    // The invalid index stands for the area outside the cells. Drops are accepted there, while the
    // cells themselves do not carry the drop flag.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    // The view asks the rights before it opens an editor.
    if (index.column() == 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}

void FileListModel::SetFiles(std::vector<FileAttributes> files) {
    // A reset makes views forget their selection and drops persistent indexes. Names outlast it:
    // RowsNamed can find the same files again in the new list. The sort column and direction are
    // kept, but take effect only when SortFiles is called.
    beginResetModel();
    m_files = std::move(files);
    endResetModel();
}

void FileListModel::ClickColumn(int column) {
    if (column < 0 || column >= kColumns)
        return;
    if (column == m_sortColumn) {
        m_sortDescending = !m_sortDescending;
    } else {
        m_sortColumn = column;
        m_sortDescending = false;
    }
    SortFiles();
}

void FileListModel::SortFiles() {
    // This has to come before the persistent indexes are read: views may turn their selection into
    // persistent indexes when they hear it, and those must be moved along as well.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // order[i] is the old row that goes to new row i. Sorting row numbers instead of entries keeps
    // the mapping needed below.
    std::vector<std::size_t> order(m_files.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const int direction = m_sortDescending ? -1 : 1;
    if (m_sortColumn == 0 || m_sortColumn == 1) {
        // Lowered once each instead of at every comparison: the lowered texts then compare
        // byte by byte as CompareFiles compares the originals.
        std::vector<std::string> keys;
        keys.reserve(m_files.size());
        for (const FileAttributes& file : m_files)
            keys.push_back(LowerAscii(m_sortColumn == 0 ? file.Name : file.Rights));
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const int difference = keys[a].compare(keys[b]);
            // Descending swaps the test instead of negating it: equal keys must give false both
            // ways, as std::sort needs a strict order.
            return m_sortDescending ? difference > 0 : difference < 0;
        });
    } else {
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return direction * CompareFiles(m_files[a], m_files[b], m_sortColumn) < 0;
        });
    }
    std::vector<FileAttributes> sorted;
    sorted.reserve(m_files.size());
    std::vector<int> newRow(m_files.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        // The inverse of order: with order 2, 0, 1, old row 2 goes to 0, old row 0 to 1 and old
        // row 1 to 2. An index that was on row 0 therefore moves to row 1.
        newRow[order[i]] = static_cast<int>(i);
        // Moving is possible only now, as the comparison above reads m_files. An old row occurs
        // once in order, so no entry is moved twice.
        sorted.push_back(std::move(m_files[order[i]]));
    }
    m_files = std::move(sorted);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.push_back(this->index(newRow[static_cast<std::size_t>(index.row())], index.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void FileListModel::SetName(int row, std::string name) {
    if (row < 0 || row >= rowCount())
        return;
    // The row keeps its place even if the new name sorts elsewhere; the order is renewed at the
    // next SortFiles.
    m_files[static_cast<std::size_t>(row)].Name = std::move(name);
    const QModelIndex changed = index(row, 0);
    emit dataChanged(changed, changed);
}

bool FileListModel::OtherFileNamed(std::string_view name, int exceptRow) const {
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        if (static_cast<int>(i) != exceptRow && m_files[i].Name == name)
            return true;
    }
    return false;
}

QItemSelection FileListModel::RowsNamed(const std::unordered_set<std::string>& names) const {
    QItemSelection selection;
    if (names.empty())
        return selection;
    const int rows = static_cast<int>(m_files.size());
    int runStart = -1;
    // Goes one row past the end, so that a run reaching the last row is closed too. With 5 rows
    // and matches at 1, 2 and 4 the ranges are 1 to 2 and 4 to 4, the second closed at row 5. The
    // bound is tested before the entry is read.
    for (int row = 0; row <= rows; ++row) {
        const bool named = row < rows && names.count(m_files[static_cast<std::size_t>(row)].Name) > 0;
        if (named && runStart < 0)
            runStart = row;
        if (!named && runStart >= 0) {
            selection.append(QItemSelectionRange(index(runStart, 0), index(row - 1, kColumns - 1)));
            runStart = -1;
        }
    }
    return selection;
}

std::optional<int> FileListModel::RowNamed(std::string_view name) const {
    for (std::size_t row = 0; row < m_files.size(); ++row)
        if (m_files[row].Name == name)
            return static_cast<int>(row);
    return std::nullopt;
}
