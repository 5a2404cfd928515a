#pragma once

// The entries of the folder the server listed last, as a table model: the list
// view asks for the rows it paints, so a folder of thousands of files costs no
// widget per cell. Sorting and the incremental find are rules of their own here.

#include "protocol/GameMessages.h"

#include <QAbstractTableModel>
#include <QItemSelection>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

using FileAttributes = FromGame::FileListEntry;

enum class FileIcon { Level = 0, Map = 1, Other = 2 };

// By the lower-cased extension: ".nw" and ".quarv" levels, ".qmap" maps.
FileIcon FileIconOf(std::string_view name);
// Below 1024 bytes the number and "B", above in KB, MB or GB of 1024 with one decimal.
std::string SizeText(std::int32_t size);
// The server's time as it is, in the system's short date and long time format; midnight shows the date alone.
QString ModifiedText(std::uint32_t modified);

// Negative when a goes first in the ascending order of that column.
int CompareFiles(const FileAttributes& a, const FileAttributes& b, int column);

// The first row from start on, wrapping, whose lower-cased name begins with the lower-cased typed text.
std::optional<int> FindByTypedText(const std::vector<FileAttributes>& files, std::string_view typed, int start);

class FileListModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int IconRole = Qt::UserRole + 1;
    static constexpr int kColumns = 4;

    explicit FileListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void SetFiles(std::vector<FileAttributes> files);
    const std::vector<FileAttributes>& Files() const { return m_files; }
    // A click on the sort column toggles the order, on another column it sorts ascending.
    void ClickColumn(int column);
    void SortFiles();
    int SortColumn() const { return m_sortColumn; }
    bool SortDescending() const { return m_sortDescending; }
    void SetName(int row, std::string name);
    // Exact comparison; the edited row itself does not count.
    bool OtherFileNamed(std::string_view name, int exceptRow) const;
    // The rows whose names are in names (exact), as whole-row ranges, neighbours joined:
    // one pass, so a refresh of a big folder that is all selected costs a handful of ranges.
    QItemSelection RowsNamed(const std::unordered_set<std::string>& names) const;
    // The first row with exactly this name.
    std::optional<int> RowNamed(std::string_view name) const;

private:
    std::vector<FileAttributes> m_files;
    int m_sortColumn = 0;
    bool m_sortDescending = false;
};
