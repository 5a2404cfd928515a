#pragma once

// The small condition language of the accounts query ("adminlevel>0",
// "email='a@b' and blocked=0", "adminworlds like '%all%'"), turned into an SQL
// expression over a fixed set of columns with every value as a bound parameter.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using QueryValue = std::variant<std::string, std::int64_t>;

struct AccountCondition {
    // Only column names, operators, parentheses and "?" placeholders.
    std::string sql = "1";
    std::vector<QueryValue> parameters;
};

// Nothing, with a readable reason in error, when the text is not understood.
std::optional<AccountCondition> ParseAccountCondition(std::string_view text, std::string& error);
