/*
 * Compares and sorts texts without making lowered or padded copies: both the full comparison and
 * the eight-byte key fetch each byte through one helper, so they agree on order. Bytes are
 * compared unsigned, which puts 128 and above behind ASCII.
 */
#include "protocol/TextOrder.h"

#include <algorithm>

namespace {

unsigned char LoweredAt(std::string_view text, std::size_t pad, std::size_t pos) {
    const unsigned char byte = pos < pad ? '0' : static_cast<unsigned char>(text[pos - pad]);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

} // namespace

// Padding lets numbers of different length sort by value: "9" with padA 1 reads as "09" and goes
// before "10".
int CompareLowered(std::string_view a, std::string_view b, std::size_t padA, std::size_t padB) {
    const std::size_t lengthA = a.size() + padA;
    const std::size_t lengthB = b.size() + padB;
    const std::size_t common = std::min(lengthA, lengthB);
    for (std::size_t pos = 0; pos < common; ++pos) {
        const unsigned char byteA = LoweredAt(a, padA, pos);
        const unsigned char byteB = LoweredAt(b, padB, pos);
        if (byteA != byteB)
            return byteA < byteB ? -1 : 1;
    }
    return lengthA == lengthB ? 0 : (lengthA < lengthB ? -1 : 1);
}

// "AB" gives 0x61 and 0x62 in the two highest bytes and zeros below.
std::uint64_t LoweredHead(std::string_view text, std::size_t pad) {
    constexpr std::size_t kBytes = sizeof(std::uint64_t);
    const std::size_t length = std::min(text.size() + pad, kBytes);
    std::uint64_t head = 0;
    for (std::size_t pos = 0; pos < kBytes; ++pos)
        head = head << 8 | (pos < length ? LoweredAt(text, pad, pos) : 0U);
    return head;
}

void SortWithoutCase(std::vector<std::string>& texts) {
    std::stable_sort(texts.begin(), texts.end(),
                     [](const std::string& a, const std::string& b) { return CompareLowered(a, b) < 0; });
}
