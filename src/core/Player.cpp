/*
 * Translates between a player's fields and the attribute list of the game protocol.
 * ApplyAttributes walks a list of entries, each a code byte followed by a value whose length
 * depends on the code, and ApplyEntry stores one value and moves on. EncodeAttribute goes the
 * other way for a single code. Because entries carry no common length, the reader must consume
 * exactly what each code defines, or the rest of the list is misread. Where a PlayerEvents is
 * given, changes to nickname, level and status are also reported to it.
 */
#include "core/Player.h"

#include "core/ClientSettings.h"
#include "core/PlayerEvents.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t kHeartsLockedBit = 0x20;
constexpr std::size_t kMaxHeadNameLength = 100;
// Head values below this are numbers of built-in heads; from here on the value is this plus the
// length of a name that follows.
constexpr int kFirstNamedHead = 100;

// The three number readers check nothing: the caller must know that 1, 2 or 3 bytes are left.
int TakeNum1(std::string_view& rest) {
    const int value = DecodeNum1(rest);
    rest.remove_prefix(1);
    return value;
}

int TakeNum2(std::string_view& rest) {
    const int value = DecodeNum2(rest);
    rest.remove_prefix(2);
    return value;
}

int TakeNum3(std::string_view& rest) {
    const int value = DecodeNum3(rest);
    rest.remove_prefix(3);
    return value;
}

// A length byte below 32 counts as 0, so every entry moves the reader forward; a
// length past the end takes what is there.
std::string TakeBytes(std::string_view& rest, int length) {
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(length, 0)), rest.size());
    std::string bytes(rest.substr(0, count));
    rest.remove_prefix(count);
    return bytes;
}

// The inner call takes the length byte off rest before TakeBytes looks at it, so the text starts
// right behind that byte.
std::string TakeStr1(std::string_view& rest) {
    return TakeBytes(rest, TakeNum1(rest));
}

// The suffix is added only where BaseNameOfPath leaves the name as it is. An empty name stays
// empty, so "no image" does not turn into ".gif".
std::string WithGifRule(std::string name) {
    if (!name.empty() && name == BaseNameOfPath(name))
        name += ".gif";
    return name;
}

// Half steps on the wire; the clamp keeps the conversion defined for any double.
std::int64_t HalfSteps(double value) {
    // The cast cuts towards zero: 2.5 gives 5, and so does 2.7.
    return static_cast<std::int64_t>(std::clamp(value * 2, -1e9, 1e9));
}

// The image number that a built-in image carries instead of a power, or 0.
int BuiltInImageNumber(std::string_view image, std::string_view prefix, int count) {
    for (int number = 1; number <= count; ++number)
        if (image == std::string(prefix) + std::to_string(number) + ".gif")
            return number;
    return 0;
}

// Sword and shield share their layout: the byte p + 32, and an image behind p of 10 or more.
std::string EncodeWeapon(std::int64_t power, std::int64_t offset, std::int64_t highest,
                         std::string_view image, std::string_view prefix, int builtInCount) {
    // The swords' offset of 30 and limit of 50 let powers from -20 to 20 through; the shields' 10
    // and 13 let 0 to 3 through. Powers outside are moved to the nearest end.
    std::int64_t p = std::clamp(power + offset, std::int64_t{10}, highest);
    // Power 0 is sent as a plain 0 without an image.
    if (p == offset)
        p = 0;
    // A built-in image decides the value, not the power: shield3.gif with power 1 goes out as 3
    // and is read back as power 3.
    if (const int number = BuiltInImageNumber(image, prefix, builtInCount); number > 0)
        p = number;
    std::string value = EncodeNum1(p);
    // The reader expects an image exactly when the value is 10 or more. Sword power 1 with an
    // image of its own is sent as 31 and the image name.
    if (p >= 10)
        value += EncodeStr1(ImageNameOfPath(image));
    return value;
}

// No image is sent as 0, which ReadHead turns into head0.gif. Numbers 0 to 99 are sent as they
// are. Another name is cut to 100 bytes and follows its length plus 100, so a name of 7 bytes
// starts with 107.
std::string EncodeHead(const std::string& headImage) {
    if (headImage.empty())
        return EncodeNum1(0);
    const int number = NumberAfterPrefix(headImage, "head");
    if (number >= 0 && number < kFirstNamedHead)
        return EncodeNum1(number);
    const std::string name = ImageNameOfPath(headImage).substr(0, kMaxHeadNameLength);
    return EncodeNum1(static_cast<std::int64_t>(name.size()) + kFirstNamedHead).append(name);
}

// A leading 1 says that a value follows, then come four digits of six bits, highest first, each
// moved up by 32. 4160 gives the digits 0, 1, 1, 0, since 4160 = 1 * 4096 + 1 * 64.
std::string EncodePacked(std::int32_t packed) {
    std::string value = EncodeNum1(1);
    for (int shift = 18; shift >= 0; shift -= 6)
        value.push_back(static_cast<char>(((packed >> shift) & 63) + 32));
    return value;
}

} // namespace

Player::Player(int playerId, std::int64_t now, const ClientSettings& settings)
    : lastActivity(now), id(playerId), x(settings.DefaultX), y(settings.DefaultY),
      level(settings.DefaultLevel) {}

std::string Player::EncodeId() const {
    return EncodeNum2(id);
}

void Player::ApplyAttributes(std::string_view list, PlayerEvents* events) {
    // An entry has at least a code byte and one value byte, so a single leftover byte is ignored.
    // Entries applied before the parse ends stay applied.
    while (list.size() >= 2 && ApplyEntry(list, events)) {
    }
}

// Works on a copy of the view and moves list only on success. Every return of false comes before
// its entry has written a field, so an entry that is cut short changes nothing.
bool Player::ApplyEntry(std::string_view& list, PlayerEvents* events) {
    const int index = DecodeNum1(list);
    // Lengths count the code byte too: a three-byte number needs 4. The loop has already made sure
    // of 2, so one-byte values need no check.
    const auto fits = [&](std::size_t length) { return list.size() >= length; };
    std::string_view value = list.substr(1);
    switch (index) {
    case 0:
        nickname = TakeStr1(value);
        if (events) {
            events->RefreshPlayer(*this, PlayerAspect::Nickname);
            // Must follow the assignment above, because the nickname is what marks the server
            // player.
            RequestPlayerLocation(*this, *events);
        }
        break;
    case 1:
        fullHearts = std::min(TakeNum1(value), 20);
        break;
    case 2: {
        const int halves = TakeNum1(value);
        // With the bit set, a player who still has hearts keeps them; only one at 0 or below takes
        // the new value.
        if ((statusFlags & kHeartsLockedBit) == 0 || hearts <= 0)
            hearts = halves / 2.0;
        // Uses fullHearts as it is now, so in a list that carries both, code 1 has to come before
        // code 2 for a raised maximum to count.
        hearts = std::min(hearts, static_cast<double>(fullHearts));
        break;
    }
    case 3:
        if (!fits(4))
            return false;
        quarvins = TakeNum3(value);
        break;
    case 4:
        arrows = std::min(TakeNum1(value), 99);
        break;
    case 5:
        bombs = std::min(TakeNum1(value), 99);
        break;
    case 6:
        glovePower = TakeNum1(value);
        break;
    case 7:
        value7 = TakeNum1(value);
        break;
    case 8:
    case 9:
        // From 10 upwards an image string follows, so its length byte must be there as well.
        if (DecodeNum1(value) >= 10 && !fits(3))
            return false;
        if (index == 8)
            ReadSword(value);
        else
            ReadShield(value);
        break;
    case 10:
        animation = TakeStr1(value);
        break;
    case 11:
        ReadHead(value);
        break;
    case 12:
        text12 = TakeStr1(value);
        break;
    case 13:
        if (!fits(6))
            return false;
        for (std::int32_t& color : colors)
            color = TakeNum1(value);
        break;
    case 15:
        x = TakeNum1(value) / 2.0;
        break;
    case 16:
        y = TakeNum1(value) / 2.0;
        break;
    case 17:
        value17 = TakeNum1(value);
        break;
    case 18:
        // Replaces all flags, so a hearts bit set by an earlier code 25 stays only if the new
        // value has it too.
        statusFlags = static_cast<std::uint32_t>(TakeNum1(value));
        break;
    case 19:
        value19 = TakeNum1(value);
        break;
    case 20:
        level = TakeStr1(value);
        if (events)
            events->RefreshPlayer(*this, PlayerAspect::Level);
        break;
    case 21:
        image21 = WithGifRule(TakeStr1(value));
        break;
    case 22:
        value22 = TakeNum1(value);
        break;
    case 23: {
        // The first byte says whether four more follow: 0 clears the flag and leaves packed23 as
        // it was. The digits are read highest first, as EncodePacked writes them.
        const bool hasValue = DecodeNum1(value) > 0;
        if (hasValue && !fits(6))
            return false;
        hasPacked23 = hasValue;
        value.remove_prefix(1);
        if (hasValue) {
            packed23 = 0;
            for (int digit = 0; digit < 4; ++digit)
                packed23 = packed23 * 64 + TakeNum1(value);
        }
        break;
    }
    case 24:
        if (!fits(4))
            return false;
        value24 = TakeNum3(value);
        break;
    case 25:
        if (!fits(3))
            return false;
        // Shifted by one, so that 0 on the wire stands for -1, no value. A value of 0 or more also
        // locks the hearts.
        value25 = TakeNum2(value) - 1;
        if (value25 >= 0)
            statusFlags |= kHeartsLockedBit;
        break;
    case 26:
        mp = std::clamp(TakeNum1(value), 0, 100);
        break;
    case 27:
        if (!fits(4))
            return false;
        kills = TakeNum3(value);
        break;
    case 28:
        if (!fits(4))
            return false;
        deaths = TakeNum3(value);
        break;
    case 29:
        if (!fits(4))
            return false;
        onlineSeconds = TakeNum3(value);
        break;
    case 31:
        if (!fits(4))
            return false;
        value31 = TakeNum3(value);
        break;
    case 30:
        if (!fits(6))
            return false;
        lastIp = DecodeNum5(value);
        value.remove_prefix(5);
        break;
    case 32:
        ap = std::clamp(TakeNum1(value), 0, 100);
        break;
    case 33:
        // Codes 33 and 34 are not kept, but their bytes must be taken off so that the next entry
        // starts in the right place.
        value.remove_prefix(1);
        break;
    case 34:
        TakeStr1(value);
        break;
    case 35:
        bodyImage = WithGifRule(TakeStr1(value));
        break;
    case 36: {
        if (!fits(4))
            return false;
        const int high = TakeNum1(value);
        const int middle = TakeNum1(value) & 127;
        const int low = TakeNum1(value) & 127;
        // Two numbers share three values: middle holds the low five bits of the rating and the top
        // two of the deviation. 46, 114 and 94 give 46 * 32 + 28 = 1500 and 2 * 128 + 94 = 350.
        rating = high * 32 + middle / 4;
        ratingDeviation = (middle % 4) * 128 + low;
        break;
    }
    case 53: {
        const std::int32_t oldStatus = status;
        status = TakeNum1(value);
        // The status is reported as a change of the nickname aspect, and only when it differs from
        // the old one.
        if (events && status != oldStatus)
            events->RefreshPlayer(*this, PlayerAspect::Nickname);
        break;
    }
    default:
        // The length of an unknown code cannot be told, so nothing behind it can be read either.
        return false;
    }
    list = value;
    return true;
}

// Below 10 the value is the power itself, and 1 to 4 also name a built-in image; otherwise the
// image stays empty. From 10 upwards the power is stored with 30 added, so 31 means power 1 with
// the image that follows.
void Player::ReadSword(std::string_view& value) {
    const int v = TakeNum1(value);
    swordImage.clear();
    if (v < 10) {
        swordPower = v;
        if (v >= 1 && v <= 4)
            swordImage = "sword" + std::to_string(v) + ".gif";
        return;
    }
    swordPower = v - 30;
    swordImage = WithGifRule(TakeStr1(value));
}

// As for the sword, but with three built-in images and an offset of 10: 12 means power 2 with the
// image that follows.
void Player::ReadShield(std::string_view& value) {
    const int v = TakeNum1(value);
    shieldImage.clear();
    if (v < 10) {
        shieldPower = v;
        if (v >= 1 && v <= 3)
            shieldImage = "shield" + std::to_string(v) + ".gif";
        return;
    }
    shieldPower = v - 10;
    shieldImage = WithGifRule(TakeStr1(value));
}

// 107 takes the next 7 bytes as the name; exactly 100 takes none and leaves the image empty.
// Negative values fall back to head0.gif.
void Player::ReadHead(std::string_view& value) {
    const int v = TakeNum1(value);
    if (v < 0)
        headImage = "head0.gif";
    else if (v < kFirstNamedHead)
        headImage = "head" + std::to_string(v) + ".gif";
    else
        headImage = WithGifRule(TakeBytes(value, v - kFirstNamedHead));
}

// Values must have the layout that ApplyEntry reads for the same code. Codes without a case here,
// among them 33, 34, 36 and 53, give an empty string.
std::string Player::EncodeAttribute(int index) const {
    switch (index) {
    case 0:
        return EncodeStr1(nickname);
    case 1:
        return EncodeNum1(fullHearts);
    case 2:
        return EncodeNum1(HalfSteps(hearts));
    case 3:
        return EncodeNum3(quarvins);
    case 4:
        return EncodeNum1(arrows);
    case 5:
        return EncodeNum1(bombs);
    case 6:
        return EncodeNum1(glovePower);
    case 7:
        return EncodeNum1(value7);
    case 8:
        return EncodeWeapon(swordPower, 30, 50, swordImage, "sword", 4);
    case 9:
        return EncodeWeapon(shieldPower, 10, 13, shieldImage, "shield", 3);
    case 10:
        return EncodeStr1(animation);
    case 11:
        return EncodeHead(headImage);
    case 12:
        return EncodeStr1(text12);
    case 13: {
        std::string value;
        for (std::int32_t color : colors)
            value += EncodeNum1(color);
        return value;
    }
    case 14:
        return EncodeId();
    case 15:
        return EncodeNum1(HalfSteps(x));
    case 16:
        return EncodeNum1(HalfSteps(y));
    case 17:
        return EncodeNum1(value17);
    case 18:
        return EncodeNum1(statusFlags);
    case 19:
        return EncodeNum1(value19);
    case 20:
        return EncodeStr1(level);
    case 21:
        return EncodeStr1(ImageNameOfPath(image21));
    case 22:
        return EncodeNum1(value22);
    case 23:
        return hasPacked23 ? EncodePacked(packed23) : EncodeNum1(0);
    case 24:
        return EncodeNum3(0);
    case 25:
        // Undoes the shift by one made on reading, so -1 is sent as 0. The wider type keeps the
        // addition from overflowing.
        return EncodeNum2(std::int64_t{value25} + 1);
    case 26:
        return EncodeNum1(mp);
    case 27:
        return EncodeNum3(kills);
    case 28:
        return EncodeNum3(deaths);
    case 29:
        return EncodeNum3(onlineSeconds);
    case 30:
        return EncodeNum5(lastIp);
    case 31:
        return EncodeNum3(value31);
    case 32:
        return EncodeNum1(ap);
    case 35:
        return EncodeStr1(ImageNameOfPath(bodyImage));
    default:
        return {};
    }
}

// Runs for each nickname entry that comes with events, even when the name is unchanged.
void RequestPlayerLocation(const Player& player, PlayerEvents& events) {
    if (player.IsServerPlayer())
        // Asked for on the way in; a session that cannot take it is ending and asks again when it is back.
        static_cast<void>(events.SendToGame(TO_GAME_GET_PLAYER_LOCATION, player.EncodeId() + "location"));
}
