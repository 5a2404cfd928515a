/*
 * Carries out what staff clients ask to be done with the players online. Handle picks a method by
 * message id; the method decodes the payload, looks players up in the world's roster and passes
 * the outcome to GameService or back to the asking session. Pointers into the roster are looked up
 * anew in each request and not kept, since a disconnect can erase an entry between two requests.
 * Where a right is needed, it is checked before anything is sent or changed.
 */
#include "PlayerRequests.h"

#include "protocol/FromGameIds.h"
#include "GameService.h"
#include "RequestReader.h"
#include "StaffReplies.h"
#include "StaffRights.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "World.h"

#include <algorithm>

namespace {

// Counted in bytes. Str1 can deliver up to 223 of them (length byte 255 minus 32), so the cut in
// Toall does take effect for texts of 201 to 223 bytes.
constexpr std::size_t kMaxToallLength = 200;
// PrivateMessage spells this limit out in its log line, so the two have to change together.
constexpr int kMaxRecipients = 50;

// For the account super the result is "Admin super:", one section sign and then the converted
// text. Only the text goes through TextToSectionText; the sender's name is inserted as it is.
std::string AdminMessageText(const std::string& sender, std::string_view text) {
    return "Admin " + sender + ":" + std::string(1, kSectionSign) + TextToSectionText(text);
}

}  // namespace

// True means that the id belongs to this group, not that the request was carried out: a refused or
// undecodable request also gives true. A new request needs its case here, or it is reported as
// unknown.
bool PlayerRequests::Handle(StaffSession& session, int id, std::string_view payload) {
    switch (id) {
    case TO_GAME_SET_OWN_ATTRIBUTES: SetOwnAttributes(session, payload); return true;
    case TO_GAME_TOALL_MESSAGE: Toall(session, payload); return true;
    case TO_GAME_PRIVATE_MESSAGE: PrivateMessage(session, payload); return true;
    case TO_GAME_CHAT_LINE: ChatLine(session, payload); return true;
    case TO_GAME_ADMIN_MESSAGE_ALL: AdminMessageAll(session, payload); return true;
    case TO_GAME_ADMIN_MESSAGE: AdminMessage(session, payload); return true;
    case TO_GAME_WARP_PLAYER: Warp(session, payload); return true;
    case TO_GAME_DISCONNECT_PLAYER: Disconnect(session, payload); return true;
    case TO_GAME_UPDATE_LEVELS: UpdateLevels(session, payload); return true;
    case TO_GAME_GET_PLAYER_LOCATION: Location(session, payload); return true;
    default: return false;
    }
}

void PlayerRequests::SetOwnAttributes(StaffSession& session, std::string_view payload) {
    OnlinePlayer* self = m_world.roster.Find(session.playerId);
    if (!self)
        return;
    // ApplyOwnAttributes changes the roster entry first and its result tells AnnounceChange what
    // to announce, so the announcement describes the entry as it is now.
    m_game.AnnounceChange(*self, ApplyOwnAttributes(*self, payload));
}

void PlayerRequests::Toall(StaffSession& session, std::string_view payload) {
    std::string text;
    // Trimming serves only to recognize a line with nothing in it; the text sent on below is the
    // untrimmed one.
    if (!RequestReader(payload).Str1(text) || TrimControl(text).empty())
        return;
    if (text.size() > kMaxToallLength)
        text.resize(kMaxToallLength);
    // The sender shows its own line already.
    m_game.SendToallLine(session.playerId, text);
}

void PlayerRequests::PrivateMessage(StaffSession& session, std::string_view payload) {
    RequestReader reader(payload);
    int count = 0;
    // The count is checked before any id is read, so it also bounds the loop and the duplicate
    // search below.
    if (!reader.Num2(count) || count < 1 || count > kMaxRecipients) {
        LogLine(session, "Server: a private message needs 1 to 50 recipients");
        return;
    }
    std::vector<int> recipients;
    for (int i = 0; i < count; ++i) {
        int id = 0;
        if (!reader.Num2(id))
            return;
        // A recipient listed twice gets the message once: the ids 7, 9, 7 become 7, 9, in the
        // order of their first appearance.
        if (std::find(recipients.begin(), recipients.end(), id) == recipients.end())
            recipients.push_back(id);
    }
    const std::string text = reader.Rest();
    if (text.empty())
        return;
    // Built once for all recipients, with the sender's id in front of the converted text.
    const std::string relayed = EncodeNum2(session.playerId) + PrivateMessageText(text);
    for (int id : recipients) {
        // Each id is looked up on its own, so a recipient who is not online is passed over and the
        // others still get the message.
        const OnlinePlayer* recipient = m_world.roster.Find(id);
        if (!recipient)
            continue;
        // Only staff are sent the text. A bot is reported through the hook with its own id and the
        // sender's, if a hook is set; players of other kinds get nothing.
        if (recipient->kind == PlayerKind::Staff)
            m_game.SendToPlayer(id, FROM_GAME_PRIVATE_MESSAGE, relayed);
        else if (recipient->kind == PlayerKind::Bot && m_game.onMessageToBot)
            m_game.onMessageToBot(id, session.playerId);
    }
}

void PlayerRequests::ChatLine(StaffSession& session, std::string_view payload) {
    const std::string_view line = TrimControl(payload);
    if (line.empty())
        return;
    const OnlinePlayer* self = m_world.roster.Find(session.playerId);
    // A session without a roster entry can still chat and then speaks under its account name.
    const std::string speaker = self ? self->nickname : session.account;
    m_game.SendToAll(FROM_GAME_LOG_LINE, speaker + ": " + std::string(line));
}

void PlayerRequests::AdminMessageAll(StaffSession& session, std::string_view payload) {
    // The empty payload is tested first, so it ends the request before the right is even looked
    // at.
    if (payload.empty() || !HasRight(session, StaffRight::AdminMessage, "send admin messages"))
        return;
    m_game.SendToAll(FROM_GAME_ADMIN_MESSAGE, AdminMessageText(session.account, payload));
    LogLine(session, "Server: admin message sent to everybody");
}

void PlayerRequests::AdminMessage(StaffSession& session, std::string_view payload) {
    RequestReader reader(payload);
    int id = 0;
    // An id with no text after it is dropped like a short payload. The right comes last, so
    // HasRight is asked only about requests that could be decoded.
    if (!reader.Num2(id) || reader.remaining() == 0 ||
        !HasRight(session, StaffRight::AdminMessage, "send admin messages"))
        return;
    const OnlinePlayer* target = m_world.roster.Find(id);
    if (!target) {
        LogLine(session, "Server: that player is not online");
        return;
    }
    m_game.SendToPlayer(id, FROM_GAME_ADMIN_MESSAGE, AdminMessageText(session.account, reader.Rest()));
    LogLine(session, "Server: admin message sent to " + target->nickname);
}

void PlayerRequests::Warp(StaffSession& session, std::string_view payload) {
    RequestReader reader(payload);
    int id = 0;
    int x2 = 0;
    int y2 = 0;
    if (!reader.Num2(id) || !reader.Num1(x2) || !reader.Num1(y2) ||
        !HasRight(session, StaffRight::WarpPlayers, "warp players"))
        return;
    OnlinePlayer* target = m_world.roster.Find(id);
    // The NPC server has a roster entry like the players but is no target for a warp; it gets the
    // same answer as an id that is not online.
    if (!target || target->kind == PlayerKind::NpcServer) {
        LogLine(session, "Server: that player cannot be warped");
        return;
    }
    const std::string level(TrimControl(reader.Rest()));
    // Values outside the range are moved to its nearest end and not refused: 130 is stored as 127.
    target->x2 = std::clamp(x2, 0, 127);
    target->y2 = std::clamp(y2, 0, 127);
    // The list has to name just what was changed above and below: 15 and 16 go with the two
    // coordinates, and 20 joins them only when a level was given. Without a level the target stays
    // in its present one.
    std::vector<int> changed = {15, 16};
    if (!level.empty()) {
        target->level = level;
        changed.push_back(20);
    }
    m_game.AnnounceChange(*target, changed);
    LogLine(session, "Server: warped " + target->nickname + " to " + target->level);
}

void PlayerRequests::Disconnect(StaffSession& session, std::string_view payload) {
    int id = 0;
    if (!RequestReader(payload).Num2(id) || !HasRight(session, StaffRight::DisconnectPlayers, "disconnect players"))
        return;
    const OnlinePlayer* target = m_world.roster.Find(id);
    if (!target || target->kind == PlayerKind::NpcServer) {
        LogLine(session, "Server: that player cannot be disconnected");
        return;
    }
    // Copied because removing the player erases the entry that target points to, while the name is
    // still needed for the log line at the end.
    const std::string nickname = target->nickname;
    // A staff player has a connection and is told who ended it; the others exist only in the
    // roster and are taken out of it here.
    if (target->kind == PlayerKind::Staff) {
        m_game.DisconnectPlayer(id, "You have been disconnected by " + session.account + ".");
    } else {
        // The entry goes before the departure is announced and before the hook runs, so neither
        // finds the player still online.
        m_world.roster.Remove(id);
        m_game.AnnounceDeparture(id);
        if (m_game.onBotDisconnected)
            m_game.onBotDisconnected(id);
    }
    LogLine(session, "Server: disconnected " + nickname);
}

void PlayerRequests::UpdateLevels(StaffSession& session, std::string_view payload) {
    RequestReader reader(payload);
    int count = 0;
    if (!reader.Num2(count) || !HasRight(session, StaffRight::UpdateLevel, "update levels"))
        return;
    // Each name is logged as soon as it is read, so a payload that announces three levels but ends
    // after two leaves two log lines. A count of 0 logs nothing.
    for (int i = 0; i < count; ++i) {
        std::string level;
        if (!reader.Str1(level))
            return;
        LogLine(session, "Server: level " + level + " updated");
    }
}

void PlayerRequests::Location(StaffSession& session, std::string_view payload) {
    int id = 0;
    if (!RequestReader(payload).Num2(id))
        return;
    const OnlinePlayer* player = m_world.roster.Find(id);
    if (!player)
        return;
    // Only the pseudo player answers with two items, the only form a client connects to.
    const std::vector<std::string> location =
        player->kind == PlayerKind::NpcServer ? std::vector<std::string>{"127.0.0.1", std::to_string(m_world.npcPort)}
                                              : std::vector<std::string>{player->level};
    // The id goes in front so that the client can match the answer to its question; an id that is
    // not online gets no answer at all.
    Reply(session, FROM_GAME_PLAYER_LOCATION, EncodeNum2(id) + ToCommaList(location));
}
