#include "core/MessageHistory.h"

#include "core/Player.h"
#include "core/ProgramFolder.h"
#include "protocol/WireCodec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace {

constexpr std::string_view kSeparator = "---";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kMaxEntriesShown = 50;

bool KeptInName(unsigned char byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           byte == '_';
}

// A line ends at CR, LF or both; a final line end adds no empty line.
std::vector<std::string> SplitFileLines(std::string_view contents) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t pos = 0;
    while (pos < contents.size()) {
        const char byte = contents[pos];
        if (byte != '\r' && byte != '\n') {
            ++pos;
            continue;
        }
        lines.emplace_back(contents.substr(start, pos - start));
        ++pos;
        if (byte == '\r' && pos < contents.size() && contents[pos] == '\n')
            ++pos;
        start = pos;
    }
    if (start < contents.size())
        lines.emplace_back(contents.substr(start));
    return lines;
}

} // namespace

std::string EscapeHistoryName(std::string_view account) {
    std::string escaped;
    escaped.reserve(account.size());
    for (const char c : account) {
        const auto byte = static_cast<unsigned char>(c);
        if (KeptInName(byte)) {
            escaped.push_back(c);
            continue;
        }
        char code[5];
        std::snprintf(code, sizeof code, "%%%03u", static_cast<unsigned>(byte));
        escaped.append(code);
    }
    return escaped;
}

QString HistoryFilePath(const QString& programFolder, std::string_view account) {
    return programFolder + QStringLiteral("pms/messages_") + QString::fromStdString(EscapeHistoryName(account)) +
           QStringLiteral(".txt");
}

std::string HistoryTimeText(const QDateTime& localTime) {
    const QString date = localTime.date().toString(QStringLiteral("dd.MM.yyyy"));
    if (localTime.time() == QTime(0, 0))
        return date.toStdString();
    return (date + ' ' + localTime.time().toString(QStringLiteral("hh:mm:ss"))).toStdString();
}

std::string FormatHistoryEntry(std::string_view who, std::string_view timeText, std::string_view text) {
    std::string entry;
    const auto line = [&entry](std::string_view content) {
        entry.append(content);
        entry.append(kLineEnd);
    };
    line(std::string(who) + " (" + std::string(timeText) + "):");
    line("");
    // A line that is exactly the separator would end the entry early when it is read back,
    // and so would a line break inside an item: it only starts another line of this entry.
    for (const std::string& item : FromCommaList(text)) {
        const std::vector<std::string> pieces =
            item.find_first_of("\r\n") == std::string::npos ? std::vector<std::string>{item} : SplitFileLines(item);
        for (const std::string& piece : pieces)
            line(piece == kSeparator ? "----" : piece);
    }
    line("");
    line(kSeparator);
    return entry;
}

std::vector<std::string> ParseHistory(std::string_view contents) {
    const std::vector<std::string> lines = SplitFileLines(contents);
    std::vector<std::string> newestLast;
    std::size_t a = 0;
    while (lines.size() >= a + 5) {
        const auto separator =
            std::find(lines.begin() + static_cast<std::ptrdiff_t>(a), lines.end(), kSeparator);
        const auto i = static_cast<std::size_t>(separator - lines.begin());
        if (i >= a + 4) {
            newestLast.push_back(lines[a]);
            newestLast.push_back(
                ToCommaList(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(a + 2),
                                                     lines.begin() + static_cast<std::ptrdiff_t>(i - 1))));
        }
        a = i + 1;
    }
    std::vector<std::string> result;
    const std::size_t entries = std::min(newestLast.size() / 2, kMaxEntriesShown);
    result.reserve(entries * 2);
    for (std::size_t entry = 0; entry < entries; ++entry) {
        const std::size_t header = newestLast.size() - 2 * (entry + 1);
        result.push_back(newestLast[header]);
        result.push_back(newestLast[header + 1]);
    }
    return result;
}

void AppendHistory(const QString& programFolder, const Player& player, std::string_view who,
                   std::string_view text, std::int64_t utcMilliseconds) {
    if (TrimControl(text).empty())
        return;
    const QString path = HistoryFilePath(programFolder, player.account);
    if (!MakeOwnerOnlyFolder(QFileInfo(path).path()))
        return;
    const QDateTime localTime = QDateTime::fromMSecsSinceEpoch(utcMilliseconds).toLocalTime();
    const std::string entry = FormatHistoryEntry(who, HistoryTimeText(localTime), text);
    AppendOwnerOnly(path, entry.data(), static_cast<qint64>(entry.size()));
}

std::vector<std::string> LoadHistory(const QString& programFolder, const Player& player) {
    QFile file(HistoryFilePath(programFolder, player.account));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray contents = file.readAll();
    return ParseHistory(std::string_view(contents.constData(), static_cast<std::size_t>(contents.size())));
}
