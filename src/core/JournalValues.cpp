#include "core/JournalValues.h"

#include "core/WireText.h"
#include "protocol/WireCodec.h"

#include <QStringList>

namespace {

const QString kRights = QStringLiteral("Rights: ");
const QString kIpRange = QStringLiteral("IP range: ");
const QString kFolderRights = QStringLiteral("Folder rights:");
const QString kBanned = QStringLiteral("Banned: ");
const QString kReasons = QStringLiteral("Reasons:");

} // namespace

std::vector<QString> CommaListLines(std::string_view commaList) {
    std::vector<QString> lines;
    for (const std::string& item : FromCommaList(commaList))
        lines.push_back(TextFromWire(item));
    return lines;
}

QString LinesText(const std::vector<QString>& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1Char('\n');
    return text;
}

std::vector<QString> LinesFromText(const QString& text) {
    std::vector<QString> lines;
    if (text.isEmpty())
        return lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines.push_back(line);
    if (text.endsWith(QLatin1Char('\n')))
        lines.pop_back();
    return lines;
}

QString RightsText(const RightsValue& value) {
    return kRights + QStringLiteral("0x") +
           QString::number(value.bits, 16).toUpper().rightJustified(5, QLatin1Char('0')) + QLatin1Char('\n') +
           kIpRange + value.ipRange + QLatin1Char('\n') + kFolderRights + QLatin1Char('\n') +
           LinesText(value.folderRights);
}

std::optional<RightsValue> RightsFromText(const QString& text) {
    const std::vector<QString> lines = LinesFromText(text);
    if (lines.size() < 3 || !lines[0].startsWith(kRights) || !lines[1].startsWith(kIpRange) ||
        lines[2] != kFolderRights)
        return std::nullopt;
    bool ok = false;
    RightsValue value;
    value.bits = lines[0].mid(kRights.size()).toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    value.ipRange = lines[1].mid(kIpRange.size());
    value.folderRights.assign(lines.begin() + 3, lines.end());
    return value;
}

QString BanText(const BanValue& value) {
    return kBanned + (value.banned ? QStringLiteral("yes") : QStringLiteral("no")) + QLatin1Char('\n') +
           kReasons + QLatin1Char('\n') + LinesText(value.reasons);
}

std::optional<BanValue> BanFromText(const QString& text) {
    const std::vector<QString> lines = LinesFromText(text);
    if (lines.size() < 2 || !lines[0].startsWith(kBanned) || lines[1] != kReasons)
        return std::nullopt;
    const QString flag = lines[0].mid(kBanned.size());
    if (flag != QStringLiteral("yes") && flag != QStringLiteral("no"))
        return std::nullopt;
    BanValue value;
    value.banned = flag == QStringLiteral("yes");
    value.reasons.assign(lines.begin() + 2, lines.end());
    return value;
}
