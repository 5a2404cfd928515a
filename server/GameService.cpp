/*
 * Holds the conversation with staff clients, from the opened connection through the login to the
 * close. PeerOpened must come first: it stamps the connection with the id under which its session
 * is found for each later message. A login puts a player into the world's roster, and the
 * session's playerId links the two until PeerClosed removes both. Messages after the login go to
 * the request groups, while announcements travel back through SendToAll to the logged-in sessions.
 */
#include "GameService.h"

#include "protocol/FromGameIds.h"
#include "RequestReader.h"
#include "StaffReplies.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "World.h"

#include <cstdio>

namespace {
constexpr std::string_view kGameVersion = "QSERV023";
constexpr const char* kStatusNames = "Online,Away,DND,Eating,Hiding";

// Used both for the list a new client gets and for AnnounceArrival, so a player is described the
// same way in either case.
std::string PlayerPayload(const OnlinePlayer& player) {
    return EncodeNum2(player.id) + EncodeStr1(player.account) + EncodeAllAttributes(player);
}
}  // namespace

// m_playerRequests receives this service before the members declared after it exist, so its
// constructor must not call back into the service.
GameService::GameService(World& world)
    : m_world(world),
      m_accountRequests(world),
      m_playerRequests(world, *this),
      m_textRequests(world),
      m_fileRequests(world) {}

void GameService::PeerOpened(PeerConnection& peer) {
    // Ids count up and are not handed out again, so a late message cannot land in another client's
    // session. The session keeps a bare pointer to the connection, which must stay valid until
    // PeerClosed has erased the session.
    peer.sessionId = m_nextSessionId++;
    m_sessions[peer.sessionId].peer = &peer;
}

void GameService::HandleMessage(PeerConnection& peer, int id, std::string_view payload) {
    const auto found = m_sessions.find(peer.sessionId);
    if (found == m_sessions.end())
        return;
    StaffSession& session = found->second;
    // Until the login succeeds, any other message ends the connection, so the request groups see
    // only logged-in sessions.
    if (!session.loggedIn) {
        if (id == TO_GAME_LOGIN)
            Login(session, payload);
        else
            Refuse(session, "Please log in first.");
        return;
    }
    // This message only announces the length of a raw block; the block itself comes in later
    // through HandleRawMessage.
    if (id == TO_GAME_RAW_DATA) {
        int length = 0;
        if (!RequestReader(payload).Num3(length) || !peer.ExpectRawMessage(length))
            LogLine(session, "Server: a raw block of that size cannot arrive");
        return;
    }
    // The groups are asked in this order, and the first whose Handle returns true ends the search.
    // An id that two groups claimed would reach only the earlier one.
    if (m_playerRequests.Handle(session, id, payload) || m_accountRequests.Handle(session, id, payload) ||
        m_textRequests.Handle(session, id, payload) || m_fileRequests.Handle(session, id, payload))
        return;
    LogLine(session, "Server: unknown request " + std::to_string(id));
}

void GameService::HandleRawMessage(PeerConnection& peer, std::string_view rawMessage) {
    const auto found = m_sessions.find(peer.sessionId);
    if (found != m_sessions.end() && found->second.loggedIn)
        m_fileRequests.HandleRawMessage(found->second, rawMessage);
}

void GameService::PeerClosed(PeerConnection& peer) {
    const auto found = m_sessions.find(peer.sessionId);
    if (found == m_sessions.end())
        return;
    // Copied out because the erase destroys the session. Erasing comes before the announcement, so
    // nothing is sent to the connection that has just closed. An id of 0 means the client never
    // logged in and has no roster entry to remove.
    const int playerId = found->second.playerId;
    m_sessions.erase(found);
    if (playerId != 0) {
        m_world.roster.Remove(playerId);
        AnnounceDeparture(playerId);
    }
}

void GameService::Tick() {
    for (auto& [id, session] : m_sessions) {
        if (session.loggedIn)
            m_fileRequests.Pump(session);
    }
}

void GameService::Login(StaffSession& session, std::string_view payload) {
    // The version stands at the front without a length of its own. A payload shorter than its 8
    // characters gives a shorter substr and simply fails the comparison.
    if (payload.substr(0, kGameVersion.size()) != kGameVersion) {
        Refuse(session, "Your client is not supported by this server (version QSERV023 needed).");
        return;
    }
    RequestReader reader(payload.substr(kGameVersion.size()));
    std::string account;
    std::string password;
    if (!reader.Str1(account) || !reader.Str1(password)) {
        Refuse(session, "The login could not be read.");
        return;
    }
    switch (m_world.accounts.CheckLogin(account, password, true)) {
    case LoginCheck::UnknownOrWrongPassword:
        Refuse(session, "Account name or password is wrong.");
        return;
    case LoginCheck::Banned:
        Refuse(session, "Your account is banned.");
        return;
    case LoginCheck::NotStaff:
        Refuse(session, "Your account is not a staff account.");
        return;
    case LoginCheck::Accepted:
        break;
    }
    // An account without a rights record still gets in, with the defaults of AccountRights.
    const AccountRights rights = m_world.accounts.Rights(account).value_or(AccountRights{});
    session.loggedIn = true;
    session.account = account;
    session.rights = rights.rights;
    session.folderRights = ParseFolderRights(rights.folderRights);
    std::fprintf(stderr, "quarv-sandbox: staff %s logged in\n", account.c_str());

    OnlinePlayer self;
    self.kind = PlayerKind::Staff;
    self.account = account;
    self.nickname = account;
    // The player is moved into the roster, so only the id is kept here and the entry is looked up
    // again below.
    const int playerId = m_world.roster.Add(std::move(self)).id;
    session.playerId = playerId;

    Reply(session, FROM_GAME_STATUS_LIST, kStatusNames);
    for (const auto& [id, player] : m_world.roster.players()) {
        // The new client is left out because AnnounceArrival reaches it too, loggedIn being set
        // already; otherwise it would be told of itself twice.
        if (id != playerId)
            Reply(session, FROM_GAME_ADD_PLAYER, PlayerPayload(player));
    }
    AnnounceArrival(*m_world.roster.Find(playerId));
    LogLine(session, "Server: welcome to " + m_world.welcomeName + ", " + account);
}

// The message is queued before the close is asked for, so the client learns the reason. The
// session itself stays in the map until PeerClosed.
void GameService::Refuse(StaffSession& session, const std::string& message) {
    Reply(session, FROM_GAME_DISCONNECT_MESSAGE, message);
    session.peer->CloseAfterSending();
}

void GameService::AnnounceArrival(const OnlinePlayer& player) { SendToAll(FROM_GAME_ADD_PLAYER, PlayerPayload(player)); }

void GameService::AnnounceChange(const OnlinePlayer& player, const std::vector<int>& indices) {
    // An empty list of indices would make a message without content, so none is sent.
    if (!indices.empty())
        SendToAll(FROM_GAME_SET_PLAYER_ATTRIBUTES, EncodeNum2(player.id) + EncodeAttributes(player, indices));
}

void GameService::AnnounceDeparture(int playerId) { SendToAll(FROM_GAME_REMOVE_PLAYER, EncodeNum2(playerId)); }

void GameService::SendToAll(int id, std::string_view payload) {
    for (auto& [sessionId, session] : m_sessions) {
        if (session.loggedIn)
            Reply(session, id, payload);
    }
}

void GameService::SendToallLine(int senderId, std::string_view text) {
    const std::string line = EncodeNum2(senderId) + EncodeStr1(text);
    for (auto& [sessionId, session] : m_sessions) {
        const OnlinePlayer* player = m_world.roster.Find(session.playerId);
        // The roster lookup may give null, so the player is tested before its setting is read.
        if (session.loggedIn && session.playerId != senderId && player && !player->ignoresMassMessages)
            Reply(session, FROM_GAME_TOALL_MESSAGE, line);
    }
}

bool GameService::SendToPlayer(int playerId, int id, std::string_view payload) {
    for (auto& [sessionId, session] : m_sessions) {
        if (session.loggedIn && session.playerId == playerId) {
            Reply(session, id, payload);
            return true;
        }
    }
    return false;
}

void GameService::DisconnectPlayer(int playerId, const std::string& message) {
    for (auto& [sessionId, session] : m_sessions) {
        if (session.loggedIn && session.playerId == playerId)
            Refuse(session, message);
    }
}

// The ids are a copy, so a caller can disconnect players while going through them, as
// GameWorld::KickStaff does.
std::vector<int> GameService::StaffPlayerIds() const {
    std::vector<int> ids;
    for (const auto& [sessionId, session] : m_sessions) {
        if (session.loggedIn)
            ids.push_back(session.playerId);
    }
    return ids;
}
