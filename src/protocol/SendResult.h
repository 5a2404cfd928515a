#pragma once

// What became of a message handed to a connection. Only Queued means the peer will get it.

enum class SendResult {
    Queued,
    // No connection to that server (never made, or already closed).
    NotConnected,
    // A line feed inside the payload would end the message there and start another.
    LineBreakInPayload,
    // The message alone compresses to more than a block's 65,535-byte length field holds.
    TooLarge,
};
