/*
 * Enciphers short texts with DES and writes them as printable characters. EncipherText packs a
 * length byte, the text and random padding into 24 bytes, enciphers them as three separate blocks
 * and writes two characters a byte; DecipherText goes the same way back. SetKey prepares sixteen
 * round keys and the same keys in reverse, so one routine, Crypt, serves both directions. A cipher
 * does not change after SetKey, and the block calls only read it.
 */
#include "core/DesCipher.h"

#include <QRandomGenerator>

namespace {

// The tables of FIPS 46-3, bit 1 being the most significant of the input.
constexpr std::array<std::uint8_t, 64> kInitialPermutation = {
    58, 50, 42, 34, 26, 18, 10, 2,  60, 52, 44, 36, 28, 20, 12, 4,  62, 54, 46, 38, 30, 22,
    14, 6,  64, 56, 48, 40, 32, 24, 16, 8,  57, 49, 41, 33, 25, 17, 9,  1,  59, 51, 43, 35,
    27, 19, 11, 3,  61, 53, 45, 37, 29, 21, 13, 5,  63, 55, 47, 39, 31, 23, 15, 7};

// The inverse of the initial permutation: that one moves bit 58 to place 1, and entry 58 here is
// 1.
constexpr std::array<std::uint8_t, 64> kFinalPermutation = {
    40, 8,  48, 16, 56, 24, 64, 32, 39, 7,  47, 15, 55, 23, 63, 31, 38, 6,  46, 14, 54, 22,
    62, 30, 37, 5,  45, 13, 53, 21, 61, 29, 36, 4,  44, 12, 52, 20, 60, 28, 35, 3,  43, 11,
    51, 19, 59, 27, 34, 2,  42, 10, 50, 18, 58, 26, 33, 1,  41, 9,  49, 17, 57, 25};

// Widens 32 bits to 48: each group of six borrows the edge bits of its neighbours, the first being
// 32, 1, 2, 3, 4, 5.
constexpr std::array<std::uint8_t, 48> kExpansion = {
    32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11, 12, 13, 12, 13, 14, 15, 16, 17,
    16, 17, 18, 19, 20, 21, 20, 21, 22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};

constexpr std::array<std::uint8_t, 32> kPermutationP = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23,
                                                        26, 5, 18, 31, 10, 2,  8,  24, 14, 32, 27,
                                                        3,  9, 19, 13, 30, 6,  22, 11, 4,  25};

// Leaves out bits 8, 16 and so on to 64. After SetKey's reversal these are the top bits of the
// key's characters, so only the low seven bits of each character count.
constexpr std::array<std::uint8_t, 56> kPermutedChoice1 = {
    57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
    35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
    46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

constexpr std::array<std::uint8_t, 48> kPermutedChoice2 = {
    14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
    41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

// These add up to 28, so after sixteen rounds both key halves are back where they started.
constexpr std::array<std::uint8_t, 16> kShifts = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// One row of 64 per box, laid out as four rows of sixteen; Feistel computes the index.
constexpr std::uint8_t kSBoxes[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8, 3, 10, 6, 12, 5,  9,  0,  7,  0,  15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5, 3, 8,  4, 1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2, 4, 9,  1, 7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4, 9,  7,  2, 13, 12, 0,  5,  10, 3,  13, 4,  7, 15, 2,
     8,  14, 12, 0,  1,  10, 6,  9, 11, 5,  0, 14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,
     9,  3,  2,  15, 13, 8,  10, 1, 3,  15, 4, 2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7, 0,  9, 3, 4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0, 11, 1, 2, 12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5, 2,  12},
    {7, 13, 14, 3, 0, 6,  9, 10, 1,  2, 8,  5, 11, 12, 4,  15, 13, 8,  11, 5, 6, 15,
     0, 3,  4,  7, 2, 12, 1, 10, 14, 9, 10, 6, 9,  0,  12, 11, 7,  13, 15, 1, 3, 14,
     5, 2,  8,  4, 3, 15, 0, 6,  10, 1, 13, 8, 9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4, 1,  7,  10, 11, 6, 8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5, 0,  15, 10, 3,  9, 8, 6,  4, 2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0, 14, 11, 8,  12, 7, 1, 14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6, 8,  0, 13, 3,  4,  14, 7,  5, 11, 10, 15, 4, 2, 7, 12,
     9,  5,  6,  1,  13, 14, 0, 11, 3, 8,  9,  14, 15, 5,  2, 8,  12, 3,  7, 0, 4, 10,
     1,  13, 11, 6,  4,  3,  2, 12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8, 13},
    {4, 11, 2,  14, 15, 0,  8,  13, 3, 12, 9,  7, 5,  10, 6,  1,  13, 0,  11, 7,  4, 9,
     1, 10, 14, 3,  5,  12, 2,  15, 8, 6,  1,  4, 11, 13, 12, 3,  7,  14, 10, 15, 6, 8,
     0, 5,  9,  2,  6,  11, 13, 8,  1, 4,  10, 7, 9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2, 8,  4, 6, 15, 11, 1,  10, 9,  3, 14, 5,  0,  12, 7,  1,  15, 13, 8, 10, 3,
     7,  4, 12, 5, 6, 11, 0,  14, 9,  2,  7, 11, 4,  1,  9,  12, 14, 2,  0,  6, 10, 13,
     15, 3, 5,  8, 2, 1,  14, 7,  4,  10, 8, 13, 15, 12, 9,  0,  3,  5,  6,  11}};

// Picks bits of an inputWidth-bit value (bit 1 = most significant) into a new value,
// table[0] becoming its most significant bit.
template <std::size_t N>
std::uint64_t Permute(std::uint64_t input, unsigned inputWidth, const std::array<std::uint8_t, N>& table) {
    std::uint64_t output = 0;
    // Position 58 of a 64-bit value is read by shifting right 6, position 64 by shifting 0. A
    // wrong inputWidth would pick other bits without any error.
    for (std::uint8_t position : table)
        output = (output << 1) | ((input >> (inputWidth - position)) & 1U);
    return output;
}

// Mirrors the byte, so 0x41 becomes 0x82.
std::uint8_t ReverseBits(std::uint8_t byte) {
    std::uint8_t reversed = 0;
    for (int bit = 0; bit < 8; ++bit)
        reversed = static_cast<std::uint8_t>((reversed << 1) | ((byte >> bit) & 1U));
    return reversed;
}

std::uint32_t RotateLeft28(std::uint32_t half, unsigned count) {
    // The mask drops what was shifted beyond bit 27, which the right shift has already brought
    // round: 0x8000001 rotated by 1 gives 0x0000003. The half must have no bits above 27 on entry.
    return ((half << count) | (half >> (28 - count))) & 0x0FFFFFFFU;
}

// One round's mixing: the half is widened to 48 bits, joined with the round key, brought back to
// 32 bits by the boxes and permuted. It need not be reversible, since Crypt only combines its
// result by XOR.
std::uint32_t Feistel(std::uint32_t right, std::uint64_t roundKey) {
    const std::uint64_t mixed = Permute(right, 32, kExpansion) ^ roundKey;
    std::uint32_t substituted = 0;
    for (int box = 0; box < 8; ++box) {
        // Box 0 takes the topmost six bits (shift 42), box 7 the lowest (shift 0).
        const auto six = static_cast<unsigned>((mixed >> (42 - 6 * box)) & 0x3FU);
        // The outer two bits give the row, the middle four the column: 011011 is row 1, column 13,
        // index 29, which is 5 in the first box.
        const unsigned row = ((six >> 4) & 2U) | (six & 1U);
        const unsigned column = (six >> 1) & 0xFU;
        substituted = (substituted << 4) | kSBoxes[box][row * 16 + column];
    }
    return static_cast<std::uint32_t>(Permute(substituted, 32, kPermutationP));
}

// Reads 48 characters without a check of its own; the caller makes sure of the length. Each pair
// is a high and a low half offset by 32, so "*'" gives 10 * 16 + 7 = 167.
std::array<std::uint8_t, 24> DecodePrintable(std::string_view cipher) {
    std::array<std::uint8_t, 24> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = static_cast<unsigned char>(cipher[2 * i]) - 32;
        const int low = static_cast<unsigned char>(cipher[2 * i + 1]) - 32;
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return bytes;
}

} // namespace

DesCipher::DesCipher(std::string_view key) {
    SetKey(key);
}

// Uses exactly eight key bytes: a shorter key is filled up with zeros, and anything past the
// eighth is ignored. Each byte is mirrored first, so texts enciphered here can only be read by a
// DES that does the same with its key.
void DesCipher::SetKey(std::string_view key) {
    std::uint64_t standardKey = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const auto byte = i < key.size() ? static_cast<std::uint8_t>(key[i]) : std::uint8_t{0};
        standardKey = (standardKey << 8) | ReverseBits(byte);
    }
    const std::uint64_t permuted = Permute(standardKey, 64, kPermutedChoice1);
    auto left = static_cast<std::uint32_t>(permuted >> 28);
    auto right = static_cast<std::uint32_t>(permuted & 0x0FFFFFFFU);
    for (std::size_t round = 0; round < 16; ++round) {
        // The rotations build on one another, so the rounds must run in order.
        left = RotateLeft28(left, kShifts[round]);
        right = RotateLeft28(right, kShifts[round]);
        const std::uint64_t joined = (static_cast<std::uint64_t>(left) << 28) | right;
        m_encryptKeys[round] = Permute(joined, 56, kPermutedChoice2);
        // Deciphering is the same network with the round keys from last to first.
        m_decryptKeys[15 - round] = m_encryptKeys[round];
    }
}

bool DesCipher::EncryptBlock(std::span<const std::uint8_t> source, std::size_t sourceOffset,
                             std::span<std::uint8_t> target, std::size_t targetOffset) const {
    return Crypt(m_encryptKeys, source, sourceOffset, target, targetOffset);
}

bool DesCipher::DecryptBlock(std::span<const std::uint8_t> source, std::size_t sourceOffset,
                             std::span<std::uint8_t> target, std::size_t targetOffset) const {
    return Crypt(m_decryptKeys, source, sourceOffset, target, targetOffset);
}

bool DesCipher::Crypt(const KeySchedule& schedule, std::span<const std::uint8_t> source,
                      std::size_t sourceOffset, std::span<std::uint8_t> target,
                      std::size_t targetOffset) const {
    // Compared by subtraction, so that a huge offset cannot wrap round in an addition. On false
    // the target is untouched.
    if (sourceOffset > source.size() || source.size() - sourceOffset < 8 || targetOffset > target.size() ||
        target.size() - targetOffset < 8)
        return false;
    std::uint64_t block = 0;
    // The whole block is read before anything is written, so source and target may be the same
    // bytes, as the text functions use them.
    for (std::size_t i = 0; i < 8; ++i)
        block = (block << 8) | source[sourceOffset + i];
    block = Permute(block, 64, kInitialPermutation);
    auto left = static_cast<std::uint32_t>(block >> 32);
    auto right = static_cast<std::uint32_t>(block);
    for (std::uint64_t roundKey : schedule) {
        const std::uint32_t next = left ^ Feistel(right, roundKey);
        left = right;
        right = next;
    }
    // The halves go in swapped, undoing the last round's exchange; without this the reversed keys
    // would not lead back to the input.
    block = Permute((static_cast<std::uint64_t>(right) << 32) | left, 64, kFinalPermutation);
    for (std::size_t i = 0; i < 8; ++i)
        target[targetOffset + i] = static_cast<std::uint8_t>(block >> (56 - 8 * i));
    return true;
}

// Text beyond kMaxCipherTextLength is dropped without notice. A text of 5 bytes gives a block of
// 5, the five bytes, then 18 random ones, so the same short text usually comes out different each
// time.
std::string EncipherText(std::string_view text, std::string_view key) {
    const std::string_view kept = text.substr(0, kMaxCipherTextLength);
    std::array<std::uint8_t, 24> block{};
    block[0] = static_cast<std::uint8_t>(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        block[1 + i] = static_cast<std::uint8_t>(kept[i]);
    // The padding hides the text's length inside the last blocks.
    for (std::size_t i = 1 + kept.size(); i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(QRandomGenerator::system()->bounded(256));

    const DesCipher cipher(key);
    // Offsets 0, 8 and 16 always fit in the 24 bytes, so the result needs no check.
    for (std::size_t offset = 0; offset < block.size(); offset += 8)
        cipher.EncryptBlock(block, offset, block, offset);

    std::string printable;
    printable.reserve(kCipherTextChars);
    for (std::uint8_t byte : block) {
        // Each half of a byte becomes one of the characters 32 to 47, the form DecodePrintable
        // reads.
        printable.push_back(static_cast<char>((byte >> 4) + 32));
        printable.push_back(static_cast<char>((byte & 0xFU) + 32));
    }
    return printable;
}

// Characters past the expected length are ignored; a text that is too short gives "###" instead of
// an empty string.
std::string DecipherText(std::string_view cipher, std::string_view key) {
    if (cipher.size() < kCipherTextChars)
        return "###";
    std::array<std::uint8_t, 24> block = DecodePrintable(cipher);
    const DesCipher decipher(key);
    for (std::size_t offset = 0; offset < block.size(); offset += 8)
        decipher.DecryptBlock(block, offset, block, offset);
    const std::size_t length = block[0];
    // EncipherText never writes a length above the limit, so such a value means a wrong key or
    // damaged text. A length within the limit is taken as it stands.
    if (length > kMaxCipherTextLength)
        return {};
    return std::string(reinterpret_cast<const char*>(block.data() + 1), length);
}
