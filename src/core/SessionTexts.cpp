/*
 * Builds the texts and the tray picture index from session summaries, without keeping any state.
 * The tab caption and the tray lines share one wording for each phase, except that an online
 * session's players are counted in a different form in the tray. Server names arrive as wire text
 * and are converted just before they are put into a sentence.
 */
#include "core/SessionTexts.h"

#include "core/WireText.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>

namespace {

// A countdown never shows "0 s" while the attempt is still to come.
qint64 WholeSecondsLeft(std::int64_t milliseconds) {
    // Rounds up to whole seconds: 4000 ms gives 4, 4001 ms gives 5, and zero or a negative rest
    // gives 1.
    return std::max<std::int64_t>(1, (milliseconds + 999) / 1000);
}

// What a session is doing, after its server's name.
QString StateText(const SessionSummary& session) {
    switch (session.phase) {
    case SessionPhase::Connecting:
        return QCoreApplication::translate("SessionTexts", "connecting");
    case SessionPhase::Online:
        return session.players == 1
                   ? QCoreApplication::translate("SessionTexts", "1 player")
                   : QCoreApplication::translate("SessionTexts", "%1 players").arg(session.players);
    case SessionPhase::Reconnecting:
        return QCoreApplication::translate("SessionTexts", "reconnecting in %1 s")
            .arg(WholeSecondsLeft(session.reconnectInMs));
    case SessionPhase::Ended:
        return QCoreApplication::translate("SessionTexts", "ended");
    }
    return {};
}

QString TrayLine(const SessionSummary& session) {
    // Only the online phase differs from the tab caption: one player reads "1 player(s)" here and
    // "1 player" there.
    const QString state =
        session.phase == SessionPhase::Online
            ? QCoreApplication::translate("SessionTexts", "%1 player(s)").arg(session.players)
            : StateText(session);
    return QCoreApplication::translate("SessionTexts", "%1: %2").arg(TextFromWire(session.serverName), state);
}

} // namespace

QString SessionTabCaption(const SessionSummary& session) {
    // Both values go into one arg call, which fills the places in a single pass. With chained
    // calls, a "%2" inside a server's name would be taken for the second place.
    return QCoreApplication::translate("SessionTexts", "%1 — %2")
        .arg(TextFromWire(session.serverName), StateText(session));
}

QString SessionWindowTitle(const QString& title, const std::string& serverName, bool severalOpen) {
    if (!severalOpen || serverName.empty())
        return title;
    return QCoreApplication::translate("SessionTexts", "%1 — %2").arg(title, TextFromWire(serverName));
}

QString TrayToolTip(const std::vector<SessionSummary>& sessions) {
    if (sessions.empty())
        return QCoreApplication::translate("SessionTexts", "Quarv");
    // A single session shows its player count whatever its phase, and without its server's name.
    if (sessions.size() == 1)
        return QCoreApplication::translate("SessionTexts", "Quarv: %1 player(s)")
            .arg(sessions.front().players);
    QStringList lines;
    for (const SessionSummary& session : sessions)
        lines.push_back(TrayLine(session));
    return lines.join(u'\n');
}

int TrayImage(const std::vector<SessionSummary>& sessions, bool blinkOn) {
    // One waiting session is enough; as blinkOn alternates, the result switches between 1 and 0.
    const bool waiting = std::any_of(sessions.begin(), sessions.end(),
                                     [](const SessionSummary& session) { return session.messageWaiting; });
    return waiting && blinkOn ? 1 : 0;
}
