#include "BotCrowd.h"

#include "protocol/FromGameIds.h"
#include "GameService.h"
#include "StaffReplies.h"
#include "protocol/WireCodec.h"
#include "World.h"

#include <array>
#include <string>

namespace {

constexpr std::array<const char*, 4> kLevels = {"onlinestartlocal.quarv", "worldu-15.nw", "worldu-16.nw",
                                                "caves/cave1.nw"};
constexpr std::array<const char*, 5> kToallLines = {"hi all", "anyone up for a spar?", "selling bombs, cheap",
                                                    "where is the ferry?", "lag today..."};
// Players format their messages; the client shows the harmless part of it.
constexpr std::array<const char*, 3> kStaffLines = {
    "<b>Hello</b>, can you help me? I am <font color=#c00000>stuck in a wall</font>.",
    "Somebody is <i>spamming</i> toall: <span style=color:#0000c0;font-weight:bold>buy gold</span>",
    "<center><b>Is there an event tonight?</b></center><table bgcolor=#ffffc0 border=1 cellpadding=3><tr>"
    "<td>arena</td><td bgcolor=#c0ffc0>8 pm</td></tr></table>"};
using NameList = std::array<const char*, 8>;
constexpr std::array<NameList, 2> kNames = {
    {{"Kiri", "Orrin", "Tamsa", "Drel", "Vey", "Lusk", "Pim", "Sorrel"},
     {"Arden", "Bryn", "Cato", "Dace", "Elm", "Fenn", "Gale", "Hale"}}};

// The account depends only on the number, so a bot that returns uses the same account under a new
// player id.
std::string BotAccount(int number) { return "bot" + std::to_string(number); }

}  // namespace

BotCrowd::BotCrowd(World& world, GameService& game, int count, std::chrono::milliseconds interval, int names)
    : m_world(world), m_game(game), m_interval(interval), m_names(names % static_cast<int>(kNames.size())) {
    const auto now = Clock::now();
    for (int number = 1; number <= count; ++number) {
        if (!m_world.accounts.Exists(BotAccount(number)))
            m_world.accounts.Add({BotAccount(number), "", false, false, 0, "all", "", ""}, "");
        m_bots.push_back({number, 0, now});
    }
    for (Bot& bot : m_bots)
        Arrive(bot);
}

BotCrowd::Clock::duration BotCrowd::NextDelay() {
    std::uniform_int_distribution<long long> spread(m_interval.count() / 2, m_interval.count() * 3 / 2);
    return std::chrono::milliseconds(spread(m_random));
}

void BotCrowd::Tick(Clock::time_point now) {
    for (const auto& [botId, senderId] : m_pendingReplies) {
        if (m_world.roster.Find(botId))
            SendPrivateMessage(botId, senderId, "Thanks, I got your message.");
    }
    m_pendingReplies.clear();
    for (Bot& bot : m_bots) {
        if (now < bot.nextAction)
            continue;
        bot.nextAction = now + NextDelay();
        if (bot.playerId == 0)
            Arrive(bot);
        else
            Act(bot);
    }
}

void BotCrowd::Disconnected(int botId) {
    for (Bot& bot : m_bots) {
        if (bot.playerId == botId)
            bot.playerId = 0;
    }
}

void BotCrowd::Arrive(Bot& bot) {
    OnlinePlayer player;
    player.kind = PlayerKind::Bot;
    player.account = BotAccount(bot.number);
    const NameList& names = kNames[static_cast<std::size_t>(m_names)];
    player.nickname = std::string(names[static_cast<std::size_t>(bot.number - 1) % names.size()]) +
                      (bot.number > static_cast<int>(names.size()) ? std::to_string(bot.number) : "");
    player.level = kLevels[m_random() % kLevels.size()];
    player.x2 = static_cast<int>(m_random() % 120);
    player.y2 = static_cast<int>(m_random() % 120);
    player.headNumber = static_cast<int>(m_random() % 20);
    player.lastIp = 0x0100007F + (static_cast<std::uint32_t>(bot.number) << 24);
    bot.playerId = m_world.roster.Add(std::move(player)).id;
    m_game.AnnounceArrival(*m_world.roster.Find(bot.playerId));
    bot.nextAction = Clock::now() + NextDelay();
}

void BotCrowd::Act(Bot& bot) {
    OnlinePlayer* player = m_world.roster.Find(bot.playerId);
    if (!player) {
        bot.playerId = 0;
        return;
    }
    const unsigned roll = m_random() % 100;
    if (roll < 40) {
        player->x2 = static_cast<int>(m_random() % 120);
        player->y2 = static_cast<int>(m_random() % 120);
        std::vector<int> changed = {15, 16};
        if (roll < 10) {
            player->level = kLevels[m_random() % kLevels.size()];
            changed.push_back(20);
        }
        m_game.AnnounceChange(*player, changed);
    } else if (roll < 55) {
        player->status = static_cast<int>(m_random() % 3);
        m_game.AnnounceChange(*player, {53});
    } else if (roll < 75) {
        m_game.SendToallLine(player->id, kToallLines[m_random() % kToallLines.size()]);
    } else if (roll < 85) {
        const std::vector<int> staff = m_game.StaffPlayerIds();
        if (!staff.empty())
            SendPrivateMessage(player->id, staff[m_random() % staff.size()], kStaffLines[m_random() % kStaffLines.size()]);
    } else if (roll < 92) {
        Leave(bot);
    }
}

void BotCrowd::Leave(Bot& bot) {
    m_world.roster.Remove(bot.playerId);
    m_game.AnnounceDeparture(bot.playerId);
    bot.playerId = 0;
}

void BotCrowd::SendPrivateMessage(int botId, int staffId, const std::string& line) {
    m_game.SendToPlayer(staffId, FROM_GAME_PRIVATE_MESSAGE, EncodeNum2(botId) + PrivateMessageText(ToCommaList({line})));
}
