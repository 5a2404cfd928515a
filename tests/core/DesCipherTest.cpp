/*
 * Checks an eight-byte block cipher against published DES answers, and the short-text format built
 * on top of it. The vectors keep their standard keys, and BitReversedKey mirrors them just before
 * they reach DesCipher. The block tests cover both directions, work in place, key changes and
 * offsets; the text tests go through EncipherText and DecipherText, where three blocks become 48
 * printable characters. The tests share nothing but the helpers and the constant table, so they
 * can run in any order.
 */
#include "core/DesCipher.h"

#include "support/BytePrinting.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Block = std::array<std::uint8_t, 8>;

// Reads two hex digits per byte, so "4E6F..." starts with 0x4E and 0x6F. The length is not
// checked: the literal must hold at least 16 digits.
Block FromHex(const char* hex) {
    Block block{};
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(std::stoul(std::string(hex + 2 * i, 2), nullptr, 16));
    return block;
}

// The key DesCipher needs to act as standard DES under standardKey.
std::string BitReversedKey(const Block& standardKey) {
    std::string key;
    for (std::uint8_t byte : standardKey) {
        std::uint8_t reversed = 0;
        // Bit 0 is taken first and pushed up by the seven that follow, so it ends as bit 7: 0x13
        // (0001 0011) becomes 0xC8 (1100 1000). The parity bit of a standard key byte thereby
        // lands in the top bit, which the cipher ignores.
        for (int bit = 0; bit < 8; ++bit)
            reversed = static_cast<std::uint8_t>((reversed << 1) | ((byte >> bit) & 1U));
        key.push_back(static_cast<char>(reversed));
    }
    return key;
}

// Each field is 16 hex digits in standard DES order. The key is written unreversed, with its
// parity bits.
struct KnownAnswer {
    const char* key;
    const char* plain;
    const char* cipher;
};

// Published DES answers: the FIPS 81 example, the classic textbook key, and rows
// of the NIST SP 800-17 variable-plaintext, variable-key and sample-data tests.
constexpr KnownAnswer kKnownAnswers[] = {
    {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},
    {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
    {"0E329232EA6D0D73", "8787878787878787", "0000000000000000"},
    {"0101010101010101", "8000000000000000", "95F8A5E5DD31D900"},
    {"0101010101010101", "4000000000000000", "DD7F121CA5015619"},
    {"8001010101010101", "0000000000000000", "95A8D72813DAA94D"},
    {"4001010101010101", "0000000000000000", "0EEC1487DD8C26D5"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "690F5B0D9A26939B"},
};

TEST(DesCipher, MatchesStandardDesUnderTheBitReversedKey) {
    for (const KnownAnswer& row : kKnownAnswers) {
        SCOPED_TRACE(std::string("key ") + row.key + " plain " + row.plain);
        const DesCipher cipher(BitReversedKey(FromHex(row.key)));
        const Block plain = FromHex(row.plain);
        Block encrypted{};
        // The return value matters here: the third row's expected cipher is eight zero bytes,
        // which an untouched block would match too.
        ASSERT_TRUE(cipher.EncryptBlock(plain, 0, encrypted, 0));
        EXPECT_EQ(encrypted, FromHex(row.cipher));

        Block decrypted{};
        ASSERT_TRUE(cipher.DecryptBlock(encrypted, 0, decrypted, 0));
        EXPECT_EQ(decrypted, plain);

        // Source and target are now the same block, so the cipher must not read a byte it has
        // already overwritten.
        Block inPlace = plain;
        cipher.EncryptBlock(inPlace, 0, inPlace, 0);
        EXPECT_EQ(inPlace, FromHex(row.cipher));
        cipher.DecryptBlock(inPlace, 0, inPlace, 0);
        EXPECT_EQ(inPlace, plain);
    }
}

TEST(DesCipher, TakesTheLowSevenBitsOfEachKeyByteAndIgnoresTheTopBit) {
    const std::string key = "m3Q#v7Lp";
    const Block plain = FromHex("0123456789ABCDEF");
    Block reference{};
    DesCipher(key).EncryptBlock(plain, 0, reference, 0);

    // Flips one bit at a time, giving 64 changed keys: 56 of them must change the result, and the
    // eight with a flipped top bit must not.
    for (std::size_t byte = 0; byte < key.size(); ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            SCOPED_TRACE("key byte " + std::to_string(byte) + " bit " + std::to_string(bit));
            std::string changed = key;
            changed[byte] = static_cast<char>(changed[byte] ^ (1 << bit));
            Block encrypted{};
            DesCipher(changed).EncryptBlock(plain, 0, encrypted, 0);
            if (bit == 7)
                EXPECT_EQ(encrypted, reference);
            else
                EXPECT_NE(encrypted, reference);
        }
    }
}

TEST(DesCipher, SetKeyReplacesTheSchedulesAndShortKeysArePaddedWithZeros) {
    const Block plain = FromHex("0000000000000000");
    DesCipher cipher("first!!!");
    // The explicit length keeps the six zero bytes. Without it the string would end at the first
    // zero and be "ab" again, and the comparison with the short key would prove nothing.
    cipher.SetKey(std::string("ab\0\0\0\0\0\0", 8));
    Block fromSetKey{};
    cipher.EncryptBlock(plain, 0, fromSetKey, 0);
    Block fromShortKey{};
    DesCipher("ab").EncryptBlock(plain, 0, fromShortKey, 0);
    EXPECT_EQ(fromSetKey, fromShortKey);
}

TEST(DesCipher, WorksAtOffsetsAndRefusesBlocksThatDoNotFit) {
    const DesCipher cipher(BitReversedKey(FromHex("133457799BBCDFF1")));
    // 11 bytes are 3 + 8 and the target's 10 are 2 + 8, so both blocks end exactly at the end of
    // their buffers. The filler bytes show up a read or write at the wrong place.
    std::vector<std::uint8_t> source(11, 0xEE);
    const Block plain = FromHex("0123456789ABCDEF");
    std::copy(plain.begin(), plain.end(), source.begin() + 3);
    std::vector<std::uint8_t> target(10, 0x55);
    ASSERT_TRUE(cipher.EncryptBlock(source, 3, target, 2));
    EXPECT_EQ(target[0], 0x55);
    EXPECT_EQ(target[1], 0x55);
    const Block expected = FromHex("85E813540F0AB405");
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), target.begin() + 2));

    const std::vector<std::uint8_t> before = target;
    // Offset 4 leaves 7 of the 11 source bytes, and offset 3 leaves 7 of the 10 target bytes.
    // SIZE_MAX + 8 wraps round to 7, so a bounds check that simply added the two would let it
    // pass.
    EXPECT_FALSE(cipher.EncryptBlock(source, 4, target, 0));
    EXPECT_FALSE(cipher.DecryptBlock(source, 0, target, 3));
    EXPECT_FALSE(cipher.DecryptBlock(source, SIZE_MAX, target, 0));
    EXPECT_EQ(target, before);
}

// The range from space to '/' has 16 characters, one for each value of four bits, so 24 bytes take
// 48 characters.
bool IsPrintableForm(const std::string& cipher) {
    return cipher.size() == kCipherTextChars &&
           std::all_of(cipher.begin(), cipher.end(), [](char c) { return c >= ' ' && c <= '/'; });
}

TEST(CipherText, RoundTripsUpToTwentyThreeBytes) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // The row with a zero byte shows that the length is stored and not found by a terminator. The
    // 30-byte row is cut to its first 23 bytes.
    const Case cases[] = {
        {"", ""},
        {"a", "a"},
        {"secret", "secret"},
        {std::string("\0\x01\xff\xa7 =", 6), std::string("\0\x01\xff\xa7 =", 6)},
        {"12345678901234567890123", "12345678901234567890123"},
        {"123456789012345678901234567890", "12345678901234567890123"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(EscapeBytes(row.text));
        const std::string cipher = EncipherText(row.text, "m3Q#v7Lp");
        EXPECT_TRUE(IsPrintableForm(cipher)) << EscapeBytes(cipher);
        EXPECT_EQ(DecipherText(cipher, "m3Q#v7Lp"), row.expected);
    }
}

TEST(CipherText, EnciphersTheLengthTextAndPaddingAsThreeBlocks) {
    // Worked out with a standard DES under the bit-reversed key B6CC8AC46EEC320E.
    EXPECT_EQ(EncipherText("ABCDEFGHIJKLMNOPQRSTUVW", "m3Q#v7Lp"),
              R"x(&").+&$*+(-..(-$+',!/*(*.#!,%+,($&*)"%()%)#% '&%)x");
}

TEST(CipherText, PadsShortTextsRandomlyAndFullTextsNotAtAll) {
    const std::string shortText = "pass";
    // One length byte and four text bytes leave 19 of the 24 bytes to random padding, so two runs
    // agree only by an extreme chance.
    const std::string first = EncipherText(shortText, "m3Q#v7Lp");
    const std::string second = EncipherText(shortText, "m3Q#v7Lp");
    EXPECT_NE(first, second);
    EXPECT_EQ(DecipherText(first, "m3Q#v7Lp"), shortText);
    EXPECT_EQ(DecipherText(second, "m3Q#v7Lp"), shortText);

    const std::string fullText = "abcdefghijklmnopqrstuvw";
    EXPECT_EQ(EncipherText(fullText, "m3Q#v7Lp"), EncipherText(fullText, "m3Q#v7Lp"));
}

TEST(CipherText, DecipheringDamagedOrForeignInputNeverFails) {
    const std::string cipher = EncipherText("password", "m3Q#v7Lp");
    // One character short of 48 gives the marker "###", while characters after the 48th are
    // ignored. An enciphered empty text gives "", so it can be told from the marker.
    EXPECT_EQ(DecipherText(cipher.substr(0, 47), "m3Q#v7Lp"), "###");
    EXPECT_EQ(DecipherText("", "m3Q#v7Lp"), "###");
    EXPECT_EQ(DecipherText(cipher + "trailing", "m3Q#v7Lp"), "password");
    EXPECT_EQ(DecipherText(EncipherText("", "m3Q#v7Lp"), "m3Q#v7Lp"), "");

    const std::string damaged[] = {
        std::string(48, '\0'),
        std::string(48, '\xff'),
        std::string(48, 'z'),
        std::string(48, ' '),
    };
    // These inputs have the right length but may decipher to any length byte, so just the upper
    // bound of the result is checked.
    for (const std::string& input : damaged) {
        SCOPED_TRACE(EscapeBytes(input));
        EXPECT_LE(DecipherText(input, "m3Q#v7Lp").size(), kMaxCipherTextLength);
    }
    // The first key differs from the right one in the lowest bit of its last character. A wrong
    // key is not detected but yields some other text, and the random padding keeps that text from
    // being listed here.
    for (const char* otherKey : {"m3Q#v7Lq", "", "x", "otherkey", "\xff\xff\xff\xff\xff\xff\xff\xff"}) {
        SCOPED_TRACE(otherKey);
        const std::string result = DecipherText(cipher, otherKey);
        EXPECT_LE(result.size(), kMaxCipherTextLength);
        EXPECT_NE(result, "password");
    }
}

} // namespace
