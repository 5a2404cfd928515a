/*
 * Decodes the NPC server's payloads into records, with DecodeNpcMessage choosing the decoder by
 * identifier and wrapping its result in the message variant. Comma lists, numbered comma lists and
 * length-prefixed texts share the helpers at the top. Weapons are strict about length, while class
 * names and weapon lists take a text that is cut short as far as it goes.
 */
#include "protocol/NpcMessageDecoders.h"

#include "protocol/FromNpcIds.h"
#include "protocol/TextOrder.h"
#include "protocol/WireCodec.h"

#include <algorithm>

namespace {

constexpr std::size_t kNpcNumberLength = 3;

// A length digit below 32 counts as 0, so no reading goes backwards.
std::size_t LengthAt(std::string_view text, std::size_t pos) {
    return static_cast<std::size_t>(std::max(DecodeNum1(text, pos), 0));
}

// A Str1 from the front of rest; one that runs past the end takes what is there.
std::string TakeStr1(std::string_view& rest) {
    // rest must not be empty, since size() - 1 would wrap around; callers check this. A length of
    // 5 with only 3 bytes behind it takes those 3 and leaves rest empty.
    const std::size_t length = std::min(LengthAt(rest, 0), rest.size() - 1);
    std::string text(rest.substr(1, length));
    rest.remove_prefix(1 + length);
    return text;
}

template <typename Record> std::optional<Record> CommaListRecord(std::string_view payload) {
    return Record{FromCommaList(payload)};
}

// Record must be an aggregate with the number first and the lines second. A payload of exactly
// three bytes passes the test and leaves an empty text for the list.
template <typename Record> std::optional<Record> NumberedCommaList(std::string_view payload) {
    if (payload.size() < kNpcNumberLength)
        return std::nullopt;
    return Record{DecodeNum3(payload), FromCommaList(payload.substr(kNpcNumberLength))};
}

// Carries a rejected payload through as nothing; otherwise the record's type selects the variant
// alternative.
template <typename Record> std::optional<FromNpc::Message> AsMessage(std::optional<Record> record) {
    if (!record)
        return std::nullopt;
    return FromNpc::Message(std::move(*record));
}

} // namespace

// Walks the payload as name length, name, one byte passed over, image length, image, another byte
// passed over, two-byte script length and script. Every size test comes before the read or cut
// that relies on it.
std::optional<FromNpc::Weapon> DecodeWeapon(std::string_view payload) {
    // Each part must end inside the payload; a weapon cut anywhere is no weapon.
    if (payload.empty())
        return std::nullopt;
    const std::size_t nameLength = LengthAt(payload, 0);
    // The extra 1 is the length byte itself: a name of 4 needs at least 5 bytes.
    if (payload.size() < nameLength + 1)
        return std::nullopt;
    FromNpc::Weapon weapon;
    weapon.name = payload.substr(1, nameLength);
    std::string_view rest = payload.substr(1 + nameLength);

    // rest[0] is passed over without being looked at and rest[1] holds the image length, hence two
    // bytes at least.
    if (rest.size() < 2)
        return std::nullopt;
    const std::size_t imageLength = LengthAt(rest, 1);
    if (rest.size() < imageLength + 2)
        return std::nullopt;
    weapon.image = rest.substr(2, imageLength);
    rest.remove_prefix(2 + imageLength);

    // One byte passed over plus the two digits of the script length. Bytes after the script are
    // ignored.
    if (rest.size() < 3)
        return std::nullopt;
    const auto scriptLength = static_cast<std::size_t>(std::max(DecodeNum2(rest, 1), 0));
    if (rest.size() < scriptLength + 3)
        return std::nullopt;
    weapon.script = SplitSectionText(rest.substr(3, scriptLength));
    return weapon;
}

std::optional<FromNpc::LevelList> DecodeLevelList(std::string_view payload) {
    FromNpc::LevelList list{FromCommaList(payload)};
    SortWithoutCase(list.levels);
    return list;
}

std::optional<FromNpc::NpcAttributes> DecodeNpcAttributes(std::string_view payload) {
    return CommaListRecord<FromNpc::NpcAttributes>(payload);
}

std::optional<FromNpc::SetNpc> DecodeSetNpc(std::string_view payload) {
    // Exactly three bytes are enough and give an empty property list.
    if (payload.size() < kNpcNumberLength)
        return std::nullopt;
    return FromNpc::SetNpc{DecodeNum3(payload), std::string(payload.substr(kNpcNumberLength))};
}

std::optional<FromNpc::RemoveNpc> DecodeRemoveNpc(std::string_view payload) {
    if (payload.size() < kNpcNumberLength)
        return std::nullopt;
    return FromNpc::RemoveNpc{DecodeNum3(payload)};
}

std::optional<FromNpc::NpcScript> DecodeNpcScript(std::string_view payload) {
    return NumberedCommaList<FromNpc::NpcScript>(payload);
}

std::optional<FromNpc::NpcFlags> DecodeNpcFlags(std::string_view payload) {
    return NumberedCommaList<FromNpc::NpcFlags>(payload);
}

std::optional<FromNpc::Class> DecodeClass(std::string_view payload) {
    // TakeStr1 needs a length byte to read.
    if (payload.empty())
        return std::nullopt;
    std::string_view rest = payload;
    // This also moves rest past the name, so it has to run before the lines are read from rest.
    std::string name = TakeStr1(rest);
    return FromNpc::Class{std::move(name), FromCommaList(rest)};
}

// Accepts every payload, even an empty one, which gives an empty name.
std::optional<FromNpc::AddClass> DecodeAddClass(std::string_view payload) {
    return FromNpc::AddClass{std::string(payload)};
}

std::optional<FromNpc::LevelAttributes> DecodeLevelAttributes(std::string_view payload) {
    return CommaListRecord<FromNpc::LevelAttributes>(payload);
}

std::optional<FromNpc::WeaponList> DecodeWeaponList(std::string_view payload) {
    FromNpc::WeaponList list;
    std::string_view rest = payload;
    // Each pass removes at least the length byte, so the loop ends. A single leftover byte is
    // dropped, while a zero length with more bytes behind it adds an empty name.
    while (rest.size() >= 2)
        list.names.push_back(TakeStr1(rest));
    SortWithoutCase(list.names);
    return list;
}

// An unknown identifier and a rejected payload both give nothing, so the caller cannot tell them
// apart by the result.
std::optional<FromNpc::Message> DecodeNpcMessage(int id, std::string_view payload) {
    switch (id) {
    case FROM_NPC_WEAPON:
        return AsMessage(DecodeWeapon(payload));
    case FROM_NPC_LEVEL_LIST:
        return AsMessage(DecodeLevelList(payload));
    case FROM_NPC_NPC_ATTRIBUTES:
        return AsMessage(DecodeNpcAttributes(payload));
    case FROM_NPC_SET_NPC:
        return AsMessage(DecodeSetNpc(payload));
    case FROM_NPC_REMOVE_NPC:
        return AsMessage(DecodeRemoveNpc(payload));
    case FROM_NPC_NPC_SCRIPT:
        return AsMessage(DecodeNpcScript(payload));
    case FROM_NPC_NPC_FLAGS:
        return AsMessage(DecodeNpcFlags(payload));
    case FROM_NPC_CLASS:
        return AsMessage(DecodeClass(payload));
    case FROM_NPC_ADD_CLASS:
        return AsMessage(DecodeAddClass(payload));
    case FROM_NPC_LEVEL_ATTRIBUTES:
        return AsMessage(DecodeLevelAttributes(payload));
    case FROM_NPC_WEAPON_LIST:
        return AsMessage(DecodeWeaponList(payload));
    default:
        return std::nullopt;
    }
}
