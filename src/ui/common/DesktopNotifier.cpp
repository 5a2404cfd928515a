/*
 * Decides whether a message becomes a desktop notification now, later as part of a summary, or not
 * at all. Both offer methods lead to offer, which drops the message if notifications are off or
 * the client is active, and otherwise asks the throttle. What the throttle holds back is fetched
 * by a timer through flushHeldBack. show remembers the source and sender of the latest
 * notification, which is all that a later click has to go by.
 */
#include "ui/common/DesktopNotifier.h"

#include "core/ClientSettings.h"
#include "core/Clock.h"
#include "core/WireText.h"

#include <QTimer>
#include <utility>

namespace {

constexpr int kFlushIntervalMs = 1000;

} // namespace

DesktopNotifier::DesktopNotifier(const ClientSettings& settings, const Clock& clock,
                                 std::function<bool()> clientActive, QObject* parent)
    : QObject(parent), m_settings(settings), m_clock(clock), m_clientActive(std::move(clientActive)) {
    m_flushTimer = new QTimer(this);
    m_flushTimer->setInterval(kFlushIntervalMs);
    connect(m_flushTimer, &QTimer::timeout, this, &DesktopNotifier::flushHeldBack);
}

void DesktopNotifier::offerPrivateMessage(const QString& sender, const QString& name, const QString& text) {
    offer(Source::PrivateMessage, sender, QStringLiteral("Private message from ") + name, text);
}

void DesktopNotifier::offerToallLine(const QString& sender, const QString& name, const QString& text) {
    offer(Source::Toall, sender, QStringLiteral("Toall from ") + name, text);
}

void DesktopNotifier::offer(Source source, const QString& sender, const QString& title, const QString& text) {
    // What the user is looking at needs no notification.
    if (!m_settings.DesktopNotifications || m_clientActive())
        return;
    const std::optional<Notification> notification =
        m_throttle.Offer(sender, title, FirstLine(text, Trim::Yes), m_clock.UtcMillisecondsNow());
    // No value means the throttle held the message back. The timer is started only when idle,
    // because start() on a running timer begins its interval again, and messages arriving less
    // than a second apart would keep putting off the flush.
    if (notification)
        show(*notification, source);
    else if (!m_flushTimer->isActive())
        m_flushTimer->start();
}

void DesktopNotifier::flushHeldBack() {
    // Until the throttle returns a summary the timer keeps running and asks again each second.
    if (const std::optional<Notification> summary = m_throttle.Flush(m_clock.UtcMillisecondsNow())) {
        m_flushTimer->stop();
        // Turned off meanwhile: what was held back goes with the option.
        if (m_settings.DesktopNotifications)
            show(*summary, Source::Summary);
    }
}

void DesktopNotifier::show(const Notification& notification, Source source) {
    // Stored before the signal, so a click finds the source and sender that belong to this
    // notification.
    m_lastSource = source;
    m_lastSender = notification.sender;
    emit notificationShown(notification.title, notification.text);
}

void DesktopNotifier::onNotificationClicked() {
    switch (m_lastSource) {
    case Source::PrivateMessage:
        emit privateMessagesRequested(m_lastSender);
        break;
    case Source::Toall:
        emit toallWindowRequested();
        break;
    // A summary has no single window to open, so a click on it does nothing; the same holds before
    // the first notification.
    case Source::Summary:
        break;
    }
}
