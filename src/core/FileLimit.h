#pragma once

// The process's open-file limit: raised once at start, and watched, so that what can wait
// (a web image) is refused before what must not be lost (a history entry) finds no
// descriptor left.

#include <cstdint>

// Raises the soft limit to the hard one; the soft limit afterwards.
std::uint64_t RaiseOpenFileLimit();
// The soft limit now.
std::uint64_t OpenFileLimit();
// Descriptors open now.
int OpenFileCount();
// At least reserve descriptors stay free after one more is opened.
bool RoomForAnotherFile(int reserve);
