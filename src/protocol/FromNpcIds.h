#pragma once

// The NPC server's own messages; only its connection routes them to the NPC handler.

inline constexpr int FROM_NPC_WEAPON = 33;
inline constexpr int FROM_NPC_LEVEL_LIST = 80;
inline constexpr int FROM_NPC_NPC_ATTRIBUTES = 157;
inline constexpr int FROM_NPC_SET_NPC = 158;
inline constexpr int FROM_NPC_REMOVE_NPC = 159;
inline constexpr int FROM_NPC_NPC_SCRIPT = 160;
inline constexpr int FROM_NPC_NPC_FLAGS = 161;
inline constexpr int FROM_NPC_CLASS = 162;
inline constexpr int FROM_NPC_ADD_CLASS = 163;
inline constexpr int FROM_NPC_LEVEL_ATTRIBUTES = 164;
inline constexpr int FROM_NPC_WEAPON_LIST = 167;
