#pragma once

// What became of a message handed to a connection. Only Queued means the peer will get it;
// a result left unread is a send that could fail without a word, so the compiler refuses it.

enum class [[nodiscard]] SendResult {
    Queued,
    // No connection to that server (never made, or already closed).
    NotConnected,
    // A line feed inside the payload would end the message there and start another.
    LineBreakInPayload,
    // The message alone compresses to more than a block's 65,535-byte length field holds.
    TooLarge,
};
