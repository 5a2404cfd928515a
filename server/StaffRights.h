#pragma once

// The staff rights bits, as the rights editor shows them.

#include <cstdint>

namespace StaffRight {
inline constexpr std::uint32_t WarpPlayers = 0x4;
inline constexpr std::uint32_t UpdateLevel = 0x8;
inline constexpr std::uint32_t DisconnectPlayers = 0x10;
inline constexpr std::uint32_t ViewAttributes = 0x20;
inline constexpr std::uint32_t SetAttributes = 0x40;
inline constexpr std::uint32_t ResetAttributes = 0x100;
inline constexpr std::uint32_t AdminMessage = 0x200;
inline constexpr std::uint32_t ChangeRights = 0x400;
inline constexpr std::uint32_t BanPlayers = 0x800;
inline constexpr std::uint32_t ChangeComments = 0x1000;
inline constexpr std::uint32_t ChangeStaffAccounts = 0x4000;
inline constexpr std::uint32_t SetServerFlags = 0x8000;
inline constexpr std::uint32_t ChangeServerOptions = 0x10000;
inline constexpr std::uint32_t EditFolderConfig = 0x20000;
inline constexpr std::uint32_t EditFolderRights = 0x40000;
inline constexpr std::uint32_t NpcControl = 0x80000;
}  // namespace StaffRight

// Every right but "invisible on the player list" (the rights editor's preset 4).
inline constexpr std::uint32_t kAllStaffRights = 0xFDFFF;
// Twenty bits travel; the rest is never stored.
inline constexpr std::uint32_t kRightsMask = 0xFFFFF;
