/*
 * Words a failed name lookup for the log, and answers an empty text for other outcomes.
 */
#include "core/ConnectFailureText.h"

#include "core/WireText.h"
#include "protocol/FramedConnection.h"

#include <QCoreApplication>

QString ConnectFailureText(const FramedConnection& connection) {
    const QString host = TextFromWire(connection.lookupHost());
    switch (connection.connectFailure()) {
    case FramedConnection::ConnectFailure::LookupTimedOut:
        // The limit is kept in milliseconds and shown in seconds, so 2500 reads as 2.5.
        return QCoreApplication::translate(
                   "ConnectFailureText",
                   "The name %1 could not be looked up within %2 s; the connection was given up.")
            .arg(host)
            .arg(connection.lookupTimeoutMs / 1000.0);
    case FramedConnection::ConnectFailure::LookupFailed:
        return QCoreApplication::translate("ConnectFailureText", "The name %1 could not be looked up (%2).")
            .arg(host, QString::fromStdString(connection.lookupError()));
    // Listed instead of a default, so that compilers can warn when a new failure is not handled
    // here.
    case FramedConnection::ConnectFailure::None:
    case FramedConnection::ConnectFailure::Unreachable:
        break;
    }
    return {};
}
