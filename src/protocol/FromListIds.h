#pragma once

// Messages the list server sends to the client.

inline constexpr int FROM_LIST_SERVER_LIST = 0;
inline constexpr int FROM_LIST_ADD_SERVER = 1;
inline constexpr int FROM_LIST_CLOSE = 2;
inline constexpr int FROM_LIST_ERROR = 4;
