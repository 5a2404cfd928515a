/*
 * Makes length-prefixed zlib blocks for tests and takes such streams apart again, calling zlib
 * directly both ways. FrameBlock compresses and hands the result to LengthPrefix, and
 * InflateStream undoes both steps for a whole stream. RecordingReceiver turns callbacks into text
 * entries in order of arrival, while RoutingSink passes lines on to RouteLine and needs a reader
 * attached before the first one.
 */
#include "FramingTestSupport.h"

#include "protocol/LineRouting.h"

#include <random>
#include <stdexcept>
#include <zlib.h>

std::string FrameBlock(std::string_view content) {
    // compressBound is the worst case, so there is room even for bytes that grow; compress2 then
    // sets size to the real length.
    uLongf size = compressBound(static_cast<uLong>(content.size()));
    std::string compressed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &size,
                  reinterpret_cast<const Bytef*>(content.data()), static_cast<uLong>(content.size()),
                  9) != Z_OK ||
        size > 0xFFFF) {
        // Two length bytes reach 65535; the masks in LengthPrefix would cut a larger size without
        // notice.
        throw std::runtime_error("test block does not frame");
    }
    compressed.resize(size);
    return LengthPrefix(size, compressed);
}

std::string LengthPrefix(std::size_t length, std::string_view bytes) {
    std::string framed;
    // High byte first: 300 becomes 0x01 0x2C. The length is not compared with bytes, so a prefix
    // can announce more or less than follows.
    framed += static_cast<char>((length >> 8) & 0xFF);
    framed += static_cast<char>(length & 0xFF);
    framed += bytes;
    return framed;
}

std::string Incompressible(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        // Never a zero byte or a line feed, so it can stand inside a line.
        do {
            byte = static_cast<char>(1 + random() % 255);
        } while (byte == '\n');
    }
    return bytes;
}

std::vector<std::string> InflateStream(std::string_view framed) {
    std::vector<std::string> blocks;
    std::size_t pos = 0;
    while (pos + 2 <= framed.size()) {
        const std::size_t length =
            (static_cast<unsigned char>(framed[pos]) << 8) | static_cast<unsigned char>(framed[pos + 1]);
        if (pos + 2 + length > framed.size()) {
            throw std::runtime_error("truncated block");
        }
        // A block that inflates to more than 1024000 bytes makes uncompress fail and ends in the
        // exception below.
        std::string content(1024000, '\0');
        uLongf size = static_cast<uLongf>(content.size());
        if (uncompress(reinterpret_cast<Bytef*>(content.data()), &size,
                       reinterpret_cast<const Bytef*>(framed.data() + pos + 2),
                       static_cast<uLong>(length)) != Z_OK) {
            throw std::runtime_error("block does not inflate");
        }
        content.resize(size);
        blocks.push_back(std::move(content));
        pos += 2 + length;
    }
    if (pos != framed.size()) {
        throw std::runtime_error("stray bytes behind the last block");
    }
    return blocks;
}

void RecordingReceiver::HandleGameMessage(int id, std::string_view payload) {
    events.push_back("game " + std::to_string(id) + " " + std::string(payload));
    if (onGameMessage) {
        onGameMessage(id);
    }
}

void RecordingReceiver::HandleNpcMessage(int id, std::string_view payload) {
    events.push_back("npc " + std::to_string(id) + " " + std::string(payload));
}

void RecordingReceiver::HandleRawData(std::string_view rawMessage) {
    events.push_back("raw " + std::string(rawMessage));
}

void RoutingSink::HandleLine(std::string_view line) {
    // m_reader is null until Attach has run.
    RouteLine(line, m_npcServer, *m_reader, &m_receiver);
}
