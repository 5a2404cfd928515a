#include "ui/login/ServerListWindow.h"

#include "core/ClientSettings.h"
#include "protocol/ToListIds.h"
#include "protocol/WireCodec.h"
#include "ui/common/AppContext.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/UiServices.h"
#include "ui/login/LoginDialog.h"
#include "ui/login/ProgressNote.h"
#include "ui/main/MainWindow.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <exception>
#include <utility>

namespace {

// The outer size 298 x 292 less a classic dialog frame and caption.
constexpr int kClientWidth = 290;
constexpr int kClientHeight = 265;
constexpr int kPollIntervalMs = 50;
constexpr int kNotePaintTimeoutMs = 1000;
constexpr int kNameColumn = 0;
constexpr int kPlayersColumn = 1;
constexpr int kImageSize = 16;

// A row keeps its texts as the server's bytes so the compare rule sees what the server sent.
class ServerRow final : public QTreeWidgetItem {
public:
    ServerRow(std::string caption, std::string players)
        : m_caption(std::move(caption)), m_players(std::move(players)) {
        setText(kNameColumn, TextFromWire(m_caption));
        setText(kPlayersColumn, TextFromWire(m_players));
        setTextAlignment(kPlayersColumn, Qt::AlignCenter);
    }

    const std::string& caption() const { return m_caption; }

    bool operator<(const QTreeWidgetItem& other) const override {
        const auto& row = static_cast<const ServerRow&>(other);
        const int column = treeWidget() ? treeWidget()->sortColumn() : kNameColumn;
        return CompareServerRows({m_caption, m_players}, {row.m_caption, row.m_players}, column) < 0;
    }

private:
    std::string m_caption;
    std::string m_players;
};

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

ServerListWindow::ServerListWindow(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
    setWindowTitle(QStringLiteral("Server List"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    ImageList1 = {DrawServerTypeIcon(QColor(32, 96, 200), QLatin1Char('P')),
                  DrawServerTypeIcon(QColor(210, 120, 0), QLatin1Char('U'))};
    QPixmap blank(kImageSize, kImageSize);
    blank.fill(Qt::transparent);
    m_noImage = QIcon(blank);

    GroupBox1 = new QGroupBox(QStringLiteral(" Active Servers "), this);
    GroupBox1->setGeometry(8, 4, 274, 218);
    ListView1 = new QTreeWidget(GroupBox1);
    ListView1->setGeometry(10, 20, 254, 188);
    ListView1->setColumnCount(2);
    ListView1->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Players")});
    ListView1->headerItem()->setTextAlignment(kPlayersColumn, Qt::AlignCenter);
    ListView1->setColumnWidth(kNameColumn, 148);
    ListView1->setColumnWidth(kPlayersColumn, 73);
    ListView1->setRootIsDecorated(false);
    ListView1->setItemsExpandable(false);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setIconSize(QSize(kImageSize, kImageSize));
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setSectionsMovable(false);
    // The chosen server stays marked while the buttons have the focus.
    QPalette colours = ListView1->palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    ListView1->setPalette(colours);

    Button1 = new QPushButton(QStringLiteral("&Connect"), this);
    Button1->setGeometry(56, 230, 85, 27);
    Button2 = new QPushButton(QStringLiteral("C&ancel"), this);
    Button2->setGeometry(149, 230, 85, 27);

    Timer1 = new QTimer(this);
    Timer1->setInterval(kPollIntervalMs);

    connect(ListView1->header(), &QHeaderView::sectionClicked, this, &ServerListWindow::ListView1ColumnClick);
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, &ServerListWindow::ListView1SelectItem);
    connect(Button1, &QPushButton::clicked, this, &ServerListWindow::ConnectSelectedServer);
    connect(Button2, &QPushButton::clicked, this, &QWidget::close);
    connect(Timer1, &QTimer::timeout, this, &ServerListWindow::Timer1Timer);
    for (QWidget* control : {static_cast<QWidget*>(ListView1), static_cast<QWidget*>(Button1),
                             static_cast<QWidget*>(Button2)})
        control->installEventFilter(this);

    m_autoConnectDue = !m_context.autoConnectServer.isEmpty();
    setFixedSize(kClientWidth, kClientHeight);
}

ServerListWindow::~ServerListWindow() = default;

void ServerListWindow::showAndFetchServerList() {
    show();
    raise();
    activateWindow();
    FetchServerList();
}

void ServerListWindow::FetchServerList() {
    if (ListConnection)
        return;
    ListConnection = std::make_unique<ListServerConnection>(static_cast<ListServerEvents&>(*this));
    if (ProgressNote* note = m_context.shortMessage) {
        note->setWindowTitle(QStringLiteral("Quarv Server List"));
        note->Label1->setText(QStringLiteral("Connecting to server ..."));
        note->ShowUntilPainted(kNotePaintTimeoutMs);
    }
    const ClientSettings& settings = m_context.settings;
    try {
        ListConnection->Connect(settings.ListServerHost, settings.ListServerPort, settings.ConnectTimeoutMs);
    } catch (const std::exception&) {
        ListConnectionFailed();
        return;
    }
    // The connect finishes in the background; the poll queues the login once it is up,
    // so a slow or silent host never freezes the window.
    m_connecting = true;
    Timer1->start();
}

void ServerListWindow::ConnectionEstablished() {
    m_connecting = false;
    const ClientSettings& settings = m_context.settings;
    SendResult result = ListConnection->QueueMessage(TO_LIST_SET_CLIENT_KIND, "zc");
    if (result == SendResult::Queued)
        result = ListConnection->QueueMessage(TO_LIST_LOGIN,
                                              EncodeStr1(settings.AccountName) + EncodeStr1(settings.Password));
    // Without its login the list server would never answer.
    if (!ConfirmSent(m_context.services, this, result, TargetServer::Game, QStringLiteral("login"))) {
        ListConnectionFailed();
        return;
    }
    if (ProgressNote* note = m_context.shortMessage)
        note->Label1->setText(QStringLiteral("Getting server list ..."));
}

void ServerListWindow::ListConnectionFailed() {
    ListConnection.reset();
    m_connecting = false;
    Timer1->stop();
    if (ProgressNote* note = m_context.shortMessage)
        note->hide();
    if (HasGameSession())
        return;
    m_context.services.ShowMessageBox(this, QStringLiteral("Error"),
                                      QStringLiteral("The connection could not be established!"), BoxIcon::Error);
    m_context.services.ExitApplication(1);
}

void ServerListWindow::Timer1Timer() {
    if (!ListConnection) {
        Timer1->stop();
        return;
    }
    if (m_connecting) {
        switch (ListConnection->PollConnect()) {
        case FramedConnection::ConnectState::Connecting:
            return;
        case FramedConnection::ConnectState::Failed:
            ListConnectionFailed();
            return;
        case FramedConnection::ConnectState::Connected:
            ConnectionEstablished();
            break;
        }
    }
    ListConnection->SendPending();
    ListConnection->ReceivePending();
    if (ListConnection->closed())
        ListConnectionClosed();
}

void ServerListWindow::ListConnectionClosed() {
    if (ProgressNote* note = m_context.shortMessage)
        note->hide();
    Timer1->stop();
    const std::string errorText = ListConnection->errorText();
    if (!errorText.empty()) {
        m_context.services.ShowMessageBox(this, QStringLiteral("Error"), TextFromWire(errorText), BoxIcon::Error);
        if (HasGameSession())
            hide();
        else
            LogOut();
    }
    ListConnection.reset();
}

void ServerListWindow::SetServerList(std::vector<ServerRecord> records) {
    ServerRecords = std::move(records);
    FillServerRows();
    int selected = -1;
    for (int i = 0; i < ListView1->topLevelItemCount() && selected < 0; ++i)
        if (RowAt(ListView1, i)->caption() == SelectedServerName)
            selected = i;
    if (selected < 0 && ListView1->topLevelItemCount() > 0) {
        SelectedServerName = RowAt(ListView1, 0)->caption();
        selected = 0;
    }
    if (selected >= 0)
        SelectRow(selected);
    if (ProgressNote* note = m_context.shortMessage)
        note->hide();
    if (m_autoConnectDue) {
        m_autoConnectDue = false;
        // Out of the connection's handler: Connect may open boxes of its own.
        QTimer::singleShot(0, this, &ServerListWindow::AutoConnect);
    }
}

void ServerListWindow::FillServerRows() {
    // Emptying the rows is no choice of the user's: the selected name must survive it.
    const QSignalBlocker quiet(ListView1);
    ListView1->clear();
    for (const ServerRecord& record : ServerRecords)
        AddServerRow(record);
    ListView1->sortItems(ServerSortColumn, Qt::AscendingOrder);
}

void ServerListWindow::AddServerRow(const ServerRecord& record) {
    if (record.size() < kServerFieldsToShow)
        return;
    const std::string& name = record[kServerNameField];
    auto* row = new ServerRow(std::string(ServerCaption(name)), record[kServerPlayersField]);
    switch (ServerTypeOf(name)) {
    case ServerType::P:
        row->setIcon(kNameColumn, ImageList1[0]);
        break;
    case ServerType::U:
        row->setIcon(kNameColumn, ImageList1[1]);
        break;
    case ServerType::None:
        row->setIcon(kNameColumn, m_noImage);
        break;
    }
    ListView1->addTopLevelItem(row);
}

void ServerListWindow::AddServer(ServerRecord record) {
    ServerRecords.push_back(std::move(record));
    AddServerRow(ServerRecords.back());
    ListView1->sortItems(ServerSortColumn, Qt::AscendingOrder);
    // Connect then uses the only server, though its row is not highlighted.
    if (ServerRecords.size() == 1 && ListView1->topLevelItemCount() > 0)
        SelectedServerName = RowAt(ListView1, 0)->caption();
}

void ServerListWindow::DecompressionError() {
    m_context.services.ShowMessageBox(this, QStringLiteral("Error"), QStringLiteral("Decompression error!"),
                                      BoxIcon::Error);
}

void ServerListWindow::SelectRow(int index) { ListView1->setCurrentItem(ListView1->topLevelItem(index)); }

void ServerListWindow::ListView1ColumnClick(int column) {
    ServerSortColumn = column;
    ListView1->sortItems(ServerSortColumn, Qt::AscendingOrder);
}

void ServerListWindow::ListView1SelectItem() {
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    if (!selected.isEmpty()) {
        SelectedServerName = static_cast<const ServerRow*>(selected.front())->caption();
        return;
    }
    if (ListView1->topLevelItemCount() == 0)
        SelectedServerName.clear();
    else
        SelectRow(0);
}

void ServerListWindow::ConnectSelectedServer() {
    const ServerRecord* chosen = nullptr;
    for (const ServerRecord& record : ServerRecords) {
        if (!record.empty() && ServerCaption(record[kServerNameField]) == SelectedServerName) {
            chosen = &record;
            break;
        }
    }
    if (!chosen || chosen->size() < kServerFieldsToConnect)
        return;
    // Boxes on the way run the poll, which may replace the records; keep a copy.
    const ServerRecord server = *chosen;
    MainWindow* mainWindow = m_context.remoteFrame;
    if (mainWindow)
        mainWindow->closeSession();
    ClientSettings& settings = m_context.settings;
    settings.ServerName = std::string(SessionServerName(server[kServerNameField]));
    settings.ServerHost = server[kServerHostField];
    settings.ServerPort = server[kServerPortField];
    if (mainWindow)
        mainWindow->connectGameServer(settings.ServerHost, settings.ServerPort);
}

void ServerListWindow::AutoConnect() {
    const WireTextResult wanted = TextToWire(m_context.autoConnectServer);
    for (int i = 0; wanted.ok() && i < ListView1->topLevelItemCount(); ++i) {
        if (RowAt(ListView1, i)->caption() == wanted.bytes) {
            SelectRow(i);
            Button1->click();
            return;
        }
    }
    m_context.services.ShowMessageBox(
        this, QStringLiteral("Warning"),
        QStringLiteral("The server \"%1\" is not in the server list.").arg(m_context.autoConnectServer),
        BoxIcon::Warning);
}

void ServerListWindow::LogOut() {
    if (MainWindow* mainWindow = m_context.remoteFrame) {
        mainWindow->closeSession();
        mainWindow->hide();
    }
    hide();
    if (m_context.startFrame)
        m_context.startFrame->show();
}

bool ServerListWindow::HasGameSession() const { return m_context.remoteFrame && m_context.remoteFrame->hasGameConnection(); }

bool ServerListWindow::FormKeyDown(int key) {
    if (key != Qt::Key_F8)
        return false;
    LogOut();
    return true;
}

bool ServerListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QWidget::eventFilter(watched, event);
}

void ServerListWindow::keyPressEvent(QKeyEvent* event) {
    if (!FormKeyDown(event->key()))
        QWidget::keyPressEvent(event);
}

void ServerListWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (!HasGameSession())
        m_context.services.ExitApplication(0);
}
