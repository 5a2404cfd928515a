/*
 * Limits how many messages become notifications, and finds a nickname in a chat line. Offer either
 * shows a message or counts it as held back, and Flush turns that count into one summary; both
 * share the same window. The caller supplies the time and has to call Flush itself, as no timer
 * runs here.
 */
#include "core/NotificationThrottle.h"

#include <QCoreApplication>

std::optional<Notification> NotificationThrottle::Offer(const QString& sender, const QString& title,
                                                        const QString& text, std::int64_t nowMs) {
    if (nowMs - m_windowStart >= kWindowMs) {
        m_windowStart = nowMs;
        m_shownInWindow = 0;
    }
    const auto last = m_lastShownBySender.find(sender);
    // Only shown messages set the time: after one at 0, an offer at 4000 is held and one at 5000
    // may show.
    const bool senderQuiet = last == m_lastShownBySender.end() || nowMs - *last >= kSenderGapMs;
    if (!senderQuiet || m_shownInWindow >= kPerWindow) {
        ++m_heldBack;
        m_lastHeldMs = nowMs;
        return std::nullopt;
    }
    m_lastShownBySender[sender] = nowMs;
    ++m_shownInWindow;
    return Notification{title, text, sender};
}

std::optional<Notification> NotificationThrottle::Flush(std::int64_t nowMs) {
    if (m_heldBack == 0 || nowMs - m_lastHeldMs < kSenderGapMs || nowMs - m_windowStart < kWindowMs)
        return std::nullopt;
    const int count = m_heldBack;
    m_heldBack = 0;
    m_windowStart = nowMs;
    // The summary opens a new window and counts in it, leaving room for two messages.
    m_shownInWindow = 1;
    return Notification{QStringLiteral("Admora"),
                        count == 1 ? QCoreApplication::translate("NotificationThrottle", "1 more message arrived.")
                                   : QCoreApplication::translate("NotificationThrottle", "%1 more messages arrived.").arg(count),
                        QString()};
}

QList<qsizetype> NicknameMentions(const QString& line, const QString& nickname) {
    QList<qsizetype> mentions;
    if (nickname.isEmpty())
        return mentions;
    for (qsizetype at = line.indexOf(nickname, 0, Qt::CaseInsensitive); at >= 0;
         at = line.indexOf(nickname, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + nickname.size();
        // For "Bob", the line "Bobby, bob!" gives only position 7.
        const bool startsWord = at == 0 || !line[at - 1].isLetterOrNumber();
        const bool endsWord = end == line.size() || !line[end].isLetterOrNumber();
        if (startsWord && endsWord)
            mentions.push_back(at);
    }
    return mentions;
}

bool MentionsNickname(const QString& line, const QString& nickname) {
    return !NicknameMentions(line, nickname).isEmpty();
}
