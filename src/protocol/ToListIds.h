#pragma once

// Messages the client sends to the list server.

inline constexpr int TO_LIST_SET_CLIENT_KIND = 0;
inline constexpr int TO_LIST_LOGIN = 1;
