/*
 * Fetches the servers from the list server, shows them in a sortable table and passes the chosen
 * one on by signal. fetchServerList opens the connection and starts a timer; each tick in
 * onPollTimeout then moves connecting, login, sending and receiving forward, and results come back
 * through SetServerList and AddServer. While m_connection is set a fetch is under way, and both a
 * failure and a close reset it. Records keep their order of arrival while the rows are sorted, so
 * the selection is remembered by caption and not by row number.
 */
#include "ui/login/ServerListWindow.h"

#include "core/ClientSettings.h"
#include "core/ConnectFailureText.h"
#include "core/StartOptions.h"
#include "protocol/ToListIds.h"
#include "protocol/WireCodec.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/UiServices.h"

#include <QCloseEvent>
#include <QDebug>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <utility>

namespace {

// The outer size 298 x 292 less a classic dialog frame and caption.
constexpr int kClientWidth = 290;
constexpr int kClientHeight = 265;
constexpr int kButtonWidth = 85;
// Twenty ticks a second; queued bytes leave and answers are read only on a tick, so this is also
// the longest usual delay for either.
constexpr int kPollIntervalMs = 50;
constexpr int kNameColumn = 0;
constexpr int kPlayersColumn = 1;
constexpr int kImageSize = 16;

// A row keeps its texts as the server's bytes so the compare rule sees what the server sent.
class ServerRow final : public QTreeWidgetItem {
public:
    ServerRow(std::string caption, std::string players)
        : m_caption(std::move(caption)), m_players(std::move(players)) {
        // Reads the members, because the parameters have been moved from by now.
        setText(kNameColumn, TextFromWire(m_caption));
        setText(kPlayersColumn, TextFromWire(m_players));
        setTextAlignment(kPlayersColumn, Qt::AlignCenter);
    }

    const std::string& caption() const { return m_caption; }

    // QTreeWidget sorts through this operator. The cast relies on the view holding nothing but
    // ServerRow items, so any new kind of row would need its own check here. A row outside a view
    // compares by name.
    bool operator<(const QTreeWidgetItem& other) const override {
        const auto& row = static_cast<const ServerRow&>(other);
        const int column = treeWidget() ? treeWidget()->sortColumn() : kNameColumn;
        return CompareServerRows({m_caption, m_players}, {row.m_caption, row.m_players}, column) < 0;
    }

private:
    std::string m_caption;
    std::string m_players;
};

// The index counts rows as currently sorted, not records, and must be below topLevelItemCount();
// outside that range the view returns null.
const ServerRow* RowAt(const QTreeWidget* list, int index) {
    return static_cast<const ServerRow*>(list->topLevelItem(index));
}

// A rounded badge with the type's letter, so the two kinds are told apart at a glance.
QIcon DrawServerTypeIcon(const QColor& fill, QChar letter) {
    QPixmap pixmap(kImageSize, kImageSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(fill.darker(160), 1));
    painter.setBrush(fill);
    // The half-pixel inset keeps the one-pixel outline sharp and inside the image: the rectangle
    // runs from 0.5 to 15.5, so its stroke covers 0 to 16.
    painter.drawRoundedRect(QRectF(0.5, 0.5, kImageSize - 1, kImageSize - 1), 3, 3);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, kImageSize, kImageSize), Qt::AlignCenter, QString(letter));
    return QIcon(pixmap);
}

} // namespace

ServerListWindow::ServerListWindow(ClientSettings& settings, UiServices& services,
                                   GameSessionQuery hasGameSession, const QStringList& autoConnectServers,
                                   QWidget* parent)
    : QDialog(parent), m_settings(settings), m_services(services),
      m_hasGameSession(std::move(hasGameSession)), m_autoConnectServers(autoConnectServers) {
    setWindowTitle(tr("Server List"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QPixmap blank(kImageSize, kImageSize);
    blank.fill(Qt::transparent);
    // typeIcon uses the numeric value of ServerType as the index, so these three must stay in the
    // order of that enum.
    m_typeIcons = {QIcon(blank), DrawServerTypeIcon(QColor(32, 96, 200), QLatin1Char('P')),
                   DrawServerTypeIcon(QColor(210, 120, 0), QLatin1Char('U'))};

    auto* serversBox = new QGroupBox(tr(" Active Servers "), this);
    serversBox->setObjectName(QStringLiteral("serversBox"));
    m_serverView = new QTreeWidget(serversBox);
    m_serverView->setAccessibleName(tr("Active servers"));
    m_serverView->setObjectName(QStringLiteral("serverView"));
    m_serverView->setColumnCount(2);
    m_serverView->setHeaderLabels({tr("Name"), tr("Players")});
    m_serverView->headerItem()->setTextAlignment(kPlayersColumn, Qt::AlignCenter);
    m_serverView->setColumnWidth(kNameColumn, 148);
    // Wider only where a large font needs it for the caption.
    m_serverView->setColumnWidth(kPlayersColumn,
                                 std::max(73, m_serverView->header()->sectionSizeHint(kPlayersColumn)));
    m_serverView->setRootIsDecorated(false);
    m_serverView->setItemsExpandable(false);
    m_serverView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_serverView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_serverView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_serverView->setIconSize(QSize(kImageSize, kImageSize));
    m_serverView->header()->setSectionsClickable(true);
    m_serverView->header()->setSectionsMovable(false);
    // The chosen server stays marked while the buttons have the focus.
    QPalette colours = m_serverView->palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    m_serverView->setPalette(colours);
    auto* boxLayout = new QVBoxLayout(serversBox);
    boxLayout->setContentsMargins(10, 4, 10, 10);
    boxLayout->addWidget(m_serverView);

    m_connectButton = new QPushButton(tr("&Connect"), this);
    m_connectButton->setObjectName(QStringLiteral("connectButton"));
    m_connectButton->setDefault(true);
    auto* cancelButton = new QPushButton(tr("C&ancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    for (QPushButton* button : {m_connectButton, cancelButton}) {
        button->setMinimumWidth(kButtonWidth);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(serversBox, 1);
    layout->addLayout(buttons);

    m_pollTimer = new QTimer(this);
    m_pollTimer->setObjectName(QStringLiteral("pollTimer"));
    m_pollTimer->setInterval(kPollIntervalMs);

    connect(m_serverView->header(), &QHeaderView::sectionClicked, this, &ServerListWindow::onHeaderClicked);
    connect(m_serverView, &QTreeWidget::itemSelectionChanged, this, &ServerListWindow::onSelectionChanged);
    connect(m_connectButton, &QPushButton::clicked, this, &ServerListWindow::connectSelectedServer);
    // Cancel, Escape and the title bar's button all end in closeEvent, which decides between
    // hiding and leaving the program.
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_pollTimer, &QTimer::timeout, this, &ServerListWindow::onPollTimeout);
    // Key presses go to the focused control first. Watching the controls lets F8 work before any
    // of them can use the key. The casts give the list one common element type.
    for (QWidget* control : {static_cast<QWidget*>(m_serverView), static_cast<QWidget*>(m_connectButton),
                             static_cast<QWidget*>(cancelButton)})
        control->installEventFilter(this);

    // Set once, here, so only the first list to arrive starts the automatic connects.
    m_autoConnectDue = !m_autoConnectServers.isEmpty();
    resize(kClientWidth, kClientHeight);
}

ServerListWindow::~ServerListWindow() = default;

const QIcon& ServerListWindow::typeIcon(ServerType type) const {
    return m_typeIcons[static_cast<std::size_t>(type)];
}

void ServerListWindow::showAndFetchServerList() {
    show();
    raise();
    activateWindow();
    fetchServerList();
}

void ServerListWindow::fetchServerList() {
    // One fetch at a time: a second call during a running one changes nothing.
    if (m_connection)
        return;
    m_connection = std::make_unique<ListServerConnection>(static_cast<ListServerEvents&>(*this));
    emit progressStarted(tr("Quarv Server List"), tr("Connecting to server ..."));
    // A connect can fail at once by throwing or later during the poll; both ways end in
    // onConnectionFailed.
    try {
        m_connection->Connect(m_settings.ListServerHost, m_settings.ListServerPort,
                              m_settings.ConnectTimeoutMs);
    } catch (const std::exception&) {
        onConnectionFailed();
        return;
    }
    // The connect finishes in the background; the poll queues the login once it is up,
    // so a slow or silent host never freezes the window.
    m_connecting = true;
    m_pollTimer->start();
}

void ServerListWindow::onConnectionEstablished() {
    // Later ticks now skip the connect check and go straight to sending and receiving.
    m_connecting = false;
    SendResult result = m_connection->QueueMessage(TO_LIST_SET_CLIENT_KIND, "zc");
    // The login is queued only behind a first message that was accepted; otherwise result keeps
    // the first failure for the check that follows.
    if (result == SendResult::Queued)
        result = m_connection->QueueMessage(TO_LIST_LOGIN, EncodeStr1(m_settings.AccountName) +
                                                               EncodeStr1(m_settings.Password));
    // Without its login the list server would never answer.
    if (!ConfirmSent(m_services, this, result, TargetServer::List, tr("login"))) {
        onConnectionFailed();
        return;
    }
    emit progressChanged(tr("Getting server list ..."));
}

void ServerListWindow::onConnectionFailed() {
    // Everything is taken down before the box opens, because the box runs an event loop in which
    // the timer would otherwise tick on. Callers must not touch m_connection after this returns.
    m_connection.reset();
    m_connecting = false;
    m_pollTimer->stop();
    emit progressEnded();
    // With a game session open the failure passes without a box and without a logout, which would
    // ask for the session to be closed.
    if (m_hasGameSession())
        return;
    // Named, so a wrong address can be told from a server that is down; the login dialog
    // is where the address is put right.
    m_services.ShowMessageBox(this, tr("Error"),
                              tr("The connection to the list server %1 could not be established!")
                                  .arg(TextFromWire(ListServerAddress(m_settings))),
                              BoxIcon::Error);
    logOut();
}

void ServerListWindow::onPollTimeout() {
    // A tick without a connection has nothing to do, so it switches the timer off.
    if (!m_connection) {
        m_pollTimer->stop();
        return;
    }
    if (m_connecting) {
        switch (m_connection->PollConnect()) {
        case FramedConnection::ConnectState::Connecting:
            return;
        case FramedConnection::ConnectState::Failed:
            // The main window's log is not shown yet; the reason goes where a start-up's does.
            if (const QString why = ConnectFailureText(*m_connection); !why.isEmpty())
                qWarning().noquote() << why;
            onConnectionFailed();
            return;
        case FramedConnection::ConnectState::Connected:
            onConnectionEstablished();
            // A login that could not be queued has ended the connection already.
            if (!m_connection)
                return;
            // Goes on to the sending below, so the login just queued leaves in this tick and not
            // 50 ms later.
            break;
        }
    }
    m_connection->SendPending();
    m_connection->ReceivePending();
    // Asked last, after the pending bytes have been read, so that a close does not cut off what
    // came before it.
    if (m_connection->closed())
        onConnectionClosed();
}

void ServerListWindow::onConnectionClosed() {
    emit progressEnded();
    // Stopped before the box opens: a tick in the box's event loop would find the connection
    // closed and run this method again.
    m_pollTimer->stop();
    const std::string errorText = m_connection->errorText();
    // No error text means a plain close: the window stays as it is with the rows it has.
    if (!errorText.empty()) {
        m_services.ShowMessageBox(this, tr("Error"), TextFromWire(errorText), BoxIcon::Error);
        if (m_hasGameSession())
            hide();
        else
            logOut();
    }
    m_connection.reset();
}

void ServerListWindow::SetServerList(std::vector<ServerRecord> records) {
    m_serverRecords = std::move(records);
    fillServerRows();
    // The rows are new, so the earlier choice is looked for by caption. If "Beta" was chosen and
    // the sorted list is now Alpha, Beta, row 1 is selected; if Beta is gone, the first row takes
    // over. An empty list selects nothing.
    int selected = -1;
    for (int i = 0; i < m_serverView->topLevelItemCount() && selected < 0; ++i)
        if (RowAt(m_serverView, i)->caption() == m_selectedServerName)
            selected = i;
    if (selected < 0 && m_serverView->topLevelItemCount() > 0) {
        m_selectedServerName = RowAt(m_serverView, 0)->caption();
        selected = 0;
    }
    if (selected >= 0)
        selectRow(selected);
    emit progressEnded();
    if (m_autoConnectDue) {
        // Cleared before the call is queued, so that a later fetch does not connect to the named
        // servers again.
        m_autoConnectDue = false;
        // Out of the connection's handler: Connect may open boxes of its own.
        QTimer::singleShot(0, this, &ServerListWindow::autoConnect);
    }
}

void ServerListWindow::fillServerRows() {
    // Emptying the rows is no choice of the user's: the selected name must survive it.
    const QSignalBlocker quiet(m_serverView);
    m_serverView->clear();
    for (const ServerRecord& record : m_serverRecords)
        addServerRow(record);
    // Sorts by the column last clicked, so a new list keeps the user's order.
    m_serverView->sortItems(m_serverSortColumn, Qt::AscendingOrder);
}

void ServerListWindow::addServerRow(const ServerRecord& record) {
    // A record with too few fields stays in m_serverRecords but gets no row, so there can be fewer
    // rows than records.
    if (record.size() < kServerFieldsToShow)
        return;
    const std::string& name = record[kServerNameField];
    auto* row = new ServerRow(std::string(ServerCaption(name)), record[kServerPlayersField]);
    row->setIcon(kNameColumn, typeIcon(ServerTypeOf(name)));
    m_serverView->addTopLevelItem(row);
}

void ServerListWindow::AddServer(ServerRecord record) {
    m_serverRecords.push_back(std::move(record));
    // Works on the stored record, since the parameter has been moved from.
    addServerRow(m_serverRecords.back());
    m_serverView->sortItems(m_serverSortColumn, Qt::AscendingOrder);
    // Connect then uses the only server, though its row is not highlighted.
    if (m_serverRecords.size() == 1 && m_serverView->topLevelItemCount() > 0)
        m_selectedServerName = RowAt(m_serverView, 0)->caption();
}

void ServerListWindow::DecompressionError() {
    m_services.ShowMessageBox(this, tr("Error"), tr("Decompression error!"),
                              BoxIcon::Error);
}

// In single selection mode, making an item current also selects it. Unless signals are blocked or
// the row was already selected, this runs onSelectionChanged, which stores the caption.
void ServerListWindow::selectRow(int index) {
    m_serverView->setCurrentItem(m_serverView->topLevelItem(index));
}

void ServerListWindow::onHeaderClicked(int column) {
    // Kept for later fills and additions. The order is ascending on each click; a second click on
    // the same header does not reverse it.
    m_serverSortColumn = column;
    m_serverView->sortItems(m_serverSortColumn, Qt::AscendingOrder);
}

void ServerListWindow::onSelectionChanged() {
    const QList<QTreeWidgetItem*> selected = m_serverView->selectedItems();
    if (!selected.isEmpty()) {
        m_selectedServerName = static_cast<const ServerRow*>(selected.front())->caption();
        return;
    }
    // A list with rows always gets a selection back: choosing row 0 runs this slot again, and that
    // second run stores the name. Only an empty list clears the name.
    if (m_serverView->topLevelItemCount() == 0)
        m_selectedServerName.clear();
    else
        selectRow(0);
}

void ServerListWindow::connectSelectedServer() {
    // Looks the name up among the records, not the rows, so it also works when no row is
    // highlighted. With no match, or a record too short to connect with, the button does nothing.
    const ServerRecord* chosen = FindServerRecord(m_serverRecords, m_selectedServerName);
    if (!chosen || chosen->size() < kServerFieldsToConnect)
        return;
    // Boxes on the way run the poll, which may replace the records; keep a copy.
    const ServerRecord server = *chosen;
    emit serverChosen(m_selectedServerName);
    // The sessions open stay: this one opens beside them, or comes to the front when it is one of them.
    hide();
    // Set before the signal, so that slots reading the settings already find the new session's
    // name.
    m_settings.ServerName = std::string(SessionServerName(server[kServerNameField]));
    emit connectRequested(m_settings.ServerName, server[kServerHostField], server[kServerPortField]);
}

// Each named server in a session of its own, in the order they were named.
void ServerListWindow::autoConnect() {
    for (const QString& name : m_autoConnectServers) {
        // A name that cannot be turned into wire bytes skips the search and ends in the same
        // warning as one that is not listed.
        const WireTextResult wanted = TextToWire(name);
        bool found = false;
        for (int i = 0; wanted.ok() && !found && i < m_serverView->topLevelItemCount(); ++i) {
            // The bytes must match the caption exactly, including upper and lower case.
            if (RowAt(m_serverView, i)->caption() == wanted.bytes) {
                selectRow(i);
                // Takes the same path as a user's click. The first connect hides the window, but
                // its rows stay, so the remaining names can still be found.
                m_connectButton->click();
                found = true;
            }
        }
        if (!found)
            m_services.ShowMessageBox(this, tr("Warning"),
                                      tr("The server \"%1\" is not in the server list.").arg(name),
                                      BoxIcon::Warning);
    }
}

void ServerListWindow::logOut() {
    // The session is asked to close first and loggedOut comes last, when this window is already
    // hidden.
    emit closeSessionRequested();
    hide();
    emit loggedOut();
}

void ServerListWindow::reject() {
    // QDialog's own handling of Escape would hide the window without the exit check in closeEvent.
    // That method does not call the base one, so the two cannot call each other in a circle.
    close();
}

bool ServerListWindow::handleWindowKey(int key) {
    if (key != Qt::Key_F8)
        return false;
    logOut();
    return true;
}

bool ServerListWindow::eventFilter(QObject* watched, QEvent* event) {
    // Returning true stops the key here, so F8 does not also reach the control and log out twice.
    if (event->type() == QEvent::KeyPress && handleWindowKey(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

void ServerListWindow::keyPressEvent(QKeyEvent* event) {
    // Other keys go on to QDialog, which presses the default button for Enter and calls reject for
    // Escape.
    if (!handleWindowKey(event->key()))
        QDialog::keyPressEvent(event);
}

void ServerListWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    // With a game session open, closing only puts the list away; without one there is nothing left
    // to go back to, so the program ends.
    if (!m_hasGameSession())
        m_services.ExitApplication(0);
}
