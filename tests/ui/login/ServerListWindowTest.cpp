/*
 * Tests the server list window against a scripted list server in the same process, and feeds it
 * lists directly where the network does not matter. A test queues its replies first and then calls
 * Fetch; the server answers as soon as it has read the login. The fixture stands in for the rest
 * of the program: Watch notes the window's requests in order and remembers the last server chosen,
 * and a plain widget plays the login dialog. Client and server share one thread, so anything
 * between them moves only while a test waits in the event loop.
 */
#include "ui/login/ServerListWindow.h"

#include "LoginTestSupport.h"
#include "core/ClientSettings.h"
#include "protocol/BlockReader.h"
#include "protocol/BlockWriter.h"
#include "protocol/FromListIds.h"
#include "protocol/LoopbackPeer.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToListIds.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "support/FakeUiServices.h"
#include "support/SessionOpening.h"
#include "ui/login/ProgressNote.h"
#include "support/RowPrinting.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using RowPrinting::PrintTo;

// The longest a wait may take; a condition that comes true earlier ends it.
constexpr int kWaitMs = 5000;

// Builds one server record as the list server sends it: the number of fields, then each field as
// an encoded string. The count goes along because records differ in length; kFive is sent with a
// count of 5.
std::string Record(const ServerRecord& fields) {
    std::string bytes = EncodeNum1(static_cast<int>(fields.size()));
    for (const std::string& field : fields)
        bytes += EncodeStr1(field);
    return bytes;
}

// A whole list is the number of records followed by the records, with nothing between them.
std::string List(const std::vector<ServerRecord>& records) {
    std::string bytes = EncodeNum1(static_cast<int>(records.size()));
    for (const ServerRecord& record : records)
        bytes += Record(record);
    return bytes;
}

// Counted from zero, field 0 is the name with an optional mark, 5 the players, 6 the host and 7
// the port. The marks "P " and "U " turn into icons; "X " is not one of these and stays in the
// caption.
const ServerRecord kAlpha{"P Alpha", "", "", "", "", "5", "10.0.0.1", "14801"};
const ServerRecord kBeta{"Beta", "", "", "", "", "12", "10.0.0.2", "14802"};
const ServerRecord kGamma{"X Gamma", "", "", "", "", "3", "10.0.0.3", "14803"};
// Seven fields: it has a player count and so gets a row, but without a port it cannot be connected
// to.
const ServerRecord kSeven{"U Seven", "", "", "", "", "1", "10.0.0.7"};
// Five fields: there is not even a player count, so this record is kept without a row.
const ServerRecord kFive{"Five", "", "", "", ""};

// One line as received, split into its id and the rest. The defaulted comparison lets a test
// compare whole vectors of messages.
struct Message {
    int id;
    std::string payload;
    bool operator==(const Message&) const = default;
};

// GoogleTest finds this by the argument's type and uses it in failure texts. Payloads can hold
// unprintable bytes, hence the escaping.
void PrintTo(const Message& message, std::ostream* out) {
    *out << message.id << ":" << EscapeBytes(message.payload);
}

// A list server of our own: reads the client's lines, and once the login is in answers
// with the scripted bytes, then maybe hangs up.
class FakeListServer final : public QObject, private BlockReaderSink {
public:
    // Port 0 lets the system pick a free one, so tests can run side by side. The reader stays
    // alive between reads because a line may arrive in several pieces.
    FakeListServer() : m_reader(*this) {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            m_peer = m_server.nextPendingConnection();
            connect(m_peer, &QTcpSocket::readyRead, this, [this] {
                const QByteArray bytes = m_peer->readAll();
                m_reader.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
            });
        });
    }

    std::string port() const { return std::to_string(m_server.serverPort()); }

    // Only queues the message; it goes out once the login has been read. A test therefore has to
    // call this before its fetch gets that far.
    void Reply(int id, const std::string& payload) { EXPECT_EQ(m_writer.QueueMessage(id, payload), SendResult::Queued); }
    // Sent after the framed replies, unframed.
    std::string rawReply;
    bool hangUpAfterReplies = false;
    std::vector<Message> received;

private:
    void HandleLine(std::string_view line) override {
        // The first byte of a line is the id plus 32, so a space means id 0. The cast matters for
        // high ids: byte 200 gives 168, while as a signed char it would be -56 and give -88.
        const int id = static_cast<unsigned char>(line[0]) - 32;
        received.push_back({id, std::string(line.substr(1))});
        if (id == TO_LIST_LOGIN)
            Answer();
    }
    void HandleRawBlock(std::string_view) override {}
    void BlockHandled() override {}
    void DecompressionError() override {}

    void Answer() {
        // Queued messages become bytes ready to send only after the flush.
        m_writer.FlushLines();
        const std::string_view framed = m_writer.pendingBytes();
        m_peer->write(framed.data(), static_cast<qint64>(framed.size()));
        // The view points into the writer's buffer, so the bytes are written before they are
        // dropped here.
        m_writer.Consume(framed.size());
        m_peer->write(rawReply.data(), static_cast<qint64>(rawReply.size()));
        if (hangUpAfterReplies)
            m_peer->disconnectFromHost();
    }

    QTcpServer m_server;
    // Belongs to m_server, as sockets from nextPendingConnection do, and so needs no delete.
    QTcpSocket* m_peer = nullptr;
    BlockWriter m_writer;
    BlockReader m_reader;
};

// Returns the first match from the top, or null if no row has the caption.
QTreeWidgetItem* RowWithCaption(const QTreeWidget* list, const QString& caption) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == caption)
            return list->topLevelItem(i);
    return nullptr;
}

// The highlighted row, which is not the same as selectedServerName: a server can be chosen without
// a highlight.
QString SelectedCaption(const QTreeWidget* list) {
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? QString() : selected.front()->text(0);
}

void ClickHeader(QTreeWidget* list, int column) {
    QHeaderView* header = list->header();
    // Aims at the middle of the section, because a press near its edge would take hold of the
    // resize handle instead of sorting.
    const QPoint point(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                       header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, point);
}

template <typename Control> Control* Find(const QWidget& window, const char* name) {
    auto* control = window.findChild<Control*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

QPushButton* ConnectButton(const QWidget& window) {
    return Find<QPushButton>(window, "connectButton");
}
QPushButton* CancelButton(const QWidget& window) {
    return Find<QPushButton>(window, "cancelButton");
}
// Found by name like the widgets, so a test can see whether the window is still polling.
QTimer* PollTimer(const QWidget& window) {
    return Find<QTimer>(window, "pollTimer");
}

// The server of the list's last Connect; "unchanged" until there is one.
struct ChosenServer {
    // A value no server here uses, so a test can tell that Connect did nothing.
    std::string name = "unchanged";
    std::string host = "unchanged";
    std::string port = "unchanged";
};

// What the list asked of the windows around it, in order.
struct Requests {
    // Both the session's closing and the log-out go in here, so their order can be checked as well
    // as their number.
    std::vector<std::string> log;
    // The login dialog, shown after a log-out.
    QWidget loginDialog;
};

class ServerListWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // The host keeps its default, the loopback address the fake server listens on.
        settings.ListServerPort = server.port();
        settings.AccountName = "staff";
        settings.Password = "secret";
    }

    ServerListWindow& MakeList(const QStringList& autoConnect = {}) {
        list = std::make_unique<ServerListWindow>(
            settings, services, [this] { return gameSession; },
            autoConnect);
        Watch(*list);
        return *list;
    }

    // Kept apart from MakeList because a test may build its window itself, with other services.
    // The handlers write into the fixture, so the window must not outlive it.
    void Watch(ServerListWindow& window) {
        ShowProgressIn(window, note);
        QObject::connect(&window, &ServerListWindow::closeSessionRequested,
                         [this] { requests.log.push_back("close session"); });
        QObject::connect(&window, &ServerListWindow::connectRequested,
                         [this](const std::string& name, const std::string& host, const std::string& port) {
                             requests.log.push_back("connect " + host + ":" + port);
                             chosen = {name, host, port};
                         });
        QObject::connect(&window, &ServerListWindow::loggedOut, [this] {
            requests.log.push_back("logged out");
            requests.loginDialog.show();
        });
    }

    // As after the login dialog's OK: the window shown, then the fetch.
    ServerListWindow& Fetch(const QStringList& autoConnect = {}) {
        ServerListWindow& window = MakeList(autoConnect);
        // Hidden before the fetch, so that a visible login dialog later proves that the window
        // logged out.
        requests.loginDialog.hide();
        window.showAndFetchServerList();
        return window;
    }

    bool WaitForFetchToEnd() {
        // Looks at the window MakeList made; a test with a window of its own has to wait on that
        // one.
        return QTest::qWaitFor([&] { return !list->fetching(); }, kWaitMs);
    }

    ClientSettings settings;
    FakeUiServices services;
    bool gameSession = false;
    Requests requests;
    ChosenServer chosen;
    ProgressNote note;
    FakeListServer server;
    // Declared last and so destroyed first, while the note, the requests and the chosen server its
    // handlers use still exist.
    std::unique_ptr<ServerListWindow> list;
};

TEST_F(ServerListWindowTest, IsLaidOutAsTheServerList) {
    ServerListWindow& window = MakeList();
    EXPECT_EQ(window.windowTitle(), "Server List");
    EXPECT_EQ(Find<QGroupBox>(window, "serversBox")->title(), " Active Servers ");
    EXPECT_EQ(window.serverView()->headerItem()->text(0), "Name");
    EXPECT_EQ(window.serverView()->headerItem()->text(1), "Players");
    EXPECT_EQ(window.serverView()->columnWidth(0), 148);
    EXPECT_EQ(window.serverView()->columnWidth(1), 73);
    EXPECT_EQ(window.serverView()->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(window.serverView()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(ConnectButton(window)->text(), "&Connect");
    EXPECT_EQ(CancelButton(window)->text(), "C&ancel");
    EXPECT_EQ(PollTimer(window)->interval(), 50);
    // The timer runs during a fetch; a window that was only built does not poll.
    EXPECT_FALSE(PollTimer(window)->isActive());
    EXPECT_EQ(window.serverSortColumn(), 1);
    EXPECT_TRUE(window.selectedServerName().empty());
    // The two type marks are told apart.
    EXPECT_NE(window.typeIcon(ServerType::P).pixmap(16).toImage(),
              window.typeIcon(ServerType::U).pixmap(16).toImage());
}

TEST_F(ServerListWindowTest, FetchLogsInAndShowsTheServersByPlayersThenByName) {
    // Sent in an order other than the one expected on screen, so the sorting has to do the work.
    server.Reply(FROM_LIST_SERVER_LIST, List({kAlpha, kBeta, kSeven}));
    ServerListWindow& window = Fetch();
    // The connect runs in the background: the window is back at once, with the note up.
    EXPECT_TRUE(note.isVisible());
    EXPECT_EQ(note.windowTitle(), "Quarv Server List");
    EXPECT_EQ(note.text(), "Connecting to server ...");
    EXPECT_TRUE(note.painted());

    ASSERT_TRUE(QTest::qWaitFor([&] { return window.serverView()->topLevelItemCount() == 3; }, kWaitMs));
    // Exactly two lines in this order: the kind of client, then the account and the password. A
    // repeated or additional message would fail the comparison.
    EXPECT_EQ(server.received,
              (std::vector<Message>{{TO_LIST_SET_CLIENT_KIND, "zc"},
                                    {TO_LIST_LOGIN, EncodeStr1("staff") + EncodeStr1("secret")}}));
    EXPECT_FALSE(note.isVisible());
    // Players 12, 5 and 1 from the top, with the marks "P " and "U " taken off the captions.
    EXPECT_EQ(Captions(window.serverView()), (std::vector<std::string>{"Beta", "Alpha", "Seven"}));
    QTreeWidgetItem* alpha = RowWithCaption(window.serverView(), "Alpha");
    QTreeWidgetItem* beta = RowWithCaption(window.serverView(), "Beta");
    // Copies of one icon share a cache key, so this shows that the row uses the window's own icon
    // for its type without comparing pixels.
    EXPECT_EQ(alpha->icon(0).cacheKey(), window.typeIcon(ServerType::P).cacheKey());
    EXPECT_EQ(RowWithCaption(window.serverView(), "Seven")->icon(0).cacheKey(),
              window.typeIcon(ServerType::U).cacheKey());
    EXPECT_NE(beta->icon(0).cacheKey(), window.typeIcon(ServerType::P).cacheKey());
    EXPECT_NE(beta->icon(0).cacheKey(), window.typeIcon(ServerType::U).cacheKey());
    // A server without a mark also gets an icon, one that differs from both marks.
    EXPECT_EQ(beta->icon(0).cacheKey(), window.typeIcon(ServerType::None).cacheKey());
    EXPECT_EQ(alpha->text(1), "5");
    EXPECT_EQ(alpha->textAlignment(1), Qt::AlignCenter);
    EXPECT_EQ(SelectedCaption(window.serverView()), "Beta");
    EXPECT_EQ(window.selectedServerName(), "Beta");
    EXPECT_TRUE(services.boxes.empty());

    ClickHeader(window.serverView(), 0);
    EXPECT_EQ(window.serverSortColumn(), 0);
    EXPECT_EQ(Captions(window.serverView()), (std::vector<std::string>{"Alpha", "Beta", "Seven"}));
    // Back on the Players column the order is again from many to few.
    ClickHeader(window.serverView(), 1);
    EXPECT_EQ(Captions(window.serverView()), (std::vector<std::string>{"Beta", "Alpha", "Seven"}));
    // Sorting keeps the user's choice.
    EXPECT_EQ(window.selectedServerName(), "Beta");
}

TEST_F(ServerListWindowTest, PlayersSortAsZeroPaddedCounts) {
    ServerListWindow& window = MakeList();
    // As plain text "9" would come before "100". Padded to the same width, 009, 010 and 100
    // compare like numbers, so from the top the order is Many, Ten, Nine.
    window.SetServerList(
        {{"Nine", "", "", "", "", "9"}, {"Ten", "", "", "", "", "10"}, {"Many", "", "", "", "", "100"}});
    EXPECT_EQ(Captions(window.serverView()), (std::vector<std::string>{"Many", "Ten", "Nine"}));
}

// The server chosen in the first list, the list that replaces it, and the caption that must be
// selected then.
struct SelectionCase {
    const char* label;
    QString chosenBefore;
    std::vector<ServerRecord> newList;
    QString expectedSelected;
};

class ServerListSelection : public ServerListWindowTest, public testing::WithParamInterface<SelectionCase> {};

TEST_P(ServerListSelection, ANewListKeepsTheChosenServerWhenItIsStillThere) {
    const SelectionCase& c = GetParam();
    ServerListWindow& window = MakeList();
    window.SetServerList({kAlpha, kBeta, kGamma});
    // Stands for the user's click on a row; the check below makes sure that the choice was taken
    // before the list is replaced.
    window.serverView()->setCurrentItem(RowWithCaption(window.serverView(), c.chosenBefore));
    ASSERT_EQ(window.selectedServerName(), c.chosenBefore.toStdString());

    window.SetServerList(c.newList);
    EXPECT_EQ(SelectedCaption(window.serverView()), c.expectedSelected);
    EXPECT_EQ(window.selectedServerName(), c.expectedSelected.toStdString());
}

// In the second row Gamma is sent first, but Beta with 12 players is on top and is taken. In the
// third the mark changes from P to U and the caption stays "Alpha", so it is still the same choice
// although Beta is above it. In the last, kFive has no row, which leaves Alpha as the first one.
INSTANTIATE_TEST_SUITE_P(
    Lists, ServerListSelection,
    testing::Values(SelectionCase{"StillThere", "Alpha", {kBeta, kGamma, kAlpha}, "Alpha"},
                    SelectionCase{"GoneFirstRowTaken", "Alpha", {kGamma, kBeta}, "Beta"},
                    SelectionCase{"MarkDroppedStillSameCaption",
                                  "Alpha",
                                  {{"U Alpha", "", "", "", "", "2"}, kBeta},
                                  "Alpha"},
                    SelectionCase{"ShortRecordsAreNotRows", "X Gamma", {kFive, kAlpha}, "Alpha"}),
    [](const testing::TestParamInfo<SelectionCase>& info) { return std::string(info.param.label); });

// The stored server name as the last run left it, and the row that must be selected when the list
// comes.
struct LastServerCase {
    const char* label;
    std::string lastServer;
    QString expectedSelected;
};

class ServerListLastServer : public ServerListWindowTest, public testing::WithParamInterface<LastServerCase> {};

TEST_P(ServerListLastServer, TheLastUsedServerIsSelectedWhenTheFirstListArrives) {
    ServerListWindow& window = MakeList();
    // Given before there are rows, so the window has to remember the name until the list arrives.
    window.selectOnArrival(GetParam().lastServer);
    window.SetServerList({kAlpha, kBeta, kGamma});
    EXPECT_EQ(Captions(window.serverView()), (std::vector<std::string>{"Beta", "Alpha", "X Gamma"}));
    EXPECT_EQ(SelectedCaption(window.serverView()), GetParam().expectedSelected);
    EXPECT_EQ(window.selectedServerName(), GetParam().expectedSelected.toStdString());
}

// "X Gamma" matches with its X, since captions are compared and not session names. An unlisted
// "Delta" and an empty name both end at Beta, the first row with its 12 players.
INSTANTIATE_TEST_SUITE_P(
    Starts, ServerListLastServer,
    testing::Values(LastServerCase{"StillListed", "Alpha", "Alpha"},
                    LastServerCase{"ByItsRowCaption", "X Gamma", "X Gamma"},
                    LastServerCase{"GoneFirstRowTaken", "Delta", "Beta"},
                    LastServerCase{"NoneStored", "", "Beta"}),
    [](const testing::TestParamInfo<LastServerCase>& info) { return std::string(info.param.label); });

TEST_F(ServerListWindowTest, ClearingTheSelectionSelectsTheFirstRow) {
    ServerListWindow& window = MakeList();
    window.SetServerList({kAlpha, kBeta});
    // The window answers an emptied selection by taking the first row again, so Connect still has
    // a server to use.
    window.serverView()->clearSelection();
    EXPECT_EQ(SelectedCaption(window.serverView()), "Beta");
    EXPECT_EQ(window.selectedServerName(), "Beta");
}

// The expected name, host and port are "unchanged" where Connect must not ask for a connection.
struct ConnectCase {
    const char* label;
    QString row;
    std::string serverName;
    std::string host;
    std::string port;
    // What the next start is to select; nothing when Connect does nothing.
    std::vector<std::string> chosen;
};

class ServerListConnect : public ServerListWindowTest, public testing::WithParamInterface<ConnectCase> {};

TEST_P(ServerListConnect, ConnectTakesTheChosenRecordWhenItHasHostAndPort) {
    const ConnectCase& c = GetParam();
    ServerListWindow& window = MakeList();
    window.SetServerList({kAlpha, kBeta, kGamma, kSeven, kFive});
    window.serverView()->setCurrentItem(RowWithCaption(window.serverView(), c.row));
    std::vector<std::string> captions;
    // This signal carries the row's caption and connectRequested the session's name, so the two
    // can differ for one click.
    QObject::connect(&window, &ServerListWindow::serverChosen,
                     [&captions](const std::string& caption) { captions.push_back(caption); });
    QTest::mouseClick(ConnectButton(window), Qt::LeftButton);
    EXPECT_EQ(captions, c.chosen);
    EXPECT_EQ(chosen.name, c.serverName);
    EXPECT_EQ(chosen.host, c.host);
    EXPECT_EQ(chosen.port, c.port);
}

// Alpha shows its mark stripped in the caption and in the session name. Seven has a host but no
// port: the click gives neither a chosen caption nor a connect request.
INSTANTIATE_TEST_SUITE_P(
    Rows, ServerListConnect,
    testing::Values(ConnectCase{"MarkedServer", "Alpha", "Alpha", "10.0.0.1", "14801", {"Alpha"}},
                    ConnectCase{"PlainServer", "Beta", "Beta", "10.0.0.2", "14802", {"Beta"}},
                    // The row keeps "X Gamma"; the session shows "Gamma".
                    ConnectCase{"AnyMarkLeavesTheSessionName", "X Gamma", "Gamma", "10.0.0.3", "14803", {"X Gamma"}},
                    ConnectCase{"SevenFieldsDoNothing", "Seven", "unchanged", "unchanged", "unchanged", {}}),
    [](const testing::TestParamInfo<ConnectCase>& info) { return std::string(info.param.label); });

// The lines of a client's blocks, as a game server reads them.
class LineCollector final : public BlockReaderSink {
public:
    void HandleLine(std::string_view line) override {
        // The same reading of the id as in FakeListServer: first byte minus 32, taken as unsigned.
        received.push_back({static_cast<unsigned char>(line[0]) - 32, std::string(line.substr(1))});
    }
    void HandleRawBlock(std::string_view) override {}
    void BlockHandled() override {}
    void DecompressionError() override {}
    std::vector<Message> received;
};

TEST_F(ServerListWindowTest, ARecordWithAnIPv6HostLogsInOverTheIPv6Loopback) {
    // Listens on the IPv6 loopback alone, so a connection shows that the host "::1" was used as an
    // IPv6 address.
    LoopbackListener listener(LoopbackListener::Family::IPv6);
    QTemporaryDir home;
    GameSession session(1, settings, services.clock(), home.path() + '/');
    ServerListWindow& window = MakeList();
    QObject::connect(&window, &ServerListWindow::connectRequested, &session,
                     [&](const std::string& name, const std::string& host, const std::string& port) {
                         // Opens a real session from the request, name last; Watch has connected
                         // its own handler too, which is why chosen is filled as well.
                         OpenSession(session, settings, host, port, name);
                     });
    window.SetServerList({{"Six", "", "", "", "", "1", "::1", listener.port()}});
    QTest::mouseClick(ConnectButton(window), Qt::LeftButton);
    EXPECT_EQ(chosen.host, "::1");
    // The click has already connected; the connection waits in the listener's queue until it is
    // accepted here.
    LoopbackPeer peer(listener.Accept());
    ASSERT_TRUE(peer.valid());
    // The first poll sends the login.
    LineCollector lines;
    BlockReader reader(lines);
    // Each pass both reads from the peer and, between the checks, lets the event loop run the
    // session's poll. Reading alone would wait for a login that is never sent.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            reader.Feed(peer.Receive(1, 10));
            return !lines.received.empty();
        },
        kWaitMs));
    // The login to a game server is the fixed text, then the account and the password from the
    // settings.
    EXPECT_EQ(lines.received.front(),
              (Message{TO_GAME_LOGIN, "QSERV023" + EncodeStr1("staff") + EncodeStr1("secret")}));
    EXPECT_TRUE(session.hasGameConnection());
    EXPECT_TRUE(services.boxes.empty());
}

TEST_F(ServerListWindowTest, AnAddedServerInAnEmptyListIsTheOneConnectUsesWithoutHighlight) {
    // A single added server with no list before it.
    server.Reply(FROM_LIST_ADD_SERVER, Record(kGamma));
    ServerListWindow& window = Fetch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.serverView()->topLevelItemCount() == 1; }, kWaitMs));
    // The row is not highlighted, yet its server is the chosen one, and Connect uses that choice
    // rather than the highlight.
    EXPECT_TRUE(window.serverView()->selectedItems().isEmpty());
    EXPECT_EQ(window.selectedServerName(), "X Gamma");
    QTest::mouseClick(ConnectButton(window), Qt::LeftButton);
    EXPECT_EQ(chosen.host, "10.0.0.3");
}

TEST_F(ServerListWindowTest, AddedServersJoinTheListInOrderAndShortOnesStayHidden) {
    server.Reply(FROM_LIST_SERVER_LIST, List({kAlpha}));
    server.Reply(FROM_LIST_ADD_SERVER, Record(kFive));
    server.Reply(FROM_LIST_ADD_SERVER, Record(kBeta));
    ServerListWindow& window = Fetch();
    // Waits for the records and not the rows: three records arrive, but the short one has no row,
    // so the view stays at two.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.serverRecords().size() == 3; }, kWaitMs));
    EXPECT_EQ(Captions(window.serverView()), (std::vector<std::string>{"Beta", "Alpha"}));
    // Beta joins above Alpha with its 12 players, but the choice made when the list came is kept.
    EXPECT_EQ(window.selectedServerName(), "Alpha");
}

TEST_F(ServerListWindowTest, AListServerThatHangsUpLeavesTheListForTheUser) {
    server.Reply(FROM_LIST_SERVER_LIST, List({kAlpha, kBeta}));
    // Sent along with the list, so the end of the connection arrives while the rows are new; they
    // must stay and no box may appear.
    server.Reply(FROM_LIST_CLOSE, "");
    ServerListWindow& window = Fetch();
    ASSERT_TRUE(WaitForFetchToEnd());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.serverView()->topLevelItemCount(), 2);
    EXPECT_FALSE(PollTimer(window)->isActive());
    EXPECT_FALSE(note.isVisible());
    EXPECT_TRUE(services.boxes.empty());
    EXPECT_TRUE(services.exitCodes.empty());
}

TEST_F(ServerListWindowTest, AnErrorFromTheListServerIsShownAndLeadsBackToTheLogin) {
    // The byte C4 has to arrive in the box as the one Latin-1 character it stands for.
    server.Reply(FROM_LIST_ERROR, "Wrong password for \xC4nne.");
    ServerListWindow& window = Fetch();
    ASSERT_TRUE(WaitForFetchToEnd());
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].title, "Error");
    EXPECT_EQ(services.boxes[0].text, QString::fromLatin1("Wrong password for \xC4nne."));
    EXPECT_EQ(services.boxes[0].icon, BoxIcon::Error);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(requests.loginDialog.isVisible());
    EXPECT_FALSE(note.isVisible());
    EXPECT_TRUE(services.exitCodes.empty());
}

TEST_F(ServerListWindowTest, ALoginThatCannotBeQueuedIsAWarningAboutTheListServer) {
    // Messages travel as lines, so an account name with a line feed inside cannot be queued.
    settings.AccountName = "two\nlines";
    Fetch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services.boxes.empty(); }, kWaitMs));
    EXPECT_EQ(services.boxes[0].title, "Warning");
    // Both servers need a login, so the warning has to say which of them it is about.
    EXPECT_TRUE(services.boxes[0].text.contains("list server")) << services.boxes[0].text.toStdString();
    EXPECT_FALSE(services.boxes[0].text.contains("game server")) << services.boxes[0].text.toStdString();
}

TEST_F(ServerListWindowTest, AnUndecodableBlockIsReportedAndTheFetchGoesOn) {
    // The length is given because the first byte is zero: without it the string would end there
    // and be empty. Two bytes and four letters make 6.
    server.rawReply = std::string("\x00\x04junk", 6);
    ServerListWindow& window = Fetch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services.boxes.empty(); }, kWaitMs));
    EXPECT_EQ(services.boxes[0].text, "Decompression error!");
    // A block that cannot be decoded does not end the connection, so the window goes on fetching.
    EXPECT_TRUE(window.fetching());
}

// Boxes that keep the event loop running while they are up, as a real modal box does,
// so the list poll ticks inside them.
class LoopingServices final : public UiServices {
public:
    // Holds a reference only, so the recorder must outlive this object. Boxes land in the
    // fixture's FakeUiServices, where the tests look for them.
    explicit LoopingServices(FakeUiServices& recorder) : m_recorder(recorder) {}

    void ShowMessageBox(QWidget* parent, const QString& title, const QString& text, BoxIcon icon) override {
        // With the poll timer at 50 ms, 300 ms leave room for about six ticks while the box is up.
        QTest::qWait(300);
        if (whileUp)
            whileUp();
        m_recorder.ShowMessageBox(parent, title, text, icon);
    }
    void ShowMessageBoxOnTop(QWidget* parent, const QString& title, const QString& text,
                             BoxIcon icon) override {
        // Goes through the method above, so these boxes keep the event loop running as well.
        ShowMessageBox(parent, title, text, icon);
    }
    // Questions and file dialogs are passed straight on, without the wait.
    bool AskOkCancel(QWidget* parent, const QString& title, const QString& text) override {
        return m_recorder.AskOkCancel(parent, title, text);
    }
    UnsentEditsAnswer AskSendDiscardCancel(QWidget* parent, const QString& title, const QString& text) override {
        return m_recorder.AskSendDiscardCancel(parent, title, text);
    }
    bool AskYesNo(QWidget* parent, const QString& title, const QString& text) override {
        return m_recorder.AskYesNo(parent, title, text);
    }
    int AskChoice(QWidget* parent, const QString& title, const QString& text, const QStringList& buttons) override {
        return m_recorder.AskChoice(parent, title, text, buttons);
    }
    QStringList GetOpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) override {
        return m_recorder.GetOpenFileNames(parent, caption, folder, filter);
    }
    QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedPath,
                            const QString& filter, QString* selectedFilter) override {
        return m_recorder.GetSaveFileName(parent, caption, suggestedPath, filter, selectedFilter);
    }
    bool OpenWithDesktop(const QString& path) override { return m_recorder.OpenWithDesktop(path); }
    bool SystemTrayAvailable() const override { return m_recorder.SystemTrayAvailable(); }
    const Clock& clock() const override { return m_recorder.clock(); }
    void ExitApplication(int code) override { m_recorder.ExitApplication(code); }

    // Runs at the end of each box, before it is recorded.
    std::function<void()> whileUp;

private:
    FakeUiServices& m_recorder;
};

TEST_F(ServerListWindowTest, TheConnectionOutlivesABoxOpenedByItsOwnHandler) {
    // FROM_LIST_CLOSE and an undecodable block in one read: the box comes up inside the
    // connection's receive, with its closed flag already set, while the event loop runs on.
    // The poll must not come back and discard the connection under its own handler.
    server.Reply(FROM_LIST_CLOSE, "");
    server.rawReply = std::string("\x00\x04junk", 6);
    LoopingServices looping(services);
    // Made here and not by MakeList, because it needs the looping services. It is declared after
    // them and so destroyed before them.
    ServerListWindow window(settings, looping, [] { return false; });
    Watch(window);
    std::vector<bool> fetchingWhileUp;
    // Set before the fetch starts, since the box can come up at any moment after that.
    looping.whileUp = [&] { fetchingWhileUp.push_back(window.fetching()); };
    window.showAndFetchServerList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.fetching(); }, kWaitMs));
    // One entry says that there was one box, and its value that the fetch was still running at the
    // end of it, although the close had been received.
    EXPECT_EQ(fetchingWhileUp, std::vector<bool>{true});
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, "Decompression error!");
    EXPECT_TRUE(window.isVisible());
}

// An empty port asks for one on which nothing listens, picked when the test runs.
struct UnreachableCase {
    const char* label;
    std::string host;
    std::string port;
};

class ServerListUnreachable : public ServerListWindowTest,
                              public testing::WithParamInterface<UnreachableCase> {};

// The login dialog holds the list server's address: the user puts it right there.
TEST_P(ServerListUnreachable, WithoutASessionTheBoxNamesTheAddressAndTheLoginDialogComesBack) {
    const UnreachableCase& c = GetParam();
    settings.ListServerHost = c.host;
    settings.ListServerPort = c.port.empty() ? UnusedPort() : c.port;
    ServerListWindow& window = Fetch();
    ASSERT_TRUE(WaitForFetchToEnd());
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].title, "Error");
    // The port is taken from the settings, because for the first case it is not known before the
    // test runs.
    EXPECT_EQ(services.boxes[0].text, QString::fromStdString("The connection to the list server " + c.host + ":" +
                                                             settings.ListServerPort + " could not be established!"));
    EXPECT_EQ(services.boxes[0].icon, BoxIcon::Error);
    EXPECT_TRUE(services.exitCodes.empty());
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(requests.loginDialog.isVisible());
    EXPECT_FALSE(note.isVisible());
    EXPECT_FALSE(PollTimer(window)->isActive());
}

// A refused connection, a port that is no number and one above 65535 must all end the same way,
// with a box naming the address as it was entered.
INSTANTIATE_TEST_SUITE_P(Hosts, ServerListUnreachable,
                         testing::Values(UnreachableCase{"Refused", "127.0.0.1", ""},
                                         UnreachableCase{"PortNotANumber", "127.0.0.1", "list"},
                                         UnreachableCase{"PortOutOfRange", "127.0.0.1", "70000"}),
                         [](const testing::TestParamInfo<UnreachableCase>& info) {
                             return std::string(info.param.label);
                         });

TEST_F(ServerListWindowTest, ASecondFetchWhileOneRunsDoesNothing) {
    server.Reply(FROM_LIST_SERVER_LIST, List({kAlpha}));
    ServerListWindow& window = Fetch();
    // Called while the first fetch is under way.
    window.fetchServerList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.serverView()->topLevelItemCount() == 1; }, kWaitMs));
    // Gives a second login the time to arrive, if there were one.
    QTest::qWait(200);
    // The two lines of one login; a second connection would have added two more.
    EXPECT_EQ(server.received.size(), 2u);
}

TEST_F(ServerListWindowTest, TheCommandLineServerIsPickedAndConnectedOnceTheListArrives) {
    server.Reply(FROM_LIST_SERVER_LIST, List({kAlpha, kBeta}));
    // The name is the row's caption without its mark: "Alpha" finds the record "P Alpha".
    ServerListWindow& window = Fetch({QStringLiteral("Alpha")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return chosen.host == "10.0.0.1"; }, kWaitMs));
    EXPECT_EQ(SelectedCaption(window.serverView()), "Alpha");
    EXPECT_EQ(chosen.name, "Alpha");
    EXPECT_EQ(chosen.port, "14801");
    EXPECT_TRUE(services.boxes.empty());
}

// Several --connect: each server its own Connect, in the order named; an unknown one is a Warning.
TEST_F(ServerListWindowTest, EveryCommandLineServerIsConnectedInItsOrder) {
    server.Reply(FROM_LIST_SERVER_LIST, List({kAlpha, kBeta}));
    // The unknown name stands in the middle, so the test also shows that it does not keep the next
    // one from being connected.
    Fetch({QStringLiteral("Beta"), QStringLiteral("Nowhere"), QStringLiteral("Alpha")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests.log.size() == 2; }, kWaitMs));
    EXPECT_EQ(requests.log, (std::vector<std::string>{"connect 10.0.0.2:14802", "connect 10.0.0.1:14801"}));
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_TRUE(services.boxes[0].text.contains("Nowhere"));
}

TEST_F(ServerListWindowTest, AnUnknownCommandLineServerIsAWarningAndTheListStays) {
    server.Reply(FROM_LIST_SERVER_LIST, List({kAlpha, kBeta}));
    ServerListWindow& window = Fetch({QStringLiteral("Nowhere")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services.boxes.empty(); }, kWaitMs));
    EXPECT_EQ(services.boxes[0].title, "Warning");
    EXPECT_EQ(services.boxes[0].icon, BoxIcon::Warning);
    EXPECT_TRUE(services.boxes[0].text.contains("Nowhere"));
    EXPECT_TRUE(window.isVisible());
    // Although Beta is selected as the first row, an unknown name does not fall back to connecting
    // to it.
    EXPECT_EQ(chosen.host, "unchanged");
    EXPECT_TRUE(services.exitCodes.empty());
}

TEST_F(ServerListWindowTest, F8LogsOutWhereverTheFocusIs) {
    ServerListWindow& window = MakeList();
    window.SetServerList({kAlpha});
    // The list, a button and the window itself: a view could use the key up before the window sees
    // it, so each place is tried.
    for (QWidget* target : {static_cast<QWidget*>(window.serverView()),
                            static_cast<QWidget*>(ConnectButton(window)), static_cast<QWidget*>(&window)}) {
        // The log-out of the round before has hidden the window and shown the login dialog; both
        // are put back.
        window.show();
        requests.loginDialog.hide();
        QTest::keyClick(target, Qt::Key_F8);
        EXPECT_FALSE(window.isVisible()) << target->metaObject()->className();
        EXPECT_TRUE(requests.loginDialog.isVisible()) << target->metaObject()->className();
    }
    EXPECT_TRUE(services.exitCodes.empty());
}

TEST_F(ServerListWindowTest, CancelAndEscapeWithoutASessionEndTheApplication) {
    ServerListWindow& window = MakeList();
    window.show();
    QTest::mouseClick(CancelButton(window), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(services.exitCodes, std::vector<int>{0});
    // Exiting is only recorded, so the same window can be shown again to try the second way out.
    window.show();
    QTest::keyClick(window.serverView(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(services.exitCodes, (std::vector<int>{0, 0}));
}

TEST_F(ServerListWindowTest, DuringASessionCancelAndEscapeOnlyHideTheList) {
    // The window's question about a running session is now answered with yes, which is what turns
    // ending the program into hiding the list.
    gameSession = true;
    ServerListWindow& window = MakeList();
    window.show();
    QTest::mouseClick(CancelButton(window), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    window.show();
    QTest::keyClick(window.serverView(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(services.exitCodes.empty());
}

// The open sessions stay: the program opens this one beside them.
TEST_F(ServerListWindowTest, EnterConnectsAndLeavesTheRunningSessionsBe) {
    ServerListWindow& window = MakeList();
    window.SetServerList({kAlpha, kBeta});
    window.show();
    EXPECT_TRUE(ConnectButton(window)->isDefault());
    // Beta is selected as the first row, and Return in the list presses Connect as the default
    // button.
    QTest::keyClick(window.serverView(), Qt::Key_Return);
    // The log holds the connect alone: no "close session" came before it.
    EXPECT_EQ(requests.log, (std::vector<std::string>{"connect 10.0.0.2:14802"}));
    EXPECT_EQ(chosen.name, "Beta");
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ServerListWindowTest, LogOutEndsTheSessionBeforeTheLoginDialogComes) {
    ServerListWindow& window = MakeList();
    window.show();
    QTest::keyClick(&window, Qt::Key_F8);
    // The order counts: with the two swapped, the login dialog would come up while the old session
    // was still open.
    EXPECT_EQ(requests.log, (std::vector<std::string>{"close session", "logged out"}));
}

TEST_F(ServerListWindowTest, StartsAtItsSizeAndTheListGrowsWithTheWindow) {
    ServerListWindow& window = MakeList();
    window.show();
    EXPECT_EQ(window.size(), QSize(290, 265));
    const QSize before = window.serverView()->size();
    // From 290 by 265 to 400 by 500 is 110 wider and 235 higher, and the list must take all of it;
    // the buttons and margins keep their size.
    window.resize(400, 500);
    EXPECT_EQ(window.serverView()->size(), before + QSize(110, 235));
}

TEST_F(ServerListWindowTest, EveryCaptionShowsWholeAtALargerFont) {
    for (const double scale : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(scale);
        const ScaledApplicationFont font(scale);
        // Made anew for each scale, after the font is set; the window of the round before is
        // replaced.
        ServerListWindow& window = MakeList();
        window.show();
        EXPECT_EQ(CutCaptions(window), QStringList());
        const QHeaderView* header = window.serverView()->header();
        // Column headers are not among the labels, buttons and group boxes CutCaptions looks at,
        // so their width is checked here against what their text needs.
        for (int column = 0; column < 2; ++column)
            EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << column;
    }
}

} // namespace
