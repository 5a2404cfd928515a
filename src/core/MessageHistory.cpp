/*
 * Turns messages into text entries appended to one file per account, and reads the newest ones
 * back through HistoryTail, from a file or from text in memory. Writing and loading both get their
 * path from HistoryFilePath, so an account leads to the same file either way. AppendHistory
 * formats the whole entry before it opens the file and hands a failure back as text. LoadHistory
 * returns an empty list when HistoryTail cannot give it the file.
 */
#include "core/MessageHistory.h"

#include "core/HistoryTail.h"
#include "core/Player.h"
#include "core/ProgramFolder.h"
#include "core/ServerFolderName.h"
#include "core/WireText.h"
#include "protocol/WireCodec.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <optional>

namespace {

constexpr std::string_view kSeparator = "---";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kMaxEntriesShown = 50;
constexpr QFile::Permissions kOwnerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

bool KeptInName(unsigned char byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           byte == '_';
}

// A line ends at CR, LF or both; a final line end adds no empty line.
std::vector<std::string> SplitFileLines(std::string_view contents) {
    // Empty lines between breaks are kept: "a", CR LF, LF, "b" gives "a", an empty line and "b".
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
        // CR LF counts as one break; without this skip the LF would end an empty line of its own.
        if (byte == '\r' && pos < contents.size() && contents[pos] == '\n')
            ++pos;
        start = pos;
    }
    if (start < contents.size())
        lines.emplace_back(contents.substr(start));
    return lines;
}

} // namespace

// The percent sign is not among the kept bytes and becomes "%037", so two different accounts
// cannot end up with the same name.
std::string EscapeHistoryName(std::string_view account) {
    std::string escaped;
    escaped.reserve(account.size());
    for (const char c : account) {
        // A plain char may be negative; as an unsigned byte, 0xE9 gives "%233".
        const auto byte = static_cast<unsigned char>(c);
        if (KeptInName(byte)) {
            escaped.push_back(c);
            continue;
        }
        // Percent sign, three digits and the closing null fill the five bytes exactly, since a
        // byte is at most 255.
        char code[5];
        std::snprintf(code, sizeof code, "%%%03u", static_cast<unsigned>(byte));
        escaped.append(code);
    }
    return escaped;
}

QString ServerHistoryFolder(const QString& programFolder, std::string_view serverName) {
    return programFolder + QStringLiteral("pms/") + ServerFolderName(serverName) + u'/';
}

QString OpenServerHistoryFolder(const QString& programFolder, std::string_view serverName) {
    const QString folder = ServerHistoryFolder(programFolder, serverName);
    QDir pms(programFolder + QStringLiteral("pms"));
    if (QFileInfo(folder).isDir())
        return folder;
    if (!pms.exists())
        QDir().mkdir(pms.path(), kOwnerOnlyFolder);
    // Must be read before the new folder is made, which would otherwise be counted itself.
    const bool firstServer = pms.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty();
    // The path is returned even when the folder could not be made; AppendHistory tries to make it
    // once more and reports a failure.
    if (!pms.mkdir(ServerFolderName(serverName), kOwnerOnlyFolder))
        return folder;
    if (firstServer) {
        // Before there was a folder per server, all histories were one server's.
        const QStringList older =
            pms.entryList({QStringLiteral("messages_*.txt")}, QDir::Files | QDir::NoSymLinks | QDir::Hidden);
        for (const QString& name : older)
            QFile::rename(pms.filePath(name), folder + name);
    }
    return folder;
}

QString HistoryFilePath(const QString& historyFolder, std::string_view account) {
    return historyFolder + QStringLiteral("messages_") + QString::fromStdString(EscapeHistoryName(account)) +
           QStringLiteral(".txt");
}

std::string HistoryTimeText(const QDateTime& localTime) {
    const QString date = localTime.date().toString(QStringLiteral("dd.MM.yyyy"));
    if (localTime.time() == QTime(0, 0))
        return date.toStdString();
    return (date + ' ' + localTime.time().toString(QStringLiteral("hh:mm:ss"))).toStdString();
}

// The items "hi" and "---" give the header, an empty line, "hi", "----", an empty line and the
// closing "---".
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
        // SplitFileLines returns no lines for an empty item, which would lose a blank line of the
        // message, so an item without a break goes in whole.
        const std::vector<std::string> pieces =
            item.find_first_of("\r\n") == std::string::npos ? std::vector<std::string>{item} : SplitFileLines(item);
        for (const std::string& piece : pieces)
            line(piece == kSeparator ? "----" : piece);
    }
    line("");
    line(kSeparator);
    return entry;
}

namespace {

// Each entry adds two strings, header then text, so 50 entries fill 100 places and callers step
// through the result in pairs.
std::vector<std::string> NewestEntries(HistoryTail& tail) {
    std::vector<std::string> result;
    for (std::size_t entry = 0; entry < kMaxEntriesShown; ++entry) {
        std::optional<HistoryEntry> older = tail.OlderEntry();
        if (!older)
            break;
        result.push_back(std::move(older->header));
        result.push_back(std::move(older->text));
    }
    return result;
}

} // namespace

// The reader copies pieces out of contents on request. It keeps only a view, which holds because
// the tail ends with this call.
std::vector<std::string> ParseHistory(std::string_view contents) {
    HistoryTail tail(
        static_cast<std::int64_t>(contents.size()),
        [contents](std::int64_t offset, std::int64_t size, std::string& into) {
            into.assign(contents.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(size)));
            return true;
        });
    return NewestEntries(tail);
}

QString AppendHistory(const QString& historyFolder, const Player& player, std::string_view who,
                      std::string_view text, std::int64_t utcMilliseconds) {
    if (TrimControl(text).empty())
        return {};
    const QString path = HistoryFilePath(historyFolder, player.account);
    if (!MakeOwnerOnlyFolder(QFileInfo(path).path()))
        return QCoreApplication::translate("MessageHistory", "Cannot create the folder \"%1\".")
            .arg(QFileInfo(path).path());
    // The caller passes UTC, while the file shows the time in the computer's own time zone.
    const QDateTime localTime = QDateTime::fromMSecsSinceEpoch(utcMilliseconds).toLocalTime();
    const std::string entry = FormatHistoryEntry(who, HistoryTimeText(localTime), text);
    QFile file(path);
    // A new history is the owner's only from its first byte, whatever the umask.
    if (!file.open(QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return file.errorString();
    // A short write counts as a failure too. The flush brings out errors of buffered data here,
    // where they can still be reported, and not when the file closes.
    if (file.write(entry.data(), static_cast<qint64>(entry.size())) != static_cast<qint64>(entry.size()) ||
        !file.flush())
        return file.errorString();
    return {};
}

QString HistoryWriteFailureText(std::string_view nickname, const QString& reason) {
    return QCoreApplication::translate("MessageHistory",
                                       "The message with %1 could not be written to the history: %2")
        .arg(TextFromWire(nickname), reason);
}

std::vector<std::string> LoadHistory(const QString& historyFolder, const Player& player) {
    std::optional<HistoryTail> tail = HistoryTail::OfFile(HistoryFilePath(historyFolder, player.account));
    if (!tail)
        return {};
    return NewestEntries(*tail);
}
