/*
 * Builds the messaging windows around one session and gives the tests both ends of the line.
 * Incoming messages are handed straight to the session, without a socket, while outgoing ones
 * travel over a local connection to the fake servers and are read back there. StartSession() or
 * StartNpcSession() has to run before the lines sent to that server are asked for, since it opens
 * the connection and marks where the login traffic ends.
 */
#include "ChatWindowSession.h"

#include "app/ProgramStart.h"
#include "protocol/FromGameIds.h"
#include "protocol/FromNpcIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"
#include "support/SessionOpening.h"

#include <QTest>

namespace {

constexpr int kWaitMs = 5000;
// A line nobody else sends: once it has arrived, so has everything queued before it.
constexpr char kMarker[] = "-- marker --";

// The index is sent as one character, raised by 32 to stay clear of the control characters: 0
// becomes a space and 20 becomes '4', code 52.
std::string Attribute(int index, const std::string& value) {
    return static_cast<char>(index + 32) + value;
}

} // namespace

ChatWindowSession::ChatWindowSession() {
    settings.Nickname = "Keeper";
    settings.AccountName = "keeper";
    // Session and main window go in before ConnectSession, which gets nothing but the context to
    // work with.
    context.gameSession = &session;
    context.mainWindow = &frame;
    ConnectSession(context);
    context.loginDialog = &startFrame;
    context.playerListWindow = &playerStats;
    context.adminMessageDialog = &sendFrame;
    context.toallWindow = &chatWindow;
    context.optionsDialog = &optionsFrame;
    QObject::connect(&optionsFrame, &OptionsDialog::optionsSaveRequested, &startFrame, &LoginDialog::SaveOptions);
    context.warpDialog = &warpFrame;
    // As the program start wires them.
    QObject::connect(&playerStats, &PlayerListWindow::adminMessageRequested, &sendFrame, &AdminMessageDialog::openForPlayer);
    QObject::connect(&playerStats, &PlayerListWindow::adminMessageToAllRequested, &sendFrame, &AdminMessageDialog::openForAll);
    QObject::connect(&playerStats, &PlayerListWindow::warpRequested, &warpFrame, &WarpDialog::openForPlayer);
    context.messageEditors = &messageEditors;
    QObject::connect(&messageEditors, &MessageEditors::editorClosed, &playerStats, [this] {
        // A hidden player list stays hidden when an editor closes; a visible one comes back to the
        // front.
        if (playerStats.isVisible())
            playerStats.raise();
    });
    QObject::connect(&chatWindow, &ToallWindow::adminMessageRequested, &sendFrame, &AdminMessageDialog::openForPlayer);
    QObject::connect(&chatWindow, &ToallWindow::warpRequested, &warpFrame, &WarpDialog::openForPlayer);
}

void ChatWindowSession::StartSession() {
    OpenSession(session, settings, "127.0.0.1", game.port());
    // Once this line has arrived, the count taken below leaves the login traffic out of what
    // SentToGame() returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return game.Find(TO_GAME_SET_OWN_ATTRIBUTES) != nullptr; }, kWaitMs));
    m_gameStart = game.received.size();
}

void ChatWindowSession::StartNpcSession() {
    session.connectNpcServer("127.0.0.1", npc.port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return npc.Find(TO_NPC_LOGIN) != nullptr; }, kWaitMs));
    m_npcStart = npc.received.size();
}

// The player must exist once the message is handled, as the result of the lookup is dereferenced
// unchecked. BlockHandled() comes after the message, to close the block it stands for.
Player& ChatWindowSession::Arrive(int id, const std::string& nickname, const std::string& account,
                                         const std::string& level) {
    session.HandleGameMessage(FROM_GAME_ADD_PLAYER, EncodeNum2(id) + EncodeStr1(account) +
                                                        Attribute(0, EncodeStr1(nickname)) +
                                                        Attribute(20, EncodeStr1(level)));
    session.BlockHandled();
    return *session.FindPlayerById(id);
}

void ChatWindowSession::Leave(int id) {
    session.HandleGameMessage(FROM_GAME_REMOVE_PLAYER, EncodeNum2(id));
}

ServerNpc& ChatWindowSession::AddNpc(int number, const std::string& name) {
    session.HandleNpcMessage(FROM_NPC_SET_NPC, EncodeNum3(number) + 'R' + EncodeStr1(name));
    return *session.FindNpcById(number);
}

void ChatWindowSession::RemoveNpc(int number) {
    session.HandleNpcMessage(FROM_NPC_REMOVE_NPC, EncodeNum3(number));
}

std::vector<std::string> ChatWindowSession::SentToGame(int id) {
    return SentSince(game, m_gameStarts, m_gameStart, id);
}

std::vector<std::string> ChatWindowSession::SentToNpc(int id) {
    return SentSince(npc, m_npcStarts, m_npcStart, id);
}

// Sends a marker line behind whatever is queued, waits for it, then collects the payloads with
// this id from where the last call for the same id stopped.
std::vector<std::string> ChatWindowSession::SentSince(FakeServerPeer& peer, Starts& starts, std::size_t sessionStart,
                                                      int id) {
    const bool toNpc = &peer == &npc;
    const int markerId = toNpc ? TO_NPC_CHAT_LINE : TO_GAME_CHAT_LINE;
    // Without a connection the marker never arrives, and the wait below says so.
    if (toNpc)
        static_cast<void>(session.SendToNpc(markerId, kMarker));
    else
        static_cast<void>(session.SendToGame(markerId, kMarker));
    // Markers from earlier calls lie before this index, so an old one can't end the wait too soon.
    const std::size_t markerIndex = peer.received.size();
    const bool arrived = QTest::qWaitFor(
        [&] {
            for (std::size_t i = markerIndex; i < peer.received.size(); ++i)
                if (peer.received[i].id == markerId && peer.received[i].payload == kMarker)
                    return true;
            return false;
        },
        kWaitMs);
    EXPECT_TRUE(arrived) << "the server never got the marker line";
    std::vector<std::string> payloads;
    const auto start = starts.try_emplace(id, sessionStart).first;
    for (std::size_t i = start->second; i < peer.received.size(); ++i) {
        const ReceivedLine& line = peer.received[i];
        // The marker is itself a chat line, so it has to be left out when a test asks for that id.
        if (line.id == id && !(line.id == markerId && line.payload == kMarker))
            payloads.push_back(line.payload);
    }
    start->second = peer.received.size();
    return payloads;
}
