#pragma once

// The rules of the attributes editor, apart from its window: how a stored attribute
// list becomes the texts of the form and the form's texts become the list again,
// and how the opened chests are shown and taken out.

#include <QLocale>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Player;
struct AccountAttributes;

// The value of a colour attribute is the index into these.
inline constexpr std::array<std::string_view, 20> kColourNames = {
    "white",  "yellow", "orange", "pink",   "red",   "darkred",    "lightgreen", "green",     "darkgreen",
    "lightblue", "blue", "darkblue", "brown", "cynober", "purple", "darkpurple", "lightgray", "gray",
    "black",  "transparent"};

// The editable fields of the form as typed.
struct StoredAttributeForm final {
    std::string level;
    std::string x;
    std::string y;
    std::string hearts;
    std::string fullHearts;
    std::string ap;
    std::string mp;
    std::string quarvins;
    std::string glovePower;
    std::string bombs;
    std::string arrows;
    std::string swordPower;
    std::string swordImage;
    std::string shieldPower;
    std::string shieldImage;
    std::string headImage;
    std::string bodyImage;
    std::string animation;
    // The selected entry of each colour box; -1 for none.
    std::array<int, 5> colors = {-1, -1, -1, -1, -1};
    bool male = false;
    bool weaponsEnabled = false;
    bool spinAttack = false;
};

// x, y and hearts in the shortest decimal form of locale.
StoredAttributeForm FormOfPlayer(const Player& player, const QLocale& locale);

// The form over the decoded player, field by field in a fixed order; a number that
// does not read keeps the decoded value.
void TakeForm(Player& player, const StoredAttributeForm& form, const QLocale& locale);

// The attributes the editor writes back, each behind its code byte.
std::string EncodeStoredAttributes(const Player& player);

// Why a typed number cannot travel as it is, in the words shown to the user; nothing when all can.
std::optional<std::string> UnsendableValues(const Player& player);

// Why the record cannot travel as it is, in the words shown to the user; nothing when it can.
std::optional<std::string> UnsendableAttributes(const AccountAttributes& record);

// "(x, y) in level", or nothing for an entry too short to hold a position.
std::optional<std::string> ChestCaption(std::string_view entry);

// rowSelected has one flag per shown chest, in order; entries that are not shown stay.
std::vector<std::string> WithoutSelectedChests(const std::vector<std::string>& chests,
                                               const std::vector<bool>& rowSelected);

// The least significant byte is the first number.
std::string DottedAddress(std::uint32_t address);
