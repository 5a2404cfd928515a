/*
 * Turns messages sent to the game server and the NPC server into rows of the action journal. The
 * loaded functions remember the values last read from the server, by kind and account; sent
 * decodes an outgoing payload, and for an edit the remembered value becomes the row's "before" and
 * the payload its "after". For that, a value has to be loaded before its edit is sent. A revert
 * mark replaces the summary and the "before" of the next row. The rows built here go through
 * record, which shortens the summary and passes them to the journal.
 */
#include "core/SentActionRecorder.h"

#include "core/FileListModel.h"
#include "core/JournalValues.h"
#include "core/WireText.h"
#include "protocol/AccountAttributes.h"
#include "protocol/AccountRecord.h"
#include "protocol/GameMessageDecoders.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"

#include <QCoreApplication>
#include <algorithm>
#include <limits>

namespace {

// What the wire's readers do with a length: a byte below 32 counts as 0, a length past
// the end takes what is there.
std::string_view Str1At(std::string_view payload, std::size_t& pos) {
    // Leaves pos alone at or past the end, so callers may skip fixed-width fields of a short
    // payload without checking first and simply read empty texts afterwards.
    if (pos >= payload.size())
        return {};
    // The length byte is offset by 32: in "%hello" the "%" is 37, so five bytes are taken and pos
    // goes from 0 to 6. Without the cast, bytes above 127 could be negative and count as 0.
    const int length = std::max(0, static_cast<unsigned char>(payload[pos]) - 32);
    ++pos;
    const std::string_view text = payload.substr(pos, std::min<std::size_t>(length, payload.size() - pos));
    pos += text.size();
    return text;
}

// substr throws when pos is past the end, which a short payload can cause; here that gives an
// empty text.
std::string_view Rest(std::string_view payload, std::size_t pos) {
    return pos < payload.size() ? payload.substr(pos) : std::string_view();
}

QString Wire(std::string_view bytes) {
    return TextFromWire(bytes);
}

// One line, and not a screenful.
QString Summarised(const QString& text) {
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // A text of 200 characters stays whole; one of 250 becomes its first 199 and an ellipsis, 200
    // again.
    return line.size() > 200 ? line.left(199) + QChar(0x2026) : line;
}

// Where a warp sends its player or NPC: the half-tile steps from pos on, then the level.
QString WarpDestination(std::string_view payload, std::size_t pos) {
    if (pos + 2 > payload.size())
        return {};
    // The steps are half tiles, so a decoded 61 is shown as 30.5.
    const double x = DecodeNum1(payload, pos) / 2.0;
    const double y = DecodeNum1(payload, pos + 1) / 2.0;
    return QCoreApplication::translate("SentActionRecorder", "%1 at %2, %3")
        .arg(Wire(Rest(payload, pos + 2)), QString::number(x), QString::number(y));
}

} // namespace

SentActionRecorder::SentActionRecorder(ActionJournal& journal, std::function<QString(int)> nameOfPlayer,
                                       std::function<QString(int)> nameOfNpc)
    : m_journal(journal), m_nameOfPlayer(std::move(nameOfPlayer)), m_nameOfNpc(std::move(nameOfNpc)) {}

// The stored text comes from the same kind of formatter that sent uses for the new value, so
// "before" and "after" can be compared. Loading the same account again replaces the earlier text.
void SentActionRecorder::loadedRights(const FromGame::Rights& reply) {
    m_loaded[{JournalKind::RightsEdit, Wire(reply.account)}] = RightsText(reply);
}

void SentActionRecorder::loadedComments(const FromGame::Comments& reply) {
    m_loaded[{JournalKind::CommentsEdit, Wire(reply.account)}] = CommentsText(reply);
}

void SentActionRecorder::loadedBan(const FromGame::Ban& reply) {
    m_loaded[{JournalKind::BanEdit, Wire(reply.account)}] = BanText(reply);
}

void SentActionRecorder::loadedAccount(const AccountRecord& record) {
    m_loaded[{JournalKind::AccountEdit, Wire(record.name)}] = AccountText(record);
}

void SentActionRecorder::loadedAttributes(const AccountAttributes& record) {
    m_loaded[{JournalKind::AttributesEdit, Wire(record.account)}] = AttributesText(record);
}

// The mark lasts until the next row is recorded, whatever its kind, so it has to be set right
// before the revert is sent. An empty summary takes the mark back and drops the given before with
// it.
void SentActionRecorder::markNextAsRevert(const QString& summary, std::optional<QString> before) {
    m_revertSummary = summary.isEmpty() ? std::nullopt : std::optional<QString>(summary);
    m_revertBefore = m_revertSummary ? std::move(before) : std::nullopt;
}

// While a revert is marked, its own before is used, even when that is absent. This has to run
// ahead of record's body, which clears the mark; as an argument of the record call it does.
std::optional<QString> SentActionRecorder::beforeOf(JournalKind kind, const QString& account) {
    if (m_revertSummary)
        return m_revertBefore;
    return takeLoaded(kind, account);
}

// A loaded value serves one edit only. A second save without a new load gets no "before", instead
// of one that the first save has already made stale.
std::optional<QString> SentActionRecorder::takeLoaded(JournalKind kind, const QString& account) {
    const auto it = m_loaded.find({kind, account});
    if (it == m_loaded.end())
        return std::nullopt;
    QString value = it->second;
    m_loaded.erase(it);
    return value;
}

// The name is looked up at the moment of sending. Without a lookup function, or when it knows no
// name, the number itself stands in the row, so the target is not blank.
QString SentActionRecorder::playerName(std::string_view encodedId) const {
    const int id = DecodeNum2(encodedId);
    const QString name = m_nameOfPlayer ? m_nameOfPlayer(id) : QString();
    return name.isEmpty() ? QString::number(id) : name;
}

QString SentActionRecorder::npcName(std::string_view encodedNumber) const {
    const int number = DecodeNum3(encodedNumber);
    const QString name = m_nameOfNpc ? m_nameOfNpc(number) : QString();
    return name.isEmpty() ? QString::number(number) : name;
}

QString SentActionRecorder::folderOfFiles() const {
    return m_folderOfFiles ? Wire(m_folderOfFiles()) : QString();
}

// Nothing is put between folder and name, so the folder text has to end with its own separator.
// Without a folder the name stands alone.
QString SentActionRecorder::pathOfFile(std::string_view name) const {
    return folderOfFiles() + Wire(name);
}

// The header starts with the length-prefixed file name. Only name, folder and size reach the row,
// not the content.
void SentActionRecorder::sentUpload(std::string_view header, std::size_t size) {
    std::size_t pos = 0;
    const std::string_view name = Str1At(header, pos);
    // An upload is at most 64,000 bytes; the bound only keeps the conversion honest.
    const auto bytes =
        static_cast<std::int32_t>(std::min<std::size_t>(size, std::numeric_limits<std::int32_t>::max()));
    record(JournalKind::FileUpload, pathOfFile(name),
           QCoreApplication::translate("SentActionRecorder", "Upload of %1 (%2)")
               .arg(Wire(name), QString::fromStdString(SizeText(bytes))));
}

void SentActionRecorder::record(JournalKind kind, QString target, QString summary,
                                std::optional<QString> before, std::optional<QString> after) {
    // A revert sends a value like its editor does, so its row is of that value's kind:
    // the way back and the text editor's versions take it like any other.
    if (m_revertSummary) {
        summary = *m_revertSummary;
        m_revertSummary.reset();
        m_revertBefore.reset();
    }
    // The shortening is done here, so a revert's summary gets it as well. Target, before and after
    // are passed on in full.
    m_journal.record({kind, std::move(target), Summarised(summary), std::move(before), std::move(after)});
}

// toNpc decides which set of ids the id is read against. pos is the shared read cursor of the game
// cases: each read moves it on, so the order of the reads has to follow the order of the fields in
// the payload.
void SentActionRecorder::sent(bool toNpc, int id, std::string_view payload) {
    std::size_t pos = 0;
    if (toNpc) {
        switch (id) {
        case TO_NPC_ADD_NPC: {
            // The payload is a comma list whose first field is the name; the whole list, one field
            // per line, becomes the "after".
            const std::vector<std::string> fields = FromCommaList(payload);
            const QString name = fields.empty() ? QString() : Wire(fields[0]);
            record(JournalKind::NpcAdded, name,
                   QCoreApplication::translate("SentActionRecorder", "NPC %1 added").arg(name), std::nullopt,
                   LinesText(CommaListLines(payload)));
            return;
        }
        case TO_NPC_DELETE_NPC:
        case TO_NPC_WARP_NPC:
        case TO_NPC_RESET_NPC: {
            // All three payloads begin with the NPC's number in three bytes, which is why the
            // destination of a warp is read from position 3.
            const QString target = npcName(payload);
            if (id == TO_NPC_DELETE_NPC)
                record(JournalKind::NpcRemoved, target,
                       QCoreApplication::translate("SentActionRecorder", "NPC %1 deleted").arg(target));
            else if (id == TO_NPC_WARP_NPC)
                record(JournalKind::NpcWarped, target,
                       QCoreApplication::translate("SentActionRecorder", "NPC %1 warped to %2")
                           .arg(target, WarpDestination(payload, 3)));
            else
                record(JournalKind::Reset, target,
                       QCoreApplication::translate("SentActionRecorder", "NPC %1 reset").arg(target));
            return;
        }
        case TO_NPC_DELETE_WEAPON: {
            const QString name = Wire(payload);
            record(JournalKind::WeaponChanged, name,
                   QCoreApplication::translate("SentActionRecorder", "Weapon %1 deleted").arg(name));
            return;
        }
        default:
            // The texts are the text editor's to record; the rest only ask.
            return;
        }
    }
    switch (id) {
    case TO_GAME_TOALL_MESSAGE:
        record(JournalKind::Toall, QString(), Wire(Str1At(payload, pos)));
        return;
    case TO_GAME_PRIVATE_MESSAGE: {
        // The payload is a two-byte count, two bytes per player and then the text: with three
        // players the ids are at 2, 4 and 6 and the text starts at 8. A count larger than the
        // payload can hold ends the loop at the last complete id.
        const int count = std::max(0, DecodeNum2(payload));
        QStringList names;
        for (int i = 0; i < count && 2 + 2 * static_cast<std::size_t>(i) + 2 <= payload.size(); ++i)
            names << playerName(payload.substr(2 + 2 * static_cast<std::size_t>(i), 2));
        const std::size_t textStart = std::min(payload.size(), 2 + 2 * static_cast<std::size_t>(count));
        // The lines as they were typed, not their quoting on the wire.
        const std::vector<QString> lines = CommaListLines(payload.substr(textStart));
        // Counts the line breaks between the lines too: lines of 5 and 3 characters make 1 + 5 + 3
        // = 9. The row keeps this number and the recipients, not the text of the message.
        qsizetype characters = lines.empty() ? 0 : static_cast<qsizetype>(lines.size()) - 1;
        for (const QString& line : lines)
            characters += line.size();
        record(JournalKind::PrivateMessage, names.join(QStringLiteral(", ")),
               QCoreApplication::translate("SentActionRecorder", "Private message of %n character(s)",
                                           nullptr, static_cast<int>(characters)));
        return;
    }
    case TO_GAME_ADMIN_MESSAGE_ALL:
        record(JournalKind::AdminMessage, QString(), Wire(payload));
        return;
    case TO_GAME_ADMIN_MESSAGE:
        record(JournalKind::AdminMessage, playerName(payload.substr(0, 2)), Wire(Rest(payload, 2)));
        return;
    case TO_GAME_WARP_PLAYER: {
        const QString target = playerName(payload.substr(0, 2));
        record(JournalKind::Warp, target,
               QCoreApplication::translate("SentActionRecorder", "%1 warped to %2")
                   .arg(target, WarpDestination(payload, 2)));
        return;
    }
    case TO_GAME_DISCONNECT_PLAYER: {
        const QString target = playerName(payload);
        record(JournalKind::Disconnect, target,
               QCoreApplication::translate("SentActionRecorder", "%1 disconnected").arg(target));
        return;
    }
    case TO_GAME_RESET_ATTRIBUTES: {
        const QString account = Wire(payload);
        record(JournalKind::Reset, account,
               QCoreApplication::translate("SentActionRecorder", "Attributes of %1 reset").arg(account));
        return;
    }
    case TO_GAME_SET_OWN_ATTRIBUTES:
        // The status alone; the nickname and options a login sends are no staff action.
        if (payload.size() == 2 && payload[0] == 'U') {
            const int status = DecodeNum1(payload, 1);
            const QString name = m_statusName ? m_statusName(status) : QString();
            record(JournalKind::Status, QString(),
                   QCoreApplication::translate("SentActionRecorder", "Own status set to %1")
                       .arg(name.isEmpty() ? QString::number(status) : name));
        }
        return;
    case TO_GAME_ADD_ACCOUNT:
    case TO_GAME_SET_ACCOUNT:
        recordAccount(id, payload);
        return;
    case TO_GAME_DELETE_ACCOUNT: {
        const QString account = Wire(payload);
        record(JournalKind::AccountDeleted, account,
               QCoreApplication::translate("SentActionRecorder", "Account %1 deleted").arg(account));
        return;
    }
    case TO_GAME_SET_ACCOUNT_ATTRIBUTES:
        recordAttributes(payload);
        return;
    case TO_GAME_SET_RIGHTS: {
        const QString account = Wire(Str1At(payload, pos));
        // After the account come five bytes of rights, the IP range, a two-byte length and that
        // many bytes of folder list. Where the payload is too short for a number, 0 is taken; pos
        // still moves on, and the later reads then give empty texts.
        const std::uint32_t bits = pos + 5 <= payload.size() ? DecodeNum5(payload.substr(pos, 5)) : 0;
        pos += 5;
        const QString ipRange = Wire(Str1At(payload, pos));
        const int length = std::max(0, pos + 2 <= payload.size() ? DecodeNum2(payload, pos) : 0);
        const std::string_view folders = Rest(payload, pos + 2).substr(0, static_cast<std::size_t>(length));
        record(JournalKind::RightsEdit, account,
               QCoreApplication::translate("SentActionRecorder", "Rights of %1 set").arg(account),
               beforeOf(JournalKind::RightsEdit, account),
               RightsText({bits, ipRange, CommaListLines(folders)}));
        return;
    }
    case TO_GAME_SET_COMMENTS: {
        const QString account = Wire(Str1At(payload, pos));
        record(JournalKind::CommentsEdit, account,
               QCoreApplication::translate("SentActionRecorder", "Comments of %1 set").arg(account),
               beforeOf(JournalKind::CommentsEdit, account), LinesText(CommaListLines(Rest(payload, pos))));
        return;
    }
    case TO_GAME_SET_BAN: {
        const QString account = Wire(Str1At(payload, pos));
        // One byte after the account holds the ban flag, and the reason follows as a comma list.
        // Only a decoded 1 means banned. A cleared flag does not tell whether there was a ban
        // before, hence the summary "lifted or kept off".
        const bool banned = pos < payload.size() && DecodeNum1(payload, pos) == 1;
        const BanValue after{banned, CommaListLines(Rest(payload, pos + 1))};
        record(JournalKind::BanEdit, account,
               banned ? QCoreApplication::translate("SentActionRecorder", "%1 banned").arg(account)
                      : QCoreApplication::translate("SentActionRecorder", "Ban of %1 lifted or kept off")
                            .arg(account),
               beforeOf(JournalKind::BanEdit, account), BanText(after));
        return;
    }
    case TO_GAME_DOWNLOAD_FILE:
        record(JournalKind::FileDownload, pathOfFile(payload),
               QCoreApplication::translate("SentActionRecorder", "Download of %1").arg(Wire(payload)));
        return;
    case TO_GAME_DELETE_FILE:
        record(JournalKind::FileDelete, pathOfFile(payload),
               QCoreApplication::translate("SentActionRecorder", "%1 deleted").arg(Wire(payload)));
        return;
    case TO_GAME_RENAME_FILE: {
        // Both names are read through the same cursor, so the old one has to be read in a
        // statement of its own before the new one.
        const std::string_view from = Str1At(payload, pos);
        const QString to = Wire(Str1At(payload, pos));
        record(JournalKind::FileRename, pathOfFile(from),
               QCoreApplication::translate("SentActionRecorder", "%1 renamed to %2").arg(Wire(from), to));
        return;
    }
    case TO_GAME_MOVE_FILES: {
        const QString destination = Wire(Str1At(payload, pos));
        // The names in the payload carry no folder, so the current one is put before each. When
        // none is known, the summary leaves out the "from" part.
        const QString folder = folderOfFiles();
        QStringList paths;
        for (const QString& name : CommaListLines(Rest(payload, pos)))
            paths << folder + name;
        const int count = static_cast<int>(paths.size());
        const QString summary =
            folder.isEmpty()
                ? QCoreApplication::translate("SentActionRecorder", "%n file(s) moved to %1", nullptr, count)
                      .arg(destination)
                : QCoreApplication::translate("SentActionRecorder", "%n file(s) moved from %1 to %2", nullptr,
                                              count)
                      .arg(folder, destination);
        record(JournalKind::FileMove, paths.join(QStringLiteral(", ")), summary);
        return;
    }
    default:
        return;
    }
}

// Reads the fields in wire order: account, password, email, three single-byte values, admin worlds
// and ban reason. The password has to be read even though it is not kept, as that read moves pos
// on to the email.
void SentActionRecorder::recordAccount(int id, std::string_view payload) {
    std::size_t pos = 0;
    const QString account = Wire(Str1At(payload, pos));
    // The password is never kept: only whether one was sent.
    const bool password = !Str1At(payload, pos).empty();
    AccountValue after;
    after.email = Wire(Str1At(payload, pos));
    // The three bytes are read at fixed offsets from pos, each with its own bounds check, so a
    // short payload gives false, false and 0 for those it lacks.
    after.banned = pos < payload.size() && DecodeNum1(payload, pos) == 1;
    after.loadOnly = pos + 1 < payload.size() && DecodeNum1(payload, pos + 1) == 1;
    after.adminLevel = pos + 2 < payload.size() ? DecodeNum1(payload, pos + 2) : 0;
    pos += 3;
    after.adminWorlds = Wire(Str1At(payload, pos));
    after.banReason = CommaListLines(Str1At(payload, pos));
    const bool added = id == TO_GAME_ADD_ACCOUNT;
    QString summary =
        added ? QCoreApplication::translate("SentActionRecorder", "Account %1 created").arg(account)
              : QCoreApplication::translate("SentActionRecorder", "Account %1 changed").arg(account);
    if (password)
        summary += QCoreApplication::translate("SentActionRecorder", ", with a new password");
    // A new account has no "before"; for a change, the value remembered by loadedAccount or the
    // one given with a revert is used.
    record(added ? JournalKind::AccountCreated : JournalKind::AccountEdit, account, summary,
           added ? std::nullopt : beforeOf(JournalKind::AccountEdit, account), AccountText(after));
}

void SentActionRecorder::recordAttributes(std::string_view payload) {
    // What is sent is the reply's record without its leading number.
    const std::optional<AccountAttributes> sent =
        DecodeAccountAttributes(EncodeNum2(0) + std::string(payload));
    std::size_t pos = 0;
    // If the record cannot be decoded, the account is still read from the first field and the row
    // is written without an "after", so the action itself is not lost from the journal.
    const QString account = sent ? Wire(sent->account) : Wire(Str1At(payload, pos));
    record(JournalKind::AttributesEdit, account,
           QCoreApplication::translate("SentActionRecorder", "Stored attributes set"),
           beforeOf(JournalKind::AttributesEdit, account),
           sent ? std::optional<QString>(AttributesText(*sent)) : std::nullopt);
}
