/*
 * Fixes the numbers that name each message to the game server. They are wire values:
 * MakeMessageLine sends id + 32 as the first byte of the line, so 1 goes out as byte 33, and
 * changing a number changes which message the server sees.
 */
#pragma once

// Messages the client sends to the game server.

inline constexpr int TO_GAME_LOGIN = 1;
inline constexpr int TO_GAME_SET_OWN_ATTRIBUTES = 2;
inline constexpr int TO_GAME_TOALL_MESSAGE = 6;
inline constexpr int TO_GAME_PRIVATE_MESSAGE = 28;
// Announces data that may hold line feeds, which a message line cannot carry.
inline constexpr int TO_GAME_RAW_DATA = 50;
inline constexpr int TO_GAME_GET_SERVER_OPTIONS = 51;
inline constexpr int TO_GAME_SET_SERVER_OPTIONS = 52;
inline constexpr int TO_GAME_GET_FOLDER_CONFIG = 53;
inline constexpr int TO_GAME_SET_FOLDER_CONFIG = 54;
inline constexpr int TO_GAME_DISCONNECT_PLAYER = 61;
inline constexpr int TO_GAME_UPDATE_LEVELS = 62;
inline constexpr int TO_GAME_ADMIN_MESSAGE_ALL = 63;
inline constexpr int TO_GAME_ADMIN_MESSAGE = 64;
inline constexpr int TO_GAME_GET_SERVER_FLAGS = 68;
inline constexpr int TO_GAME_SET_SERVER_FLAGS = 69;
inline constexpr int TO_GAME_ADD_ACCOUNT = 70;
inline constexpr int TO_GAME_DELETE_ACCOUNT = 71;
inline constexpr int TO_GAME_GET_ACCOUNT_LIST = 72;
inline constexpr int TO_GAME_GET_PLAYER_ATTRIBUTES = 73;
inline constexpr int TO_GAME_GET_ACCOUNT_ATTRIBUTES = 74;
inline constexpr int TO_GAME_RESET_ATTRIBUTES = 75;
inline constexpr int TO_GAME_SET_ACCOUNT_ATTRIBUTES = 76;
inline constexpr int TO_GAME_GET_ACCOUNT = 77;
inline constexpr int TO_GAME_SET_ACCOUNT = 78;
// The same number as TO_NPC_CHAT_LINE; the connection it is sent on tells the two apart.
inline constexpr int TO_GAME_CHAT_LINE = 79;
inline constexpr int TO_GAME_WARP_PLAYER = 82;
inline constexpr int TO_GAME_GET_RIGHTS = 83;
inline constexpr int TO_GAME_SET_RIGHTS = 84;
inline constexpr int TO_GAME_GET_COMMENTS = 85;
inline constexpr int TO_GAME_SET_COMMENTS = 86;
inline constexpr int TO_GAME_GET_BAN = 87;
inline constexpr int TO_GAME_SET_BAN = 88;
inline constexpr int TO_GAME_OPEN_FILE_BROWSER = 89;
inline constexpr int TO_GAME_GET_FILE_LIST = 90;
inline constexpr int TO_GAME_CLOSE_FILE_BROWSER = 91;
inline constexpr int TO_GAME_DOWNLOAD_FILE = 92;
// Travels as a raw block behind TO_GAME_RAW_DATA, never as a line.
inline constexpr int TO_GAME_UPLOAD_FILE = 93;
// GameDispatch takes a location for the server pseudo player as the NPC server's host and port.
inline constexpr int TO_GAME_GET_PLAYER_LOCATION = 94;
// From 96 on, id + 32 is 128 or more, which is negative where char is signed, so compare the first
// byte as unsigned.
inline constexpr int TO_GAME_MOVE_FILES = 96;
inline constexpr int TO_GAME_DELETE_FILE = 97;
inline constexpr int TO_GAME_RENAME_FILE = 98;
