#pragma once

// Which player a name on the command line means. The windows pick a player from a list;
// a script names one, and a name that fits two players must not pick either.

#include <QString>
#include <string>

class Player;
class PlayerRoster;

enum class TargetBy { NicknameOrAccount, Nickname, NicknameOrId };

// The player of that nickname; else, as by allows, the first of that account, or the one
// of that id. Null, with the reason, for nobody or for two players of one nickname.
const Player* FindTarget(const PlayerRoster& players, const std::string& name, TargetBy by, QString& refusal);
