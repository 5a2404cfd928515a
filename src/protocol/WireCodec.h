#pragma once

// The byte-level building blocks of every message payload: printable number digits,
// length-prefixed strings, the two list texts, and the small path and text helpers
// that handlers share. All strings are raw 8-bit byte strings; nothing is re-encoded.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char kSectionSign = '\xA7';

inline constexpr std::int64_t kMaxNum1 = 223;
inline constexpr std::int64_t kMaxNum2 = 16383;
inline constexpr std::int64_t kMaxNum3 = 2097151;
inline constexpr std::int64_t kMaxNum5 = 4294967295;
inline constexpr std::size_t kMaxStr1Length = 223;

// A message line: identifier + 32 (modulo 256), the payload, a line feed.
std::string MakeMessageLine(int id, std::string_view payload);

// Encoders clamp values outside their range to the nearest end, so a bad caller
// can never produce a line feed or a digit outside 32..159.
std::string EncodeNum1(std::int64_t value);
std::string EncodeNum2(std::int64_t value);
std::string EncodeNum3(std::int64_t value);
std::string EncodeNum5(std::int64_t value);

// The caller makes sure the bytes at pos are there.
int DecodeNum1(std::string_view text, std::size_t pos = 0);
int DecodeNum2(std::string_view text, std::size_t pos = 0);
int DecodeNum3(std::string_view text, std::size_t pos = 0);
// The value of the first five bytes, modulo 2^32; 0 when there are fewer than five.
std::uint32_t DecodeNum5(std::string_view text);

// Strings longer than 223 bytes are cut to 223 so the length still fits one digit.
std::string EncodeStr1(std::string_view text);

std::string ToCommaList(const std::vector<std::string>& items);
std::vector<std::string> FromCommaList(std::string_view text);

std::string SectionToLineFeeds(std::string_view sectionText);
std::string TextToSectionText(std::string_view text);
std::vector<std::string> SplitSectionText(std::string_view sectionText);
void SplitTokens(std::vector<std::string>& list, std::string_view text, std::string_view separators);

// Leading and trailing bytes 0..32 removed.
std::string_view TrimControl(std::string_view text);
// "A".."Z" to "a".."z", nothing else.
std::string LowerAscii(std::string_view text);

std::string FileNameOfPath(std::string_view path);
std::string LowerFileNameOfPath(std::string_view path);
std::string FolderOfPath(std::string_view path);
std::string ImageNameOfPath(std::string_view path);
std::string BaseNameOfPath(std::string_view path);
bool HasPrefix(std::string_view prefix, std::string_view text);
int NumberAfterPrefix(std::string_view path, std::string_view prefix);

std::int64_t UtcMillisecondsNow();
