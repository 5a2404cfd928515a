#pragma once

#include <string_view>

// Where a connection hands what it received; the library knows no window.
class ConnectionReceiver {
public:
    virtual ~ConnectionReceiver() = default;
    virtual void HandleGameMessage(int id, std::string_view payload) = 0;
    virtual void HandleNpcMessage(int id, std::string_view payload) = 0;
    // The whole raw message: identifier byte, header, data.
    virtual void HandleRawData(std::string_view rawMessage) = 0;
    // After each received block; the player list re-sorts itself here.
    virtual void BlockHandled() = 0;
    // The owner shows "Decompression error!".
    virtual void DecompressionError() = 0;
};
