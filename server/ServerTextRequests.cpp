/*
 * Lets a staff client read and replace the script flags, the server options and the folder
 * configuration, each one comma list in m_world.texts. Handle picks the request by its id. Options
 * and folder configuration travel just as they are stored, while SendFlags and SetFlags turn the
 * stored list into a count with strings and back. A change is stored only after HasRight agrees,
 * which itself tells the client of a refusal.
 */
#include "ServerTextRequests.h"

#include "protocol/FromGameIds.h"
#include "RequestReader.h"
#include "StaffReplies.h"
#include "StaffRights.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "World.h"

#include <algorithm>

// True means the id was one of these six, even when the right was missing or the payload was
// dropped; false leaves the id to the caller.
bool ServerTextRequests::Handle(StaffSession& session, int id, std::string_view payload) {
    switch (id) {
    case TO_GAME_GET_SERVER_FLAGS:
        SendFlags(session);
        return true;
    case TO_GAME_SET_SERVER_FLAGS:
        SetFlags(session, payload);
        return true;
    case TO_GAME_GET_SERVER_OPTIONS:
        Reply(session, FROM_GAME_SERVER_OPTIONS, m_world.texts.Get(ServerText::Options));
        return true;
    case TO_GAME_SET_SERVER_OPTIONS:
        if (HasRight(session, StaffRight::ChangeServerOptions, "change server options")) {
            m_world.texts.Set(ServerText::Options, std::string(payload));
            LogLine(session, "Server: server options saved");
        }
        return true;
    case TO_GAME_GET_FOLDER_CONFIG:
        Reply(session, FROM_GAME_FOLDER_CONFIG, m_world.texts.Get(ServerText::FolderConfig));
        return true;
    case TO_GAME_SET_FOLDER_CONFIG:
        if (HasRight(session, StaffRight::EditFolderConfig, "edit the folder configuration")) {
            m_world.texts.Set(ServerText::FolderConfig, std::string(payload));
            LogLine(session, "Server: folder configuration saved");
        }
        return true;
    default:
        return false;
    }
}

void ServerTextRequests::SendFlags(StaffSession& session) {
    const std::vector<std::string> flags = FromCommaList(m_world.texts.Get(ServerText::Flags));
    // The count is capped at what a Num2 can carry, and the same capped number bounds the loop, so
    // count and strings agree.
    const std::size_t count = std::min<std::size_t>(flags.size(), kMaxNum2);
    std::string payload = EncodeNum2(static_cast<std::int64_t>(count));
    for (std::size_t i = 0; i < count; ++i)
        payload += EncodeStr1(flags[i]);
    Reply(session, FROM_GAME_SERVER_FLAGS, payload);
}

void ServerTextRequests::SetFlags(StaffSession& session, std::string_view payload) {
    RequestReader reader(payload);
    int count = 0;
    if (!reader.Num2(count) || !HasRight(session, StaffRight::SetServerFlags, "set server flags"))
        return;
    std::vector<std::string> flags;
    for (int i = 0; i < count; ++i) {
        std::string flag;
        if (!reader.Str1(flag)) {
            // Nothing has been stored by this point, so a short list leaves the old flags as they
            // were.
            LogLine(session, "Server: the flag list ended early and was not saved");
            return;
        }
        flags.push_back(std::move(flag));
    }
    m_world.texts.Set(ServerText::Flags, ToCommaList(flags));
    LogLine(session, "Server: " + std::to_string(flags.size()) + " server flags saved");
}
