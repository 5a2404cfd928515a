#pragma once

// Shared by the framing tests: blocks made with bare zlib (so the reader is not checked
// against the writer alone), a receiver that writes down what it gets, and a sink that
// routes lines the way the connection does.

#include "protocol/BlockReader.h"
#include "protocol/ConnectionReceiver.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// compress2 at level 9 behind the two length bytes.
std::string FrameBlock(std::string_view content);
// Two length bytes saying length, then whatever bytes are given.
std::string LengthPrefix(std::size_t length, std::string_view bytes);
std::string Incompressible(std::size_t size, unsigned seed);
// The contents of every block of a framed stream, inflated with bare uncompress.
std::vector<std::string> InflateStream(std::string_view framed);

class RecordingReceiver final : public ConnectionReceiver {
public:
    void HandleGameMessage(int id, std::string_view payload) override;
    void HandleNpcMessage(int id, std::string_view payload) override;
    void HandleRawData(std::string_view rawMessage) override;
    void BlockHandled() override { events.push_back("block"); }
    void DecompressionError() override { events.push_back("error"); }

    std::vector<std::string> events;
    // Runs inside every game message, after it was written down.
    std::function<void(int id)> onGameMessage;
};

class RoutingSink final : public BlockReaderSink {
public:
    RoutingSink(ConnectionReceiver& receiver, bool npcServer) : m_receiver(receiver), m_npcServer(npcServer) {}
    void Attach(BlockReader& reader) { m_reader = &reader; }
    void HandleLine(std::string_view line) override;
    void HandleRawBlock(std::string_view rawMessage) override { m_receiver.HandleRawData(rawMessage); }
    void BlockHandled() override { m_receiver.BlockHandled(); }
    void DecompressionError() override { m_receiver.DecompressionError(); }

private:
    ConnectionReceiver& m_receiver;
    bool m_npcServer;
    BlockReader* m_reader = nullptr;
};
