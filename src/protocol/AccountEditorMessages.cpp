/*
 * Joins encoded fields in a fixed order into the payloads of the account messages, and converts
 * between comma lists, text-view text and lines. Comments and ban reasons end their payloads as
 * comma lists with no length in front, while the folder rights go behind a Num2 length that has to
 * be checked first.
 */
#include "protocol/AccountEditorMessages.h"

#include "protocol/RightsBits.h"
#include "protocol/WireCodec.h"

std::vector<std::string> EditorLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        // With no line feed left the view becomes empty, which ends the loop; "a\n\nb" gives "a",
        // "" and "b".
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return lines;
}

std::string CommaListAsLines(std::string_view commaList) {
    const std::vector<std::string> items = FromCommaList(commaList);
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The break goes between items, so none is added after the last one.
        if (i > 0)
            text.push_back('\n');
        text += items[i];
    }
    return text;
}

std::optional<std::string> EncodeSetRights(std::string_view account, std::uint32_t rightBits,
                                           std::string_view ipRange, const std::vector<std::string>& folderRights) {
    // Joined before the check, because the Num2 counts the bytes of the comma list, not its
    // entries.
    const std::string folderText = ToCommaList(folderRights);
    if (folderText.size() > static_cast<std::size_t>(kMaxNum2))
        return std::nullopt;
    // Bits outside the known mask are dropped here, not refused.
    return EncodeStr1(account) + EncodeNum5(rightBits & kKnownRightsMask) + EncodeStr1(TrimControl(ipRange)) +
           EncodeNum2(static_cast<std::int64_t>(folderText.size())) + folderText;
}

std::string EncodeSetComments(std::string_view account, const std::vector<std::string>& comments) {
    return EncodeStr1(account) + ToCommaList(comments);
}

std::string EncodeSetBan(std::string_view account, bool banned, const std::vector<std::string>& reasons) {
    return EncodeStr1(account) + EncodeNum1(banned ? 1 : 0) + ToCommaList(reasons);
}

std::string EncodeAccountListQuery(std::string_view namePattern, std::string_view conditions) {
    return EncodeStr1(TrimControl(namePattern)) + EncodeStr1(TrimControl(conditions));
}

std::string EncodeAccountAttributesRequest(std::string_view account) {
    return EncodeStr1(account) + EncodeStr1("");
}
