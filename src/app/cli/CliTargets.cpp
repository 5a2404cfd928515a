/*
 * Finds the one online player a typed name means. Nicknames are tried first over the whole roster;
 * the account or the id is a fallback for a name that is nobody's nickname. A null result comes
 * with its refusal text, and a player found leaves refusal untouched.
 */
#include "app/cli/CliTargets.h"

#include "app/cli/CliTr.h"
#include "core/PlayerRoster.h"
#include "core/WireText.h"

#include <algorithm>

namespace {

// Ids are Num2 on the wire: at most five digits.
bool AllDigits(std::string_view text) {
    // The length limit also keeps std::stoi below within range: 99999 is the largest value it can
    // get.
    return !text.empty() && text.size() <= 5 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

const Player* FindTarget(const PlayerRoster& players, const std::string& name, TargetBy by, QString& refusal) {
    const Player* found = nullptr;
    int nicknames = 0;
    // Goes on past the first match, because the refusal needs the full count.
    for (const Player& player : players) {
        if (player.nickname == name) {
            found = found ? found : &player;
            ++nicknames;
        }
    }
    // Decided before the fallbacks, so a shared nickname is refused even if it is also an account
    // or an id.
    if (nicknames > 1) {
        refusal = (by == TargetBy::NicknameOrAccount
                       ? Cli::tr("%1 players are called \"%2\"; name the account instead.")
                       : by == TargetBy::NicknameOrId ? Cli::tr("%1 players are called \"%2\"; name the id instead.")
                                                      : Cli::tr("%1 players are called \"%2\"."))
                      .arg(nicknames)
                      .arg(TextFromWire(name));
        return nullptr;
    }
    if (found == nullptr && by == TargetBy::NicknameOrAccount)
        found = players.FindPlayerByAccount(name);
    if (found == nullptr && by == TargetBy::NicknameOrId && AllDigits(name))
        found = players.FindPlayerById(std::stoi(name));
    if (found == nullptr)
        refusal = Cli::tr("No player \"%1\" is online.").arg(TextFromWire(name));
    return found;
}
