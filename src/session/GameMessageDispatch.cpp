// The dispatch of every line the servers send: one row per identifier, each
// decoding its payload and handing the values on. Identifiers without a row are
// ignored, as are payloads shorter than their row accepts.

#include "app/AppContext.h"
#include "app/ClientSettings.h"
#include "app/Clock.h"
#include "app/UiServices.h"
#include "protocol/FromGameIds.h"
#include "protocol/FromNpcIds.h"
#include "protocol/WireCodec.h"
#include "session/UAdmora.h"

#include <algorithm>

namespace {

// A Str1 at pos; a length byte below 32 leaves nothing to read.
std::optional<std::string_view> ReadStr1(std::string_view payload, std::size_t pos) {
    if (pos >= payload.size() || static_cast<unsigned char>(payload[pos]) < 32)
        return std::nullopt;
    const std::size_t length = static_cast<unsigned char>(payload[pos]) - 32u;
    return payload.substr(pos + 1, length);
}

} // namespace

void TRemoteFrame::HandleGameMessage(int id, std::string_view payload) {
    switch (id) {
    case FROM_GAME_PLAYER_ATTRIBUTES:
    case FROM_GAME_SET_PLAYER_ATTRIBUTES:
        if (payload.size() >= 2) {
            if (TServerPlayer* player = FindPlayerById(DecodeNum2(payload)))
                player->ApplyAttributes(payload.substr(2), this);
        }
        break;
    case FROM_GAME_DISCONNECT_MESSAGE:
        m_context.settings.DisconnectMessage = std::string(payload);
        break;
    case FROM_GAME_ADMIN_MESSAGE:
        if (!payload.empty())
            AddLogLine("Admin Msg: " + SectionToLineFeeds(payload));
        break;
    case FROM_GAME_ADD_PLAYER:
        if (payload.size() >= 3)
            PlayerArrival(payload);
        break;
    case FROM_GAME_PLAYER_LOCATION:
        if (payload.size() >= 2)
            ServerLocation(DecodeNum2(payload), FromCommaList(payload.substr(2)));
        break;
    default:
        break;
    }
}

void TRemoteFrame::HandleNpcMessage(int id, std::string_view payload) {
    switch (id) {
    case FROM_NPC_SET_NPC:
        if (payload.size() >= 3) {
            const int number = DecodeNum3(payload);
            TServerSideNPC* npc = FindNpcById(number);
            if (npc == nullptr) {
                Npcs.push_back(std::make_unique<TServerSideNPC>());
                npc = Npcs.back().get();
                npc->NpcId = number;
            }
            ReadNpcProperties(*npc, payload.substr(3));
        }
        break;
    case FROM_NPC_REMOVE_NPC:
        if (payload.size() >= 3) {
            const int number = DecodeNum3(payload);
            const auto found = std::find_if(Npcs.begin(), Npcs.end(), [number](const auto& npc) {
                return npc && npc->NpcId == number;
            });
            if (found != Npcs.end())
                Npcs.erase(found);
        }
        break;
    default:
        break;
    }
}

void TRemoteFrame::PlayerArrival(std::string_view payload) {
    const std::optional<std::string_view> account = ReadStr1(payload, 2);
    if (!account)
        return;
    const int playerId = DecodeNum2(payload);
    TServerPlayer* player = FindPlayerById(playerId);
    const bool arrived = player == nullptr;
    if (arrived) {
        Players.push_back(std::make_unique<TServerPlayer>(playerId, m_context.services.clock().UtcMillisecondsNow(),
                                                          m_context.settings));
        player = Players.back().get();
    }
    player->account = std::string(*account);
    player->ApplyAttributes(payload.substr(std::min(payload.size(), 3 + account->size())), this);
    if (arrived) {
        UpdatePlayerCount();
        AddPlayer(*player);
    } else {
        RefreshPlayer(*player, PlayerAspect::Account);
    }
}

void TRemoteFrame::PlayerDeparture(int playerId) {
    const auto found = std::find_if(Players.begin(), Players.end(), [playerId](const auto& player) {
        return player && player->id == playerId;
    });
    if (found == Players.end())
        return;
    RemovePlayer(**found);
    Players.erase(found);
    UpdatePlayerCount();
}

void TRemoteFrame::ServerLocation(int playerId, const std::vector<std::string>& location) {
    if (m_npcConnection)
        return;
    const TServerPlayer* player = FindPlayerById(playerId);
    if (player == nullptr || !player->IsServerPlayer() || location.size() < 2)
        return;
    ConnectNpcServer(location[0], location[1]);
}
