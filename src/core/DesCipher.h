#pragma once

// Single DES (FIPS 46-3), block by block, with one twist kept for compatibility with
// stored values: the bits of each key byte are taken from the least significant
// first. That is standard DES under the key whose bytes are bit-reversed, so the
// ignored parity bit is each byte's top bit and all 7 bits of an ASCII key count.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class DesCipher final {
public:
    // The first 8 bytes of key; a shorter key is padded with zero bytes.
    explicit DesCipher(std::string_view key);

    void SetKey(std::string_view key);

    // One 8-byte block from source at sourceOffset to target at targetOffset; the two
    // may be the same buffer. False, and nothing written, when a block does not fit.
    bool EncryptBlock(std::span<const std::uint8_t> source, std::size_t sourceOffset,
                      std::span<std::uint8_t> target, std::size_t targetOffset) const;
    bool DecryptBlock(std::span<const std::uint8_t> source, std::size_t sourceOffset,
                      std::span<std::uint8_t> target, std::size_t targetOffset) const;

private:
    using KeySchedule = std::array<std::uint64_t, 16>;

    bool Crypt(const KeySchedule& schedule, std::span<const std::uint8_t> source, std::size_t sourceOffset,
               std::span<std::uint8_t> target, std::size_t targetOffset) const;

    KeySchedule m_encryptKeys{};
    KeySchedule m_decryptKeys{};
};

// The longest text the 48-character form holds.
inline constexpr std::size_t kMaxCipherTextLength = 23;
inline constexpr std::size_t kCipherTextChars = 48;

// A printable 48-character form of the first 23 bytes of text, padded with random
// bytes, under the first 8 bytes of key.
std::string EncipherText(std::string_view text, std::string_view key);

// The text back; "###" for fewer than 48 characters, the empty text when the length
// byte is out of range (a wrong key, mostly).
std::string DecipherText(std::string_view cipher, std::string_view key);
