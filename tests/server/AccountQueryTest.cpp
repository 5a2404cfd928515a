#include "AccountQuery.h"

#include <gtest/gtest.h>

namespace {

TEST(AccountQueryTest, ConditionsBecomeColumnsAndBoundValues) {
    const struct {
        const char* text;
        const char* sql;
        std::vector<QueryValue> parameters;
    } cases[] = {
        {"", "1", {}},
        {"adminlevel>0", "admin_level > ?", {std::int64_t{0}}},
        {"AdminLevel >= 2 AND blocked=0", "admin_level >= ? AND banned = ?", {std::int64_t{2}, std::int64_t{0}}},
        {"email='a''b' or email == \"c\"", "email = ? OR email = ?", {std::string("a'b"), std::string("c")}},
        {"adminworlds like '%all%'", "admin_worlds LIKE ?", {std::string("%all%")}},
        {"name not like 'bot%'", "name NOT LIKE ?", {std::string("bot%")}},
        {"not (onyload=1 or loadonly<>0)", "NOT (load_only = ? OR load_only <> ?)", {std::int64_t{1}, std::int64_t{0}}},
        {"email=5", "email = ?", {std::string("5")}},
        {"adminlevel=-1", "admin_level = ?", {std::int64_t{-1}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        std::string error;
        const auto condition = ParseAccountCondition(row.text, error);
        ASSERT_TRUE(condition) << error;
        EXPECT_EQ(condition->sql, row.sql);
        EXPECT_EQ(condition->parameters, row.parameters);
    }
}

TEST(AccountQueryTest, AnythingElseIsRefusedWithAReason) {
    // Unknown columns, LIKE or quoted values on a number column, oversized numbers and leftover
    // text after a complete condition all fail.
    for (const char* text : {"adminlevel", "adminlevel>", "password_hash='x'", "adminlevel like '1'",
                             "adminlevel='1'", "email='open", "(adminlevel>0", "adminlevel>0)", "adminlevel>0 --",
                             "email='a' union select 1", "adminlevel>99999999999999", "not email"}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(ParseAccountCondition(text, error));
        EXPECT_FALSE(error.empty());
    }
}

// Parentheses and "not" both nest, so each needs a depth limit; one call per level would otherwise
// exhaust the stack. The chain of 10000 "not" ends in a valid comparison, leaving depth as the
// reason for refusal.
TEST(AccountQueryTest, DeepNestingIsRefusedNotRecursedInto) {
    std::string error;
    EXPECT_FALSE(ParseAccountCondition(std::string(100000, '('), error));
    EXPECT_FALSE(ParseAccountCondition(std::string(100000, 'n') + " not", error));
    std::string notChain;
    for (int i = 0; i < 10000; ++i)
        notChain += "not ";
    EXPECT_FALSE(ParseAccountCondition(notChain + "adminlevel>0", error));
}

}  // namespace
