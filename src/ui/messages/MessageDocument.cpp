/*
 * Answers the document's image requests at once with empty bytes and starts a background download
 * for each web address not yet asked for. The bytes gather in a buffer shared by the reply's
 * handlers; when the reply finishes they are checked, decoded and stored as a resource, and the
 * document is laid out again. BeginMessage must run before new content is set, since it decides
 * whether downloads may start.
 */
#include "ui/messages/MessageDocument.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>

namespace {

bool IsWebAddress(const QUrl& url) {
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

} // namespace

MessageDocument::MessageDocument(QObject* parent) : QTextDocument(parent) {
    setUndoRedoEnabled(false);
}

void MessageDocument::BeginMessage(bool imagesAllowed) {
    m_imagesAllowed = imagesAllowed;
    m_requested.clear();
}

QVariant MessageDocument::loadResource(int type, const QUrl& name) {
    if (type == QTextDocument::ImageResource && m_imagesAllowed && IsWebAddress(name) && !m_requested.contains(name))
        Fetch(name);
    // Never a null value: Qt would then read the file or the data: address itself.
    return QVariant(QByteArray());
}

void MessageDocument::Fetch(const QUrl& url) {
    m_requested.insert(url);
    if (m_network == nullptr)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setTransferTimeout(kFetchTimeoutMs);
    // Under this policy a redirect waits for redirectAllowed, so the handler below can hold every
    // hop to http or https.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    QNetworkReply* reply = m_network->get(request);
    const auto data = std::make_shared<QByteArray>();
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        if (IsWebAddress(target))
            emit reply->redirectAllowed();
    });
    connect(reply, &QNetworkReply::readyRead, this, [reply, data] {
        // Reads at most one byte past the limit: with 2097152 bytes allowed, the buffer stops at
        // 2097153, enough to tell an oversized image from one that just fits.
        data->append(reply->read(kMaxImageBytes + 1 - data->size()));
        if (data->size() > kMaxImageBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, data] {
        OnFetched(reply, url, *data);
        reply->deleteLater();
    });
}

void MessageDocument::OnFetched(QNetworkReply* reply, const QUrl& url, const QByteArray& data) {
    QImage image;
    if (reply->error() == QNetworkReply::NoError && data.size() <= kMaxImageBytes) {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // The size comes from the header, so an image with a side over 4096 is turned down before
        // its pixels are decoded.
        const QSize size = reader.size();
        if (size.isValid() && size.width() <= kMaxImageSide && size.height() <= kMaxImageSide)
            image = reader.read();
    }
    const bool shown = !image.isNull() && image.width() <= kMaxImageSide && image.height() <= kMaxImageSide;
    if (shown) {
        addResource(QTextDocument::ImageResource, url, image);
        markContentsDirty(0, characterCount());
    }
    emit imageFetchFinished(url, shown);
}
