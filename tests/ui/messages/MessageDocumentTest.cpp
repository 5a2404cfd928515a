#include "core/HtmlMessage.h"
#include "ui/messages/MessageDocument.h"
#include "support/RowPrinting.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

using RowPrinting::PrintTo;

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
    for (const int type : {QTextDocument::ImageResource, QTextDocument::StyleSheetResource,
                           QTextDocument::HtmlResource, QTextDocument::MarkdownResource}) {
        const QVariant resource = document.resource(type, QUrl(QString::fromLatin1(c.url)));
        EXPECT_FALSE(resource.isNull()) << type;
        EXPECT_TRUE(resource.toByteArray().isEmpty()) << type;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedResource,
    testing::Values(RefusedCase{"DevZero", "/dev/zero", true}, RefusedCase{"FileDevZero", "file:///dev/zero", true},
                    RefusedCase{"ThisSourceFile", "file://" __FILE__, true},
                    RefusedCase{"Data", "data:image/png;base64,iVBORw0KGgo=", true},
                    RefusedCase{"WebImageNotAllowed", "http://127.0.0.1:1/a.png", false},
                    RefusedCase{"Qrc", "qrc:/a.png", true}),
    [](const auto& info) { return std::string(info.param.name); });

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
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                socket->readAll();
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
    EXPECT_FALSE(document.resource(QTextDocument::ImageResource, server.Url()).isNull());
    ASSERT_TRUE(finished.count() > 0 || finished.wait(20'000));
    EXPECT_EQ(finished.at(0).at(1).toBool(), c.shown);
    const QVariant resource = document.resource(QTextDocument::ImageResource, server.Url());
    EXPECT_EQ(resource.canConvert<QImage>() && !resource.value<QImage>().isNull(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ImageFetch,
    testing::Values(FetchCase{"SmallImage", Png(4, 3), true},
                    FetchCase{"TooWide", Png(MessageDocument::kMaxImageSide + 1, 1), false},
                    FetchCase{"TooManyBytes", Png(4, 3) + QByteArray(MessageDocument::kMaxImageBytes, 'x'), false},
                    FetchCase{"NotAnImage", QByteArray("<html>"), false}),
    [](const auto& info) { return std::string(info.param.name); });

std::string Repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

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
    document.setHtml(HtmlMessageDocument({c.line, "end"}, "Dialog", true));
    const QString text = document.toPlainText();
    EXPECT_TRUE(text.contains(QString::fromLatin1(c.shows))) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("end")) || text.contains(QStringLiteral("[message shortened]")));
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostileMessage,
    testing::Values(HostileCase{"DeepTables", Repeated("<table><tr><td>cell", 300), "cell"},
                    HostileCase{"TableBackground", "<table background=/dev/zero><tr><td>in</table>", "in"},
                    HostileCase{"CssBackground", "<p style=\"background-image:url(/dev/zero)\">css</p>", "css"},
                    HostileCase{"StyleImport", "<style>@import url(file:///dev/zero);</style>after", "after"},
                    HostileCase{"DeepSpans", Repeated("<span>s", 50'000), "sss"},
                    HostileCase{"LongLine", std::string(1024 * 1024, 'w'), "[message shortened]"},
                    HostileCase{"Normal", "<b>bold</b> <font color=red>red</font> www.quarv.net", "bold red www.quarv.net"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
