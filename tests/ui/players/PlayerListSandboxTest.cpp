/*
 * Runs the client against a sandbox server process whose bots arrive, change level and leave, and
 * checks that the player list, the count label and the tray tooltip agree with the session's
 * records. The fixture starts the sandbox and takes its staff login. The test makes the windows,
 * opens the session on the sandbox's port and waits for six players. It then keeps looking until a
 * level change, a departure and an arrival have been seen, and last compares the row order and
 * cell texts.
 */
#include "app/ProgramParts.h"
#include "app/ProgramStart.h"
#include "core/ClientSettings.h"
#include "core/PlayerListRules.h"
#include "core/StartOptions.h"
#include "support/FakeUiServices.h"
#include "support/MainWindowParts.h"
#include "support/SandboxProcess.h"
#include "support/SessionOpening.h"
#include "ui/main/MainWindow.h"
#include "ui/players/PlayerListWindow.h"

#include <QLabel>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// An upper limit for one wait, not a delay: qWaitFor returns as soon as its condition holds.
constexpr int kWaitMs = 20000;

SandboxSettings BusyBots() {
    SandboxSettings settings;
    settings.bots = 6;
    settings.botIntervalMilliseconds = 100;
    return settings;
}

// Members are built in the order they are declared, so the sandbox exists before the constructor
// asks it for the account and password, and the settings exist before the context that takes them.
class PlayerListWithSandbox : public testing::Test {
protected:
    PlayerListWithSandbox() {
        settings.Nickname = "tester";
        settings.AccountName = sandbox.staffAccount();
        settings.Password = sandbox.staffPassword();
    }

    MainWindow& frame() { return *context.mainWindow; }
    GameSession& session() { return *context.gameSession; }
    PlayerListWindow& playerList() { return *context.playerListWindow; }

    // The list holds exactly the session's records, and after the block it is sorted.
    bool ListFollowsTheRecords() {
        const PlayerListModel& model = playerList().model();
        // The sizes are compared first, because a list that lacks a record could still pass the
        // row check below.
        if (model.rowCount() != static_cast<int>(session().players().Count()))
            return false;
        for (int row = 0; row < model.rowCount(); ++row)
            if (!session().players().Contains(model.PlayerAt(row)))
                return false;
        return true;
    }

    // Copies the levels by id, so a snapshot stays usable after its players have gone.
    std::map<int, std::string> Levels() {
        std::map<int, std::string> levels;
        for (const Player& player : session().players())
            levels[player.id] = player.level;
        return levels;
    }

    SandboxProcess sandbox{BusyBots()};
    QTemporaryDir home;
    ClientSettings settings;
    FakeUiServices services;
    ProgramParts context{settings, services, home.path() + '/', {}};
    ProgramWindows windows;
};

TEST_F(PlayerListWithSandbox, PlayersArriveChangeAndLeaveAndTheListFollows) {
    CreateWindows(context, windows, {});
    OpenSession(session(), settings, "127.0.0.1", std::to_string(sandbox.gamePort()));
    playerList().show();
    // Six is the bot count set in BusyBots.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session().players().Count() >= 6; }, kWaitMs));

    std::set<int> seen;
    std::set<int> left;
    const std::map<int, std::string> atStart = Levels();
    // Each player's level when first seen: bots leave soon, so those arriving later count too.
    std::map<int, std::string> firstLevels = atStart;
    bool changed = false;
    // The lambda is both the condition and the check: it runs at each look, so its expectations
    // are tested many times over.
    const bool followed = QTest::qWaitFor(
        [&] {
            std::set<int> now;
            for (const Player& player : session().players())
                now.insert(player.id);
            // Departures are found before the new ids are added. With seen {1, 2} and now {2, 3},
            // 1 goes to left and seen becomes {1, 2, 3}.
            for (int id : seen)
                if (!now.contains(id)) {
                    left.insert(id);
                    // An id given again later is another player.
                    firstLevels.erase(id);
                }
            seen.insert(now.begin(), now.end());
            for (const auto& [id, level] : Levels())
                if (const auto [first, isNew] = firstLevels.emplace(id, level); !isNew && first->second != level)
                    changed = true;
            // Every look is one between blocks: the list matches the records then.
            EXPECT_TRUE(ListFollowsTheRecords());
            const QString count = QString::number(session().players().Count());
            EXPECT_EQ(PlayerCountLabelOf(frame())->text(), "Players: " + count);
            EXPECT_EQ(TrayIconOf(frame())->toolTip(), "Quarv: " + count + " player(s)");
            return changed && !left.empty() && seen.size() > atStart.size();
        },
        kWaitMs);
    // Checked apart, so that a timeout tells which event was missing.
    EXPECT_TRUE(changed) << "no player changed its level";
    EXPECT_FALSE(left.empty()) << "no player left";
    EXPECT_GT(seen.size(), atStart.size()) << "no player arrived";
    ASSERT_TRUE(followed);

    // Visible, so sorted after every block: by rank, newest activity, then nickname.
    const PlayerListModel& model = playerList().model();
    // Rows may be out of order while a sort is pending, so the order is checked only when none is.
    if (!model.NeedsResort()) {
        for (int row = 1; row < model.rowCount(); ++row) {
            PlayerRow before{model.PlayerAt(row - 1), {}, 0};
            PlayerRow after{model.PlayerAt(row), {}, 0};
            EXPECT_LE(ComparePlayerRows(before, after, PlayerColumn::Image), 0) << "row " << row;
        }
    }
    for (int row = 0; row < model.rowCount(); ++row) {
        const Player* player = model.PlayerAt(row);
        EXPECT_EQ(model.data(model.index(row, PlayerColumn::Id)).toString(), QString::number(player->id));
        EXPECT_EQ(model.data(model.index(row, PlayerColumn::Account)).toString(),
                  QString::fromLatin1(player->account));
        EXPECT_EQ(model.data(model.index(row, PlayerColumn::Level)).toString().toStdString(), LevelText(*player));
    }
}

} // namespace
