/*
 * Fixes the numbers that name each message to the NPC server, sent as id + 32 in the first byte of
 * a line. They form a set of their own, so a number must go out on the connection it belongs to.
 */
#pragma once

// Messages the client sends to the NPC server.

inline constexpr int TO_NPC_LOGIN = 3;
// Equal to TO_GAME_CHAT_LINE, so the number alone does not tell which server is meant.
inline constexpr int TO_NPC_CHAT_LINE = 79;
inline constexpr int TO_NPC_GET_NPC_ATTRIBUTES = 103;
inline constexpr int TO_NPC_DELETE_NPC = 104;
inline constexpr int TO_NPC_RESET_NPC = 105;
inline constexpr int TO_NPC_GET_NPC_SCRIPT = 106;
inline constexpr int TO_NPC_WARP_NPC = 107;
inline constexpr int TO_NPC_GET_NPC_FLAGS = 108;
inline constexpr int TO_NPC_SET_NPC_SCRIPT = 109;
inline constexpr int TO_NPC_SET_NPC_FLAGS = 110;
inline constexpr int TO_NPC_ADD_NPC = 111;
inline constexpr int TO_NPC_GET_CLASS = 112;
inline constexpr int TO_NPC_SET_CLASS = 113;
inline constexpr int TO_NPC_GET_LEVEL_ATTRIBUTES = 114;
inline constexpr int TO_NPC_GET_WEAPON_LIST = 115;
inline constexpr int TO_NPC_GET_WEAPON = 116;
inline constexpr int TO_NPC_SET_WEAPON = 117;
inline constexpr int TO_NPC_DELETE_WEAPON = 118;
inline constexpr int TO_NPC_GET_LEVEL_LIST = 150;
inline constexpr int TO_NPC_SET_LEVEL_LIST = 151;
