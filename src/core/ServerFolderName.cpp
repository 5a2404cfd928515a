/*
 * Maps a server's name to a folder name through the history files' escape.
 */
#include "core/ServerFolderName.h"

#include "core/MessageHistory.h"

QString ServerFolderName(std::string_view serverName) {
    if (serverName.empty())
        return QStringLiteral("%");
    return QString::fromStdString(EscapeHistoryName(serverName));
}
