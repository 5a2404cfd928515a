/*
 * Writes rights, bans, accounts, comments and attributes as lines of text and reads all but the
 * comments back. Overloads that take game replies or records decode the wire bytes first and then
 * share the writers of the plain values. The readers are strict: a missing label, a bad number or
 * an unknown word gives no value at all instead of a partly filled one. Attribute lines are found
 * by their label, whereas the other formats rely on the order of lines. Writers and readers use
 * the same label constants.
 */
#include "core/JournalValues.h"

#include "core/ClientSettings.h"
#include "core/Player.h"
#include "core/TextDifference.h"
#include "core/WireText.h"
#include "protocol/AccountAttributes.h"
#include "protocol/AccountRecord.h"
#include "protocol/WireCodec.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <map>

namespace {

// A label ending in a space has its value on the same line; one ending in the colon is a heading,
// and the lines after it are the list. Changing a label makes texts written with the old one
// unreadable to the functions below.
const QString kRights = QStringLiteral("Rights: ");
const QString kIpRange = QStringLiteral("IP range: ");
const QString kFolderRights = QStringLiteral("Folder rights:");
const QString kBanned = QStringLiteral("Banned: ");
const QString kReasons = QStringLiteral("Reasons:");

// The account record's lines, in the order its editor shows them.
const QString kEmail = QStringLiteral("E-mail: ");
const QString kAccountBanned = QStringLiteral("Banned: ");
const QString kLoadOnly = QStringLiteral("Load only: ");
const QString kAdminLevel = QStringLiteral("Admin level: ");
const QString kAdminWorlds = QStringLiteral("Admin worlds: ");
const QString kBanReason = QStringLiteral("Ban reason:");

QString YesNo(bool value) {
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// Takes exactly the words YesNo writes; "Yes" or an empty text gives no value, not false.
std::optional<bool> FromYesNo(const QString& text) {
    if (text == QStringLiteral("yes"))
        return true;
    if (text == QStringLiteral("no"))
        return false;
    return std::nullopt;
}

// The attributes editor's texts, each under its label.
struct AttributeField {
    const char* key;
    std::string StoredAttributeForm::*text;
};
// The labels are also the keys of AttributesFromText, which cuts a line at its first ": ", so none
// may contain that or occur twice. The table's order is the order of the written lines; reading
// does not depend on it.
constexpr std::array<AttributeField, 18> kAttributeFields = {{
    {"Level", &StoredAttributeForm::level},
    {"x", &StoredAttributeForm::x},
    {"y", &StoredAttributeForm::y},
    {"Hearts", &StoredAttributeForm::hearts},
    {"Fullhearts", &StoredAttributeForm::fullHearts},
    {"AP", &StoredAttributeForm::ap},
    {"MP", &StoredAttributeForm::mp},
    {"Quarvins", &StoredAttributeForm::quarvins},
    {"Glove", &StoredAttributeForm::glovePower},
    {"Bombs", &StoredAttributeForm::bombs},
    {"Arrows", &StoredAttributeForm::arrows},
    {"Sword", &StoredAttributeForm::swordPower},
    {"Sword img", &StoredAttributeForm::swordImage},
    {"Shield", &StoredAttributeForm::shieldPower},
    {"Shield img", &StoredAttributeForm::shieldImage},
    {"Head image", &StoredAttributeForm::headImage},
    {"Body image", &StoredAttributeForm::bodyImage},
    {"Animation", &StoredAttributeForm::animation},
}};
// A name's position is its index into the form's colors, so the order carries meaning beyond the
// display.
constexpr std::array<const char*, 5> kColourKeys = {"Skincolor", "Coatcolor", "Sleevecolor", "Shoecolor",
                                                    "Beltcolor"};
struct AttributeBit {
    const char* key;
    bool StoredAttributeForm::*flag;
};
constexpr std::array<AttributeBit, 3> kAttributeBits = {{
    {"male", &StoredAttributeForm::male},
    {"Weapons enabled", &StoredAttributeForm::weaponsEnabled},
    {"Spin attack", &StoredAttributeForm::spinAttack},
}};
const char* const kScriptFlag = "NPC script flag";
const char* const kWeapon = "Weapon";
// A chest whose position bytes are the plain ones is shown as the editor shows it; any
// other keeps its bytes, so that it goes back as it came.
const char* const kChest = "Opened chest";
const char* const kChestBytes = "Opened chest bytes";
const char* const kSecondText = "Second text";
const char* const kTrailingText = "Trailing text";

QString KeyLine(const char* key, const QString& value) {
    return QString::fromLatin1(key) + QStringLiteral(": ") + value + QLatin1Char('\n');
}

// For values that are still wire bytes; AttributesFromText encodes the shown text again with
// TextToWire.
QString KeyLine(const char* key, const std::string& bytes) {
    return KeyLine(key, TextFromWire(bytes));
}

// Positions are stored with 32 added: bytes 32 to 95 stand for 0 to 63, while 31 or 96 is not
// plain.
bool PlainPositionByte(char byte) {
    const int value = static_cast<unsigned char>(byte) - 32;
    return value >= 0 && value < 64;
}

QString ChestLine(const std::string& entry) {
    // Bytes 42 and 52 before a level name are shown as "(10, 20) in" and the name. An entry
    // shorter than two bytes has no position and takes the bytes form. The level goes in with the
    // last arg, so a "%1" within it is not taken for a place to fill.
    if (entry.size() >= 2 && PlainPositionByte(entry[0]) && PlainPositionByte(entry[1]))
        return KeyLine(kChest, QStringLiteral("(%1, %2) in %3")
                                   .arg(static_cast<unsigned char>(entry[0]) - 32)
                                   .arg(static_cast<unsigned char>(entry[1]) - 32)
                                   .arg(TextFromWire(entry.substr(2))));
    return KeyLine(kChestBytes, entry);
}

std::optional<std::string> ChestFromCaption(const QString& caption) {
    // Two digits allow up to 99, hence the check against 64 below. The dot option lets the level
    // text hold line break characters.
    static const QRegularExpression pattern(QStringLiteral("^\\((\\d{1,2}), (\\d{1,2})\\) in (.*)$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(caption);
    if (!match.hasMatch())
        return std::nullopt;
    const int x = match.captured(1).toInt();
    const int y = match.captured(2).toInt();
    const WireTextResult level = TextToWire(match.captured(3));
    if (x >= 64 || y >= 64 || !level.ok())
        return std::nullopt;
    // Undoes ChestLine: 10 and 20 become the bytes 42 and 52 in front of the encoded level.
    return std::string{static_cast<char>(x + 32), static_cast<char>(y + 32)} + level.bytes;
}

} // namespace

std::vector<QString> CommaListLines(std::string_view commaList) {
    std::vector<QString> lines;
    for (const std::string& item : FromCommaList(commaList))
        lines.push_back(TextFromWire(item));
    return lines;
}

// The last line gets a line end too, and an empty list gives an empty text, so a heading may
// simply be followed by nothing.
QString LinesText(const std::vector<QString>& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1Char('\n');
    return text;
}

QString RightsText(const RightsValue& value) {
    // Padded to five hex digits, enough for twenty bits: 0x1F is written as "Rights: 0x0001F".
    // Only the digits are raised to upper case, not the x.
    return kRights + QStringLiteral("0x") +
           QString::number(value.bits, 16).toUpper().rightJustified(5, QLatin1Char('0')) + QLatin1Char('\n') +
           kIpRange + value.ipRange + QLatin1Char('\n') + kFolderRights + QLatin1Char('\n') +
           LinesText(value.folderRights);
}

std::optional<RightsValue> RightsFromText(const QString& text) {
    const std::vector<QString> lines = DifferenceLines(text);
    // The size is tested first so that the three fixed lines can be indexed. Exactly three lines
    // mean an empty list of folder rights.
    if (lines.size() < 3 || !lines[0].startsWith(kRights) || !lines[1].startsWith(kIpRange) ||
        lines[2] != kFolderRights)
        return std::nullopt;
    bool ok = false;
    RightsValue value;
    // Base 16 accepts the "0x" in front of the digits.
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
    const std::vector<QString> lines = DifferenceLines(text);
    if (lines.size() < 2 || !lines[0].startsWith(kBanned) || lines[1] != kReasons)
        return std::nullopt;
    const QString flag = lines[0].mid(kBanned.size());
    // Any other word refuses the whole text, so a damaged flag is not read as "not banned".
    if (flag != QStringLiteral("yes") && flag != QStringLiteral("no"))
        return std::nullopt;
    BanValue value;
    value.banned = flag == QStringLiteral("yes");
    value.reasons.assign(lines.begin() + 2, lines.end());
    return value;
}

QString AccountText(const AccountValue& value) {
    return kEmail + value.email + QLatin1Char('\n') + kAccountBanned + YesNo(value.banned) +
           QLatin1Char('\n') + kLoadOnly + YesNo(value.loadOnly) + QLatin1Char('\n') + kAdminLevel +
           QString::number(value.adminLevel) + QLatin1Char('\n') + kAdminWorlds + value.adminWorlds +
           QLatin1Char('\n') + kBanReason + QLatin1Char('\n') + LinesText(value.banReason);
}

std::optional<AccountValue> AccountFromText(const QString& text) {
    const std::vector<QString> lines = DifferenceLines(text);
    // Line i is compared with key i, so this order has to stay that of AccountText.
    const std::array<const QString*, 6> keys = {&kEmail,      &kAccountBanned, &kLoadOnly,
                                                &kAdminLevel, &kAdminWorlds,   &kBanReason};
    if (lines.size() < keys.size())
        return std::nullopt;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (!lines[i].startsWith(*keys[i]))
            return std::nullopt;
    const auto rest = [&](std::size_t i) { return lines[i].mid(keys[i]->size()); };
    AccountValue value;
    value.email = rest(0);
    const std::optional<bool> banned = FromYesNo(rest(1));
    const std::optional<bool> loadOnly = FromYesNo(rest(2));
    bool levelRead = false;
    value.adminLevel = rest(3).toInt(&levelRead);
    // The loop above tested only how each line begins, so the heading is compared whole here; text
    // after its colon refuses the account. The ban reason may have no lines at all.
    if (!banned || !loadOnly || !levelRead || lines[5] != kBanReason)
        return std::nullopt;
    value.banned = *banned;
    value.loadOnly = *loadOnly;
    value.adminWorlds = rest(4);
    value.banReason.assign(lines.begin() + 6, lines.end());
    return value;
}

QString AccountText(const AccountRecord& record) {
    return AccountText(AccountValue{TextFromWire(record.email), record.banned, record.loadOnly, record.adminLevel,
                                    TextFromWire(record.adminWorlds), CommaListLines(record.banReason)});
}

// Decodes the reply and leaves the layout to the other overload; bits 0x1234567 are written as
// 0x34567.
QString RightsText(const FromGame::Rights& reply) {
    // The bits above the twenty rights are none the editor shows or sends.
    return RightsText(
        RightsValue{reply.rightBits & 0xFFFFF, TextFromWire(reply.ipRange), CommaListLines(reply.folderRights)});
}

// There is no label or heading here: the text is just the comment lines.
QString CommentsText(const FromGame::Comments& reply) {
    return LinesText(CommaListLines(reply.comments));
}

QString BanText(const FromGame::Ban& reply) {
    return BanText(BanValue{reply.banned, CommaListLines(reply.reason)});
}

// A scratch Player takes in the attribute text, and the editor's form is then read off it. Single
// fields are written even when empty, because AttributesFromText refuses a text that lacks one;
// flags, chests and weapons get one line per item and none when there are no items.
QString AttributesText(const AccountAttributes& record) {
    // Outside any session: nobody hears of the scratch record's changes.
    const ClientSettings defaults;
    Player scratch(0, 0, defaults);
    scratch.ApplyAttributes(record.attributeText, nullptr);
    // The C locale keeps the form's texts independent of the language of the machine that writes
    // them.
    const StoredAttributeForm form = FormOfPlayer(scratch, QLocale::c());
    QString text;
    for (const AttributeField& field : kAttributeFields)
        text += KeyLine(field.key, form.*field.text);
    for (std::size_t box = 0; box < kColourKeys.size(); ++box) {
        // A negative index has no name and is written as an empty value, which reading turns back
        // into -1.
        const int colour = form.colors[box];
        text += KeyLine(kColourKeys[box], colour < 0 ? QString() : QString::fromLatin1(kColourNames[colour]));
    }
    for (const AttributeBit& bit : kAttributeBits)
        text += KeyLine(bit.key, YesNo(form.*bit.flag));
    for (const std::string& flag : record.scriptFlags)
        text += KeyLine(kScriptFlag, flag);
    for (const std::string& chest : record.openedChests)
        text += ChestLine(chest);
    for (const std::string& weapon : record.weapons)
        text += KeyLine(kWeapon, weapon);
    text += KeyLine(kSecondText, record.secondText);
    text += KeyLine(kTrailingText, record.trailingText);
    return text;
}

// Works in two passes: each line is first filed under its label as wire bytes, then the known
// labels are looked up and checked. Lines with different labels may come in any order, while
// repeated ones keep theirs.
std::optional<AttributesValue> AttributesFromText(const QString& text) {
    std::map<QString, std::vector<std::string>> values;
    for (const QString& line : DifferenceLines(text)) {
        // Only the first ": " separates, so a value may hold more of them: "Level: a: b" is the
        // label Level with the value "a: b".
        const qsizetype colon = line.indexOf(QStringLiteral(": "));
        if (colon < 0)
            return std::nullopt;
        const QString key = line.left(colon);
        const QString shown = line.mid(colon + 2);
        std::optional<std::string> bytes;
        if (key == QLatin1String(kChest)) {
            bytes = ChestFromCaption(shown);
        } else {
            const WireTextResult wire = TextToWire(shown);
            if (wire.ok())
                bytes = wire.bytes;
        }
        if (!bytes)
            return std::nullopt;
        // Both spellings of a chest go under one label, which keeps all chests in the order of
        // their lines.
        values[key == QLatin1String(kChestBytes) ? QString::fromLatin1(kChest) : key].push_back(
            std::move(*bytes));
    }
    // Each single field exactly once.
    const auto single = [&](const char* key) -> std::optional<std::string> {
        // A label given twice is refused like a missing one, since neither says which value is
        // meant.
        const auto it = values.find(QString::fromLatin1(key));
        if (it == values.end() || it->second.size() != 1)
            return std::nullopt;
        return it->second.front();
    };
    AttributesValue value;
    for (const AttributeField& field : kAttributeFields) {
        std::optional<std::string> typed = single(field.key);
        if (!typed)
            return std::nullopt;
        value.form.*field.text = std::move(*typed);
    }
    for (std::size_t box = 0; box < kColourKeys.size(); ++box) {
        const std::optional<std::string> name = single(kColourKeys[box]);
        if (!name)
            return std::nullopt;
        const auto found = std::find(kColourNames.begin(), kColourNames.end(), *name);
        // An empty name is let through and becomes -1; a name not in the list refuses the text.
        if (found == kColourNames.end() && !name->empty())
            return std::nullopt;
        value.form.colors[box] =
            found == kColourNames.end() ? -1 : static_cast<int>(found - kColourNames.begin());
    }
    for (const AttributeBit& bit : kAttributeBits) {
        const std::optional<std::string> flag = single(bit.key);
        // The first pass turned this value into wire bytes like the others, so it is decoded
        // before the comparison with yes and no.
        const std::optional<bool> set = flag ? FromYesNo(TextFromWire(*flag)) : std::nullopt;
        if (!set)
            return std::nullopt;
        value.form.*bit.flag = *set;
    }
    const std::optional<std::string> second = single(kSecondText);
    const std::optional<std::string> trailing = single(kTrailingText);
    if (!second || !trailing)
        return std::nullopt;
    value.secondText = *second;
    value.trailingText = *trailing;
    // These three may be absent from the text; the lookup then adds an empty list under the label,
    // which the count below relies on.
    value.scriptFlags = std::move(values[QString::fromLatin1(kScriptFlag)]);
    value.openedChests = std::move(values[QString::fromLatin1(kChest)]);
    value.weapons = std::move(values[QString::fromLatin1(kWeapon)]);
    // The five are the second text, the trailing text, script flags, chests and weapons, so 18 + 5
    // + 3 + 5 = 31. All 31 labels are in the map by now, and a larger size means an unknown one.
    // Tested before the three lookups above, an unknown label could pass in the place of an absent
    // list.
    const std::size_t known = kAttributeFields.size() + kColourKeys.size() + kAttributeBits.size() + 5;
    if (values.size() > known)
        return std::nullopt;
    return value;
}
