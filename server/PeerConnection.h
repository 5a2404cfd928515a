#pragma once

// One accepted client socket, speaking the framed, compressed line protocol through the
// shared block writer and reader. The poll loop moves its bytes; a handler answers.

#include "protocol/BlockReader.h"
#include "protocol/BlockWriter.h"

#include <cstddef>
#include <string_view>

class PeerConnection;

class PeerHandler {
public:
    virtual ~PeerHandler() = default;
    // id is the first byte minus 32; the payload is the rest of the line.
    virtual void HandleMessage(PeerConnection& peer, int id, std::string_view payload) = 0;
    virtual void HandleRawMessage(PeerConnection& peer, std::string_view rawMessage) = 0;
    // Called by the poll loop once the connection is finished, never from inside a handler.
    virtual void PeerClosed(PeerConnection& peer) = 0;
};

class PeerConnection final : private BlockReaderSink {
public:
    PeerConnection(int socket, PeerHandler& handler);
    ~PeerConnection() override;
    PeerConnection(const PeerConnection&) = delete;
    PeerConnection& operator=(const PeerConnection&) = delete;

    int socket() const { return m_socket; }
    void Receive();
    void Send();
    bool wantsToSend() const { return m_writer.queuedSize() > 0 || m_writer.lineBufferSize() > 0; }

    void QueueMessage(int id, std::string_view payload);
    // Announced by FROM_GAME_RAW_DATA; a message too big for one block is dropped whole, so the
    // client never waits for a raw block that does not come.
    void QueueRawMessage(int id, std::string_view header, std::string_view data);
    // The next item of the inflated stream is a raw message of this many bytes.
    bool ExpectRawMessage(int length) { return m_reader.EnterRawMode(length); }
    // What is queued still goes out; then the socket closes.
    void CloseAfterSending() { m_closing = true; }
    // Gone at once, with nothing more sent: what the client sees of a broken link.
    void Drop() { Finish(); }
    std::size_t queuedSize() const { return m_writer.queuedSize() + m_writer.lineBufferSize(); }
    bool finished() const { return m_finished; }

    // Opaque per-connection state of the handler.
    int sessionId = 0;

private:
    void HandleLine(std::string_view line) override;
    void HandleRawBlock(std::string_view rawMessage) override;
    void BlockHandled() override {}
    void DecompressionError() override;
    void Finish();

    int m_socket;
    PeerHandler& m_handler;
    BlockWriter m_writer;
    BlockReader m_reader;
    bool m_closing = false;
    bool m_finished = false;
};
