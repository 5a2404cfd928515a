#pragma once

// What one busy minute of a game session looks like on the wire: attribute updates and
// arrivals of players, chat, private messages, log lines, a file list, the server flags
// and an NPC script. Built with the real encoders, decoded with the real decoders.

#include <cstddef>
#include <string>
#include <vector>

struct MixMessage {
    int id;
    std::string payload;
};

// Each variant names other players, levels and files.
std::vector<MixMessage> EncodeMessageMix(std::size_t variant = 0);
// Decodes every payload the way its handler reads it; returns a checksum of the values so
// that nothing is optimised away.
std::size_t DecodeMessageMix(const std::vector<MixMessage>& messages);
// The message lines of the mix, one after another.
std::string MixLines(const std::vector<MixMessage>& messages);
