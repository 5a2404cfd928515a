#pragma once

// Messages the game server sends to the client. The NPC server sends these too, for
// everything that is not one of its own messages.

inline constexpr int FROM_GAME_PLAYER_ATTRIBUTES = 8;
inline constexpr int FROM_GAME_TOALL_MESSAGE = 13;
inline constexpr int FROM_GAME_DISCONNECT_MESSAGE = 16;
inline constexpr int FROM_GAME_DOWNLOAD_FAILED = 30;
inline constexpr int FROM_GAME_ADMIN_MESSAGE = 35;
inline constexpr int FROM_GAME_PRIVATE_MESSAGE = 37;
inline constexpr int FROM_GAME_ADD_PLAYER = 55;
inline constexpr int FROM_GAME_REMOVE_PLAYER = 56;
inline constexpr int FROM_GAME_SET_PLAYER_ACCOUNT = 58;
inline constexpr int FROM_GAME_SET_PLAYER_ATTRIBUTES = 59;
inline constexpr int FROM_GAME_SERVER_FLAGS = 61;
inline constexpr int FROM_GAME_RIGHTS = 62;
inline constexpr int FROM_GAME_COMMENTS = 63;
inline constexpr int FROM_GAME_BAN = 64;
inline constexpr int FROM_GAME_FOLDER_RIGHTS = 65;
inline constexpr int FROM_GAME_FILE_LIST = 66;
inline constexpr int FROM_GAME_FILE_BROWSER_MESSAGE = 67;
inline constexpr int FROM_GAME_LARGE_FILE_START = 68;
inline constexpr int FROM_GAME_LARGE_FILE_END = 69;
inline constexpr int FROM_GAME_ACCOUNT_LIST = 70;
inline constexpr int FROM_GAME_ACCOUNT_ATTRIBUTES = 72;
inline constexpr int FROM_GAME_ACCOUNT = 73;
inline constexpr int FROM_GAME_LOG_LINE = 74;
inline constexpr int FROM_GAME_SERVER_OPTIONS = 76;
inline constexpr int FROM_GAME_FOLDER_CONFIG = 77;
inline constexpr int FROM_GAME_PLAYER_LOCATION = 79;
// Announces a raw block; the connection takes it itself and never passes it on.
inline constexpr int FROM_GAME_RAW_DATA = 100;
// The identifier byte of a raw block holding a downloaded file.
inline constexpr int FROM_GAME_FILE_DATA = 102;
inline constexpr int FROM_GAME_STATUS_LIST = 180;
