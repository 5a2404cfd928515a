/*
 * Runs the staff side of the NPC server: a peer must log in with its first message, and later
 * messages are dispatched by request number. Requests read or change the store in m_world, then
 * answer the asking peer, while NPC property changes, NPC removals and new class names go to every
 * logged-in session. Sessions live in a map keyed by the number PeerOpened writes into the peer,
 * so PeerOpened has to run before any message is handled. NPC records are copies, so a change
 * takes effect only through the store's Update.
 */
#include "NpcService.h"

#include "protocol/FromGameIds.h"
#include "protocol/FromNpcIds.h"
#include "RequestReader.h"
#include "StaffRights.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"
#include "World.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr std::string_view kNpcVersion = "NCL11012";

// Builds the short form used in NPC lists: the id, then name, type and level, each behind its
// fixed letter. Coordinates are not part of it, so a warp within one level sends the same text as
// before.
std::string NpcProperties(const NpcRecord& npc) {
    return EncodeNum3(npc.id) + "R" + EncodeStr1(npc.name) + "S" + EncodeStr1(npc.type) + "T" + EncodeStr1(npc.level);
}

// Turns half tiles back into tile text: 61 gives "30.5" and 60 gives "30". ReadPosition does the
// reverse.
std::string Position(int halfTiles) {
    return std::to_string(halfTiles / 2) + (halfTiles % 2 != 0 ? ".5" : "");
}

// One key=value text for each attribute, with positions shown in tiles. Script and flags are left
// out because they have requests of their own.
std::vector<std::string> NpcAttributeLines(const NpcRecord& npc) {
    return {"id=" + std::to_string(npc.id), "name=" + npc.name,        "type=" + npc.type,
            "scripter=" + npc.scripter,     "level=" + npc.level,      "x=" + Position(npc.x2),
            "y=" + Position(npc.y2),        "startlevel=" + npc.startLevel};
}

// Positions arrive as texts such as "30.5"; they are kept in half tiles.
bool ReadPosition(const std::string& text, int& halfTiles) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing characters, so "30.5x" fails as a whole instead of being read
    // as 30.5. An empty text fails through the error code.
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 111.5)
        return false;
    // Adding 0.5 before the cast rounds to the nearest half tile: 30.5 becomes 61.5 and is cut to
    // 61, and the upper limit 111.5 becomes 223.
    halfTiles = static_cast<int>(value * 2 + 0.5);
    return true;
}

// The whole text must be a number from 0 to kMaxNum3, the largest id EncodeNum3 has to carry. id
// may already be overwritten when this returns false, so callers must drop it then.
bool ReadNpcId(const std::string& text, int& id) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    return error == std::errc() && end == text.data() + text.size() && id >= 0 && id <= kMaxNum3;
}

}  // namespace

void NpcService::PeerOpened(PeerConnection& peer) {
    // Numbers only count up, so a later connection does not take over the session of an earlier
    // one.
    peer.sessionId = m_nextSessionId++;
    m_sessions[peer.sessionId].peer = &peer;
}

void NpcService::HandleMessage(PeerConnection& peer, int id, std::string_view payload) {
    const auto found = m_sessions.find(peer.sessionId);
    if (found == m_sessions.end())
        return;
    Session& session = found->second;
    // Until Login succeeds, the login request is the only one accepted; anything else is answered
    // with a disconnect text.
    if (session.loggedIn) {
        Dispatch(session, id, payload);
    } else if (id == TO_NPC_LOGIN) {
        Login(session, payload);
    } else {
        peer.QueueMessage(FROM_GAME_DISCONNECT_MESSAGE, "Please log in first.");
        peer.CloseAfterSending();
    }
}

// Nothing raw ever goes to the NPC server.
void NpcService::HandleRawMessage(PeerConnection& peer, std::string_view) { peer.CloseAfterSending(); }

void NpcService::Login(Session& session, std::string_view payload) {
    // Queues the reason before asking for the close, so that the text is already waiting when the
    // connection starts to end.
    const auto refuse = [&](const char* message) {
        session.peer->QueueMessage(FROM_GAME_DISCONNECT_MESSAGE, message);
        session.peer->CloseAfterSending();
    };
    // The version is a fixed prefix without a length, so it is compared and cut off before the
    // reader starts. A payload shorter than the prefix fails the comparison too.
    if (payload.substr(0, kNpcVersion.size()) != kNpcVersion) {
        refuse("Your client is not supported by this NPC server (version NCL11012 needed).");
        return;
    }
    RequestReader reader(payload.substr(kNpcVersion.size()));
    std::string account;
    std::string password;
    // The order matters: the texts must be read before the login check, and rights are looked up
    // only for an accepted login. An account without a rights record falls back to a default
    // AccountRights. All these failures share one message.
    if (!reader.Str1(account) || !reader.Str1(password) ||
        m_world.accounts.CheckLogin(account, password, true) != LoginCheck::Accepted ||
        (m_world.accounts.Rights(account).value_or(AccountRights{}).rights & StaffRight::NpcControl) == 0) {
        refuse("Account name or password is wrong, or the account may not use the NPC server.");
        return;
    }
    session.loggedIn = true;
    session.account = account;
    // The new session gets the full state here, NPCs first and then class names; after this it
    // follows changes through SendToAll.
    for (const NpcRecord& npc : m_world.npcs.AllNpcs())
        session.peer->QueueMessage(FROM_NPC_SET_NPC, NpcProperties(npc));
    for (const std::string& name : m_world.npcs.ClassNames())
        session.peer->QueueMessage(FROM_NPC_ADD_CLASS, name);
    Log(session, "NPC-Server: welcome, " + account);
}

void NpcService::Dispatch(Session& session, int id, std::string_view payload) {
    RequestReader reader(payload);
    // The NPC number is tried on every payload, although some requests carry text or nothing
    // there. That does no harm, because only the cases that expect a number look at npc.
    int npcId = -1;
    const bool namesNpc = reader.Num3(npcId);
    const auto npc = namesNpc ? m_world.npcs.FindNpc(npcId) : std::nullopt;
    const std::string text(TrimControl(payload));
    switch (id) {
    case TO_NPC_CHAT_LINE:
        if (!text.empty())
            Log(session, "NPC-Server: " + session.account + " said " + text);
        return;
    case TO_NPC_GET_NPC_ATTRIBUTES:
        if (npc)
            session.peer->QueueMessage(FROM_NPC_NPC_ATTRIBUTES, ToCommaList(NpcAttributeLines(*npc)));
        return;
    case TO_NPC_GET_NPC_SCRIPT:
        if (npc)
            session.peer->QueueMessage(FROM_NPC_NPC_SCRIPT, EncodeNum3(npc->id) + npc->script);
        return;
    case TO_NPC_GET_NPC_FLAGS:
        if (npc)
            session.peer->QueueMessage(FROM_NPC_NPC_FLAGS, EncodeNum3(npc->id) + npc->flags);
        return;
    case TO_NPC_DELETE_NPC:
        // npc is a copy taken before the deletion, so its id and name can still be used for the
        // notices. Nothing is announced unless a row was really removed.
        if (npc && m_world.npcs.DeleteNpc(npc->id)) {
            SendToAll(FROM_NPC_REMOVE_NPC, EncodeNum3(npc->id));
            Log(session, "NPC-Server: NPC " + npc->name + " deleted");
        }
        return;
    case TO_NPC_RESET_NPC:
        if (npc) {
            // Only level and position go back to their start values; name, type, scripter, script
            // and flags stay as they are. An NPC added at x2 = 61 and later warped to 100 returns
            // to 61.
            NpcRecord reset = *npc;
            reset.level = npc->startLevel;
            reset.x2 = npc->startX2;
            reset.y2 = npc->startY2;
            m_world.npcs.Update(reset);
            SendNpcProperties(reset);
            Log(session, "NPC-Server: NPC " + npc->name + " reset");
        }
        return;
    case TO_NPC_WARP_NPC: WarpNpc(session, payload); return;
    case TO_NPC_SET_NPC_SCRIPT: SetNpcText(session, payload, true); return;
    case TO_NPC_SET_NPC_FLAGS: SetNpcText(session, payload, false); return;
    case TO_NPC_ADD_NPC: AddNpc(session, payload); return;
    case TO_NPC_GET_CLASS:
        if (const auto script = m_world.npcs.ClassScript(text))
            session.peer->QueueMessage(FROM_NPC_CLASS, EncodeStr1(text) + *script);
        else
            Log(session, "NPC-Server: there is no class " + text);
        return;
    case TO_NPC_SET_CLASS: {
        // A second reader is needed because the one above may already have consumed the first
        // bytes in its search for an NPC number.
        RequestReader classReader(payload);
        std::string name;
        if (!classReader.Str1(name) || TrimControl(name).empty())
            return;
        // SetClass returns true only for a new name, so clients do not get the same class added
        // twice when a script is saved again.
        if (m_world.npcs.SetClass(name, classReader.Rest()))
            SendToAll(FROM_NPC_ADD_CLASS, name);
        Log(session, "NPC-Server: class " + name + " saved");
        return;
    }
    case TO_NPC_GET_LEVEL_ATTRIBUTES: {
        std::vector<std::string> lines;
        for (const NpcRecord& inLevel : m_world.npcs.NpcsInLevel(LowerFileNameOfPath(text))) {
            for (const std::string& line : NpcAttributeLines(inLevel))
                lines.push_back(line);
            // An empty line closes each NPC's block. It also means that lines stays empty only
            // when the level has no NPCs, which the check below relies on.
            lines.emplace_back();
        }
        if (lines.empty())
            lines.push_back("No NPCs in " + text);
        session.peer->QueueMessage(FROM_NPC_LEVEL_ATTRIBUTES, ToCommaList(lines));
        return;
    }
    case TO_NPC_GET_WEAPON_LIST: {
        std::string names;
        for (const std::string& name : m_world.npcs.WeaponNames())
            names += EncodeStr1(name);
        session.peer->QueueMessage(FROM_NPC_WEAPON_LIST, names);
        return;
    }
    case TO_NPC_GET_WEAPON: SendWeapon(session, text); return;
    case TO_NPC_SET_WEAPON: SetWeapon(session, payload); return;
    case TO_NPC_DELETE_WEAPON:
        if (m_world.npcs.DeleteWeapon(text))
            Log(session, "NPC-Server: weapon " + text + " deleted");
        else
            Log(session, "NPC-Server: there is no weapon " + text);
        return;
    case TO_NPC_GET_LEVEL_LIST:
        session.peer->QueueMessage(FROM_NPC_LEVEL_LIST, m_world.texts.Get(ServerText::LevelList));
        return;
    case TO_NPC_SET_LEVEL_LIST:
        // Stores the payload as it arrived, not the trimmed text.
        m_world.texts.Set(ServerText::LevelList, std::string(payload));
        Log(session, "NPC-Server: level list saved");
        return;
    default:
        // An unknown request is reported to the sender and the session goes on.
        Log(session, "NPC-Server: unknown request " + std::to_string(id));
        return;
    }
}

void NpcService::SendNpcProperties(const NpcRecord& npc) { SendToAll(FROM_NPC_SET_NPC, NpcProperties(npc)); }

void NpcService::SendToAll(int id, std::string_view payload) {
    // Sessions that have not logged in are skipped, so they learn nothing about NPCs or classes.
    // The session that caused the change is included.
    for (auto& [sessionId, session] : m_sessions) {
        if (session.loggedIn)
            session.peer->QueueMessage(id, payload);
    }
}

// The line goes to this one session and is not stored here.
void NpcService::Log(Session& session, const std::string& text) {
    session.peer->QueueMessage(FROM_GAME_LOG_LINE, text);
}

void NpcService::AddNpc(Session& session, std::string_view payload) {
    const std::vector<std::string> fields = FromCommaList(payload);
    NpcRecord npc;
    // The size check must come first, since the later checks index up to fields[6]. The order is
    // name, id, type, scripter, level, x, y.
    if (fields.size() < 7 || !ReadNpcId(fields[1], npc.id) || !ReadPosition(fields[5], npc.x2) ||
        !ReadPosition(fields[6], npc.y2) || TrimControl(fields[0]).empty()) {
        Log(session, "NPC-Server: the new NPC needs a name, a free number from 0 to 2097151 and positions "
                     "from 0 to 111.5");
        return;
    }
    npc.name = fields[0];
    npc.type = fields[2];
    npc.scripter = fields[3];
    npc.level = fields[4];
    // The place of creation becomes the start place that a reset returns to; Update does not write
    // these three values later.
    npc.startLevel = npc.level;
    npc.startX2 = npc.x2;
    npc.startY2 = npc.y2;
    // Add refuses an id already in use, so an existing NPC is not overwritten.
    if (!m_world.npcs.Add(npc)) {
        Log(session, "NPC-Server: the number " + fields[1] + " is taken");
        return;
    }
    SendNpcProperties(npc);
    Log(session, "NPC-Server: NPC " + npc.name + " added");
}

// Reads the id, x and y as half tiles, and takes the rest as the level. A short payload or an
// unknown id is ignored without an answer.
void NpcService::WarpNpc(Session& session, std::string_view payload) {
    RequestReader reader(payload);
    int id = 0;
    int x2 = 0;
    int y2 = 0;
    if (!reader.Num3(id) || !reader.Num1(x2) || !reader.Num1(y2))
        return;
    auto npc = m_world.npcs.FindNpc(id);
    if (!npc)
        return;
    const std::string level(TrimControl(reader.Rest()));
    // 223 half tiles are 111.5 tiles, the same limit ReadPosition sets. Values outside are moved
    // to the edge, not refused.
    npc->x2 = std::clamp(x2, 0, 223);
    npc->y2 = std::clamp(y2, 0, 223);
    // An empty level means a move within the current one.
    if (!level.empty())
        npc->level = level;
    m_world.npcs.Update(*npc);
    SendNpcProperties(*npc);
    Log(session, "NPC-Server: NPC " + npc->name + " warped to " + npc->level);
}

// Saves script or flags, chosen by the bool. The full record is fetched first because Update
// writes all editable columns, and a partly filled record would blank the others.
void NpcService::SetNpcText(Session& session, std::string_view payload, bool script) {
    RequestReader reader(payload);
    int id = 0;
    if (!reader.Num3(id))
        return;
    auto npc = m_world.npcs.FindNpc(id);
    if (!npc)
        return;
    (script ? npc->script : npc->flags) = reader.Rest();
    m_world.npcs.Update(*npc);
    Log(session, "NPC-Server: " + std::string(script ? "script" : "flags") + " of " + npc->name + " saved");
}

void NpcService::SetWeapon(Session& session, std::string_view payload) {
    RequestReader reader(payload);
    std::string name;
    std::string image;
    if (!reader.Str1(name) || !reader.Str1(image) || TrimControl(name).empty() || TrimControl(image).empty()) {
        Log(session, "NPC-Server: a weapon needs a name and an image");
        return;
    }
    // Creates the weapon or replaces its image and script. The script may be empty, but name and
    // image may not.
    m_world.npcs.SetWeapon(name, image, reader.Rest());
    Log(session, "NPC-Server: weapon " + name + " saved");
}

void NpcService::SendWeapon(Session& session, const std::string& name) {
    const auto weapon = m_world.npcs.FindWeapon(name);
    if (!weapon) {
        Log(session, "NPC-Server: there is no weapon " + name);
        return;
    }
    // The script length is a Num2, so a longer script is cut to what it can announce.
    const std::string script = weapon->script.substr(0, kMaxNum2);
    // The length is taken after the cut, so it matches the script bytes that follow it.
    session.peer->QueueMessage(FROM_NPC_WEAPON, EncodeStr1(weapon->name) + " " + EncodeStr1(weapon->image) + " " +
                                                    EncodeNum2(static_cast<std::int64_t>(script.size())) + script);
}
