/*
 * Fills one roster and looks players up in it by the text a command gives, under three ways of
 * reading that text: nickname or account, nickname or id, nickname alone. FindTarget either
 * returns a player or returns null and leaves a reason in the refusal string, and the table checks
 * both. The cases share the roster, so its entries are chosen to collide with one another.
 */
#include "app/cli/CliTargets.h"

#include "core/ClientSettings.h"
#include "core/Clock.h"
#include "core/PlayerRoster.h"
#include "protocol/WireCodec.h"
#include "support/PlayerTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(CliTargets, ANameMeansOnePlayerOrNone) {
    const ClientSettings settings;
    const SystemClock clock;
    RecordingEvents events;
    PlayerRoster players(settings, clock, events);
    // Each entry is the id, then the account, then the nickname. Player 6's account is player 1's
    // nickname, and player 9's nickname "5" is the id of player 5. "Anna" (4) differs from the
    // account "anna" (2) only in letter case.
    const std::pair<int, std::pair<const char*, const char*>> online[] = {
        {1, {"boss", "Keeper"}}, {2, {"anna", "Twin"}},  {3, {"bert", "Twin"}},
        {4, {"Keeper2", "Anna"}}, {9, {"nine", "5"}},    {5, {"five", "Fifth"}},
        {17, {"x", "Seventeen"}}, {6, {"Keeper", "Other"}},
    };
    for (const auto& [id, names] : online)
        players.AddOrUpdatePlayer(id, names.first, ' ' + EncodeStr1(names.second));

    struct Case {
        const char* name;
        std::string given;
        TargetBy by;
        int id;
        // For no player: a part of the reason.
        QString reason;
    };
    const Case cases[] = {
        {"the nickname before an account of that name", "Keeper", TargetBy::NicknameOrAccount, 1, {}},
        {"the account where no nickname fits", "anna", TargetBy::NicknameOrAccount, 2, {}},
        {"letter case counts", "keeper", TargetBy::NicknameOrAccount, 0, "No player \"keeper\" is online."},
        {"two of one nickname name nobody", "Twin", TargetBy::NicknameOrAccount, 0, "2 players are called \"Twin\""},
        {"two of one nickname, by id", "Twin", TargetBy::NicknameOrId, 0, "name the id instead"},
        {"an id", "17", TargetBy::NicknameOrId, 17, {}},
        {"a nickname of digits before the id it spells", "5", TargetBy::NicknameOrId, 9, {}},
        {"no account where only nicknames count", "anna", TargetBy::Nickname, 0, "No player"},
        {"no id where it is not asked for", "17", TargetBy::NicknameOrAccount, 0, "No player"},
        {"an id nobody has", "40", TargetBy::NicknameOrId, 0, "No player \"40\""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        QString refusal;
        const Player* player = FindTarget(players, row.given, row.by, refusal);
        // A null player counts as id 0, which nobody in the roster has, so a row with id 0 demands
        // that no one is found.
        EXPECT_EQ(player ? player->id : 0, row.id);
        if (!row.reason.isEmpty()) {
            EXPECT_TRUE(refusal.contains(row.reason)) << refusal.toStdString();
        }
    }
}

} // namespace
