/*
 * Wires the player list, the chat window and the message editors to one history window, so that a
 * click in a test sets off the same chain as in the program. The signals connected in the
 * constructor carry the requests. The two helpers work at the ends of that chain: one feeds in a
 * message, the other reads the history file it left.
 */
#include "MessagingSession.h"

#include "core/MessageHistory.h"
#include "protocol/FromGameIds.h"
#include "protocol/WireCodec.h"

#include "ui/messages/PrivateMessageWindow.h"

#include <QFile>

MessagingSession::MessagingSession() {
    context.historyViewer = &history;
    // As the program start wires them.
    QObject::connect(&playerStats, &PlayerListWindow::historyRequested, &history, &HistoryViewer::showHistory);
    QObject::connect(&playerStats, &PlayerListWindow::writerRequested, &messageEditors,
                     [this](const std::string& recipients, const QString& label) {
                         messageEditors.openWriter(recipients, label, &playerStats);
                     });
    QObject::connect(&playerStats, &PlayerListWindow::receivedMessagesRequested, &messageEditors,
                     [this](const Player& player) { messageEditors.takeEditor(&playerStats)->showReceived(&player); });
    QObject::connect(&messageEditors, &MessageEditors::historyRequested, &history, &HistoryViewer::showHistory);
    QObject::connect(&chatWindow, &ToallWindow::historyRequested, &history, &HistoryViewer::showHistory);
}

std::string MessagingSession::HistoryFileOf(const std::string& account) const {
    QFile file(HistoryFilePath(ServerHistoryFolder(context.programFolder, settings.ServerName), account));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

void MessagingSession::Receive(int senderId, const std::string& message) {
    // The payload is the sender's encoded id followed directly by the text, with no separator
    // between them.
    session.HandleGameMessage(FROM_GAME_PRIVATE_MESSAGE, EncodeNum2(senderId) + message);
    session.BlockHandled();
}
