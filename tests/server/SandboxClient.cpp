/*
 * Drives one FramedConnection from the test's own thread. Nothing is sent or received in the
 * background: the waiting methods call Poll in a loop, the connection passes what came in to the
 * Handle methods, and these append to the queues from which the waiting methods take.
 */
#include "SandboxClient.h"

#include "protocol/WireCodec.h"

#include <algorithm>
#include <thread>

using namespace std::chrono_literals;

SandboxClient::SandboxClient(int port, bool npcServer) : m_connection(this) {
    m_connection.npcServer = npcServer;
    m_connection.Connect("127.0.0.1", std::to_string(port));
    // Connecting does not block, so the state is polled for up to five seconds. The check after
    // the loop turns both a refusal and a timeout into a SocketError.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (m_connection.PollConnect() == FramedConnection::ConnectState::Connecting &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    if (m_connection.PollConnect() != FramedConnection::ConnectState::Connected)
        throw SocketError("Socket not established!");
}

void SandboxClient::Send(int id, std::string_view payload) {
    if (m_connection.QueueMessage(id, payload) != SendResult::Queued)
        throw SocketError("The message could not be queued!");
    m_connection.SendPending();
}

void SandboxClient::SendRaw(int id, std::string_view header, std::string_view data) {
    m_connection.SendRawMessage(id, header, data);
    m_connection.SendPending();
}

void SandboxClient::SendLogin(int id, std::string_view version, std::string_view account,
                              std::string_view password) {
    Send(id, std::string(version) + EncodeStr1(account) + EncodeStr1(password));
}

void SandboxClient::Poll() {
    m_connection.SendPending();
    m_connection.ReceivePending();
}

// The queue is searched before the deadline and the closed state are checked. A zero timeout
// therefore still finds a message that is already there, and messages kept from a closed
// connection can still be taken. Messages with other ids stay queued in their order.
std::optional<ReceivedMessage> SandboxClient::WaitFor(int id, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        const auto found =
            std::find_if(messages.begin(), messages.end(), [id](const ReceivedMessage& m) { return m.id == id; });
        if (found != messages.end()) {
            // The copy has to come first, since erase invalidates the iterator.
            ReceivedMessage message = *found;
            messages.erase(found);
            return message;
        }
        if (std::chrono::steady_clock::now() >= deadline || m_connection.closed())
            return std::nullopt;
        Poll();
        std::this_thread::sleep_for(1ms);
    }
}

std::optional<std::string> SandboxClient::WaitForRaw(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (rawMessages.empty()) {
        if (std::chrono::steady_clock::now() >= deadline || m_connection.closed())
            return std::nullopt;
        Poll();
        std::this_thread::sleep_for(1ms);
    }
    std::string raw = rawMessages.front();
    rawMessages.pop_front();
    return raw;
}

// Runs for the whole period unless the connection closes, then takes the matches in order of
// arrival, including those queued before the call.
std::vector<ReceivedMessage> SandboxClient::Collect(int id, std::chrono::milliseconds period) {
    const auto deadline = std::chrono::steady_clock::now() + period;
    while (std::chrono::steady_clock::now() < deadline && !m_connection.closed()) {
        Poll();
        std::this_thread::sleep_for(1ms);
    }
    std::vector<ReceivedMessage> taken;
    for (auto it = messages.begin(); it != messages.end();) {
        if (it->id == id) {
            taken.push_back(*it);
            it = messages.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

// Messages that arrive during the wait stay queued, so a test can look for them after the close.
bool SandboxClient::WaitClosed(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!m_connection.closed()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        Poll();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The view is copied into a string, so the kept message does not depend on the connection's
// buffer. Game and NPC messages share one queue and are told apart by id alone.
void SandboxClient::HandleGameMessage(int id, std::string_view payload) {
    messages.push_back({id, std::string(payload)});
}

void SandboxClient::HandleNpcMessage(int id, std::string_view payload) {
    messages.push_back({id, std::string(payload)});
}

void SandboxClient::HandleRawData(std::string_view rawMessage) { rawMessages.emplace_back(rawMessage); }
