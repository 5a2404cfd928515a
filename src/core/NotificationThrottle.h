#pragma once

// Which desktop notifications to show, so that a busy evening does not become a storm:
// at most one per sender in a few seconds, at most a few in all in a short window, and
// what was held back comes out afterwards as one summary.

#include <QString>
#include <cstdint>
#include <optional>
#include <QHash>
#include <QList>

struct Notification {
    QString title;
    QString text;
    // Empty for a summary; otherwise the sender whose message a click opens.
    QString sender;
};

class NotificationThrottle final {
public:
    static constexpr std::int64_t kSenderGapMs = 5000;
    static constexpr std::int64_t kWindowMs = 10000;
    static constexpr int kPerWindow = 3;

    // The notification to show now for this message, or nothing when it is held back.
    std::optional<Notification> Offer(const QString& sender, const QString& title, const QString& text,
                                      std::int64_t nowMs);
    // Once the window has passed: one summary of what was held back, if anything was.
    std::optional<Notification> Flush(std::int64_t nowMs);

private:
    QHash<QString, std::int64_t> m_lastShownBySender;
    std::int64_t m_windowStart = 0;
    int m_shownInWindow = 0;
    int m_heldBack = 0;
    std::int64_t m_lastHeldMs = 0;
};

// Where a chat line names the nickname as a word of its own, without regard to case:
// the start of each mention, in order.
QList<qsizetype> NicknameMentions(const QString& line, const QString& nickname);
bool MentionsNickname(const QString& line, const QString& nickname);
