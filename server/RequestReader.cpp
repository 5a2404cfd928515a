/*
 * Decodes a client's payload piece by piece, from front to back. Each read first compares its size
 * with remaining() and advances m_position only on success, so the position never passes the end
 * and remaining() cannot wrap around.
 */
#include "RequestReader.h"

#include "protocol/WireCodec.h"

bool RequestReader::Num1(int& value) {
    if (remaining() < 1)
        return false;
    value = DecodeNum1(m_payload, m_position);
    m_position += 1;
    return true;
}

bool RequestReader::Num2(int& value) {
    if (remaining() < 2)
        return false;
    value = DecodeNum2(m_payload, m_position);
    m_position += 2;
    return true;
}

bool RequestReader::Num3(int& value) {
    if (remaining() < 3)
        return false;
    value = DecodeNum3(m_payload, m_position);
    m_position += 3;
    return true;
}

bool RequestReader::Num5(std::uint32_t& value) {
    if (remaining() < 5)
        return false;
    value = DecodeNum5(m_payload.substr(m_position, 5));
    m_position += 5;
    return true;
}

bool RequestReader::Str1(std::string& value) {
    if (remaining() < 1)
        return false;
    // The cast keeps bytes above 127 positive. A length byte of 35 means 3 characters, so 4 bytes
    // must remain, the length byte included.
    const int length = static_cast<unsigned char>(m_payload[m_position]) - 32;
    const std::size_t count = length > 0 ? static_cast<std::size_t>(length) : 0;
    if (remaining() < 1 + count)
        return false;
    value.assign(m_payload.substr(m_position + 1, count));
    m_position += 1 + count;
    return true;
}

bool RequestReader::Fixed(std::size_t count, std::string& value) {
    if (remaining() < count)
        return false;
    value.assign(m_payload.substr(m_position, count));
    m_position += count;
    return true;
}

std::string RequestReader::Rest() {
    // At the end of the payload substr gives an empty string and does not throw.
    std::string rest(m_payload.substr(m_position));
    m_position = m_payload.size();
    return rest;
}
