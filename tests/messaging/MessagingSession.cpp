/*
 * Sets up the private-message windows for tests by connecting the player list's signals to the
 * history viewer and its editors. Received messages are fed straight into the main window's
 * handler, and the resulting history file can be read back.
 */
#include "MessagingSession.h"

#include "core/MessageHistory.h"
#include "protocol/FromGameIds.h"
#include "protocol/WireCodec.h"

#include "ui/messages/PrivateMessageWindow.h"

#include <QFile>

MessagingSession::MessagingSession() {
    context.rtfMessage = &history;
    // As the program start wires them.
    QObject::connect(&playerStats, &PlayerListWindow::historyRequested, &history, &HistoryViewer::showHistory);
    // Passing history as the context object ends the connection when it is destroyed, which
    // happens before the inherited members go.
    QObject::connect(&playerStats, &PlayerListWindow::writerRequested, &history,
                     [this](const std::string& recipients, const QString& label) {
                         history.editors().openWriter(recipients, label, &playerStats);
                     });
    QObject::connect(&playerStats, &PlayerListWindow::receivedMessagesRequested, &history,
                     [this](const Player& player) { history.editors().takeEditor(&playerStats)->showReceived(&player); });
}

std::string MessagingSession::HistoryFileOf(const std::string& account) const {
    QFile file(HistoryFilePath(context.programFolder, account));
    // A file that cannot be opened and an empty file both give an empty string.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

void MessagingSession::Receive(int senderId, const std::string& message) {
    frame.HandleGameMessage(FROM_GAME_PRIVATE_MESSAGE, EncodeNum2(senderId) + message);
    // The message is handled first and the block closed after it, so the message belongs to the
    // block that ends here.
    frame.BlockHandled();
}
