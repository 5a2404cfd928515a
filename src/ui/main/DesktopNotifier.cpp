/*
 * Turns private messages and toall lines that mention the user's nickname into desktop
 * notifications. Both session signals end in offer(), which drops the event while the option is
 * off or a client window is active and hands the rest to the throttle. What the throttle returns
 * is shown at once; otherwise a timer keeps asking it for a summary. show() also records source
 * and sender, which the click handler reads later, so a click follows the last notification shown.
 */
#include "ui/main/DesktopNotifier.h"

#include "core/ChatLineRules.h"
#include "core/ClientSettings.h"
#include "core/Clock.h"
#include "core/Player.h"
#include "core/WireText.h"
#include "protocol/WireCodec.h"
#include "ui/main/MainWindow.h"

#include <QTimer>
#include <utility>
#include <vector>

namespace {

constexpr int kFlushIntervalMs = 1000;

} // namespace

DesktopNotifier::DesktopNotifier(const ClientSettings& settings, const Clock& clock,
                                 std::function<bool()> clientActive, MainWindow& window,
                                 std::function<QString(const QString&)> titled)
    : QObject(&window), m_settings(settings), m_clock(clock), m_clientActive(std::move(clientActive)),
      m_titled(std::move(titled)) {
    // Child of this object, which is itself a child of the window, so Qt deletes both without an
    // explicit delete.
    m_flushTimer = new QTimer(this);
    m_flushTimer->setInterval(kFlushIntervalMs);
    connect(m_flushTimer, &QTimer::timeout, this, &DesktopNotifier::flushHeldBack);
    GameSession& session = window.session();
    connect(&session, &GameSession::privateMessageReceived, this, &DesktopNotifier::onPrivateMessage);
    connect(&session, &GameSession::toallReceived, this, &DesktopNotifier::onToallLine);
    connect(this, &DesktopNotifier::notificationShown, &window, &MainWindow::showNotification);
    connect(&window, &MainWindow::notificationClicked, this, &DesktopNotifier::onNotificationClicked);
}

void DesktopNotifier::onPrivateMessage(const Player& player, const std::string& text) {
    // The message's lines come as a comma list.
    const std::vector<std::string> lines = FromCommaList(text);
    offer(Source::PrivateMessage, player.account,
          tr("Private message from %1").arg(TextFromWire(player.nickname)),
          lines.empty() ? QString() : TextFromWire(lines.front()));
}

// Line and nickname are both converted from wire text first, so the comparison sees the same
// encoding on both sides.
void DesktopNotifier::onToallLine(const std::string& sender, const std::string& text) {
    const QString line = TextFromWire(text);
    if (MentionsNickname(line, TextFromWire(m_settings.Nickname)))
        offer(Source::Toall, sender, tr("Toall from %1").arg(TextFromWire(ChatLineName(sender))), line);
}

void DesktopNotifier::offer(Source source, const std::string& sender, const QString& title, const QString& text) {
    // What the user is looking at needs no notification.
    if (!m_settings.DesktopNotifications || m_clientActive())
        return;
    const std::optional<Notification> notification =
        m_throttle.Offer(TextFromWire(sender), title, FirstLine(text, Trim::Yes), m_clock.UtcMillisecondsNow());
    // An empty result means the throttle held it back. A running timer is left alone because
    // start() would restart its interval: messages arriving every 500 ms would then push the 1000
    // ms timeout back each time.
    if (notification)
        show(*notification, source, sender);
    else if (!m_flushTimer->isActive())
        m_flushTimer->start();
}

void DesktopNotifier::flushHeldBack() {
    // Without a summary the timer keeps running and asks again a second later.
    if (const std::optional<Notification> summary = m_throttle.Flush(m_clock.UtcMillisecondsNow())) {
        m_flushTimer->stop();
        // Turned off meanwhile: what was held back goes with the option.
        if (m_settings.DesktopNotifications)
            show(*summary, Source::Summary, {});
    }
}

void DesktopNotifier::show(const Notification& notification, Source source, const std::string& sender) {
    m_lastSource = source;
    m_lastSender = sender;
    emit notificationShown(m_titled ? m_titled(notification.title) : notification.title, notification.text);
}

void DesktopNotifier::onNotificationClicked() {
    switch (m_lastSource) {
    case Source::PrivateMessage:
        emit privateMessagesRequested(m_lastSender);
        break;
    case Source::Toall:
        emit toallWindowRequested();
        break;
    // A summary is shown with an empty sender, so there is no conversation to open.
    case Source::Summary:
        break;
    }
}
