#pragma once

// A headless client of the sandbox: the protocol library's connection, polled in a loop,
// with every received message kept until a test takes it.

#include "protocol/ConnectionReceiver.h"
#include "protocol/FramedConnection.h"

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <vector>

struct ReceivedMessage {
    int id = 0;
    std::string payload;
};

class SandboxClient final : private ConnectionReceiver {
public:
    // Connects to 127.0.0.1:port; throws SocketError when that fails.
    explicit SandboxClient(int port, bool npcServer = false);

    void Send(int id, std::string_view payload);
    void SendRaw(int id, std::string_view header, std::string_view data);
    // Takes the first message with this id, polling until it arrives or time runs out.
    std::optional<ReceivedMessage> WaitFor(int id, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    std::optional<std::string> WaitForRaw(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Polls for a while and takes every message with this id that came.
    std::vector<ReceivedMessage> Collect(int id, std::chrono::milliseconds period);
    bool WaitClosed(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // TO_GAME_LOGIN or TO_NPC_LOGIN with the version text; the answer is up to the test.
    void SendLogin(int id, std::string_view version, std::string_view account, std::string_view password);
    void Poll();

    std::deque<ReceivedMessage> messages;
    std::deque<std::string> rawMessages;
    int decompressionErrors = 0;

private:
    void HandleGameMessage(int id, std::string_view payload) override;
    void HandleNpcMessage(int id, std::string_view payload) override;
    void HandleRawData(std::string_view rawMessage) override;
    void BlockHandled() override {}
    void DecompressionError() override { decompressionErrors++; }

    FramedConnection m_connection;
};
