#pragma once

// The payloads the rights, comments, ban and account-list windows send, and the
// line handling of their text views, kept apart from the windows.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The lines of a text view: a line break at the very end starts no empty line, and
// an empty view has no lines at all.
std::vector<std::string> EditorLines(std::string_view text);

// The items of a comma list, one per line, for a text view.
std::string CommaListAsLines(std::string_view commaList);

// TO_GAME_SET_RIGHTS. Nothing when the folder rights do not fit their Num2 length,
// since the server would read a cut text and take the rest for another field.
std::optional<std::string> EncodeSetRights(std::string_view account, std::uint32_t rightBits,
                                           std::string_view ipRange, const std::vector<std::string>& folderRights);

// TO_GAME_SET_COMMENTS.
std::string EncodeSetComments(std::string_view account, const std::vector<std::string>& comments);

// TO_GAME_SET_BAN.
std::string EncodeSetBan(std::string_view account, bool banned, const std::vector<std::string>& reasons);

// TO_GAME_GET_ACCOUNT_LIST: the name pattern and the conditions, each trimmed.
std::string EncodeAccountListQuery(std::string_view namePattern, std::string_view conditions);

// TO_GAME_GET_ACCOUNT_ATTRIBUTES for a stored account: no player id, an empty world.
std::string EncodeAccountAttributesRequest(std::string_view account);
