// The wire's building blocks. The input is read as a comma list, as section text, as
// tokens and as a path; cut at each 0xF5 byte it is also a list of items to encode.
// Comma lists must round-trip (a trailing empty item is written as nothing, so a longer
// list loses it by the rules of the format), and so must numbers whose digits are valid.

#include "FuzzCheck.h"
#include "protocol/WireCodec.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr char kItemSeparator = '\xF5';

// Only one trailing empty item is dropped: {"a", "", ""} is expected back as {"a", ""}, while a
// list of a single empty item must come back as it is.
void CheckCommaList(const std::vector<std::string>& items) {
    const std::string text = ToCommaList(items);
    std::vector<std::string> expected = items;
    if (expected.size() > 1 && expected.back().empty())
        expected.pop_back();
    Require(FromCommaList(text) == expected);
    Require(ToCommaList(FromCommaList(text)) == ToCommaList(expected));
}

// The allowed range has 128 values, so a digit carries 7 bits. The cast matters where char is
// signed: bytes from 128 up would otherwise compare as negative.
bool ValidDigits(std::string_view digits) {
    for (const char c : digits)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 159)
            return false;
    return true;
}

void CheckNumbers(std::string_view input) {
    if (!input.empty()) {
        // Bytes below 32 decode to negative values, which the encoder raises to 0, so only values
        // from 0 up can give their byte back.
        const int value = DecodeNum1(input);
        Require(value >= -32 && value <= kMaxNum1);
        if (value >= 0)
            Require(EncodeNum1(value) == input.substr(0, 1));
    }
    if (input.size() >= 2 && ValidDigits(input.substr(0, 2)))
        Require(EncodeNum2(DecodeNum2(input)) == input.substr(0, 2));
    if (input.size() >= 3 && ValidDigits(input.substr(0, 3)))
        Require(EncodeNum3(DecodeNum3(input)) == input.substr(0, 3));
    // Five digits carry 35 bits; only a first digit below 16 keeps the value in 32.
    if (input.size() >= 5 && ValidDigits(input.substr(0, 5)) && static_cast<unsigned char>(input[0]) < 48)
        Require(EncodeNum5(DecodeNum5(input)) == input.substr(0, 5));

    // Up to eight bytes form one number, the first being the highest: 1 and 2 give 258. Eight
    // bytes starting with 128 or more make it negative. The shift is done unsigned to keep it well
    // defined for such values.
    std::int64_t raw = 0;
    for (std::size_t i = 0; i < input.size() && i < 8; ++i)
        raw = static_cast<std::int64_t>(static_cast<std::uint64_t>(raw) << 8 |
                                        static_cast<unsigned char>(input[i]));
    // Encoders must clamp instead of wrapping: a negative number reads back as 0, one that is too
    // large as the maximum.
    Require(DecodeNum1(EncodeNum1(raw)) == std::clamp<std::int64_t>(raw, 0, kMaxNum1));
    Require(DecodeNum2(EncodeNum2(raw)) == std::clamp<std::int64_t>(raw, 0, kMaxNum2));
    Require(DecodeNum3(EncodeNum3(raw)) == std::clamp<std::int64_t>(raw, 0, kMaxNum3));
    Require(DecodeNum5(EncodeNum5(raw)) == std::clamp<std::int64_t>(raw, 0, kMaxNum5));

    // The first byte holds the length of the text that follows, and a longer input is cut to
    // kMaxStr1Length.
    const std::string str1 = EncodeStr1(input);
    Require(static_cast<std::size_t>(DecodeNum1(str1)) == str1.size() - 1);
    Require(std::string_view(str1).substr(1) == input.substr(0, kMaxStr1Length));
}

void CheckSectionText(std::string_view input) {
    Require(SectionToLineFeeds(input).find(kSectionSign) == std::string::npos);
    Require(TextToSectionText(input).find('\n') == std::string::npos);
    std::string joined;
    const std::vector<std::string> lines = SplitSectionText(input);
    // Joining the lines must restore the input. Splitting drops the empty line after a final
    // section sign, so that sign is added back below: "a" plus a sign splits into just "a".
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Require(lines[i].find(kSectionSign) == std::string::npos);
        if (i > 0)
            joined += kSectionSign;
        joined += lines[i];
    }
    if (!input.empty() && input.back() == kSectionSign)
        joined += kSectionSign;
    Require(joined == input);
}

void CheckPaths(std::string_view input) {
    const std::string name = FileNameOfPath(input);
    Require(name.find_first_of("/\\") == std::string::npos);
    Require(TrimControl(name) == name);
    const std::string folder = FolderOfPath(input);
    // The folder is the untouched start of the path and, unless empty, keeps its final slash or
    // backslash.
    Require(HasPrefix(folder, input));
    Require(folder.empty() || folder.back() == '/' || folder.back() == '\\');
    Require(LowerAscii(input).size() == input.size());
    Require(ImageNameOfPath(input).size() <= name.size());
    Require(BaseNameOfPath(input).find('.') == std::string::npos);
    // The results are ignored; these calls only show that any input can be read, with an empty
    // prefix too.
    NumberAfterPrefix(input, "head");
    NumberAfterPrefix(input, "");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = FuzzInput(data, size);

    // A list that came from parsing is tried first. The pieces cut below are raw, so their items
    // may hold commas, quotes or line feeds that the encoder has to preserve.
    CheckCommaList(FromCommaList(input));
    std::vector<std::string> items;
    for (std::string_view rest = input; !rest.empty();)
        items.emplace_back(TakeUntil(rest, kItemSeparator));
    CheckCommaList(items);

    CheckNumbers(input);
    CheckSectionText(input);
    CheckPaths(input);

    std::vector<std::string> tokens;
    SplitTokens(tokens, input, ", ");
    std::size_t tokenBytes = 0;
    for (const std::string& token : tokens) {
        // Tokens come out already trimmed, and together they cannot hold more bytes than the
        // input.
        Require(TrimControl(token) == token);
        tokenBytes += token.size();
    }
    Require(tokenBytes <= input.size());
    return 0;
}
