/*
 * Moves a player's stored attributes between the record, the texts of an edit form and the bytes
 * sent to the server. FormOfPlayer fills the form and TakeForm reads it back into the same player,
 * limiting numbers and keeping the old value where a text is not a number. Both need the same
 * locale, since decimals are written and read by it. The Unsendable checks return a message for
 * the first value that does not fit its wire field, and belong before sending. The remaining
 * functions write chest entries and addresses for display and drop selected chests.
 */
#include "core/StoredAttributes.h"

#include "core/EditorTexts.h"
#include "core/Player.h"
#include "core/WireText.h"
#include "protocol/AccountAttributes.h"
#include "protocol/WireCodec.h"

#include <QtGlobal>
#include <QString>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kHighestPosition = 63;
constexpr std::int32_t kMostFullHearts = 20;
// Higher than the 2097151 a Num3 can carry, so an amount can pass TakeForm and still be turned
// down by UnsendableValues.
constexpr std::int32_t kMostQuarvins = 9'999'999;
constexpr std::int32_t kMostAmmunition = 99;
constexpr std::int32_t kMostPoints = 100;
constexpr std::size_t kMaxScriptFlags = kMaxNum2;
constexpr std::size_t kMaxWeapons = kMaxNum1;

// Attribute 12 and those the server keeps to itself are left out.
constexpr std::array<int, 25> kWrittenAttributes = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 13, 15,
                                                    16, 18, 20, 21, 22, 23, 26, 27, 28, 29, 32, 35};

std::string NumberText(std::int64_t value) {
    return std::to_string(value);
}

std::string ShortestText(double value, const QLocale& locale) {
    return TextToWire(locale.toString(value, 'g', QLocale::FloatingPointShortest)).bytes;
}

// Positions and hearts go in half steps, cut toward zero.
std::optional<double> ParseHalfSteps(const std::string& text, const QLocale& locale) {
    bool ok = false;
    const double value = locale.toDouble(TextFromWire(TrimControl(text)), &ok);
    // NaN has to be stopped here, as std::clamp would hand it on unchanged.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // 12.7 becomes 25.4, 25 and then 12.5; -0.7 becomes -0.5. Halves are exact in a double, so no
    // rounding error builds up when a value is edited repeatedly.
    return std::trunc(value * 2) / 2;
}

// Text that is no whole number leaves the field as it was; a number outside the range is moved to
// the nearer end.
void TakeWhole(std::int32_t& field, const std::string& text, std::int32_t lowest, std::int32_t highest) {
    if (const std::optional<std::int32_t> value = ParseWholeNumber(text))
        field = std::clamp(*value, lowest, highest);
}

void TakeWhole(std::int32_t& field, const std::string& text) {
    TakeWhole(field, text, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
}

// As with whole numbers, unreadable text keeps the old position, while 70 becomes 63 and -2
// becomes 0.
void TakePosition(double& field, const std::string& text, const QLocale& locale) {
    if (const std::optional<double> value = ParseHalfSteps(text, locale))
        field = std::clamp(*value, 0.0, kHighestPosition);
}

// An empty image means none; the built-in images carry their number instead of a power.
void TakeWeaponImage(std::int32_t& power, std::string& image, const std::string& typed, std::string_view prefix,
                     int builtInCount) {
    // Runs after the typed power has been taken, because the image can overrule it: "sword3.gif"
    // sets 3 whatever was typed. Any other image, such as "sword5.gif" with a builtInCount of 4,
    // leaves the typed power alone.
    image = typed;
    if (image.empty())
        power = 0;
    for (int number = 1; number <= builtInCount; ++number)
        if (image == std::string(prefix) + std::to_string(number) + ".gif")
            power = number;
}

// Changes only the given bit; the others in flags have no box in the form and must survive an
// edit.
void TakeBit(std::uint32_t& flags, std::uint32_t bit, bool set) {
    flags = set ? flags | bit : flags & ~bit;
}

} // namespace

StoredAttributeForm FormOfPlayer(const Player& player, const QLocale& locale) {
    StoredAttributeForm form;
    form.level = player.level;
    form.x = ShortestText(player.x, locale);
    form.y = ShortestText(player.y, locale);
    form.hearts = ShortestText(player.hearts, locale);
    form.fullHearts = NumberText(player.fullHearts);
    form.ap = NumberText(player.ap);
    form.mp = NumberText(player.mp);
    form.quarvins = NumberText(player.quarvins);
    form.glovePower = NumberText(player.glovePower);
    form.bombs = NumberText(player.bombs);
    form.arrows = NumberText(player.arrows);
    form.swordPower = NumberText(player.swordPower);
    form.swordImage = player.swordImage;
    form.shieldPower = NumberText(player.shieldPower);
    form.shieldImage = player.shieldImage;
    form.headImage = player.headImage;
    form.bodyImage = player.bodyImage;
    form.animation = player.animation;
    for (std::size_t box = 0; box < form.colors.size(); ++box) {
        const std::int32_t color = player.colors[box];
        // A colour outside the list of names cannot be shown, so its box gets -1, no selection.
        form.colors[box] = color >= 0 && color < static_cast<std::int32_t>(kColourNames.size()) ? color : -1;
    }
    // The three masks must match those in TakeForm, or an unchanged form would alter the flags.
    form.male = (player.statusFlags & 0x04) != 0;
    form.weaponsEnabled = (player.statusFlags & 0x10) != 0;
    form.spinAttack = (player.statusFlags & 0x40) != 0;
    return form;
}

// player has to hold the stored values on entry, since what the form cannot supply is left as it
// is. The order matters in two places: full hearts before hearts, and the typed powers before the
// images.
void TakeForm(Player& player, const StoredAttributeForm& form, const QLocale& locale) {
    player.level = std::string(TrimControl(form.level));
    TakePosition(player.x, form.x, locale);
    TakePosition(player.y, form.y, locale);
    TakeWhole(player.mp, form.mp, 0, kMostPoints);
    TakeWhole(player.ap, form.ap, 0, kMostPoints);
    // Only the upper end is limited, here and for the Quarvins, arrows and bombs below; a negative
    // number is taken as typed.
    TakeWhole(player.fullHearts, form.fullHearts, std::numeric_limits<std::int32_t>::min(), kMostFullHearts);
    if (const std::optional<double> hearts = ParseHalfSteps(form.hearts, locale))
        player.hearts = *hearts;
    // Applied even when the hearts text was unreadable: with 8 hearts stored and full hearts
    // lowered to 5, the player ends at 5.
    player.hearts = std::min(player.hearts, static_cast<double>(player.fullHearts));
    TakeWhole(player.quarvins, form.quarvins, std::numeric_limits<std::int32_t>::min(), kMostQuarvins);
    TakeWhole(player.arrows, form.arrows, std::numeric_limits<std::int32_t>::min(), kMostAmmunition);
    TakeWhole(player.bombs, form.bombs, std::numeric_limits<std::int32_t>::min(), kMostAmmunition);
    TakeWhole(player.glovePower, form.glovePower);
    TakeWhole(player.swordPower, form.swordPower);
    TakeWhole(player.shieldPower, form.shieldPower);
    TakeWeaponImage(player.swordPower, player.swordImage, form.swordImage, "sword", 4);
    TakeWeaponImage(player.shieldPower, player.shieldImage, form.shieldImage, "shield", 3);
    player.headImage = form.headImage;
    player.bodyImage = form.bodyImage;
    player.animation = form.animation;
    // A box without selection could not show the stored colour, so that colour stays.
    for (std::size_t box = 0; box < form.colors.size(); ++box)
        if (form.colors[box] >= 0)
            player.colors[box] = form.colors[box];
    TakeBit(player.statusFlags, 0x04, form.male);
    TakeBit(player.statusFlags, 0x10, form.weaponsEnabled);
    TakeBit(player.statusFlags, 0x40, form.spinAttack);
}

// Each value follows one byte holding its attribute number plus 32: attribute 1 is sent as 33,
// attribute 35 as 67. The entries keep the order of kWrittenAttributes.
std::string EncodeStoredAttributes(const Player& player) {
    std::string list;
    for (const int index : kWrittenAttributes) {
        list.push_back(static_cast<char>(index + 32));
        list += player.EncodeAttribute(index);
    }
    return list;
}

// Nothing means the values can be sent. QT_TRANSLATE_NOOP only marks the text for translation and
// returns it in English, so the caller translates it in the context "AccountProblems".
std::optional<std::string> UnsendableValues(const Player& player) {
    // The field takes more than a Num3 or a Num1 holds; cut down, another amount would be stored.
    if (player.quarvins > kMaxNum3)
        return QT_TRANSLATE_NOOP("AccountProblems", "The Quarvins are too many to be sent: at most 2097151.");
    if (player.glovePower > kMaxNum1)
        return QT_TRANSLATE_NOOP("AccountProblems", "The glove power is too high to be sent: at most 223.");
    return std::nullopt;
}

// The attribute list is measured as a whole, so several names that are each short enough can still
// be too long together. Sizes are counted in bytes, and only the first problem found is returned.
std::optional<std::string> UnsendableAttributes(const AccountAttributes& record) {
    // Cut or clamped, the record would reach the server with its entries misread.
    if (record.attributeText.size() > kMaxStr1Length)
        return QT_TRANSLATE_NOOP("AccountProblems", "The attributes are too long to be sent: shorten the image, animation or level names.");
    if (record.weapons.size() > kMaxWeapons)
        return QT_TRANSLATE_NOOP("AccountProblems", "There are too many weapons to be sent: at most 223.");
    if (record.scriptFlags.size() > kMaxScriptFlags)
        return QT_TRANSLATE_NOOP("AccountProblems", "There are too many NPC script flags to be sent: at most 16383.");
    // Each entry travels as a Str1; a longer one would be cut to another flag or weapon.
    const auto anyTooLong = [](const std::vector<std::string>& entries) {
        return std::any_of(entries.begin(), entries.end(),
                           [](const std::string& entry) { return entry.size() > kMaxStr1Length; });
    };
    if (anyTooLong(record.weapons))
        return QT_TRANSLATE_NOOP("AccountProblems", "A weapon name is too long to be sent: at most 223 characters.");
    if (anyTooLong(record.scriptFlags))
        return QT_TRANSLATE_NOOP("AccountProblems", "An NPC script flag is too long to be sent: at most 223 characters.");
    return std::nullopt;
}

std::optional<std::string> ChestCaption(std::string_view entry) {
    if (entry.size() < 2)
        return std::nullopt;
    // Both positions are stored as a byte plus 32, and values from 64 up are shown 64 lower: 42
    // gives 10, and so does 106. The cast to unsigned keeps bytes above 127 from turning negative.
    // With 42 and 37 in front of "a.nw" the caption is "(10, 5) in a.nw".
    const auto position = [](char byte) {
        const int value = static_cast<unsigned char>(byte) - 32;
        return value >= 64 ? value - 64 : value;
    };
    std::string caption = "(";
    caption.append(std::to_string(position(entry[0]))).append(", ");
    caption.append(std::to_string(position(entry[1]))).append(") in ");
    return caption.append(entry.substr(2));
}

// rowSelected counts only the rows that were shown, and an entry too short for a caption has none.
// With a good, a short and another good entry, {false, true} removes the third; the short one is
// always kept.
std::vector<std::string> WithoutSelectedChests(const std::vector<std::string>& chests,
                                               const std::vector<bool>& rowSelected) {
    std::vector<std::string> kept;
    std::size_t row = 0;
    for (const std::string& chest : chests) {
        const bool shown = ChestCaption(chest).has_value();
        // Read before row moves on. Rows beyond the end of rowSelected count as not selected.
        const bool selected = shown && row < rowSelected.size() && rowSelected[row];
        if (shown)
            ++row;
        if (!selected)
            kept.push_back(chest);
    }
    return kept;
}

std::string DottedAddress(std::uint32_t address) {
    std::string dotted;
    for (int shift = 0; shift < 32; shift += 8) {
        if (!dotted.empty())
            dotted += '.';
        dotted += std::to_string((address >> shift) & 0xFF);
    }
    return dotted;
}
