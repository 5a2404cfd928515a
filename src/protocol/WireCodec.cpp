/*
 * Turns numbers, strings and lists into payload bytes and reads them back, and holds the text and
 * path helpers around that. Numbers become digits of seven bits, highest first, each sent as digit
 * + 32, so an encoded number never contains the line feed that ends a message. The path helpers
 * build on each other, from the last separator to the lowered file name to the number inside it.
 * No state is kept between calls.
 */
#include "protocol/WireCodec.h"

#include <algorithm>
#include <charconv>
#include <chrono>

namespace {

bool IsControlOrSpace(unsigned char byte) { return byte <= 32; }
// Byte 0 counts as ordinary text in comma lists, while the trimming functions remove it like a
// blank.
bool IsSpaceOrControlNotZero(unsigned char byte) { return byte >= 1 && byte <= 32; }
unsigned char ByteAt(std::string_view text, std::size_t pos) { return static_cast<unsigned char>(text[pos]); }

// EncodeNum2(130) gives 130 >> 7 = 1 and 130 & 127 = 2, sent as bytes 33 and 34. Clamping has to
// come first, since the unmasked first digit would otherwise leave its range.
std::string EncodeDigits(std::int64_t value, std::int64_t maxValue, int digitCount) {
    const std::int64_t clamped = std::clamp<std::int64_t>(value, 0, maxValue);
    std::string digits(static_cast<std::size_t>(digitCount), ' ');
    for (int i = digitCount - 1; i >= 0; --i) {
        const std::int64_t shift = 7 * (digitCount - 1 - i);
        // The first digit is not masked: it carries all that is left, up to 223 for Num1.
        const std::int64_t digit = i == 0 ? (clamped >> shift) : ((clamped >> shift) & 127);
        digits[static_cast<std::size_t>(i)] = static_cast<char>(digit + 32);
    }
    return digits;
}

// Blanks and commas end an unquoted item in FromCommaList, and a quote at the front opens a quoted
// one.
bool NeedsQuotes(std::string_view item) {
    return std::any_of(item.begin(), item.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return IsSpaceOrControlNotZero(byte) || c == '"' || c == ',';
    });
}

std::string_view TrimTrailingControl(std::string_view text) {
    while (!text.empty() && IsControlOrSpace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

std::size_t LastSeparator(std::string_view path) { return path.find_last_of("/\\"); }

} // namespace

// The payload is copied as it is, so it must hold no line feed, or the message would end early.
std::string MakeMessageLine(int id, std::string_view payload) {
    std::string line;
    line.reserve(payload.size() + 2);
    line.push_back(static_cast<char>((id + 32) & 0xFF));
    line.append(payload);
    line.push_back('\n');
    return line;
}

std::string EncodeNum1(std::int64_t value) { return EncodeDigits(value, kMaxNum1, 1); }
std::string EncodeNum2(std::int64_t value) { return EncodeDigits(value, kMaxNum2, 2); }
std::string EncodeNum3(std::int64_t value) { return EncodeDigits(value, kMaxNum3, 3); }
std::string EncodeNum5(std::int64_t value) { return EncodeDigits(value, kMaxNum5, 5); }

// A byte below 32 gives a negative result, so received values need a range check before they serve
// as an index.
int DecodeNum1(std::string_view text, std::size_t pos) { return ByteAt(text, pos) - 32; }

int DecodeNum2(std::string_view text, std::size_t pos) {
    return (ByteAt(text, pos) - 32) * 128 + (ByteAt(text, pos + 1) - 32);
}

int DecodeNum3(std::string_view text, std::size_t pos) {
    return (ByteAt(text, pos) - 32) * 16384 + (ByteAt(text, pos + 1) - 32) * 128 + (ByteAt(text, pos + 2) - 32);
}

std::uint32_t DecodeNum5(std::string_view text) {
    if (text.size() < 5)
        return 0;
    // Five digits of seven bits make 35 bits, more than the result holds; unsigned arithmetic
    // wraps where a signed type would overflow.
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 5; ++i)
        value = value * 128u + static_cast<std::uint32_t>(ByteAt(text, i) - 32);
    return value;
}

// The length is taken after the cut, so it matches the bytes that follow: "abc" becomes byte 35
// and then abc.
std::string EncodeStr1(std::string_view text) {
    const std::string_view kept = text.substr(0, kMaxStr1Length);
    return EncodeNum1(static_cast<std::int64_t>(kept.size())).append(kept);
}

std::string ToCommaList(const std::vector<std::string>& items) {
    // One empty item would otherwise give an empty text, which FromCommaList reads as no items at
    // all.
    if (items.size() == 1 && items.front().empty())
        return "\"\"";
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text.push_back(',');
        const std::string& item = items[i];
        if (!NeedsQuotes(item)) {
            text.append(item);
            continue;
        }
        // Quotes inside the item are doubled, so a"b is written as "a""b".
        text.push_back('"');
        for (char c : item) {
            if (c == '"')
                text.push_back('"');
            text.push_back(c);
        }
        text.push_back('"');
    }
    return text;
}

// Blanks separate items as well as commas: a b gives two items, and a,,b gives three with an empty
// one in the middle. A comma at the very end adds no item.
std::vector<std::string> FromCommaList(std::string_view text) {
    std::vector<std::string> items;
    std::size_t pos = 0;
    const auto skipBlanks = [&] {
        while (pos < text.size() && IsSpaceOrControlNotZero(ByteAt(text, pos)))
            ++pos;
    };
    skipBlanks();
    while (pos < text.size()) {
        std::string item;
        if (text[pos] == '"') {
            ++pos;
            // An unclosed quote takes the rest of the text as its item.
            while (pos < text.size()) {
                if (text[pos] == '"') {
                    // A doubled quote stands for one quote inside the item; a single one closes
                    // it.
                    if (pos + 1 < text.size() && text[pos + 1] == '"') {
                        item.push_back('"');
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                item.push_back(text[pos++]);
            }
        } else {
            const std::size_t start = pos;
            while (pos < text.size() && !IsSpaceOrControlNotZero(ByteAt(text, pos)) && text[pos] != ',')
                ++pos;
            item.assign(text.substr(start, pos - start));
        }
        items.push_back(std::move(item));
        skipBlanks();
        if (pos < text.size() && text[pos] == ',') {
            ++pos;
            skipBlanks();
        }
    }
    return items;
}

std::string SectionToLineFeeds(std::string_view sectionText) {
    std::string text(sectionText);
    std::replace(text.begin(), text.end(), kSectionSign, '\n');
    return text;
}

// Lines that end in a line feed lose their trailing blanks and control bytes, while the text
// behind the last line feed is copied untouched.
std::string TextToSectionText(std::string_view text) {
    std::string result;
    std::size_t lineFeed;
    while ((lineFeed = text.find('\n')) != std::string_view::npos) {
        std::string_view line = text.substr(0, lineFeed);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        result.append(TrimTrailingControl(line));
        result.push_back(kSectionSign);
        text.remove_prefix(lineFeed + 1);
    }
    result.append(text);
    return result;
}

// A sign ends a line, so one at the very end adds no empty line, but two in a row give an empty
// line between them. Empty text gives no lines.
std::vector<std::string> SplitSectionText(std::string_view sectionText) {
    std::vector<std::string> lines;
    std::size_t sign;
    while ((sign = sectionText.find(kSectionSign)) != std::string_view::npos) {
        lines.emplace_back(sectionText.substr(0, sign));
        sectionText.remove_prefix(sign + 1);
    }
    if (!sectionText.empty())
        lines.emplace_back(sectionText);
    return lines;
}

// Appends to list without clearing it. Each character of separators ends a token, and empty tokens
// are dropped unless quoted: a, "b, c",,d split at commas gives a, then b, c as one token, then d.
// Doubled quotes have no special meaning here, unlike in FromCommaList.
void SplitTokens(std::vector<std::string>& list, std::string_view text, std::string_view separators) {
    std::string_view rest = text;
    while (!rest.empty()) {
        std::string_view activeSeparators = separators;
        const bool quoted = rest.front() == '"';
        if (quoted) {
            rest.remove_prefix(1);
            activeSeparators = "\"";
        }
        const std::size_t found = rest.find_first_of(activeSeparators);
        const std::size_t end = found == std::string_view::npos ? rest.size() : found;
        const std::string_view token = TrimControl(rest.substr(0, end));
        if (!token.empty() || quoted)
            list.emplace_back(token);
        // Trimming brings a quote that stands behind blanks to the front, where the next round
        // looks for it.
        rest = end < rest.size() ? TrimControl(rest.substr(end + 1)) : std::string_view{};
    }
}

// The result is a view into text, valid only as long as the bytes behind it.
std::string_view TrimControl(std::string_view text) {
    while (!text.empty() && IsControlOrSpace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    return TrimTrailingControl(text);
}

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string FileNameOfPath(std::string_view path) {
    const std::size_t separator = LastSeparator(path);
    const std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
    return std::string(TrimControl(name));
}

std::string LowerFileNameOfPath(std::string_view path) { return LowerAscii(FileNameOfPath(path)); }

// Keeps the separator, so a/b.gif gives a/ and the file name can be appended directly.
std::string FolderOfPath(std::string_view path) {
    const std::size_t separator = LastSeparator(path);
    return separator == std::string_view::npos ? std::string() : std::string(path.substr(0, separator + 1));
}

// Only .gif is cut: Img/Body12.GIF gives body12, but head3.png stays whole.
std::string ImageNameOfPath(std::string_view path) {
    std::string name = LowerFileNameOfPath(path);
    const std::size_t gif = name.find(".gif");
    if (gif != std::string::npos)
        name.resize(gif);
    return name;
}

// Cuts at the first dot, so a.b.png gives a.
std::string BaseNameOfPath(std::string_view path) {
    std::string name = LowerFileNameOfPath(path);
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name;
}

bool HasPrefix(std::string_view prefix, std::string_view text) { return text.substr(0, prefix.size()) == prefix; }

// The prefix must be lower case, because the name is lowered before the comparison. With the
// prefix body, body12.gif gives 12, while body.gif, body12a.gif and a number too large for int
// give -1.
int NumberAfterPrefix(std::string_view path, std::string_view prefix) {
    const std::string name = ImageNameOfPath(path);
    if (name.size() <= prefix.size() || !HasPrefix(prefix, name))
        return -1;
    std::string_view digits = std::string_view(name).substr(prefix.size());
    // from_chars accepts a minus sign but no plus, so a plus is skipped by hand. The size check
    // above guarantees that there is a first character.
    if (digits.front() == '+')
        digits.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return -1;
    return value;
}

// Wall-clock time, which jumps when the system clock is set, so it does not suit measuring
// durations.
std::int64_t UtcMillisecondsNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
