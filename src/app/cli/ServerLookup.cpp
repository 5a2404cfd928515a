/*
 * Logs in to the list server, waits for its server list and ends with either the named server's
 * address or a reason. The poll timer drives it: onPollTimeout() waits for the connection, queues
 * the login, then sends and receives on each tick. The list handlers store the records and look
 * for the caption. Both endings set m_done and stop the timer before they emit, so a later handler
 * or tick cannot report a second result.
 */
#include "app/cli/ServerLookup.h"

#include "app/cli/CliTr.h"
#include "core/ClientSettings.h"
#include "core/ConnectFailureText.h"
#include "core/SendFailureText.h"
#include "core/WireText.h"
#include "protocol/ToListIds.h"
#include "protocol/WireCodec.h"

#include <QTimer>

// The settings are kept by reference and must outlive this object; the caption is moved in.
ServerLookup::ServerLookup(const ClientSettings& settings, std::string caption, QObject* parent)
    : QObject(parent), m_settings(settings), m_caption(std::move(caption)), m_pollTimer(new QTimer(this)) {
    m_pollTimer->setInterval(kPollIntervalMs);
    connect(m_pollTimer, &QTimer::timeout, this, &ServerLookup::onPollTimeout);
}

ServerLookup::~ServerLookup() = default;

void ServerLookup::start() {
    // The cast is needed because the events base is private: std::make_unique could not convert to
    // it from outside the class.
    m_connection = std::make_unique<ListServerConnection>(static_cast<ListServerEvents&>(*this));
    try {
        m_connection->Connect(m_settings.ListServerHost, m_settings.ListServerPort, m_settings.ConnectTimeoutMs);
    } catch (const std::exception&) {
        // Out of the caller's hands: the signal comes from the event loop as always.
        QTimer::singleShot(0, this, [this] { finishWith(Cli::tr("The connection could not be established!")); });
        return;
    }
    m_connecting = true;
    m_pollTimer->start();
}

void ServerLookup::onPollTimeout() {
    if (m_done || !m_connection)
        return;
    if (m_connecting) {
        switch (m_connection->PollConnect()) {
        case FramedConnection::ConnectState::Connecting:
            return;
        case FramedConnection::ConnectState::Failed: {
            QString text = Cli::tr("The connection could not be established!");
            // A name that could not be looked up says so: the address is what to fix.
            if (const QString why = ConnectFailureText(*m_connection); !why.isEmpty())
                text += ' ' + why;
            finishWith(text);
            return;
        }
        case FramedConnection::ConnectState::Connected: {
            m_connecting = false;
            // The login is queued only if the client kind was, so result holds the first failure
            // of the two.
            SendResult result = m_connection->QueueMessage(TO_LIST_SET_CLIENT_KIND, "zc");
            if (result == SendResult::Queued)
                result = m_connection->QueueMessage(
                    TO_LIST_LOGIN, EncodeStr1(m_settings.AccountName) + EncodeStr1(m_settings.Password));
            if (result != SendResult::Queued) {
                finishWith(SendFailureText(result, TargetServer::Game, Cli::tr("login")));
                return;
            }
            // The wait for the list is timed from the login. Until then the timer is invalid, and
            // the timeout check below does not apply.
            m_sinceLogin.start();
            break;
        }
        }
    }
    m_connection->SendPending();
    m_connection->ReceivePending();
    // A handler may have ended the lookup while data was received; the checks below are then moot.
    if (m_done)
        return;
    if (!m_decompressionError.isEmpty()) {
        finishWith(m_decompressionError);
        return;
    }
    // Checked after receiving, so a list that came just before the close still counts. The
    // connection's own error text goes first; without one, the records gathered so far get a last
    // look.
    if (m_connection->closed()) {
        const std::string& errorText = m_connection->errorText();
        if (!errorText.empty())
            finishWith(TextFromWire(errorText));
        else if (!tryRecords())
            finishWith(notListedText());
        return;
    }
    // A tick comes every 50 ms, so the failure follows shortly after the 15 seconds are over.
    if (m_sinceLogin.isValid() && m_sinceLogin.hasExpired(kListTimeoutMs))
        finishWith(Cli::tr("The list server sent no server list."));
}

void ServerLookup::SetServerList(std::vector<ServerRecord> records) {
    m_records = std::move(records);
    // As the client's --connect: the first list decides.
    if (!tryRecords())
        finishWith(notListedText());
}

// A single record that does not match is no failure, since others may follow; the list timeout or
// a close ends the wait.
void ServerLookup::AddServer(ServerRecord record) {
    m_records.push_back(std::move(record));
    tryRecords();
}

void ServerLookup::DecompressionError() {
    // Judged after the handler: the connection must not go while it reads.
    m_decompressionError = Cli::tr("Decompression error!");
}

// True means the lookup is over, not that it succeeded: a record with too few fields fails here
// and still returns true, which keeps the callers from reporting the server as not listed.
bool ServerLookup::tryRecords() {
    if (m_done)
        return true;
    const ServerRecord* record = FindServerRecord(m_records, m_caption);
    if (record == nullptr)
        return false;
    if (record->size() < kServerFieldsToConnect) {
        finishWith(Cli::tr("The server list gives no address for the server \"%1\".").arg(TextFromWire(m_caption)));
        return true;
    }
    FoundServer server{std::string(SessionServerName((*record)[kServerNameField])), (*record)[kServerHostField],
                       (*record)[kServerPortField]};
    m_done = true;
    m_pollTimer->stop();
    // The connection may be inside its own handler; it goes with this object.
    emit found(server);
    return true;
}

QString ServerLookup::notListedText() const {
    return Cli::tr("The server \"%1\" is not in the server list.").arg(TextFromWire(m_caption));
}

// The first reason stands; calls after an ending do nothing.
void ServerLookup::finishWith(const QString& reason) {
    if (m_done)
        return;
    m_done = true;
    m_pollTimer->stop();
    emit failed(reason);
}
