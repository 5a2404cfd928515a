/*
 * Keeps the list's widths and sort column in an INI file through QSettings. Loading takes the four
 * widths all or nothing, while a bad sort column alone just falls back to the default. Saving asks
 * OwnerOnlySettingsFile for the path first, and gives up without writing when that comes back
 * empty.
 */
#include "core/PlayerListLayout.h"

#include "core/PlayerListRules.h"
#include "core/ProgramSettings.h"

#include <QSettings>
#include <QStringList>

namespace {

constexpr char kGroup[] = "PlayerList";
constexpr char kWidthsValue[] = "columnwidths";
constexpr char kSortColumnValue[] = "sortcolumn";
// A hand-edited file must not make a column vanish or push the others off every screen.
constexpr int kMinimumWidth = 8;
constexpr int kMaximumWidth = 4000;

} // namespace

std::optional<PlayerListLayout> LoadPlayerListLayout(const QString& programFolder) {
    QSettings store(programFolder + kSettingsFileName, QSettings::IniFormat);
    store.beginGroup(kGroup);
    const QStringList widths = store.value(kWidthsValue).toStringList();
    PlayerListLayout layout;
    // A missing value reads as an empty list, so a first run, with 0 widths instead of 4, ends
    // here.
    if (widths.size() != static_cast<qsizetype>(layout.columnWidths.size()))
        return std::nullopt;
    for (std::size_t column = 0; column < layout.columnWidths.size(); ++column) {
        bool number = false;
        const int width = widths[static_cast<qsizetype>(column)].trimmed().toInt(&number);
        if (!number || width < kMinimumWidth || width > kMaximumWidth)
            return std::nullopt;
        layout.columnWidths[column] = width;
    }
    bool number = false;
    const int sortColumn = store.value(kSortColumnValue).toString().toInt(&number);
    if (number && sortColumn >= 0 && sortColumn < PlayerColumn::Count)
        layout.sortColumn = sortColumn;
    return layout;
}

bool SavePlayerListLayout(const QString& programFolder, const PlayerListLayout& layout) {
    const QString path = OwnerOnlySettingsFile(programFolder);
    if (path.isEmpty())
        return false;
    QStringList widths;
    for (const int width : layout.columnWidths)
        widths.append(QString::number(width));
    QSettings store(path, QSettings::IniFormat);
    store.beginGroup(kGroup);
    store.setValue(kWidthsValue, widths);
    store.setValue(kSortColumnValue, layout.sortColumn);
    // Written out now rather than later, so that the status below covers this write and
    // MakeOwnerOnly works on the finished file.
    store.sync();
    MakeOwnerOnly(path);
    return store.status() == QSettings::NoError;
}
