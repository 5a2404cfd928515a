/*
 * Checks how a message's document answers Qt's requests for images and other resources, and what a
 * hostile sender can make it spend. Small TCP servers on loopback play the web server, well
 * behaved or not. A test opens a message with BeginMessage, sets HTML and asks for the addresses;
 * the fetch runs in the event loop and ends in imageFetchFinished, whose second argument tells
 * whether the image is shown. Limits are checked per image, per message and, through a shared
 * ImageFetchPool, over all messages, down to a process that has almost no file descriptors left.
 */
#include "ui/messages/MessageDocument.h"

#include "core/ClientSettings.h"
#include "core/FileLimit.h"
#include "core/HtmlMessage.h"
#include "core/MessageHistory.h"
#include "core/Player.h"
#include "ui/messages/ImageFetchPool.h"
#include "support/RowPrinting.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

using RowPrinting::PrintTo;

// imagesAllowed is true for the local and data addresses, so that it is the kind of address that
// gets them refused. The one web address is refused because images are switched off.
struct RefusedCase {
    const char* name;
    const char* url;
    bool imagesAllowed;
};

class RefusedResource : public testing::TestWithParam<RefusedCase> {};

// A null answer would make Qt read the file or decode the data: address itself.
TEST_P(RefusedResource, IsEmptyButNeverNull) {
    const RefusedCase& c = GetParam();
    MessageDocument document(nullptr);
    document.BeginMessage(c.imagesAllowed);
    // The same address can be asked for as any of these types, and the refusal must not depend on
    // which one it is.
    for (const int type : {QTextDocument::ImageResource, QTextDocument::StyleSheetResource,
                           QTextDocument::HtmlResource, QTextDocument::MarkdownResource}) {
        const QVariant resource = document.resource(type, QUrl(QString::fromLatin1(c.url)));
        EXPECT_FALSE(resource.isNull()) << type;
        EXPECT_TRUE(resource.toByteArray().isEmpty()) << type;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedResource,
                         testing::Values(RefusedCase{"DevZero", "/dev/zero", true},
                                         RefusedCase{"FileDevZero", "file:///dev/zero", true},
                                         RefusedCase{"ThisSourceFile", "file://" __FILE__, true},
                                         RefusedCase{"Data", "data:image/png;base64,iVBORw0KGgo=", true},
                                         RefusedCase{"WebImageNotAllowed", "http://127.0.0.1:1/a.png", false},
                                         RefusedCase{"Qrc", "qrc:/a.png", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Encodes in memory. A single colour compresses very well, so an image can be too wide without
// also being too many bytes.
QByteArray Png(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Answers every request on loopback with one fixed body.
class ImageServer final {
public:
    explicit ImageServer(QByteArray body) : m_body(std::move(body)) {
        // No port is given, so the system picks a free one; Url() reads it back and is useful only
        // once the server listens.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                socket->readAll();
                // No length is announced, so the closing of the connection marks the end of the
                // body. disconnectFromHost closes only after the buffered bytes have been sent.
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n\r\n");
                socket->write(m_body);
                socket->disconnectFromHost();
            });
        });
    }

    QUrl Url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/a.png").arg(m_server.serverPort())); }

private:
    QTcpServer m_server;
    QByteArray m_body;
};

// shown is expected twice over: as the result in the finished signal and as a real image in the
// document afterwards.
struct FetchCase {
    const char* name;
    QByteArray body;
    bool shown;
};

class ImageFetch : public testing::TestWithParam<FetchCase> {};

TEST_P(ImageFetch, ShowsOnlyBoundedImages) {
    const FetchCase& c = GetParam();
    ImageServer server(c.body);
    MessageDocument document(nullptr);
    document.BeginMessage(true);
    QSignalSpy finished(&document, &MessageDocument::imageFetchFinished);
    document.setHtml(QStringLiteral("<img src=\"%1\">").arg(server.Url().toString()));
    // The first request finds no image yet, but it must already get a non-null answer or Qt would
    // try to load the address itself.
    EXPECT_FALSE(document.resource(QTextDocument::ImageResource, server.Url()).isNull());
    // wait() notices only signals that come after it is called, so the count is looked at first in
    // case the fetch has already ended.
    ASSERT_TRUE(finished.count() > 0 || finished.wait(20'000));
    EXPECT_EQ(finished.at(0).at(1).toBool(), c.shown);
    const QVariant resource = document.resource(QTextDocument::ImageResource, server.Url());
    EXPECT_EQ(resource.canConvert<QImage>() && !resource.value<QImage>().isNull(), c.shown);
}

// The cases miss by one thing each: a width one pixel over the limit, or a valid 4 by 3 image
// followed by enough extra bytes to pass the size limit. A refusal can therefore be put down to
// that one limit.
INSTANTIATE_TEST_SUITE_P(
    Table, ImageFetch,
    testing::Values(FetchCase{"SmallImage", Png(4, 3), true},
                    FetchCase{"TooWide", Png(MessageDocument::kMaxImageSide + 1, 1), false},
                    FetchCase{"TooManyBytes", Png(4, 3) + QByteArray(MessageDocument::kMaxImageBytes, 'x'),
                              false},
                    FetchCase{"NotAnImage", QByteArray("<html>"), false}),
    [](const auto& info) { return std::string(info.param.name); });

std::string Repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// line is the sender's text before it is cleaned; name becomes the test's suffix.
struct HostileCase {
    const char* name;
    std::string line;
    // Text the view must still show.
    const char* shows;
};

class HostileMessage : public testing::TestWithParam<HostileCase> {};

// What the sanitizer writes is read by Qt's importer as meant: the text is all there
// and nothing is asked of the loader but refused names.
TEST_P(HostileMessage, ImportsWithItsText) {
    const HostileCase& c = GetParam();
    MessageDocument document(nullptr);
    // The message passes through the sanitizer first and then Qt's HTML importer. The second line,
    // "end", shows whether what follows the hostile line survives.
    document.setHtml(HtmlMessageDocument({c.line, "end"}, "Dialog", true));
    const QString text = document.toPlainText();
    EXPECT_TRUE(text.contains(QString::fromLatin1(c.shows))) << text.left(200).toStdString();
    // The text after the hostile line may be missing only if the reader is told that the message
    // was shortened.
    EXPECT_TRUE(text.contains(QStringLiteral("end")) || text.contains(QStringLiteral("[message shortened]")));
}

// The repeated tags are never closed, so they nest 300 tables or 50,000 spans deep. The last case
// is an ordinary message, which must come through with its words unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileMessage,
    testing::Values(HostileCase{"DeepTables", Repeated("<table><tr><td>cell", 300), "cell"},
                    HostileCase{"TableBackground", "<table background=/dev/zero><tr><td>in</table>", "in"},
                    HostileCase{"CssBackground", "<p style=\"background-image:url(/dev/zero)\">css</p>",
                                "css"},
                    HostileCase{"StyleImport", "<style>@import url(file:///dev/zero);</style>after", "after"},
                    HostileCase{"DeepSpans", Repeated("<span>s", 50'000), "sss"},
                    HostileCase{"LongLine", std::string(1024 * 1024, 'w'), "[message shortened]"},
                    HostileCase{"Normal", "<b>bold</b> <font color=red>red</font> www.quarv.net",
                                "bold red www.quarv.net"}),
    [](const auto& info) { return std::string(info.param.name); });

// A web server on loopback that misbehaves in one way for every request.
class HostileServer final {
public:
    // Only Image finishes its reply and closes the connection. The others leave it open, so it is
    // up to the client to give up.
    enum class Kind { Slow, Silent, EndlessChunks, AnnouncesTooMuch, Image };

    explicit HostileServer(Kind kind, QByteArray image = {}) : m_kind(kind), m_image(std::move(image)) {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // One newConnection signal may stand for several waiting connections, so the queue is
            // emptied each time.
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                Serve(socket);
        });
    }

    // The number makes the addresses differ, so that they count as separate images. The server
    // does not look at it and gives the same answer to all.
    QUrl Url(int image = 0) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/i%2.png").arg(m_server.serverPort()).arg(image));
    }
    // The tests read these counters directly. open falls again when a socket disconnects, while
    // mostOpenAtOnce keeps the peak.
    int requests = 0;
    int open = 0;
    int mostOpenAtOnce = 0;
    qint64 bytesSent = 0;

private:
    void Serve(QTcpSocket* socket) {
        ++open;
        mostOpenAtOnce = std::max(mostOpenAtOnce, open);
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            --open;
            // The socket is in the middle of its own signal here, so it is deleted later by the
            // event loop and not on the spot.
            socket->deleteLater();
        });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // An answer is given once the blank line that ends a request's headers is seen. The
            // mark on the socket keeps later data on the same connection from getting a second
            // one.
            if (!socket->readAll().contains("\r\n\r\n") || socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);
            ++requests;
            Answer(socket);
        });
    }

    // Counts what the socket has accepted for sending, which may be ahead of what the client has
    // read.
    void Write(QTcpSocket* socket, const QByteArray& bytes) { bytesSent += socket->write(bytes); }

    void Answer(QTcpSocket* socket) {
        switch (m_kind) {
        case Kind::Silent:
            return;
        case Kind::Slow: {
            // At one byte every 50 ms the 100,000 bytes would take 5,000 seconds. Data keeps
            // arriving all that time, so a limit on silence alone would not end the fetch.
            Write(socket, "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 100000\r\n\r\n");
            // The timer is a child of the socket and goes with it, so it cannot write to a deleted
            // socket.
            auto* trickle = new QTimer(socket);
            QObject::connect(trickle, &QTimer::timeout, socket, [this, socket] { Write(socket, "x"); });
            trickle->start(50);
            return;
        }
        case Kind::EndlessChunks: {
            Write(socket, "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nTransfer-Encoding: chunked\r\n\r\n");
            // A chunk is its length in hex, CR LF, the data and CR LF. 64 * 1024 is written as
            // "10000".
            const QByteArray chunk =
                QByteArray::number(64 * 1024, 16) + "\r\n" + QByteArray(64 * 1024, 'x') + "\r\n";
            // Keeps up to about four chunks waiting and refills when some have gone out, so the
            // stream has no end but the server's own buffer stays small. The state is checked as
            // well, because writes to a closed socket would not fill the buffer and the loop would
            // not stop.
            const auto more = [this, socket, chunk] {
                while (socket->state() == QAbstractSocket::ConnectedState &&
                       socket->bytesToWrite() < 256 * 1024)
                    Write(socket, chunk);
            };
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
            return;
        }
        case Kind::AnnouncesTooMuch:
            // Three million bytes are announced but only a thousand sent, so a client that counts
            // what arrives and ignores the header would go on waiting.
            Write(socket, "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 3000000\r\n\r\n");
            Write(socket, QByteArray(1000, 'x'));
            return;
        case Kind::Image:
            Write(socket,
                  "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(m_image.size()) + "\r\n\r\n");
            Write(socket, m_image);
            socket->disconnectFromHost();
            return;
        }
    }

    Kind m_kind;
    QByteArray m_image;
    QTcpServer m_server;
};

// Asks for each address as the view's layout would.
void AskFor(MessageDocument& document, const std::vector<QUrl>& urls) {
    QString html;
    for (const QUrl& url : urls)
        html += QStringLiteral("<img src=\"%1\">").arg(url.toString());
    document.setHtml(html);
    // There is no view here to lay the document out, so the requests it would make are made by
    // hand.
    for (const QUrl& url : urls)
        document.resource(QTextDocument::ImageResource, url);
}

// One way of never finishing, with the name it has in the test list.
struct DeadlineCase {
    const char* name;
    HostileServer::Kind kind;
};

class FetchThatNeverEnds : public testing::TestWithParam<DeadlineCase> {};

// Each of these would hold its fetch, its socket and (for the chunks) memory for ever.
TEST_P(FetchThatNeverEnds, EndsByItsDeadlineOrSizeAndShowsNothing) {
    HostileServer server(GetParam().kind);
    // The pool is declared before the document and so outlives it; the document is given a pointer
    // to it.
    ImageFetchPool pool;
    MessageDocument document(nullptr, &pool);
    // Must be set before the first fetch starts. One second is far below the 20 seconds waited, so
    // a deadline that does not work shows as a failure.
    document.fetchDeadlineMs = 1000;
    document.BeginMessage(true);
    QSignalSpy finished(&document, &MessageDocument::imageFetchFinished);
    AskFor(document, {server.Url()});
    ASSERT_TRUE(finished.wait(20'000));
    EXPECT_FALSE(finished.at(0).at(1).toBool());
    // Both counts must be back at zero: a turn that was not returned to the pool would be lost to
    // the other messages.
    EXPECT_EQ(document.fetchesInFlight(), 0);
    EXPECT_EQ(pool.inFlight(), 0);
    // The reply was read no further than its limit and what the socket buffers hold.
    EXPECT_LT(server.bytesSent, 32 * 1024 * 1024);
    // The marker is put into the text from the event loop, possibly after the signal, so it is
    // waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return document.toPlainText().contains("[image not shown]"); }, 5000));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FetchThatNeverEnds,
    testing::Values(DeadlineCase{"OneByteEvery50Ms", HostileServer::Kind::Slow},
                    DeadlineCase{"Silent", HostileServer::Kind::Silent},
                    DeadlineCase{"ChunkedWithoutEnd", HostileServer::Kind::EndlessChunks},
                    DeadlineCase{"AnnouncesThreeMegabytes", HostileServer::Kind::AnnouncesTooMuch}),
    [](const auto& info) { return std::string(info.param.name); });

// The format decides the depth of the file: RGBA64 gives a PNG of 16 bits a channel, ARGB32 one of
// 8.
QByteArray SolidPng(int side, QImage::Format format) {
    QImage image(side, side, format);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(ImageBudget, ManyLargeImagesStayWithinTheMessagesBudget) {
    const QByteArray png = SolidPng(MessageDocument::kMaxImageSide, QImage::Format_ARGB32);
    // If the file were over the byte limit, it would be refused for that and the test would say
    // nothing about the budget.
    ASSERT_LE(png.size(), MessageDocument::kMaxImageBytes);
    HostileServer server(HostileServer::Kind::Image, png);
    ImageFetchPool pool;
    MessageDocument document(nullptr, &pool);
    document.BeginMessage(true);
    QSignalSpy finished(&document, &MessageDocument::imageFetchFinished);
    std::vector<QUrl> urls;
    // Twenty is more than the 16 images a message may fetch, so the count limit and the memory
    // budget both come into play.
    for (int i = 0; i < 20; ++i)
        urls.push_back(server.Url(i));
    AskFor(document, urls);
    // Refused images report too, so there is one signal for each of the twenty addresses, fetched
    // or not.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 20; }, 60'000)) << finished.count();
    int shown = 0;
    for (const QList<QVariant>& signal : finished)
        shown += signal.at(1).toBool() ? 1 : 0;
    // Scaled to 2048 and 32 bits: 16 MB each, four of them fill the budget.
    EXPECT_EQ(shown, 4);
    EXPECT_LE(document.imageBytesHeld(), MessageDocument::kImageBudgetBytes);
    EXPECT_LE(server.requests, MessageDocument::kMaxImagesPerMessage);
    EXPECT_LE(server.mostOpenAtOnce, MessageDocument::kMaxFetchesPerMessage);
    const QVariant first = document.resource(QTextDocument::ImageResource, urls[0]);
    ASSERT_TRUE(first.canConvert<QImage>());
    EXPECT_EQ(first.value<QImage>().depth(), 32);
    EXPECT_EQ(first.value<QImage>().width(), MessageDocument::kMaxShownSide);
    // Twenty asked for and four shown leave 16 markers.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return document.toPlainText().count("[image not shown]") == 16; }, 5000))
        << document.toPlainText().toStdString();
    // 16 bits a channel: decoded as it is, one would hold 128 MB before it could be scaled.
    HostileServer deep(HostileServer::Kind::Image,
                       SolidPng(MessageDocument::kMaxImageSide, QImage::Format_RGBA64));
    // A new message frees the budget the four images had filled. Otherwise the deep image could be
    // refused for lack of room and not for its depth.
    document.BeginMessage(true);
    // The older spy already holds twenty signals, so the next fetch gets one of its own to wait
    // on.
    QSignalSpy deepFinished(&document, &MessageDocument::imageFetchFinished);
    AskFor(document, {deep.Url()});
    ASSERT_TRUE(deepFinished.wait(20'000));
    EXPECT_FALSE(deepFinished.at(0).at(1).toBool());
    // A small one of 16 bits is shown in 32.
    HostileServer small(HostileServer::Kind::Image, SolidPng(100, QImage::Format_RGBA64));
    document.BeginMessage(true);
    QSignalSpy smallFinished(&document, &MessageDocument::imageFetchFinished);
    AskFor(document, {small.Url()});
    ASSERT_TRUE(smallFinished.wait(20'000));
    EXPECT_TRUE(smallFinished.at(0).at(1).toBool());
    EXPECT_EQ(document.resource(QTextDocument::ImageResource, small.Url()).value<QImage>().depth(), 32);
    // The next message starts with an empty budget and none of these images.
    document.BeginMessage(true);
    EXPECT_EQ(document.imageBytesHeld(), 0);
    EXPECT_FALSE(document.resource(QTextDocument::ImageResource, urls[0]).canConvert<QImage>());
}

TEST(ImageFetchPool, BoundsTheFetchesOfAllMessagesTogether) {
    // A server each: the network manager itself holds one host to six connections.
    std::vector<std::unique_ptr<HostileServer>> servers;
    ImageFetchPool pool;
    std::vector<std::unique_ptr<MessageDocument>> documents;
    // Four messages ask for 24 images in all, more than the pool lets through together. The
    // servers never answer, so a fetch that has started keeps its turn.
    for (int i = 0; i < 4; ++i) {
        servers.push_back(std::make_unique<HostileServer>(HostileServer::Kind::Silent));
        documents.push_back(std::make_unique<MessageDocument>(nullptr, &pool));
        // Longer than the waits in this test, so that no fetch ends by its deadline and frees a
        // turn unnoticed.
        documents.back()->fetchDeadlineMs = 60'000;
        documents.back()->BeginMessage(true);
        std::vector<QUrl> urls;
        for (int j = 0; j < 6; ++j)
            urls.push_back(servers.back()->Url(j));
        AskFor(*documents.back(), urls);
    }
    // Counts connections at the servers, which checks the pool's own figure from the outside.
    const auto open = [&] {
        int sum = 0;
        for (const auto& server : servers)
            sum += server->open;
        return sum;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return open() >= ImageFetchPool::kMaxInFlight; }, 10'000)) << open();
    // Gives a fetch beyond the limit time to show up before the exact comparison.
    QTest::qWait(200);
    EXPECT_EQ(open(), ImageFetchPool::kMaxInFlight);
    EXPECT_EQ(pool.inFlight(), ImageFetchPool::kMaxInFlight);
    for (const auto& server : servers)
        EXPECT_LE(server->mostOpenAtOnce, MessageDocument::kMaxFetchesPerMessage);
    // A closed message gives its turns to the others.
    documents.front()->BeginMessage(false);
    // No event loop runs between the two lines, so the turns that came free must have been handed
    // on within BeginMessage.
    EXPECT_EQ(pool.inFlight(), ImageFetchPool::kMaxInFlight);
    // Destroying the documents must give back the turns of fetches that are still running.
    documents.clear();
    EXPECT_EQ(pool.inFlight(), 0);
}

TEST(ImageFetchPool, WithoutRoomForASocketTheImageIsRefusedUnfetched) {
    HostileServer server(HostileServer::Kind::Image, Png(4, 3));
    ImageFetchPool pool;
    // The pool asks this before it opens a connection. Answering false imitates a process short of
    // descriptors without having to use them up.
    pool.roomForSocket = [] { return false; };
    MessageDocument document(nullptr, &pool);
    document.BeginMessage(true);
    QSignalSpy finished(&document, &MessageDocument::imageFetchFinished);
    AskFor(document, {server.Url()});
    // The refusal needs no network and may be signalled while AskFor is still running, before
    // there is anything to wait for.
    ASSERT_TRUE(finished.count() > 0 || finished.wait(5000));
    EXPECT_FALSE(finished.at(0).at(1).toBool());
    // Lets a connection that was opened after all reach the server before its requests are
    // counted.
    QTest::qWait(100);
    EXPECT_EQ(server.requests, 0);
}

// 1,792 images on 300 servers that never answer, under a file limit only a little above
// what the process has open: the reserve refuses the fetches, and every history entry of
// the messages that arrive meanwhile is written. Without the reserve the fetches' sockets
// would take the last descriptors.
TEST(FetchStorm, UnderALowFileLimitHistoryWritesStillSucceed) {
    // The servers live in a process of their own, because 300 listening sockets here would count
    // against the limit under test.
    QProcess peers;
    peers.start(QCoreApplication::applicationDirPath() + QStringLiteral("/silent_peers"),
                {QStringLiteral("300")});
    ASSERT_TRUE(peers.waitForStarted(5000));
    std::vector<int> ports;
    // The helper prints one port per line. The inner loop takes the lines that are complete, and
    // the outer one waits up to five seconds for more.
    while (ports.size() < 300 && (peers.canReadLine() || peers.waitForReadyRead(5000)))
        while (peers.canReadLine())
            ports.push_back(peers.readLine().trimmed().toInt());
    ASSERT_EQ(ports.size(), 300u);

    const QTemporaryDir home;
    const ClientSettings settings;
    Player player(7, 0, settings);
    player.account = "storm";
    ImageFetchPool pool;
    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &original), 0);
    // Only the soft limit is lowered. The hard limit stays, so an unprivileged process may raise
    // the soft one again at the end.
    rlimit low = original;
    // Counted after the helper has started, so its pipes are included. With 40 files open, for
    // example, the limit becomes 46.
    low.rlim_cur = static_cast<rlim_t>(OpenFileCount()) + 6;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);

    std::vector<std::unique_ptr<MessageDocument>> documents;
    int refused = 0;
    int written = 0;
    QStringList failures;
    constexpr int kMessages = 112;
    for (int message = 0; message < kMessages; ++message) {
        documents.push_back(std::make_unique<MessageDocument>(nullptr, &pool));
        // Connected before anything is asked for, since a refusal can be signalled at once.
        QObject::connect(documents.back().get(), &MessageDocument::imageFetchFinished,
                         [&refused](const QUrl&, bool shown) { refused += shown ? 0 : 1; });
        documents.back()->fetchDeadlineMs = 60'000;
        documents.back()->BeginMessage(true);
        std::vector<QUrl> urls;
        for (int i = 0; i < MessageDocument::kMaxImagesPerMessage; ++i) {
            // Moves on by 16 servers per message and wraps round: message 0 uses ports 0 to 15,
            // message 18 uses 288 to 299 and then 0 to 3. Spread like this, the limit of
            // connections per host does not hold back the number of sockets.
            const int port = ports[static_cast<std::size_t>((message * 16 + i) % 300)];
            urls.push_back(QUrl(QStringLiteral("http://127.0.0.1:%1/%2.png").arg(port).arg(i)));
        }
        AskFor(*documents.back(), urls);
        // Gives the fetches a turn to take descriptors before the history file has to be opened.
        QCoreApplication::processEvents();
        // An empty answer means the entry was written; any other is kept to explain a failure
        // below.
        const QString unsaved = AppendHistory(home.path() + '/', player, kHistoryReceived,
                                              "message " + std::to_string(message), message);
        if (unsaved.isEmpty())
            ++written;
        else
            failures.append(unsaved);
    }
    QTest::qWait(100);
    // Restored before the checks, because reading the file back needs a descriptor and later tests
    // run in the same process. Nothing between the lowering and this line returns early.
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &original), 0);
    EXPECT_EQ(written, kMessages) << failures.join('\n').toStdString();
    // 112 messages with 16 images each make 1,792 refusals, so not a single fetch was let through.
    EXPECT_EQ(refused, kMessages * MessageDocument::kMaxImagesPerMessage);
    EXPECT_EQ(pool.inFlight(), 0);
    QFile file(HistoryFilePath(home.path() + '/', player.account));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each entry ends in one such separator, so counting them in the file confirms what
    // AppendHistory reported.
    EXPECT_EQ(file.readAll().count("\r\n---\r\n"), kMessages);
    documents.clear();
    // Closing its input tells the helper to end; the wait then gives it up to five seconds.
    peers.closeWriteChannel();
    peers.waitForFinished(5000);
}

} // namespace
