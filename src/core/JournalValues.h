#pragma once

// The values of the account editors as the journal keeps them, before and after: plain
// lines a person reads in a difference and a revert reads back. No password is ever one
// of them.

#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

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

QString RightsText(const RightsValue& value);
QString BanText(const BanValue& value);
// Comments are their lines.
QString LinesText(const std::vector<QString>& lines);
std::optional<RightsValue> RightsFromText(const QString& text);
std::optional<BanValue> BanFromText(const QString& text);
std::vector<QString> LinesFromText(const QString& text);

// A comma list from the wire as the lines of a view.
std::vector<QString> CommaListLines(std::string_view commaList);
