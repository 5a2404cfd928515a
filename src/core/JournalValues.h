#pragma once

// The values of the account editors as the journal keeps them, before and after: plain
// lines a person reads in a difference and a revert reads back. No password is ever one
// of them.

#include "core/StoredAttributes.h"
#include "protocol/GameMessages.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct AccountAttributes;
struct AccountRecord;

struct RightsValue {
    std::uint32_t bits = 0;
    QString ipRange;
    std::vector<QString> folderRights;
    bool operator==(const RightsValue&) const = default;
};
struct BanValue {
    bool banned = false;
    std::vector<QString> reasons;
    bool operator==(const BanValue&) const = default;
};

// An account record without its password, which no row ever holds, and its ban time,
// which the server keeps and never takes back.
struct AccountValue {
    QString email;
    bool banned = false;
    bool loadOnly = false;
    std::int32_t adminLevel = 0;
    QString adminWorlds;
    std::vector<QString> banReason;
    bool operator==(const AccountValue&) const = default;
};
// What the attributes editor shows and sends back: its form, one line a field, the lists,
// and the two texts it keeps unseen. The kills, deaths and other counts the editor only
// shows are left out: they move on while a player plays and are no staff member's edit.
struct AttributesValue {
    StoredAttributeForm form;
    std::vector<std::string> scriptFlags;
    std::vector<std::string> openedChests;
    std::vector<std::string> weapons;
    std::string secondText;
    std::string trailingText;
};

QString RightsText(const RightsValue& value);
QString BanText(const BanValue& value);
// Comments are their lines, read back with DifferenceLines (core/TextDifference.h), so a
// revert gets the very lines the difference showed.
QString LinesText(const std::vector<QString>& lines);
std::optional<RightsValue> RightsFromText(const QString& text);
std::optional<BanValue> BanFromText(const QString& text);
QString AccountText(const AccountValue& value);
// The values as the server handed them out for editing.
QString AccountText(const AccountRecord& record);
QString RightsText(const FromGame::Rights& reply);
QString CommentsText(const FromGame::Comments& reply);
QString BanText(const FromGame::Ban& reply);
std::optional<AccountValue> AccountFromText(const QString& text);
// The record as the editor would show it, decoded over a new player's defaults.
QString AttributesText(const AccountAttributes& record);
// Nothing when a line is missing, unknown or holds what the wire cannot carry.
std::optional<AttributesValue> AttributesFromText(const QString& text);

// A comma list from the wire as the lines of a view.
std::vector<QString> CommaListLines(std::string_view commaList);
