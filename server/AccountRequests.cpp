/*
 * Carries out the account messages of a staff session. Handle picks a method by message id; the
 * method decodes the payload, checks rights where the action asks for them, and then reads or
 * changes m_world.accounts. Data goes back through Reply, while outcomes and refusals are reported
 * with LogLine. No state is kept here between messages apart from the reference to the world, so
 * each request looks up the stored account afresh.
 */
#include "AccountRequests.h"

#include "AccountQuery.h"
#include "AccountWire.h"
#include "protocol/FromGameIds.h"
#include "RequestReader.h"
#include "StaffReplies.h"
#include "StaffRights.h"
#include "StaffSession.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "World.h"

#include <ctime>

namespace {

// Upper limit for one list reply; ListAccounts passes it down to the query, so further matches are
// left out without a notice.
constexpr std::size_t kMaxListedAccounts = 2000;

// The format gives 20 characters for a four-digit year, which fits the buffer. gmtime_r fills a
// local struct, so no static buffer is shared with other callers.
std::string UtcNowText() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &parts);
    return text;
}

void NoSuchAccount(StaffSession& session, const std::string& name) {
    LogLine(session, "Server: account " + name + " does not exist");
}

}  // namespace

// Returns false only for an id that is not listed here. True means the id was recognised, even if
// the request was then refused or could not be read. The trimmed name serves the messages whose
// payload is nothing but a name; the others decode the raw payload themselves.
bool AccountRequests::Handle(StaffSession& session, int id, std::string_view payload) {
    const std::string name(TrimControl(payload));
    switch (id) {
    case TO_GAME_GET_ACCOUNT: GetAccount(session, name); return true;
    case TO_GAME_ADD_ACCOUNT: SaveAccount(session, payload, true); return true;
    case TO_GAME_SET_ACCOUNT: SaveAccount(session, payload, false); return true;
    case TO_GAME_DELETE_ACCOUNT: DeleteAccount(session, name); return true;
    case TO_GAME_GET_ACCOUNT_LIST: ListAccounts(session, payload); return true;
    case TO_GAME_GET_PLAYER_ATTRIBUTES: GetPlayerAttributes(session, payload); return true;
    case TO_GAME_GET_ACCOUNT_ATTRIBUTES: GetAccountAttributes(session, payload); return true;
    case TO_GAME_SET_ACCOUNT_ATTRIBUTES: SetAccountAttributes(session, payload); return true;
    case TO_GAME_RESET_ATTRIBUTES: ResetAttributes(session, name); return true;
    case TO_GAME_GET_RIGHTS: GetRights(session, name); return true;
    case TO_GAME_SET_RIGHTS: SetRights(session, payload); return true;
    case TO_GAME_GET_COMMENTS: GetComments(session, name); return true;
    case TO_GAME_SET_COMMENTS: SetComments(session, payload); return true;
    case TO_GAME_GET_BAN: GetBan(session, name); return true;
    case TO_GAME_SET_BAN: SetBan(session, payload); return true;
    default: return false;
    }
}

// Looks at the stored level, not at anything the client sent. An unknown name passes, so that the
// caller's own store call can find it missing and report that.
bool AccountRequests::MayChange(StaffSession& session, const std::string& name) {
    const auto record = m_world.accounts.Find(name);
    if (record && record->adminLevel > 0)
        return HasRight(session, StaffRight::ChangeStaffAccounts, "change staff accounts");
    return true;
}

void AccountRequests::GetAccount(StaffSession& session, const std::string& name) {
    if (const auto record = m_world.accounts.Find(name))
        Reply(session, FROM_GAME_ACCOUNT, EncodeAccountRecord(*record));
    else
        NoSuchAccount(session, name);
}

void AccountRequests::SaveAccount(StaffSession& session, std::string_view payload, bool isNew) {
    auto incoming = ReadAccountRecord(payload);
    if (!incoming || incoming->record.name.empty()) {
        LogLine(session, "Server: the account record could not be read");
        return;
    }
    StoredAccount& record = incoming->record;
    // Both levels count: the incoming one, so that nobody without the right creates or promotes
    // staff, and the stored one through MayChange. If a stored level 3 arrives as 0, the first
    // test lets it through and MayChange still asks for the right.
    if ((record.adminLevel > 0 && !HasRight(session, StaffRight::ChangeStaffAccounts, "change staff accounts")) ||
        !MayChange(session, record.name))
        return;
    // Must be read before anything is written, since it shows whether the account was banned until
    // now. Ban to ban keeps the old time, no ban to ban takes the current time, and an unbanned
    // record gets an empty time. It also tells below whether the name exists.
    const auto stored = m_world.accounts.Find(record.name);
    // The client never sends a ban time: it is when the server saw the account banned first.
    record.banTime = !record.banned ? std::string() : stored && stored->banned ? stored->banTime : UtcNowText();
    if (isNew) {
        // A new account must not replace an existing one, so a name already in use ends here with
        // the stored record untouched.
        if (stored || !m_world.accounts.Add(record, incoming->password)) {
            LogLine(session, "Server: account " + record.name + " exists already");
            return;
        }
        LogLine(session, "Server: account " + record.name + " added");
        return;
    }
    if (!stored) {
        NoSuchAccount(session, record.name);
        return;
    }
    m_world.accounts.Update(record, incoming->password);
    LogLine(session, "Server: account " + record.name + " saved");
}

void AccountRequests::DeleteAccount(StaffSession& session, const std::string& name) {
    // Comes before the rights check, so it holds for staff with every right as well.
    if (name == session.account) {
        LogLine(session, "Server: you cannot delete your own account");
        return;
    }
    if (!MayChange(session, name))
        return;
    // MayChange lets unknown names through, so a missing account shows up here as a false result.
    if (m_world.accounts.Delete(name))
        LogLine(session, "Server: account " + name + " deleted");
    else
        NoSuchAccount(session, name);
}

void AccountRequests::ListAccounts(StaffSession& session, std::string_view payload) {
    RequestReader reader(payload);
    std::string pattern;
    std::string conditionText;
    if (!reader.Str1(pattern))
        return;
    // The result is not checked because the condition is optional: empty text parses to one that
    // matches each account.
    reader.Str1(conditionText);
    std::string error;
    const auto condition = ParseAccountCondition(conditionText, error);
    if (!condition) {
        LogLine(session, "Server: the account condition was not understood: " + error);
        // The empty list is sent as well as the log line, so the client still gets a reply of the
        // kind it asked for.
        Reply(session, FROM_GAME_ACCOUNT_LIST, "");
        return;
    }
    std::string names;
    // The names follow one another as length-prefixed strings without a count in front, so the
    // reader has to go on to the end of the payload.
    for (const std::string& name : m_world.accounts.ListNames(std::string(TrimControl(pattern)), *condition,
                                                              kMaxListedAccounts))
        names += EncodeStr1(name);
    Reply(session, FROM_GAME_ACCOUNT_LIST, names);
}

void AccountRequests::GetPlayerAttributes(StaffSession& session, std::string_view payload) {
    int id = 0;
    // The payload is decoded first; a malformed one ends the request before the right is looked
    // at.
    if (!RequestReader(payload).Num2(id) || !HasRight(session, StaffRight::ViewAttributes, "view player attributes"))
        return;
    const OnlinePlayer* player = m_world.roster.Find(id);
    if (!player) {
        LogLine(session, "Server: that player is not online");
        return;
    }
    // Mixes two sources: the attribute text is encoded from the online player, while the other
    // fields come from the store, or stay at their defaults if the account has none there.
    StoredAttributes stored = m_world.accounts.Attributes(player->account).value_or(StoredAttributes{});
    stored.attributeText = EncodeAllAttributes(*player);
    Reply(session, FROM_GAME_ACCOUNT_ATTRIBUTES, EncodeStoredAttributes(id, player->account, stored));
}

void AccountRequests::GetAccountAttributes(StaffSession& session, std::string_view payload) {
    std::string name;
    if (!RequestReader(payload).Str1(name) ||
        !HasRight(session, StaffRight::ViewAttributes, "view player attributes"))
        return;
    // Uses the same reply as GetPlayerAttributes but with id 0, because the account is looked up
    // by name and not through an online player.
    if (const auto stored = m_world.accounts.Attributes(name))
        Reply(session, FROM_GAME_ACCOUNT_ATTRIBUTES, EncodeStoredAttributes(0, name, *stored));
    else
        NoSuchAccount(session, name);
}

void AccountRequests::SetAccountAttributes(StaffSession& session, std::string_view payload) {
    const auto incoming = ReadStoredAttributes(payload);
    if (!incoming) {
        LogLine(session, "Server: the attributes could not be read");
        return;
    }
    if (!HasRight(session, StaffRight::SetAttributes, "set player attributes"))
        return;
    // Writes to the store only; an online player in the roster is not touched here.
    if (m_world.accounts.SetAttributes(incoming->first, incoming->second))
        LogLine(session, "Server: attributes of " + incoming->first + " saved");
    else
        NoSuchAccount(session, incoming->first);
}

void AccountRequests::ResetAttributes(StaffSession& session, const std::string& name) {
    if (!HasRight(session, StaffRight::ResetAttributes, "reset attributes"))
        return;
    if (m_world.accounts.ResetAttributes(name))
        LogLine(session, "Server: attributes of " + name + " reset");
    else
        NoSuchAccount(session, name);
}

void AccountRequests::GetRights(StaffSession& session, const std::string& name) {
    const auto rights = m_world.accounts.Rights(name);
    if (!rights) {
        NoSuchAccount(session, name);
        return;
    }
    // The folder rights go last as raw text with their length in front. SetRights reads the same
    // parts in the same order, so the two must change together.
    Reply(session, FROM_GAME_RIGHTS,
          EncodeStr1(name) + EncodeNum5(rights->rights) + EncodeStr1(rights->ipRange) +
              EncodeNum2(static_cast<std::int64_t>(rights->folderRights.size())) + rights->folderRights);
}

void AccountRequests::SetRights(StaffSession& session, std::string_view payload) {
    RequestReader reader(payload);
    std::string name;
    AccountRights rights;
    int length = 0;
    // The reads depend on their order, as each one continues where the last stopped. The length is
    // tested for being negative before the cast, which would turn -1 into a huge size.
    if (!reader.Str1(name) || !reader.Num5(rights.rights) || !reader.Str1(rights.ipRange) || !reader.Num2(length) ||
        length < 0 || !reader.Fixed(static_cast<std::size_t>(length), rights.folderRights)) {
        LogLine(session, "Server: the rights could not be read");
        return;
    }
    // Changing the rights of a staff account takes both rights: the one for rights and, through
    // MayChange, the one for staff accounts.
    if (!HasRight(session, StaffRight::ChangeRights, "change rights") || !MayChange(session, name))
        return;
    // Drops bits outside the mask, so they never reach the store.
    rights.rights &= kRightsMask;
    // Without this right the request is not refused as a whole: the stored folder rights are put
    // back and the other fields are still saved. The notice appears only if the client's text
    // differed.
    if ((session.rights & StaffRight::EditFolderRights) == 0) {
        const auto stored = m_world.accounts.Rights(name);
        if (stored && stored->folderRights != rights.folderRights) {
            LogLine(session, "Server: you have no right to edit folder rights; they stay as they were");
            rights.folderRights = stored->folderRights;
        }
    }
    if (m_world.accounts.SetRights(name, rights))
        LogLine(session, "Server: rights of " + name + " saved; they apply from its next login");
    else
        NoSuchAccount(session, name);
}

void AccountRequests::GetComments(StaffSession& session, const std::string& name) {
    if (const auto comments = m_world.accounts.Comments(name))
        Reply(session, FROM_GAME_COMMENTS, EncodeStr1(name) + *comments);
    else
        NoSuchAccount(session, name);
}

void AccountRequests::SetComments(StaffSession& session, std::string_view payload) {
    RequestReader reader(payload);
    std::string name;
    if (!reader.Str1(name) || !HasRight(session, StaffRight::ChangeComments, "change comments"))
        return;
    // Everything after the name is the comment, with no length of its own, so Rest has to follow
    // Str1.
    if (m_world.accounts.SetComments(name, reader.Rest()))
        LogLine(session, "Server: comments of " + name + " saved");
    else
        NoSuchAccount(session, name);
}

void AccountRequests::GetBan(StaffSession& session, const std::string& name) {
    if (const auto ban = m_world.accounts.LocalBan(name))
        Reply(session, FROM_GAME_BAN, EncodeStr1(name) + EncodeNum1(ban->banned ? 1 : 0) + ban->reasons);
    else
        NoSuchAccount(session, name);
}

void AccountRequests::SetBan(StaffSession& session, std::string_view payload) {
    RequestReader reader(payload);
    std::string name;
    int banned = 0;
    if (!reader.Str1(name) || !reader.Num1(banned) || !HasRight(session, StaffRight::BanPlayers, "ban players"))
        return;
    // Only the value 1 bans; any other number lifts the ban. Staff may therefore still lift a ban
    // on their own account.
    if (name == session.account && banned == 1) {
        LogLine(session, "Server: you cannot ban your own account");
        return;
    }
    if (m_world.accounts.SetLocalBan(name, {banned == 1, reader.Rest()}))
        LogLine(session, "Server: ban of " + name + " saved");
    else
        NoSuchAccount(session, name);
}
