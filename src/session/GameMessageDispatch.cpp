// The dispatch of every line the servers send: the decoders turn a payload into its
// record (or nothing, for unknown identifiers and short payloads), and one handler
// per record hands the values on. Records whose windows this build does not have yet
// fall through to the catch-all and are ignored like unknown identifiers.

#include "app/AppContext.h"
#include "app/ClientSettings.h"
#include "players/UPlayerStats.h"
#include "protocol/FromNpcIds.h"
#include "protocol/WireCodec.h"
#include "session/GameMessageDecoders.h"
#include "session/UAdmora.h"

#include <algorithm>
#include <variant>

class TRemoteFrame::GameDispatch final {
public:
    explicit GameDispatch(TRemoteFrame& frame) : m_frame(frame) {}

    void operator()(const FromGame::PlayerAttributes& message) const {
        m_frame.Players.ApplyPlayerAttributes(message.playerId, message.attributes);
    }
    void operator()(const FromGame::DisconnectMessage& message) const {
        m_frame.m_context.settings.DisconnectMessage = message.text;
    }
    void operator()(const FromGame::AdminMessage& message) const {
        m_frame.AddLogLine("Admin Msg: " + message.text);
    }
    void operator()(const FromGame::PrivateMessage& message) const {
        if (TServerPlayer* player = m_frame.Players.FindPlayerById(message.senderId))
            m_frame.Players.AddPendingMessage(*player, message.message);
    }
    void operator()(const FromGame::AddPlayer& message) const {
        m_frame.Players.AddOrUpdatePlayer(message.playerId, message.account, message.attributes);
    }
    void operator()(const FromGame::RemovePlayer& message) const {
        m_frame.Players.RemovePlayer(message.playerId);
    }
    void operator()(const FromGame::SetPlayerAccount& message) const {
        m_frame.Players.SetPlayerAccount(message.playerId, message.account);
    }
    void operator()(const FromGame::LogLine& message) const { m_frame.AddLogLine(message.text); }
    void operator()(const FromGame::PlayerLocation& message) const {
        // The answer for the server pseudo player names the NPC server; one session at a time.
        if (!m_frame.m_npcConnection && m_frame.Players.IsServerPlayer(message.playerId))
            m_frame.ConnectNpcServer(message.host, message.port);
    }
    void operator()(const FromGame::StatusList& message) const {
        if (m_frame.m_context.playerStats != nullptr)
            m_frame.m_context.playerStats->SetStatusNames(message.text);
    }
    template <typename Unhandled> void operator()(const Unhandled&) const {}

private:
    TRemoteFrame& m_frame;
};

void TRemoteFrame::HandleGameMessage(int id, std::string_view payload) {
    if (const std::optional<FromGame::Message> message = DecodeGameMessage(id, payload))
        std::visit(GameDispatch(*this), *message);
}

void TRemoteFrame::HandleNpcMessage(int id, std::string_view payload) {
    switch (id) {
    case FROM_NPC_SET_NPC:
        if (payload.size() >= 3) {
            const int number = DecodeNum3(payload);
            TServerSideNPC* npc = FindNpcById(number);
            if (npc == nullptr) {
                npc = Npcs.emplace_back(std::make_unique<TServerSideNPC>()).get();
                npc->NpcId = number;
            }
            ReadNpcProperties(*npc, payload.substr(3));
        }
        break;
    case FROM_NPC_REMOVE_NPC:
        if (payload.size() >= 3) {
            const int number = DecodeNum3(payload);
            const auto found = std::find_if(
                Npcs.begin(), Npcs.end(), [number](const auto& npc) { return npc && npc->NpcId == number; });
            if (found != Npcs.end())
                Npcs.erase(found);
        }
        break;
    default:
        break;
    }
}
