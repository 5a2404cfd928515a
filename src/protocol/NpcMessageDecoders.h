#pragma once

// Decoders of the NPC server's own messages: each takes the payload and gives its
// record, or nothing when the payload fails the message's length tests. They never
// throw and never read past the payload.

#include "protocol/NpcMessages.h"

#include <optional>
#include <string_view>

std::optional<FromNpc::Weapon> DecodeWeapon(std::string_view payload);
std::optional<FromNpc::LevelList> DecodeLevelList(std::string_view payload);
std::optional<FromNpc::NpcAttributes> DecodeNpcAttributes(std::string_view payload);
std::optional<FromNpc::SetNpc> DecodeSetNpc(std::string_view payload);
std::optional<FromNpc::RemoveNpc> DecodeRemoveNpc(std::string_view payload);
std::optional<FromNpc::NpcScript> DecodeNpcScript(std::string_view payload);
std::optional<FromNpc::NpcFlags> DecodeNpcFlags(std::string_view payload);
std::optional<FromNpc::Class> DecodeClass(std::string_view payload);
std::optional<FromNpc::AddClass> DecodeAddClass(std::string_view payload);
std::optional<FromNpc::LevelAttributes> DecodeLevelAttributes(std::string_view payload);
std::optional<FromNpc::WeaponList> DecodeWeaponList(std::string_view payload);

// The decoder of the identifier's row; nothing for identifiers the NPC handler does
// not take and for payloads that their row does not accept.
std::optional<FromNpc::Message> DecodeNpcMessage(int id, std::string_view payload);
