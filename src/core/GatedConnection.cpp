/*
 * Forwards each connection event to the target until Retire clears it; from then on events are
 * dropped.
 */
#include "core/GatedConnection.h"

void ReceiverGate::HandleGameMessage(int id, std::string_view payload) {
    if (m_target != nullptr)
        m_target->HandleGameMessage(id, payload);
}

void ReceiverGate::HandleNpcMessage(int id, std::string_view payload) {
    if (m_target != nullptr)
        m_target->HandleNpcMessage(id, payload);
}

void ReceiverGate::HandleRawData(std::string_view rawMessage) {
    if (m_target != nullptr)
        m_target->HandleRawData(rawMessage);
}

void ReceiverGate::BlockHandled() {
    if (m_target != nullptr)
        m_target->BlockHandled();
}

void ReceiverGate::DecompressionError() {
    if (m_target != nullptr)
        m_target->DecompressionError();
}

void GatedConnection::Retire() {
    // The gate closes before the socket, so anything delivered during CloseSocket already meets a
    // null target.
    m_gate.Close();
    m_client.CloseSocket();
}
