#pragma once

// A connection whose deliveries can be switched off. A session closed from inside
// one of its own handlers (a modal box keeps the poll running) must not hear the
// rest of the block it was in, and the connection may only be freed once that
// handler has returned.

#include "protocol/ConnectionReceiver.h"
#include "protocol/FramedConnection.h"

class ReceiverGate final : public ConnectionReceiver {
public:
    explicit ReceiverGate(ConnectionReceiver* target) : m_target(target) {}
    void Close() { m_target = nullptr; }
    bool open() const { return m_target != nullptr; }

    void HandleGameMessage(int id, std::string_view payload) override;
    void HandleNpcMessage(int id, std::string_view payload) override;
    void HandleRawData(std::string_view rawMessage) override;
    void BlockHandled() override;
    void DecompressionError() override;

private:
    ConnectionReceiver* m_target;
};

class GatedConnection final {
public:
    explicit GatedConnection(ConnectionReceiver* receiver) : m_gate(receiver), m_client(&m_gate) {}

    FramedConnection& client() { return m_client; }
    const FramedConnection& client() const { return m_client; }
    // Nothing more reaches the receiver, and the peer sees the socket close.
    void Retire();
    bool retired() const { return !m_gate.open(); }

private:
    // Declared first: the client holds a pointer to it.
    ReceiverGate m_gate;
    FramedConnection m_client;
};
